// The reorder list's columns, the texts of its rows and its order by column.
// Plain functions shared by the list view and the command-line tool, so both
// show the same rows.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "data/Records.h"
#include "data/Reorder.h"
#include "views/text/ListColumns.h"

namespace tavrin {

const ListColumns& ReorderListColumns();

// Name, in stock, on order, reorder level, sold per week, days of cover and
// the suggested quantity; "-" for the days of an item that sold nothing.
std::vector<std::string> ReorderRowCells(const ItemRecord& item, const ReorderRow& row);

// Sorts `rows` by column `column` (ascending, names without regard to case,
// an item that sold nothing lasting longest), ties kept in table order; a
// column outside the list leaves them as they are.
void SortReorderRows(std::vector<ReorderRow>& rows, std::span<const ItemRecord> allItems,
                     int column);

}  // namespace tavrin
