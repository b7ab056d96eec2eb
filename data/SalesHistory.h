// What the sales and stock chart draws: for one item or the whole inventory,
// month by month, the quantity sold, the gross takings and the stock at the
// month's end. Plain figures from the tables; the window, the printer and the
// tool draw the same picture from them.
#pragma once

#include <cstddef>
#include <vector>

namespace tavrin {

class CInventoryData;

struct MonthFigures {
    int year = 0;
    int month = 0;  // 1 to 12
    double quantitySold = 0;
    double gross = 0;       // quantity x price of the month's sales
    double stockAtEnd = 0;  // base quantities, plus receipts, less sales, to the month's end
};

struct SalesHistory {
    // At most kSalesHistoryMonths months in a row, ending with the latest
    // month that has an activity (beginning with the first such month when
    // that is later); a month without activity has zeros and the stock it
    // carries. Empty when no activity has a date that reads.
    std::vector<MonthFigures> months;
    // Activities left out because their date does not read.
    std::size_t unreadableDates = 0;
};

inline constexpr int kSalesHistoryMonths = 24;

// The figures of the item at whole-table position `item`, or of every item
// when `item` is -1 (a position outside the table gives no months). One pass
// over the activities concerned.
SalesHistory ComputeSalesHistory(const CInventoryData& inventory, int item);

}  // namespace tavrin
