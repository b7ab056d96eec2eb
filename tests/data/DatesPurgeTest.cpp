#include <gtest/gtest.h>

#include "data/Clock.h"
#include "data/Dates.h"
#include "data/InventoryData.h"
#include "tests/data/DataFixtures.h"

namespace tavrin::testing {
namespace {

class DatesPurgeTest : public DataDirTest {
protected:
    void TearDown() override {
        Clock::SetNowForTesting(std::nullopt);
        DataDirTest::TearDown();
    }
};

TEST(ParseDateTest, ReadsMonthDayYear) {
    struct Case {
        const char* text;
        int result;
        int year = 0, month = 0, day = 0;
    } cases[] = {
        {"12/25/1997", 1, 1997, 12, 25},
        {"12-25-97", 1, 1997, 12, 25},
        {"12/25/", 1, 2000, 12, 25},
        {"3/7/3", 1, 2003, 3, 7},
        {"1/1/49", 1, 2049, 1, 1},
        {"1/1/50", 1, 1950, 1, 1},
        {"2/30/1997", 1, 1997, 3, 2},
        {"12/31/1995", 1, 1995, 12, 31},
        {"0/5/1997", 0},
        {"13/1/1997", 0},
        {"25/12/1997", 0},
        {"12/25", 0},
        {"12/ 25/1997", 0},
        {"1/32/1997", 0},
        {"1/0/1997", 0},
        {"1/1/1/1997", 0},
        {"", 0},
        {"a/b/c", 0},
    };
    for (const Case& c : cases) {
        std::time_t t = 12345;
        ASSERT_EQ(CInventoryData::ParseDate(c.text, t), c.result) << c.text;
        if (c.result == 0) {
            EXPECT_EQ(t, 12345) << c.text;
            continue;
        }
        EXPECT_EQ(t, MakeLocalDate(c.year, c.month, c.day)) << c.text;
        EXPECT_EQ(DateYear(t), c.year) << c.text;
        EXPECT_EQ(DateMonth(t), c.month) << c.text;
        EXPECT_EQ(DateDay(t), c.day) << c.text;
    }
}

TEST_F(DatesPurgeTest, PurgeKeepsTheCutoffDayAndUnreadableDates) {
    CInventoryData table(dir_);
    table.AddItem(Item("Bolt", "1", 10));
    table.AddOrdered(Ordered(1), 0, "12/31/1995", 1);
    table.AddOrdered(Ordered(2), 0, "1/1/1996", 1);
    table.AddOrdered(Ordered(3), 0, "someday", 1);
    table.AddOrdered(Ordered(4), 0, "6/1/1990", 1);

    EXPECT_FALSE(table.PurgeActivities("01/01/96x"));  // refused: nothing removed
    EXPECT_EQ(table.ActivitiesOf(0).size(), 4u);

    ASSERT_TRUE(table.PurgeActivities("01/01/1996"));
    ASSERT_EQ(table.ActivitiesOf(0).size(), 2u);
    EXPECT_EQ(table.ActivitiesOf(0)[0].ordered.quantity, 2);
    EXPECT_EQ(table.ActivitiesOf(0)[1].ordered.quantity, 3);
    EXPECT_EQ(table.GetAllItems()[0].quantityOrdered, 10);  // not recomputed by the purge
}

TEST_F(DatesPurgeTest, AfterPurgeAndReloadOnlyRemainingActivitiesCount) {
    CInventoryData table(dir_);
    table.AddItem(Item("Bolt", "1", 10));
    table.AddReceived(Received(5), 0, "1/1/1990", 1);
    table.AddSold(Sold(2, 3, 1), 0, "1/1/2000", 1);
    EXPECT_EQ(table.GetAllItems()[0].quantityInStock, 13);
    ASSERT_TRUE(table.PurgeActivities("1/1/1995"));
    ASSERT_EQ(table.WriteInventory(), 1);
    table.ReloadIfChanged();
    EXPECT_EQ(table.GetAllItems()[0].quantityInStock, 8);
}

TEST_F(DatesPurgeTest, EarliestDateSkipsUnreadableAndDefaultsToNow) {
    Clock::SetNowForTesting(MakeLocalDate(2001, 5, 6) + 3600);
    CInventoryData table(dir_);
    std::time_t earliest = 0;
    table.GetEarliestActivityDate(earliest);
    EXPECT_EQ(earliest, MakeLocalDate(2001, 5, 6) + 3600);

    table.AddItem(Item("Bolt"));
    table.AddItem(Item("Nut"));
    table.AddOrdered(Ordered(1), 0, "never", 1);
    table.AddOrdered(Ordered(1), 1, "3/4/1999", 1);
    table.AddOrdered(Ordered(1), 0, "2/29/2000", 1);
    table.AddOrdered(Ordered(1), 0, "1/1/2030", 1);  // later than now
    table.GetEarliestActivityDate(earliest);
    EXPECT_EQ(earliest, MakeLocalDate(1999, 3, 4));
}

}  // namespace
}  // namespace tavrin::testing
