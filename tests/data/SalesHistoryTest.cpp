// The chart's month figures and the reorder rule, over fixtures worked out by
// hand.
#include <gtest/gtest.h>

#include <cmath>

#include "data/Clock.h"
#include "data/Dates.h"
#include "data/InventoryData.h"
#include "data/Reorder.h"
#include "data/SalesHistory.h"
#include "tests/data/DataFixtures.h"

namespace tavrin::testing {
namespace {

class SalesHistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
    }
    // Items are added in name order, so the positions are those given.
    int AddItem(std::string_view name, double base, double level = 0, double reorder = 0) {
        ItemRecord item = Item(name, "", base);
        item.reorderLevel = level;
        item.reorderQuantity = reorder;
        EXPECT_EQ(inventory_.AddItem(item), 0);
        return static_cast<int>(inventory_.GetAllItems().size()) - 1;
    }
    void Sell(int row, std::string_view date, double quantity, double price) {
        ASSERT_EQ(inventory_.AddSold(Sold(quantity, price, 1, "Doe", "Jo"), row, date, 0), 1);
    }
    void Receive(int row, std::string_view date, double quantity) {
        ASSERT_EQ(inventory_.AddReceived(Received(quantity), row, date, 0), 1);
    }
    CInventoryData inventory_{""};
};

TEST_F(SalesHistoryTest, MonthsInARowWithTheStockAtEachMonthsEnd) {
    const int a = AddItem("Anvil", 10);
    const int b = AddItem("Bolt", 100);
    const int idle = AddItem("Chisel", 3);
    Receive(a, "1/31/2024", 5);    // January: 15
    Sell(a, "2/29/2024", 2, 9.5);  // the leap day is February's: 13
    Sell(a, "2/30/2024", 1, 10);   // rolls over into March 1st: 12
    Sell(a, "4/1/2024", 4, 10);    // April: 8
    Sell(a, "someday", 50, 1);     // left out, counted
    Sell(b, "3/15/2024", 10, 1);   // the whole shop only

    const SalesHistory item = ComputeSalesHistory(inventory_, a);
    EXPECT_EQ(item.unreadableDates, 1u);
    ASSERT_EQ(item.months.size(), 4u);
    const double expected[][5] = {
        // year, month, sold, gross, stock at the end
        {2024, 1, 0, 0, 15},
        {2024, 2, 2, 19, 13},
        {2024, 3, 1, 10, 12},
        {2024, 4, 4, 40, 8},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(item.months[i].year, expected[i][0]);
        EXPECT_EQ(item.months[i].month, expected[i][1]);
        EXPECT_DOUBLE_EQ(item.months[i].quantitySold, expected[i][2]);
        EXPECT_DOUBLE_EQ(item.months[i].gross, expected[i][3]);
        EXPECT_DOUBLE_EQ(item.months[i].stockAtEnd, expected[i][4]);
    }

    const SalesHistory shop = ComputeSalesHistory(inventory_, -1);
    ASSERT_EQ(shop.months.size(), 4u);
    EXPECT_DOUBLE_EQ(shop.months[2].quantitySold, 11);
    EXPECT_DOUBLE_EQ(shop.months[3].stockAtEnd, 8 + 90 + 3);

    EXPECT_TRUE(ComputeSalesHistory(inventory_, idle).months.empty());
    EXPECT_TRUE(ComputeSalesHistory(inventory_, 7).months.empty());
}

TEST_F(SalesHistoryTest, TwentyFourMonthsEndingWithTheLatestAndQuietMonthsAsZero) {
    const int a = AddItem("Anvil", 0);
    Receive(a, "6/1/2020", 100);  // before the window: counts in the stock
    Sell(a, "1/5/2022", 1, 2);
    Sell(a, "12/31/2023", 3, 2);
    const SalesHistory history = ComputeSalesHistory(inventory_, a);
    ASSERT_EQ(history.months.size(), 24u);
    EXPECT_EQ(history.months.front().year, 2022);
    EXPECT_EQ(history.months.front().month, 1);
    EXPECT_DOUBLE_EQ(history.months.front().stockAtEnd, 99);
    EXPECT_DOUBLE_EQ(history.months[5].quantitySold, 0);
    EXPECT_DOUBLE_EQ(history.months[5].stockAtEnd, 99);
    EXPECT_EQ(history.months.back().month, 12);
    EXPECT_DOUBLE_EQ(history.months.back().stockAtEnd, 96);
}

struct ReorderCase {
    const char* name;
    double stock, onOrder, level, reorderQuantity, soldIn13Weeks;
    bool listed;
    double suggested;
};

TEST(ReorderRuleTest, Cases) {
    const ReorderSettings settings;  // 14 days, 4 weeks
    const ReorderCase cases[] = {
        // 26 sold in 13 weeks: 2 a week; 4 weeks of cover is 8.
        {"plenty in stock", 50, 0, 5, 10, 26, false, 0},
        {"runs short", 3, 0, 1, 10, 26, true, 5},  // 10.5 days of cover
        {"on order covers the need", 3, 6, 1, 10, 26, true, 0},
        {"below its level, no sales", 2, 0, 5, 12, 0, true, 12},  // the reorder quantity
        {"below its level, on order", 2, 4, 5, 12, 0, true, 0},
        {"at its level exactly", 5, 0, 5, 0, 0, true, 0},
        {"no sales, above its level", 7, 0, 5, 12, 0, false, 0},
        {"rounded up", 1, 0, 0, 0, 13 * 1.3, true, 5},  // 5.2 - 1 = 4.2
    };
    for (const ReorderCase& c : cases) {
        SCOPED_TRACE(c.name);
        ItemRecord item = Item("Anvil");
        item.quantityInStock = c.stock;
        item.quantityOrdered = c.onOrder;
        item.reorderLevel = c.level;
        item.reorderQuantity = c.reorderQuantity;
        ReorderRow row;
        EXPECT_EQ(ReorderFor(item, c.soldIn13Weeks, settings, row), c.listed);
        if (c.listed) {
            EXPECT_DOUBLE_EQ(row.suggested, c.suggested);
        }
    }
}

TEST_F(SalesHistoryTest, ReorderCountsTheSalesOfTheLastThirteenWeeks) {
    const int a = AddItem("Anvil", 10, 0);
    Sell(a, "12/1/1996", 100, 1);  // more than 13 weeks before today: not counted
    Sell(a, "12/7/1996", 13, 1);   // 90 days before 3/7/1997: counted
    Sell(a, "3/7/1997", 13, 1);
    Sell(a, "3/8/1997", 50, 1);  // after today: not counted
    // The sales took the stock below zero; the rate is 2 a week.
    const auto rows = ComputeReorder(inventory_, MakeLocalDate(1997, 3, 7), ReorderSettings{});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_DOUBLE_EQ(rows[0].soldPerWeek, 2);
    EXPECT_DOUBLE_EQ(rows[0].inStock, 10 - 176);
}

}  // namespace
}  // namespace tavrin::testing
