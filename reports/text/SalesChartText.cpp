/*
 * Turns a month-by-month sales history into the labels, axes and notes of a chart.
 * MakeSalesChartText walks the months once, collecting labels and the extremes of the three
 * figures, then hands each pair of extremes to MakeChartAxis. That picks a round step, widens the
 * range to whole steps and has TickText format each tick.
 */
#include "reports/text/SalesChartText.h"

#include <algorithm>
#include <cmath>

#include "data/FixedText.h"

namespace tavrin {
namespace {

constexpr const char* kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The tick's text with as many decimals as the step needs.
std::string TickText(double value, double step) {
    // A step of 0.05 needs 2 decimals, 0.1 needs 1. The 1e-9 stops rounding error in the logarithm
    // from adding a decimal to exact powers of ten.
    const int decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
    // A tick that rounds to zero shows no sign.
    if (std::fabs(value) < step / 2)
        value = 0;
    std::string text = FormatC("%.*f", decimals, value);
    // Thousands grouped, so that large stock figures read at a glance.
    const std::size_t digitsStart = text[0] == '-' ? 1 : 0;
    std::size_t point = text.find('.');
    if (point == std::string::npos)
        point = text.size();
    // Works from the right, so positions still to be visited stay valid: "-1234567" becomes
    // "-1234,567", then "-1,234,567". Starting after the sign keeps "-123" from getting a comma.
    for (std::size_t at = point; at > digitsStart + 3; at -= 3)
        text.insert(at - 3, ",");
    return text;
}

}  // namespace

std::string UnreadableDatesNote(std::size_t count) {
    if (count == 0)
        return {};
    if (count == 1)
        return "1 activity with an unreadable date is not shown";
    return std::to_string(count) + " activities with unreadable dates are not shown";
}

ChartAxis MakeChartAxis(std::string caption, double low, double high, int maxTicks) {
    ChartAxis axis;
    axis.caption = std::move(caption);
    low = std::min(low, 0.0);
    high = std::max(high, 0.0);
    if (!std::isfinite(low) || !std::isfinite(high))
        low = 0, high = 0;
    // With nothing but zeros the axis runs from 0 to 1; a zero range would send log10 to minus
    // infinity below.
    if (high - low <= 0)
        high = low + 1;
    maxTicks = std::max(maxTicks, 2);
    // The smallest nice step that spans the range in at most maxTicks ticks.
    const double rough = (high - low) / (maxTicks - 1);
    double step = std::pow(10.0, std::floor(std::log10(rough)));
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        const double candidate = step * factor;
        // For 0 to 37 and 6 ticks the steps 1, 2 and 5 need 38, 20 and 9 ticks; 10 needs 5 and is
        // taken. The 1e-9 keeps a quotient a hair past a whole number from costing another tick.
        if (std::ceil(high / candidate - 1e-9) - std::floor(low / candidate + 1e-9) + 1 <=
            maxTicks) {
            step = candidate;
            break;
        }
    }
    const double first = std::floor(low / step + 1e-9);
    const double last = std::ceil(high / step - 1e-9);
    axis.low = first * step;
    axis.high = last * step;
    // Each tick is a multiple of the step, not a running sum, so rounding errors do not build up.
    for (double n = first; n <= last; ++n)
        axis.ticks.push_back({n * step, TickText(n * step, step)});
    return axis;
}

SalesChartText MakeSalesChartText(const SalesHistory& history, std::string_view itemName) {
    SalesChartText text;
    text.title = kSalesChartTitle;
    text.subtitle = itemName.empty() ? std::string(kWholeInventoryName) : std::string(itemName);
    double mostSold = 0, mostGross = 0, leastSold = 0, leastGross = 0;
    double leastStock = 0, mostStock = 0;
    bool first = true;
    for (const MonthFigures& m : history.months) {
        text.monthLabels.push_back(kMonthNames[(m.month - 1) % 12]);
        // A history from November 2023 reads "2023", "", "2024" under its first three months.
        text.yearLabels.push_back(first || m.month == 1 ? std::to_string(m.year) : std::string());
        mostSold = std::max(mostSold, m.quantitySold);
        leastSold = std::min(leastSold, m.quantitySold);
        mostGross = std::max(mostGross, m.gross);
        leastGross = std::min(leastGross, m.gross);
        mostStock = std::max(mostStock, m.stockAtEnd);
        leastStock = std::min(leastStock, m.stockAtEnd);
        first = false;
    }
    text.sold = MakeChartAxis("Quantity Sold", leastSold, mostSold);
    text.gross = MakeChartAxis("Gross Takings", leastGross, mostGross);
    text.stock = MakeChartAxis("Quantity in Stock at Month's End", leastStock, mostStock);
    if (history.months.empty())
        text.emptyNote = "There are no activities with readable dates to show.";
    text.footnote = UnreadableDatesNote(history.unreadableDates);
    return text;
}

}  // namespace tavrin
