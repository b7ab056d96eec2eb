/*
 * Builds the reorder list from the item table and its sales. ComputeReorder sums the quantities
 * each item sold within the date window, then passes the sum to ReorderFor, which decides whether
 * the item is listed and fills its row. ReorderFor reads no table itself, so the caller must
 * supply the sum.
 */
#include "data/Reorder.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "data/Dates.h"
#include "data/InventoryData.h"
#include "data/Sorting.h"

namespace tavrin {

// On false, `suggested` is left unset though the fields before it are written; `item` is the
// caller's to set.
bool ReorderFor(const ItemRecord& item, double soldInRateWeeks, const ReorderSettings& settings,
                ReorderRow& row) {
    row.inStock = item.quantityInStock;
    row.onOrder = item.quantityOrdered;
    row.reorderLevel = item.reorderLevel;
    row.soldPerWeek = soldInRateWeeks / kReorderRateWeeks;
    // A sum of zero or less gives -1, which avoids dividing by zero and keeps runsShort false.
    row.daysOfCover = row.soldPerWeek > 0 ? row.inStock / (row.soldPerWeek / 7) : -1;
    const bool atLevel = row.inStock <= row.reorderLevel;
    const bool runsShort = row.daysOfCover >= 0 && row.daysOfCover < settings.coverDays;
    if (!atLevel && !runsShort)
        return false;
    // With 26 sold, 3 in stock, none on order, level 5 and 4 weeks: target 8, suggested 5, raised
    // to 12 by a reorder quantity of 12.
    const double target = std::max(settings.coverWeeks * row.soldPerWeek, row.reorderLevel);
    const double onOrder = std::max(row.onOrder, 0.0);
    row.suggested = std::max(0.0, std::ceil(target - row.inStock - onOrder));
    if (atLevel && onOrder <= 0)
        row.suggested = std::max(row.suggested, std::max(item.reorderQuantity, 0.0));
    return true;
}

std::vector<ReorderRow> ComputeReorder(const CInventoryData& inventory, std::time_t today,
                                       const ReorderSettings& settings) {
    std::vector<ReorderRow> rows;
    try {
        // Sales count from the start of the day 90 days back to the end of
        // today: the last 13 weeks.
        const int year = DateYear(today), month = DateMonth(today), day = DateDay(today);
        const std::time_t from = MakeLocalDate(year, month, day - 90);
        const std::time_t to = MakeLocalDate(year, month, day);
        DateTextReader dates;
        const auto items = inventory.GetAllItems();
        for (std::size_t i = 0; i < items.size(); ++i) {
            double sold = 0;
            for (ActivityView a : inventory.ActivitiesOf(static_cast<int>(i))) {
                if (a.Kind() != kSold)
                    continue;
                const DateReader::Day* day = dates.Day(a);
                // A sale without a readable day is not counted.
                if (day != nullptr && day->time >= from && day->time <= to)
                    sold += a.Number(offsetof(SoldActivity, quantity));
            }
            ReorderRow row;
            row.item = static_cast<int>(i);
            if (ReorderFor(items[i], sold, settings, row))
                rows.push_back(row);
        }
    } catch (const std::bad_alloc&) {
        // A partial list is dropped, not returned as complete.
        rows.clear();
    }
    return rows;
}

}  // namespace tavrin
