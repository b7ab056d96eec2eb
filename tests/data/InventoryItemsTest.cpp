/*
 * Checks the item table in memory: adding, replacing, removing, sorting, querying, renaming
 * vendors and summing. Items are kept in order of a remembered sort key and activities refer to
 * them by position, so the tests repeatedly move items and then check that each activity still
 * belongs to its own item. Stock and sales figures are derived from a base quantity and the
 * activities, and are checked after each kind of change. While a query is active the table also
 * has a shown list with its own order, and rows passed by a caller are rows of that list.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "data/InventoryData.h"
#include "data/Sorting.h"
#include "tests/data/DataFixtures.h"

namespace tavrin::testing {
namespace {

using ::testing::ElementsAre;

class InventoryItemsTest : public DataDirTest {
protected:
    static std::vector<std::string> Names(std::span<const ItemRecord> items) {
        std::vector<std::string> names;
        for (const ItemRecord& item : items)
            names.push_back(Name(item));
        return names;
    }
    // Every activity names its item's position.
    static void ExpectIndicesMatch(const CInventoryData& table) {
        // The ASSERT macros need a function returning void, and a failure leaves only this helper,
        // not the test that called it.
        for (std::size_t i = 0; i < table.GetAllItems().size(); ++i) {
            for (const ActivityRecord& a : table.ActivitiesOf(static_cast<int>(i))) {
                ASSERT_EQ(a.itemIndex, static_cast<int>(i));
            }
        }
        // The cast turns a negative index into a huge one, so this one comparison rejects indices
        // below zero as well as those past the end.
        for (const ActivityRecord& a : table.GetAllActivities()) {
            ASSERT_LT(static_cast<std::size_t>(a.itemIndex), table.GetAllItems().size());
        }
    }
};

TEST_F(InventoryItemsTest, LoadReadsWholeItemsOnly) {
    Bytes items;
    // An item takes 272 bytes, so the 271 bytes of filler are one short of a second record. The
    // load drops them and does not report them as damage.
    items.Record_(Item("Bolt", "1", 4)).Raw(std::string(271, 'x'));  // 543 bytes
    Write("Items.DDG", items);
    CInventoryData table(dir_);
    ASSERT_EQ(table.LoadInventory(), 1);
    EXPECT_THAT(Names(table.GetAllItems()), ElementsAre("Bolt"));
    EXPECT_TRUE(table.LoadDamage().empty());
    // No activity file: the derived values on file stand.
    EXPECT_EQ(table.GetAllItems()[0].quantityInStock, 4);

    CInventoryData empty(dir_ / "nowhere");
    EXPECT_EQ(empty.LoadInventory(), 0);
}

TEST_F(InventoryItemsTest, AddPlacesBySortKey) {
    CInventoryData table(dir_);
    // Sorting the empty table only sets the key by which later items are placed.
    table.SortItems(kItemByQuantityInStock);
    for (auto [name, stock] : {std::pair{"A", 5.0}, {"B", 1.0}, {"C", 9.0}, {"D", 5.0}}) {
        ASSERT_EQ(table.AddItem(Item(name, "", stock)), 0);
    }
    // Stocks 1, 5, 5, 9: D ties with A and goes behind it because it was added later.
    EXPECT_THAT(Names(table.GetItems()), ElementsAre("B", "A", "D", "C"));

    CInventoryData numbers(dir_);
    numbers.SortItems(kItemByNumber);
    for (const char* number : {"12", "9", "none", "10b"})
        EXPECT_EQ(numbers.AddItem(Item(number, number)), 0);
    // Numbers compare by value, not as text: 10b counts as 10 and comes after 9, and none, which
    // has no digits, comes first. As text, 10b and 12 would come before 9.
    EXPECT_THAT(Names(numbers.GetItems()), ElementsAre("none", "9", "10b", "12"));
}

// Adding into a sorted table must give what appending and sorting the whole
// table stably gives, also after changes that leave the table unsorted.
TEST_F(InventoryItemsTest, AddMatchesAppendAndStableSort) {
    // A constant seed makes a failing run repeatable.
    std::mt19937 random(7);
    for (int key = kItemByName; key <= kItemByQuantityInStock; ++key) {
        CInventoryData table(dir_);
        table.SortItems(key);
        std::vector<ItemRecord> expected;
        for (int n = 0; n < 200; ++n) {
            // Few different letters, numbers and stocks give many equal keys, so a new item placed
            // before its equals instead of behind them shows up. The running number keeps the
            // names distinct.
            std::string text(1, static_cast<char>("aAbBc"[random() % 5]));
            ItemRecord item = Item(text + std::to_string(n), std::to_string(random() % 6),
                                   static_cast<double>(random() % 4), text);
            if (n % 50 == 49 && !table.GetAllItems().empty()) {
                // An edit that breaks the order (it is not re-sorted).
                ItemRecord changed = Item("~", "99", 100);
                EXPECT_EQ(table.ReplaceItem(changed, 0), 0);
                // Taken back from the table rather than from changed, so that expected holds the
                // record as the table stored it.
                expected[0] = table.GetAllItems()[0];
            }
            EXPECT_EQ(table.AddItem(item), 0);
            expected.push_back(item);
            ApplyOrder(expected, ItemOrder(expected, key));
            ASSERT_EQ(Names(table.GetAllItems()), Names(expected)) << "key " << key << " n " << n;
        }
    }
}

TEST_F(InventoryItemsTest, ReplaceRecomputesFromTheNewBase) {
    CInventoryData table(dir_);
    EXPECT_EQ(table.AddItem(Item("Bolt", "1", 10)), 0);
    EXPECT_EQ(table.AddReceived(Received(5), 0, "1/1/1997", 1), 1);
    EXPECT_EQ(table.AddSold(Sold(3, 4, 2), 0, "1/2/1997", 1), 1);
    ItemRecord changed = table.GetItems()[0];
    changed.baseQuantity = 12;
    changed.quantityInStock = 999;  // derived: the form's value does not count
    ASSERT_EQ(table.ReplaceItem(changed, 0), 0);
    // New base 12 plus the receipt of 5 less the sale of 3 gives 14.
    EXPECT_EQ(table.GetItems()[0].quantityInStock, 14);
    // A position past the end is refused, but the result codes differ: ReplaceItem and RemoveItem
    // return 1 for failure, AddOrdered returns 0. The count of 2 below shows that the refused
    // orders were not stored.
    EXPECT_EQ(table.ReplaceItem(changed, 1), 1);
    EXPECT_EQ(table.RemoveItem(1), 1);
    EXPECT_EQ(table.AddOrdered(Ordered(1), 1, "1/1/1997", 1), 0);
    EXPECT_EQ(table.AddOrdered(Ordered(1), -1, "1/1/1997", 1), 0);
    EXPECT_EQ(table.ActivityCount(), 2u);
}

TEST_F(InventoryItemsTest, ItemsTakenOverOrCopiedAreSortedAndTakeActivitiesAlike) {
    const std::vector<ItemRecord> batch = {Item("Nut", "2"), Item("bolt", "1"), Item("Axle", "3")};
    // Both an empty and a filled table are tried, since taking over a whole vector and merging
    // into existing items must end in the same order.
    for (const bool startEmpty : {true, false}) {
        CInventoryData taken(dir_);
        CInventoryData copied(dir_);
        if (!startEmpty) {
            ASSERT_EQ(taken.AddItem(Item("Cog", "4")), 0);
            ASSERT_EQ(copied.AddItem(Item("Cog", "4")), 0);
        }
        // A copy is given away, because batch is still needed for the other table and the next
        // round.
        std::vector<ItemRecord> moved = batch;
        ASSERT_EQ(taken.AddItems(std::move(moved)), 0);
        ASSERT_EQ(copied.AddItems(std::span<const ItemRecord>(batch)), 0);
        EXPECT_EQ(Names(taken.GetAllItems()), Names(copied.GetAllItems())) << startEmpty;
        if (startEmpty) {
            // Case is ignored: compared by character code, the lowercase bolt would come after
            // Nut.
            EXPECT_THAT(Names(taken.GetAllItems()), ElementsAre("Axle", "bolt", "Nut"));
        }
        // Position 1 is bolt with or without Cog in the table, and its base of 0 plus 5 gives 5.
        EXPECT_EQ(taken.AddReceived(Received(5), 1, "1/1/1997", 1), 1);
        EXPECT_EQ(taken.GetItems()[1].quantityInStock, 5) << startEmpty;
        ExpectIndicesMatch(taken);
    }
}

TEST_F(InventoryItemsTest, RemovingTheFirstItemKeepsTheOthersActivities) {
    CInventoryData table(dir_);
    for (const char* name : {"A", "B", "C"})
        EXPECT_EQ(table.AddItem(Item(name, "", 10)), 0);
    EXPECT_EQ(table.AddSold(Sold(1, 2, 1), 0, "1/1/1997", 1), 1);
    EXPECT_EQ(table.AddSold(Sold(2, 2, 1), 1, "1/1/1997", 1), 1);
    EXPECT_EQ(table.AddSold(Sold(3, 2, 1), 2, "1/1/1997", 1), 1);
    ASSERT_EQ(table.RemoveItem(0), 0);
    ExpectIndicesMatch(table);
    ASSERT_EQ(table.WriteInventory(), 1);

    CInventoryData reloaded(dir_);
    ASSERT_EQ(reloaded.LoadInventory(), 1);
    EXPECT_THAT(Names(reloaded.GetAllItems()), ElementsAre("B", "C"));
    // B keeps its own sale, 10 - 2 = 8, and C has 10 - 3 = 7. Had the activities stayed at their
    // old positions, B would have taken A's sale and shown 9.
    EXPECT_EQ(reloaded.GetAllItems()[0].quantityInStock, 8);
    EXPECT_EQ(reloaded.GetAllItems()[1].quantityInStock, 7);
    ExpectIndicesMatch(reloaded);
}

TEST_F(InventoryItemsTest, SortMovesActivitiesWithTheirItems) {
    CInventoryData table(dir_);
    for (const char* name : {"C", "A", "B"})
        EXPECT_EQ(table.AddItem(Item(name, "", 10)), 0);
    table.SortItems(kItemByQuantityInStock);  // all 10: order kept
    EXPECT_THAT(Names(table.GetItems()), ElementsAre("A", "B", "C"));
    EXPECT_EQ(table.AddSold(Sold(9, 1, 1), 2, "1/1/1997", 1), 1);  // C: 1
    // C's sale did not re-sort the table, so A is still at position 0 here. Only the explicit sort
    // below moves the items.
    EXPECT_EQ(table.AddSold(Sold(5, 1, 1), 0, "1/1/1997", 1), 1);  // A: 5
    table.SortItems(kItemByQuantityInStock);
    EXPECT_THAT(Names(table.GetItems()), ElementsAre("C", "A", "B"));
    // The sale of 9 moved from position 2 to 0 together with C.
    EXPECT_EQ(table.ActivitiesOf(0).At(0).sold.quantity, 9);
    ExpectIndicesMatch(table);
    EXPECT_EQ(table.AddItem(Item("D", "", 0)), 0);  // table no longer sorted by stock: full sort
    EXPECT_THAT(Names(table.GetItems()), ElementsAre("D", "C", "A", "B"));
    ExpectIndicesMatch(table);
}

TEST_F(InventoryItemsTest, QuerySortsAndRowsWithinTheResult) {
    CInventoryData table(dir_);
    EXPECT_EQ(table.AddItem(Item("Bolt", "3", 0, "Acme")), 0);
    EXPECT_EQ(table.AddItem(Item("Cog", "1", 0, "Zed")), 0);
    EXPECT_EQ(table.AddItem(Item("Nut", "2", 0, "ACME")), 0);
    ItemRecord criteria = ZeroRecord<ItemRecord>();
    // Fields left zero do not restrict the query, and the vendor matches in any case, so Bolt and
    // Nut are found.
    SetField(criteria.primaryVendor, "acme");
    ASSERT_EQ(table.QueryItems(criteria), 0);
    EXPECT_THAT(Names(table.GetItems()), ElementsAre("Bolt", "Nut"));
    table.SortItems(kItemByNumber);
    EXPECT_THAT(Names(table.GetItems()), ElementsAre("Nut", "Bolt"));
    EXPECT_THAT(Names(table.GetAllItems()), ElementsAre("Bolt", "Cog", "Nut"));
    // Shown row 0 is Nut, which is at position 2 in the table. AddOrdered takes the shown row,
    // while ActivitiesOf takes the table position.
    EXPECT_EQ(table.ShownToTable(0), 2);
    EXPECT_EQ(table.AddOrdered(Ordered(4), 0, "1/1/1997", 1), 1);
    EXPECT_EQ(table.GetAllItems()[2].quantityOrdered, 4);
    EXPECT_EQ(table.GetItems()[0].quantityOrdered, 4);  // the shown copy too
    EXPECT_EQ(table.GetItems()[1].quantityOrdered, 0);
    EXPECT_EQ(table.ActivitiesOf(2).size(), 1u);
    ASSERT_TRUE(table.RemoveActivity(table.ActivitiesOf(2).At(0)));
    EXPECT_EQ(table.GetItems()[0].quantityOrdered, 0);

    ItemRecord prefix = ZeroRecord<ItemRecord>();
    SetField(prefix.itemName, "c");
    // The search takes the start of a name in any case and covers the whole table: Cog is found at
    // table position 1 although the query does not show it.
    EXPECT_EQ(table.FindItem(prefix), 1);
    SetField(prefix.itemName, "cog");
    EXPECT_EQ(table.FindItem(prefix), 1);
    SetField(prefix.itemName, "cogs");
    EXPECT_EQ(table.FindItem(prefix), -1);
    EXPECT_EQ(table.FindItem(ZeroRecord<ItemRecord>()), -1);

    // Criteria with nothing filled in match no item; showing all of them again takes
    // ClearItemQuery.
    EXPECT_EQ(table.QueryItems(ZeroRecord<ItemRecord>()), 0);
    EXPECT_TRUE(table.GetItems().empty());
    table.ClearItemQuery();
    EXPECT_EQ(table.GetItems().size(), 3u);
}

TEST_F(InventoryItemsTest, RenameVendorMatchesWholeNamesInAnyCase) {
    CInventoryData table(dir_);
    ItemRecord item = Item("Bolt", "1", 0, "ACME");
    SetField(item.secondaryVendor, "Acme Tools");
    EXPECT_EQ(table.AddItem(item), 0);
    EXPECT_EQ(table.AddOrdered(Ordered(1, "acme"), 0, "1/1/1997", 1), 1);
    EXPECT_EQ(table.AddReceived(Received(1, "Acme Tools"), 0, "1/1/1997", 1), 1);
    // ACME and acme are the same name and change; Acme Tools only begins with it and stays.
    EXPECT_EQ(table.RenameVendor("Acme", "Apex"), 1);
    const ItemRecord& renamed = table.GetAllItems()[0];
    EXPECT_EQ(FieldText(renamed.primaryVendor), "Apex");
    EXPECT_EQ(FieldText(renamed.secondaryVendor), "Acme Tools");
    EXPECT_EQ(FieldText(table.ActivitiesOf(0).At(0).ordered.vendor), "Apex");
    EXPECT_EQ(FieldText(table.ActivitiesOf(0).At(1).received.vendor), "Acme Tools");
    // A new name longer than an activity's vendor field is cut to it.
    EXPECT_EQ(table.RenameVendor("apex", std::string(40, 'v')), 1);
    EXPECT_EQ(FieldText(table.ActivitiesOf(0).At(0).ordered.vendor), std::string(23, 'v'));
    EXPECT_EQ(FieldText(table.GetAllItems()[0].primaryVendor), std::string(31, 'v'));
}

TEST_F(InventoryItemsTest, RemoveAllLeavesAnEmptyStreamAndTheCustomerFile) {
    Write("Customer.DDG", std::string(135, 'c'));
    CInventoryData table(dir_);
    // If the customers were skipped here, the write below would lose what Customer.DDG held.
    EXPECT_EQ(table.LoadInventory(), 0);  // no Items.DDG: the customers are read all the same
    EXPECT_EQ(table.AddItem(Item("Bolt")), 0);
    EXPECT_EQ(table.AddOrdered(Ordered(1), 0, "1/1/1997", 1), 1);
    table.RemoveAllItems();
    ASSERT_EQ(table.WriteInventory(), 1);
    EXPECT_EQ(Read("Items.DDG"), "");
    EXPECT_EQ(Read("Activity.DDG"), std::string(1, '\0'));
    EXPECT_EQ(Read("Customer.DDG"), std::string(135, 'c'));
}

TEST_F(InventoryItemsTest, TotalsSumTheWholeTable) {
    CInventoryData table(dir_);
    ItemRecord a = Item("A", "", 10);
    a.cost = 2;
    EXPECT_EQ(table.AddItem(a), 0);
    EXPECT_EQ(table.AddItem(Item("B", "", 3)), 0);
    EXPECT_EQ(table.AddSold(Sold(2, 5, 1), 0, "1/1/1997", 1), 1);
    EXPECT_EQ(table.AddOrdered(Ordered(4), 1, "1/1/1997", 1), 1);
    ItemRecord criteria = ZeroRecord<ItemRecord>();
    // The query shows B alone, so totals taken from the shown list would miss A's sales and stock.
    SetField(criteria.itemName, "B");
    EXPECT_EQ(table.QueryItems(criteria), 0);
    InventoryTotals t = table.ComputeInventoryTotals();
    EXPECT_EQ(t.grossToDate, 10);
    EXPECT_EQ(t.netThisCycle, 8);
    EXPECT_EQ(t.soldToDate, 2);
    // A has 10 - 2 = 8 left at a cost of 2, which gives 16. The sale itself brought 2 * 5 = 10
    // gross and 2 * (5 - 1) = 8 net.
    EXPECT_EQ(t.inventoryCost, 16);
    EXPECT_EQ(t.quantityOrdered, 4);
    EXPECT_EQ(t.quantityInStock, 11);
}

}  // namespace
}  // namespace tavrin::testing
