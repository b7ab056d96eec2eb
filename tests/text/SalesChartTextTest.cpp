// The chart's texts: the note on left-out activities, the month and year
// labels, and value axes that take in every figure on round steps.
#include <gtest/gtest.h>

#include "reports/text/SalesChartText.h"

namespace tavrin {
namespace {

TEST(SalesChartText, TheNoteOnUnreadableDatesCountsThemInTheRightNumber) {
    // No unreadable dates means no note at all, which leaves the chart's footnote empty.
    EXPECT_EQ(UnreadableDatesNote(0), "");
    EXPECT_EQ(UnreadableDatesNote(1), "1 activity with an unreadable date is not shown");
    EXPECT_EQ(UnreadableDatesNote(3), "3 activities with unreadable dates are not shown");
}

TEST(SalesChartText, TitlesMonthsAndYearsFollowTheHistory) {
    SalesHistory history;
    history.unreadableDates = 2;
    // The first entry spells out std::pair to fix the type of the list; the bare braces after it
    // follow that type.
    for (auto [year, month] : {std::pair{2023, 11}, {2023, 12}, {2024, 1}, {2024, 2}})
        history.months.push_back({year, month, 1, 2, 3});
    const SalesChartText item = MakeSalesChartText(history, "Bolt");
    EXPECT_EQ(item.title, "Sales and Stock");
    EXPECT_EQ(item.subtitle, "Bolt");
    EXPECT_EQ(item.monthLabels, (std::vector<std::string>{"Nov", "Dec", "Jan", "Feb"}));
    // A year is written under the first month shown and again where it changes, here at January
    // 2024; the other months get an empty label to keep the two rows in step.
    EXPECT_EQ(item.yearLabels, (std::vector<std::string>{"2023", "", "2024", ""}));
    EXPECT_EQ(item.footnote, "2 activities with unreadable dates are not shown");
    EXPECT_EQ(item.emptyNote, "");

    // An empty item name stands for the whole inventory, and a history without months brings up
    // the empty note.
    const SalesChartText whole = MakeSalesChartText(SalesHistory{}, "");
    EXPECT_EQ(whole.subtitle, "Whole Inventory");
    EXPECT_TRUE(whole.monthLabels.empty());
    EXPECT_FALSE(whole.emptyNote.empty());
    EXPECT_EQ(whole.footnote, "");
}

TEST(SalesChartText, AxesRunOnRoundStepsFromZeroOrBelowToPastTheLargestFigure) {
    struct Case {
        double low, high;
        double axisLow, axisHigh;
        std::vector<std::string> ticks;
    };
    // The ends move outwards to a whole step: 7 goes up to 8 on steps of 2, and -12 down to -20 on
    // steps of 10. A figure already on a step, such as 100, stays the end.
    const Case cases[] = {
        {0, 0, 0, 1, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},  // nothing sold: still an axis
        {0, 7, 0, 8, {"0", "2", "4", "6", "8"}},
        {0, 100, 0, 100, {"0", "20", "40", "60", "80", "100"}},
        {0, 1234.5, 0, 1500, {"0", "500", "1,000", "1,500"}},
        {0, 7400000, 0, 8000000, {"0", "2,000,000", "4,000,000", "6,000,000", "8,000,000"}},
        {-12000, 0, -15000, 0, {"-15,000", "-10,000", "-5,000", "0"}},
        {0, 0.3, 0, 0.3, {"0.0", "0.1", "0.2", "0.3"}},
        {-12, 30, -20, 30, {"-20", "-10", "0", "10", "20", "30"}},  // stock below zero
        {5, 9, 0, 10, {"0", "2", "4", "6", "8", "10"}},             // always from zero
    };
    for (const Case& c : cases) {
        const ChartAxis axis = MakeChartAxis("Quantity", c.low, c.high);
        // Allows for rounding, as a step of 0.1 has no exact binary form.
        EXPECT_DOUBLE_EQ(axis.low, c.axisLow) << c.low << " " << c.high;
        EXPECT_DOUBLE_EQ(axis.high, c.axisHigh) << c.low << " " << c.high;
        std::vector<std::string> ticks;
        for (const ChartTick& tick : axis.ticks)
            ticks.push_back(tick.text);
        EXPECT_EQ(ticks, c.ticks) << c.low << " " << c.high;
        EXPECT_LE(axis.ticks.size(), 6u);
    }
}

}  // namespace
}  // namespace tavrin
