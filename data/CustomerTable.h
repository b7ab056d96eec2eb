// Feeding the customer table from sales, shared by the rebuild, the load of
// a missing Customer.DDG and the restore of a backup.
#pragma once

#include <span>
#include <vector>

#include "data/ActivityStream.h"
#include "data/Records.h"

namespace tavrin {

// Offers the customer of every sale in `lists` (in list order, each list in
// recording order) to `table`, as adding them one by one would: blanks and
// customers already there (same last name, first name and street, ignoring
// case) are skipped, and when any was added the table ends sorted stably by
// `key`. May throw std::bad_alloc, and then `table` is as it was.
void OfferSaleCustomers(std::vector<CustomerRecord>& table, std::span<const ActivityList> lists,
                        int key);

}  // namespace tavrin
