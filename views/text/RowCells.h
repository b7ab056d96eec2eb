// The texts of one row of each list, column by column, as the list holds them
// (whole: only the painter cuts them to the column).
//
// Plain functions of the records; they keep nothing. The GUI list models and
// the command-line tool both call them, so the two always show the same text.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "data/Records.h"

namespace tavrin {

std::vector<std::string> VendorRowCells(const VendorRecord& vendor);
std::vector<std::string> ItemRowCells(const ItemRecord& item);
// `allItems` is the whole item table: an activity names its item by position
// in it. A position outside the table gives an empty name.
std::vector<std::string> ActivityRowCells(const ActivityRecord& activity,
                                          std::span<const ItemRecord> allItems);
std::vector<std::string> CustomerRowCells(const CustomerRecord& customer);
// One sale of a customer's purchases list.
std::vector<std::string> PurchaseRowCells(const ActivityRecord& sale,
                                          std::span<const ItemRecord> allItems);

// The activity's date as the lists show it: "%02d/%02d/%04d" when the stored
// text reads as a date, else the stored text itself.
std::string ActivityDateText(const ActivityRecord& activity);

// Marks the item list draws in colour: stock on order (name in green) and
// stock at or below the reorder level (stock figure in red).
bool ItemHasStockOnOrder(const ItemRecord& item);
bool ItemNeedsReorder(const ItemRecord& item);

}  // namespace tavrin
