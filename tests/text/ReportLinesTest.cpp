/*
 * Checks the inventory and item reports in two forms: the whole rendered text, and the separate
 * entries with their labels, values and positions. The tests build totals and an item record by
 * hand, pass them to the report functions with fixed dates, and then either render the result or
 * look up single values by label. Full-text comparisons pin order, tabs and spacing; the lookups
 * serve cases where only a few figures matter.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Dates.h"
#include "data/FixedText.h"
#include "reports/text/ReportLines.h"

namespace tavrin {
namespace {

// With every total zero the item report has nothing to take a share of, so its figures stand
// alone.
const InventoryTotals kNoTotals{};

// Gives the value of the first entry with this label. A missing label is recorded as a failure but
// does not stop the test; the empty string returned then usually fails the caller's check as well.
std::string ValueOf(const ReportLines& lines, std::string_view label) {
    for (const ReportEntry& e : lines.entries) {
        if (e.label == label)
            return e.value;
    }
    ADD_FAILURE() << "no line " << label;
    return {};
}

class ReportLinesTest : public ::testing::Test {
protected:
    // Both dates have a one-digit month and day, so the two formats stay distinguishable:
    // "3/7/1997" in the heading, "01/05/1996" in the since labels.
    const std::time_t today_ = MakeLocalDate(1997, 3, 7);
    const std::time_t earliest_ = MakeLocalDate(1996, 1, 5);
};

TEST_F(ReportLinesTest, InventoryReportAsTheToolPrintsIt) {
    InventoryTotals t{};
    t.grossThisCycle = 45;
    t.grossToDate = 1234.5;
    t.netThisCycle = -3.25;
    t.netToDate = 200;
    t.soldThisCycle = 9;
    t.soldToDate = 120;
    // Rounds to two decimals in the report, $987.65, while quantities show one.
    t.inventoryCost = 987.654;
    t.quantityOrdered = 15;
    t.quantityInStock = 310.5;
    // The text is matched exactly, including the space after "9.0" in Sold This Cycle and the
    // minus sign that follows the dollar sign in $-3.25.
    EXPECT_EQ(RenderReportLines(InventoryReportLines(12, t, earliest_, today_)),
              "Inventory Report\n"
              "All Items as of 3/7/1997\n"
              "Number of Items\t12\n"
              "Cost Of Inventory\t$987.65\n"
              "Quantity Stocked\t310.5\n"
              "Quantity Ordered\t15.0\n"
              "Sold This Cycle\t9.0 \n"
              "Sold Since 01/05/1996\t120.0\n"
              "Gross This Cycle\t$45.00\n"
              "Gross Since 01/05/1996\t$1234.50\n"
              "Net This Cycle\t$-3.25\n"
              "Net Since 01/05/1996\t$200.00\n"
              "*   Calculations for InventoryCost = (ItemCost * QuantityStocked)\n"
              "**  Calculations Gross & Net are accurately based on this item's activities\n");
}

TEST_F(ReportLinesTest, EmptyInventoryShowsZerosAndTodaySinceDate) {
    // Today is passed as the earliest date too, so the since labels carry today's date,
    // 03/07/1997.
    const ReportLines lines = InventoryReportLines(0, kNoTotals, today_, today_);
    EXPECT_EQ(ValueOf(lines, "Number of Items"), "0");
    EXPECT_EQ(ValueOf(lines, "Cost Of Inventory"), "$0.00");
    EXPECT_EQ(ValueOf(lines, "Sold This Cycle"), "0.0 ");
    EXPECT_EQ(ValueOf(lines, "Sold Since 03/07/1997"), "0.0");
    EXPECT_EQ(ValueOf(lines, "Net Since 03/07/1997"), "$0.00");
}

TEST_F(ReportLinesTest, PositionsFollowTheRows) {
    const ReportLines inventory = InventoryReportLines(0, kNoTotals, today_, today_);
    ASSERT_EQ(inventory.entries.size(), 10u);
    EXPECT_EQ(inventory.entries[0].column, ReportColumn::kLeft);
    EXPECT_EQ(inventory.entries[1].column, ReportColumn::kRight);
    EXPECT_EQ(inventory.entries[0].labelY, 422);
    // Ten entries in two columns make five rows, 45 apart: the last label is at 422 - 4 * 45 =
    // 242, and its value 17 lower at 225.
    EXPECT_EQ(inventory.entries[9].labelY, 242);
    EXPECT_EQ(inventory.entries[9].valueY, 225);
    ASSERT_EQ(inventory.footnotes.size(), 2u);
    EXPECT_EQ(inventory.footnotes[0].y, 45);
    EXPECT_EQ(inventory.footnotes[1].y, 25);

    const ReportLines item = ItemReportLines(ZeroRecord<ItemRecord>(), kNoTotals, today_, today_);
    // Nine rows of two would be 18 entries; two are missing. Description and Cost Of Stocked each
    // stand alone in their row, so entry 5 already belongs to the row three steps down.
    ASSERT_EQ(item.entries.size(), 16u);  // rows 3 and 4 have no right column
    EXPECT_EQ(item.entries[4].label, "Description");
    EXPECT_EQ(item.entries[5].label, "Cost Of Stocked");
    EXPECT_EQ(item.entries[5].labelY, 422 - 3 * 45);
    EXPECT_EQ(item.entries.back().labelY, 422 - 8 * 45);
    EXPECT_EQ(item.entries.back().valueY, 405 - 8 * 45);
    ASSERT_EQ(item.footnotes.size(), 2u);
    // The item report has four rows more than the inventory report, so its footnotes sit 4 * 45 =
    // 180 lower: 45 becomes -135 and 25 becomes -155.
    EXPECT_EQ(item.footnotes[0].y, -135);
    EXPECT_EQ(item.footnotes[1].y, -155);
}

class ItemReportTest : public ReportLinesTest {
protected:
    // Runs before each test on a new fixture, so a test may change item_ without affecting the
    // others.
    void SetUp() override {
        item_ = ZeroRecord<ItemRecord>();
        SetField(item_.itemName, "Bolt");
        SetField(item_.itemNumber, "B-7");
        SetField(item_.primaryVendor, "Acme Tools");
        SetField(item_.secondaryVendor, "Birch & Co");
        SetField(item_.description, std::string(49, 'd'));
        // With 10 in stock this gives a stock cost of 2 * 10 = 20, the figure the share of
        // inventory cost is taken from.
        item_.cost = 2;
        item_.sellingPrice = 3.5;
        item_.quantityInStock = 10;
        item_.quantityOrdered = 4;
        item_.soldThisCycle = 1;
        item_.soldToDate = 6;
        item_.grossThisCycle = 3.5;
        item_.grossToDate = 21;
        item_.netThisCycle = 1.5;
        item_.netToDate = -2;
    }
    ItemRecord item_;
};

TEST_F(ItemReportTest, SharesOfTheInventory) {
    InventoryTotals t{};
    t.inventoryCost = 20;  // this item holds all the stock
    // The totals are chosen for easy shares: 1 of 3 sold is 33.333%, 6 of 8 is 75%, 3.5 of 7 gross
    // is 50%, 21 of 84 is 25%, and 1.5 of 6 net is 25%.
    t.soldThisCycle = 3;
    t.soldToDate = 8;
    t.grossThisCycle = 7;
    t.grossToDate = 84;
    t.netThisCycle = 6;
    t.netToDate = 4;  // a negative share
    EXPECT_EQ(RenderReportLines(ItemReportLines(item_, t, earliest_, today_)),
              "Inventory Item Report\n"
              "Item : Bolt as of 3/7/1997\n"
              "Item Name\tBolt\n"
              "Item Number\tB-7\n"
              "Primary Vendor\tAcme Tools\n"
              "Secondary Vendor\tBirch & Co\n"
              "Description\t" +
                  std::string(49, 'd') +
                  "\n"
                  "Cost Of Stocked\t$20.00 (100.000% of inventory cost)\n"
                  "Cost per Item\t$2.00\n"
                  "Selling Price\t$3.50\n"
                  "Quantity Stocked\t10.0\n"
                  "Quantity Ordered\t4.0\n"
                  "Sold This Cycle\t1.0 (33.333% of items sold this cycle)\n"
                  "Sold Since 01/05/1996\t6.0 (75.000% of items sold to date)\n"
                  "Gross This Cycle\t$3.50 (50.000% of gross this cycle)\n"
                  "Gross Since 01/05/1996\t$21.00 (25.000% of gross to date)\n"
                  "Net This Cycle\t$1.50 (25.000% of net this cycle)\n"
                  "Net Since 01/05/1996\t$-2.00 (-50.000% of net to date)\n"
                  "*   Calculations for InventoryCost = (ItemCost * QuantityStocked)\n"
                  "**  Calculations Gross & Net are accurately based on this item's activities\n");
}

TEST_F(ItemReportTest, ControlCharactersInTheItemsTextsShowAsQuestionMarks) {
    // The name appears in the heading and in its own row, and both must be cleaned: a raw line
    // break would split either line in two.
    SetField(item_.itemName, "Bo\nlt");
    // Escape and bell are replaced one for one, while the printable characters between them stay.
    SetField(item_.description, "\x1b]0;owned\x07");
    const std::string text =
        RenderReportLines(ItemReportLines(item_, kNoTotals, earliest_, today_));
    using ::testing::HasSubstr;
    EXPECT_THAT(text, HasSubstr("Item : Bo?lt as of 3/7/1997\n"));
    EXPECT_THAT(text, HasSubstr("Item Name\tBo?lt\n"));
    EXPECT_THAT(text, HasSubstr("Description\t?]0;owned?\n"));
}

TEST_F(ItemReportTest, ZeroTotalsShowThePlainFigures) {
    const ReportLines lines = ItemReportLines(item_, kNoTotals, earliest_, today_);
    // The stock cost is still worked out from the item itself, 2 * 10, although the inventory
    // total is zero.
    EXPECT_EQ(ValueOf(lines, "Cost Of Stocked"), "$20.00");
    EXPECT_EQ(ValueOf(lines, "Sold This Cycle"), "1.0");
    EXPECT_EQ(ValueOf(lines, "Sold Since 01/05/1996"), "6.0");
    EXPECT_EQ(ValueOf(lines, "Gross This Cycle"), "$3.50");
    EXPECT_EQ(ValueOf(lines, "Gross Since 01/05/1996"), "$21.00");
    EXPECT_EQ(ValueOf(lines, "Net This Cycle"), "$1.50");
    EXPECT_EQ(ValueOf(lines, "Net Since 01/05/1996"), "$-2.00");

    // Only a total of exactly zero drops the share; a tiny one still shows it.
    InventoryTotals tiny{};
    // The share of 6 in 1e-9 is a huge percentage, so only the wording after the figure is
    // checked.
    tiny.soldToDate = 1e-9;
    EXPECT_NE(ValueOf(ItemReportLines(item_, tiny, earliest_, today_), "Sold Since 01/05/1996")
                  .find("% of items sold to date)"),
              std::string::npos);
}

}  // namespace
}  // namespace tavrin
