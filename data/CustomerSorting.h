// The customer sort keys 7 to 13. Every key compares one text field ignoring
// case; equal customers keep their earlier order (a stable sort), as the
// other text keys do.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "data/Records.h"
#include "data/Sorting.h"

namespace tavrin {

enum CustomerSortKey {
    kCustomerByLastName = kFirstCustomerSortKey,
    kCustomerByFirstName,
    kCustomerByStreet,
    kCustomerByCity,
    kCustomerByState,
    kCustomerByZip,
    kCustomerByPhone,
};
static_assert(kCustomerByPhone == kLastCustomerSortKey);

bool IsCustomerSortKey(int key);

// Negative, 0 or positive, as the field of `key` compares; 0 for an unknown
// key.
int CompareCustomerKey(const CustomerRecord& a, const CustomerRecord& b, int key);

// The stable order of `customers` by `key` (see ApplyOrder); empty for an
// unknown key.
std::vector<std::size_t> CustomerOrder(std::span<const CustomerRecord> customers, int key);

}  // namespace tavrin
