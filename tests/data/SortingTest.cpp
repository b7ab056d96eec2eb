/*
 * Checks the order that each kind of sort key gives to activities, items and vendors. A test
 * builds records that carry a tag or a short name, asks ActivityOrder, ItemOrder or VendorOrder
 * for an order, lets ApplyOrder rearrange the vector by it, and reads the tags or names back. Some
 * tests go through CInventoryData instead, to cover sorting and adding by way of the table. Ties
 * matter most here: the kind and date keys must reproduce the exchange sort, which turns equal
 * records round, while the other keys leave them in input order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "data/InventoryData.h"
#include "data/Sorting.h"
#include "tests/data/DataFixtures.h"
#include "tests/support/ExchangeSort.h"

namespace tavrin::testing {
namespace {

using ::testing::ElementsAre;

// An activity that carries a tag in a byte no key reads, so that a sorted
// array shows which element went where.
ActivityRecord Tagged(int tag, std::uint8_t kind, std::string_view date, int itemIndex = 0) {
    // Starting from a zeroed record leaves the fields not set here equal in every activity, so
    // they cannot tell two records apart.
    ActivityRecord a = ZeroRecord<ActivityRecord>();
    a.kind = kind;
    a.itemIndex = itemIndex;
    SetField(a.date, kDateCapacity, date);
    // Copied bytewise because offset 150 need not be aligned for an int; TagOf must read the same
    // offset.
    std::memcpy(a.body + 150, &tag, sizeof tag);
    return a;
}

int TagOf(const ActivityRecord& a) {
    int tag = 0;
    std::memcpy(&tag, a.body + 150, sizeof tag);
    return tag;
}

std::vector<int> Tags(const std::vector<ActivityRecord>& as) {
    std::vector<int> tags;
    for (const ActivityRecord& a : as)
        tags.push_back(TagOf(a));
    return tags;
}

// Few kinds, few dates, dates that name the same day in other words
// (2/30/1997 is 3/2/1997) and dates that do not read: many ties.
constexpr const char* kDates[] = {
    "3/2/1997", "2/30/1997", "03/02/97", "1/1/1997", "1-1-97", "12/31/1996", "7/4/2003",
    "7/4/3",    "13/1/1997", "",         "abc",      "12/25",  "0/5/1997",   "12/25/",
};

TEST(SortingTest, KindAndDateGiveTheExchangeSortsOrderExactly) {
    // The fixed seed makes every run draw the same rounds, so the round number in a failure
    // message is enough to find the case again.
    std::mt19937 random(2024);
    for (int round = 0; round < 600; ++round) {
        // 0 to 59 records, so empty and one-element arrays are covered too.
        std::size_t n = random() % 60;
        // Draws from the first 1 to 14 dates of the list. With 1, every activity has the date
        // 3/2/1997 and the whole array is one tie under the date key.
        int distinctDates = 1 + static_cast<int>(random() % std::size(kDates));
        std::vector<ActivityRecord> activities;
        for (std::size_t i = 0; i < n; ++i) {
            auto kind = static_cast<std::uint8_t>(kOrdered + random() % 3);
            activities.push_back(
                Tagged(static_cast<int>(i), kind, kDates[random() % distinctDates]));
        }
        for (int key : {kActivityByKind, kActivityByDate}) {
            // Both sorts start from the same input order. The place of a tie depends on that
            // order, so sorting one result further would compare different things.
            std::vector<ActivityRecord> expected = activities;
            ExchangeSortActivities(expected, key, {});
            std::vector<ActivityRecord> sorted = activities;
            ApplyOrder(sorted, ActivityOrder(sorted, key, {}));
            // Comparing tags rather than keys makes a swap of two equal records count as a
            // failure.
            ASSERT_EQ(Tags(sorted), Tags(expected)) << "round " << round << " key " << key;
        }
    }
}

TEST(SortingTest, EqualKindsAndDatesComeOutReversed) {
    // Three spellings of one day, so the date key ties as fully as the kind key does.
    std::vector<ActivityRecord> as = {Tagged(1, kSold, "1/1/1997"), Tagged(2, kSold, "1/1/97"),
                                      Tagged(3, kSold, "01-01-1997")};
    for (int key : {kActivityByKind, kActivityByDate}) {
        std::vector<ActivityRecord> sorted = as;
        CInventoryData table("unused");
        table.SortActivities(sorted, key);
        EXPECT_THAT(Tags(sorted), ElementsAre(3, 2, 1));
    }
    // Latest first; a date that does not read counts as the earliest.
    std::vector<ActivityRecord> dates = {Tagged(1, kSold, "junk"), Tagged(2, kSold, "1/1/1997"),
                                         Tagged(3, kSold, "2/1/1997"), Tagged(4, kSold, "")};
    // 2/1/1997 comes first, then 1/1/1997. "junk" and the empty date tie as earliest and are
    // turned round like any tie, so tag 4 precedes tag 1.
    CInventoryData("unused").SortActivities(dates, kActivityByDate);
    EXPECT_THAT(Tags(dates), ElementsAre(3, 2, 4, 1));
}

TEST(SortingTest, ItemNameKeyIsStableOverTheWholeTable) {
    std::vector<ItemRecord> items = {Item("nut"), Item("Bolt"), Item("NUT"), Item("bolt")};
    std::vector<ActivityRecord> as;
    // Items 0 and 2 are nuts, 1 and 3 bolts, ignoring case. Activities 1, 3, 5, 7 therefore form
    // the bolt group and 0, 2, 4, 6 the nut group, each in input order, unlike the reversed ties
    // of kind and date. Tag 8 leads because an empty name sorts before any text.
    for (int i = 0; i < 8; ++i)
        as.push_back(Tagged(i, kOrdered, "", i % 4));
    as.push_back(Tagged(8, kOrdered, "", 99));  // an item outside the table: empty name
    ApplyOrder(as, ActivityOrder(as, kActivityByItemName, items));
    EXPECT_THAT(Tags(as), ElementsAre(8, 1, 3, 5, 7, 0, 2, 4, 6));
}

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(SortingTest, TextAndNumberKeysKeepTies) {
    struct Case {
        int key;
        std::vector<ItemRecord> items;
        std::vector<std::string> expected;
    };
    auto stock = [](const char* name, double q) {
        ItemRecord item = Item(name);
        item.quantityInStock = q;
        return item;
    };
    auto vendors = [](const char* name, const char* primary, const char* secondary) {
        ItemRecord item = Item(name, "", 0, primary);
        SetField(item.secondaryVendor, secondary);
        return item;
    };
    // Item numbers compare by value: 9 comes before "10 left" and that before 12, where a text
    // comparison would put 9 after both. "none" has no digits and lands ahead of "0".
    const Case cases[] = {
        {kItemByName,
         {Item("b"), Item("A"), Item("a"), Item("ab"), Item("B")},
         {"A", "a", "ab", "b", "B"}},
        {kItemByNumber,
         {Item("w", "12"), Item("x", "9"), Item("y", "none"), Item("z", "10 left"), Item("v", "0")},
         {"y", "v", "x", "z", "w"}},
        {kItemByPrimaryVendor,
         {vendors("1", "Zed", ""), vendors("2", "acme", ""), vendors("3", "ACME", "")},
         {"2", "3", "1"}},
        {kItemBySecondaryVendor,
         {vendors("1", "", "b"), vendors("2", "", "a"), vendors("3", "", "B")},
         {"2", "1", "3"}},
        {kItemByQuantityInStock,
         {stock("p", 2), stock("q", -1), stock("r", 2), stock("s", 0.5)},
         {"q", "s", "p", "r"}},
        // A damaged file can hold NaN: after every number, even infinity.
        {kItemByQuantityInStock,
         {stock("p", kNan), stock("q", 1), stock("r", kNan), stock("s", kInf), stock("t", -kInf)},
         {"t", "q", "s", "p", "r"}},
    };
    for (const Case& c : cases) {
        // The cases are const and ApplyOrder rearranges in place, so each one works on a copy.
        std::vector<ItemRecord> items = c.items;
        ApplyOrder(items, ItemOrder(items, c.key));
        std::vector<std::string> names;
        for (const ItemRecord& item : items)
            names.push_back(Name(item));
        EXPECT_EQ(names, c.expected) << "key " << c.key;
    }
    // 9 is no item key, and such a key must leave the order as it was.
    std::vector<ItemRecord> unchanged = {Item("b"), Item("a")};
    ApplyOrder(unchanged, ItemOrder(unchanged, 9));
    EXPECT_EQ(Name(unchanged[0]), "b");
}

TEST(SortingTest, AddingItemsPlacesNanAfterEveryNumber) {
    CInventoryData table("unused");
    // Sorting the empty table sets the key by which the later AddItem calls choose a place.
    table.SortItems(kItemByQuantityInStock);
    const std::pair<const char*, double> stocks[] = {
        {"p", kNan}, {"q", 1.0}, {"r", kNan}, {"s", kInf}, {"t", -kInf}};
    // NaN is neither less nor greater than anything, so a plain comparison could not place it.
    // Step by step: p; q p; q p r; q s p r; t q s p r. The second NaN goes behind the first, as
    // equal keys do.
    for (auto [name, stock] : stocks) {
        ItemRecord item = Item(name);
        item.quantityInStock = stock;
        ASSERT_EQ(table.AddItem(item), 0);
    }
    std::vector<std::string> names;
    for (const ItemRecord& item : table.GetAllItems())
        names.push_back(Name(item));
    EXPECT_THAT(names, ElementsAre("t", "q", "s", "p", "r"));
}

TEST(SortingTest, VendorKeysSortTheirFields) {
    auto vendor = [](const char* name, std::size_t field, const char* text) {
        VendorRecord v = Vendor(name);
        // The key value is the index into this array and into widths, so both must follow the
        // order of the vendor keys.
        char* fields[] = {v.vendorName,  v.vendorId,     v.primaryContact,
                          v.primaryCity, v.primaryState, v.primaryZip};
        std::size_t widths[] = {sizeof v.vendorName,     sizeof v.vendorId,
                                sizeof v.primaryContact, sizeof v.primaryCity,
                                sizeof v.primaryState,   sizeof v.primaryZip};
        // Field 0 is the name, which already holds the label the test reads back. Widths are
        // passed because a char pointer no longer knows the size of its array.
        if (field > 0)
            SetField(fields[field], widths[field], text);
        return v;
    };
    for (int key = kVendorById; key <= kVendorByZip; ++key) {
        std::size_t f = static_cast<std::size_t>(key);
        // "A" and "a" tie and stay in input order, and the empty field comes first: 4, 2, 3, 1.
        std::vector<VendorRecord> vs = {vendor("1", f, "b"), vendor("2", f, "A"),
                                        vendor("3", f, "a"), vendor("4", f, "")};
        ApplyOrder(vs, VendorOrder(vs, key));
        std::vector<std::string> names;
        for (const VendorRecord& v : vs)
            names.push_back(Name(v));
        EXPECT_THAT(names, ElementsAre("4", "2", "3", "1")) << "key " << key;
    }
}

}  // namespace
}  // namespace tavrin::testing
