#include "data/SalesHistory.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <new>

#include "data/InventoryData.h"
#include "data/Sorting.h"

namespace tavrin {
namespace {

struct MonthTotals {
    double sold = 0;
    double gross = 0;
    double stockChange = 0;
};

// A month as one number (year * 12 + month - 1) from a day's list text
// "MM/DD/YYYY", which is the day after any roll-over past a month's end.
int MonthNumberOf(const DateReader::Day& day) {
    const char* t = day.listText;
    const int month = (t[0] - '0') * 10 + (t[1] - '0');
    const int year = std::atoi(t + 6);
    return year * 12 + (month - 1);
}

void Accumulate(const ItemRecord& item, const ActivityList& list, DateTextReader& dates,
                std::map<int, MonthTotals>& months, double& baseStock, std::size_t& unreadable) {
    baseStock += item.baseQuantity;
    for (ActivityView a : list) {
        const int kind = a.Kind();
        if (kind != kReceived && kind != kSold && kind != kOrdered)
            continue;
        const DateReader::Day* day = dates.Day(a);
        if (day == nullptr) {
            ++unreadable;
            continue;
        }
        MonthTotals& totals = months[MonthNumberOf(*day)];
        if (kind == kReceived) {
            totals.stockChange += a.Number(offsetof(ReceivedActivity, quantity));
        } else if (kind == kSold) {
            const double quantity = a.Number(offsetof(SoldActivity, quantity));
            totals.sold += quantity;
            totals.gross += quantity * a.Number(offsetof(SoldActivity, price));
            totals.stockChange -= quantity;
        }
    }
}

}  // namespace

SalesHistory ComputeSalesHistory(const CInventoryData& inventory, int item) {
    SalesHistory history;
    const auto items = inventory.GetAllItems();
    if (item >= static_cast<int>(items.size()) || item < -1)
        return history;
    try {
        // Few months against many activities: one map entry per month.
        std::map<int, MonthTotals> months;
        double stock = 0;
        DateTextReader dates;
        if (item >= 0) {
            Accumulate(items[static_cast<std::size_t>(item)], inventory.ActivitiesOf(item), dates,
                       months, stock, history.unreadableDates);
        } else {
            for (std::size_t i = 0; i < items.size(); ++i)
                Accumulate(items[i], inventory.ActivitiesOf(static_cast<int>(i)), dates, months,
                           stock, history.unreadableDates);
        }
        if (months.empty())
            return history;
        const int last = months.rbegin()->first;
        const int first = std::max(months.begin()->first, last - (kSalesHistoryMonths - 1));
        auto at = months.begin();
        for (; at != months.end() && at->first < first; ++at)
            stock += at->second.stockChange;
        history.months.reserve(static_cast<std::size_t>(last - first + 1));
        for (int m = first; m <= last; ++m) {
            MonthFigures figures;
            figures.year = m / 12;
            figures.month = m % 12 + 1;
            if (at != months.end() && at->first == m) {
                figures.quantitySold = at->second.sold;
                figures.gross = at->second.gross;
                stock += at->second.stockChange;
                ++at;
            }
            figures.stockAtEnd = stock;
            history.months.push_back(figures);
        }
    } catch (const std::bad_alloc&) {
        history.months.clear();
    }
    return history;
}

}  // namespace tavrin
