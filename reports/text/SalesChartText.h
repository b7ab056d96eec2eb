// The texts of the sales and stock chart: its title, the month under each
// bar, the ticks of its three value axes and the note on what it leaves out.
//
// Values only, made from a SalesHistory; the window, the printer and the
// tool draw the same chart from them. Texts are Windows-1252, as records are.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "data/SalesHistory.h"

namespace tavrin {

struct ChartTick {
    double value = 0;
    std::string text;
};

// One value axis: its caption, and ticks from `low` to `high` (both ticks)
// that take in every value the axis draws.
struct ChartAxis {
    std::string caption;
    double low = 0;
    double high = 1;
    std::vector<ChartTick> ticks;
};

struct SalesChartText {
    std::string title;     // "Sales and Stock"
    std::string subtitle;  // the item's name, or "Whole Inventory"
    // One per month of the history: the month's short name, and its year
    // under the first month and under each January (else empty).
    std::vector<std::string> monthLabels;
    std::vector<std::string> yearLabels;
    ChartAxis sold;   // quantity sold per month
    ChartAxis gross;  // gross takings per month
    ChartAxis stock;  // quantity in stock at each month's end
    // Said in place of the chart when there is no month to draw.
    std::string emptyNote;
    // How many activities are left out for their dates; empty when none.
    std::string footnote;
};

inline constexpr char kSalesChartTitle[] = "Sales and Stock";
inline constexpr char kWholeInventoryName[] = "Whole Inventory";

// "N activities with unreadable dates are not shown", in the singular for
// one, empty for none.
std::string UnreadableDatesNote(std::size_t count);

// Ticks for values from `low` to `high`: a step of 1, 2 or 5 times a power of
// ten giving at most `maxTicks` ticks, always taking in zero.
ChartAxis MakeChartAxis(std::string caption, double low, double high, int maxTicks = 6);

// `itemName` is the item's name as the record holds it; empty for the whole
// inventory.
SalesChartText MakeSalesChartText(const SalesHistory& history, std::string_view itemName);

}  // namespace tavrin
