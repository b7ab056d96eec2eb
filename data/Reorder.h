// What to reorder now: every item at or below its reorder level, or whose
// stock lasts fewer than a number of days at its recent rate of sale, with a
// suggested quantity to order.
//
// The rate is the quantity sold over the last 13 weeks (today and the 90 days
// before it) divided by 13. The suggestion brings the stock, with what is on
// order, up to the target: the larger of the weeks of cover at that rate and
// the reorder level, rounded up to a whole quantity, never below zero; an
// item at or below its level with nothing on order is offered at least its
// reorder quantity, as the Place Order form offers it.
#pragma once

#include <ctime>
#include <vector>

namespace tavrin {

class CInventoryData;
struct ItemRecord;

struct ReorderSettings {
    int coverDays = 14;  // an item whose stock lasts fewer days is listed
    int coverWeeks = 4;  // the suggestion is enough for this many weeks
};

inline constexpr int kReorderRateWeeks = 13;

struct ReorderRow {
    int item = -1;  // whole-table position
    double inStock = 0;
    double onOrder = 0;
    double reorderLevel = 0;
    double soldPerWeek = 0;
    // Days the stock lasts at that rate; negative when nothing was sold (it
    // lasts for ever).
    double daysOfCover = -1;
    double suggested = 0;
};

// The rule for one item, given the quantity it sold over the last 13 weeks;
// false when the item need not be reordered.
bool ReorderFor(const ItemRecord& item, double soldInRateWeeks, const ReorderSettings& settings,
                ReorderRow& row);

// Every item that needs reordering, in table order; one pass over the sales.
std::vector<ReorderRow> ComputeReorder(const CInventoryData& inventory, std::time_t today,
                                       const ReorderSettings& settings);

}  // namespace tavrin
