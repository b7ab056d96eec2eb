#include "data/SalesHistory.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "data/InventoryData.h"
#include "data/Sorting.h"

namespace tavrin {
namespace {

struct MonthTotals {
    double sold = 0;
    double gross = 0;
    double stockChange = 0;
};

// The months' totals by month number, in one array from the first month with
// an activity to the last: a lookup per activity without a tree walk. Month numbers
// come from four-digit years, so the array stays within 120,000 months.
class MonthBuckets {
public:
    MonthTotals& At(int month) {
        if (buckets_.empty()) {
            first_ = lowest_ = highest_ = month;
            buckets_.resize(1);
        } else if (month < first_) {
            // Grown at the front by at least its size, so that months met in
            // falling order cost no more than in rising order.
            const int grown = std::max(first_ - month, static_cast<int>(buckets_.size()));
            buckets_.insert(buckets_.begin(), static_cast<std::size_t>(grown), {});
            first_ -= grown;
        } else if (month - first_ >= static_cast<int>(buckets_.size())) {
            buckets_.resize(static_cast<std::size_t>(month - first_ + 1));
        }
        lowest_ = std::min(lowest_, month);
        highest_ = std::max(highest_, month);
        return buckets_[static_cast<std::size_t>(month - first_)];
    }
    bool Empty() const { return buckets_.empty(); }
    // The first and last months with an activity.
    int First() const { return lowest_; }
    int Last() const { return highest_; }
    const MonthTotals& Of(int month) const {
        return buckets_[static_cast<std::size_t>(month - first_)];
    }

private:
    int first_ = 0;  // the month of buckets_[0]
    int lowest_ = 0;
    int highest_ = 0;
    std::vector<MonthTotals> buckets_;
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
                MonthBuckets& months, double& baseStock, std::size_t& unreadable) {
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
        MonthTotals& totals = months.At(MonthNumberOf(*day));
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
        MonthBuckets months;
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
        if (months.Empty())
            return history;
        const int last = months.Last();
        const int first = std::max(months.First(), last - (kSalesHistoryMonths - 1));
        for (int m = months.First(); m < first; ++m)
            stock += months.Of(m).stockChange;
        history.months.reserve(static_cast<std::size_t>(last - first + 1));
        for (int m = first; m <= last; ++m) {
            const MonthTotals& totals = months.Of(m);
            MonthFigures figures;
            figures.year = m / 12;
            figures.month = m % 12 + 1;
            figures.quantitySold = totals.sold;
            figures.gross = totals.gross;
            stock += totals.stockChange;
            figures.stockAtEnd = stock;
            history.months.push_back(figures);
        }
    } catch (const std::bad_alloc&) {
        history.months.clear();
    }
    return history;
}

}  // namespace tavrin
