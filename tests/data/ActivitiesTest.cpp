/*
 * Checks how recorded activities are stored, copied, recomputed and queried. The first tests build
 * ActivityList objects from single records or from a stream and compare their bytes with a stream
 * written entry by entry. ActivityCopies is then built over views into such lists and must keep
 * its contents while the lists change. The later tests go through CInventoryData: activities are
 * added to an item, and the item's derived figures, the removal of a matching activity and the
 * queries are checked. There an item has to be added before its activities, which name it by
 * index.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "data/ActivityCopies.h"
#include "data/ActivityList.h"
#include "data/ActivityStream.h"
#include "data/InventoryData.h"
#include "data/Sorting.h"
#include "tests/data/DataFixtures.h"

namespace tavrin::testing {
namespace {

class ActivitiesTest : public DataDirTest {};

// Builds a record as a list takes it. body must point to the struct that belongs to kind, as
// BodySize(kind) bytes are copied from it. The rest of the record stays zero, which SameRecord
// relies on.
ActivityRecord Stored(std::uint8_t kind, std::string_view date, const void* body) {
    ActivityRecord a = ZeroRecord<ActivityRecord>();
    a.kind = kind;
    SetField(a.date, kDateCapacity, date);
    std::memcpy(a.body, body, BodySize(kind));
    return a;
}

// The list holds each activity as the stream does, whatever mix of kinds
// (and so of sizes) it holds, and keeps that through removing and changing.
TEST_F(ActivitiesTest, AListHoldsTheStreamBytesThroughRemovalsAndChanges) {
    const OrderedActivity order = Ordered(5, "Apex");
    const SoldActivity sale = Sold(2, 4.5, 3, "Roe", "Al");
    const ReceivedActivity receipt = Received(5, "Apex", 2.25);
    ActivityList list{Stored(kOrdered, "1/2/1997", &order), Stored(kSold, "1/3/1997", &sale),
                      Stored(kReceived, "1/4/1997", &receipt), Stored(kSold, "1/5/1997", &sale)};
    // The item index is no part of the stream: the bytes expected below are built without the 7,
    // though At() gives it back.
    list.SetItemIndex(7);
    Bytes all;
    OrderedEntry(all, "1/2/1997", 5, "Apex");
    // SoldEntry takes price and cost before the quantity, so 4.5, 3, 2 is the sale that Sold(2,
    // 4.5, 3) makes.
    SoldEntry(all, "1/3/1997", 4.5, 3, 2, "Roe", "Al");
    ReceivedEntry(all, "1/4/1997", 5, "Apex", 2.25);
    SoldEntry(all, "1/5/1997", 4.5, 3, 2, "Roe", "Al");
    EXPECT_EQ(list.StreamBytes(), all.str());
    EXPECT_EQ(list.size(), 4u);

    const ActivityRecord third = list.At(2);
    EXPECT_EQ(third.kind, kReceived);
    EXPECT_EQ(third.itemIndex, 7);
    EXPECT_EQ(FieldText(third.date), "1/4/1997");
    EXPECT_EQ(third.received.cost, 2.25);
    EXPECT_EQ(list.At(4).kind, 0) << "past the end: an empty record";

    // The sales go; the order and the receipt keep their order.
    EXPECT_EQ(list.RemoveIf([](ActivityView a) { return a.Kind() == kSold; }), 2u);
    Bytes rest;
    OrderedEntry(rest, "1/2/1997", 5, "Apex");
    ReceivedEntry(rest, "1/4/1997", 5, "Apex", 2.25);
    EXPECT_EQ(list.StreamBytes(), rest.str());
    EXPECT_EQ(list.size(), 2u);

    // A change is stored back in place; an unchanged record stays as it was.
    EXPECT_TRUE(list.Update([](ActivityRecord& a) {
        // The function tells by its result whether it changed the record; only the receipt answers
        // true here.
        if (a.kind != kReceived)
            return false;
        SetField(a.received.vendor, "Birch");
        return true;
    }));
    Bytes renamed;
    OrderedEntry(renamed, "1/2/1997", 5, "Apex");
    ReceivedEntry(renamed, "1/4/1997", 5, "Birch", 2.25);
    EXPECT_EQ(list.StreamBytes(), renamed.str());

    EXPECT_TRUE(list.RemoveFirst([](ActivityView a) { return a.Kind() == kOrdered; }));
    EXPECT_FALSE(list.RemoveFirst([](ActivityView a) { return a.Kind() == kOrdered; }));
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ((*list.begin()).DateField(), "1/4/1997");
}

// Compares every byte, padding and unused body bytes included, so it suits only records whose
// spare bytes were set, as ZeroRecord does in Stored().
bool SameRecord(const ActivityRecord& a, const ActivityRecord& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Copies taken out of the middle leave the others whole, whatever their sizes;
// sales alike but for their customer stay apart.
TEST_F(ActivitiesTest, CopiesFindAndDropOneCopyAmongOthersOfEverySize) {
    const OrderedActivity order = Ordered(5, "Apex");
    const SoldActivity sale = Sold(2, 4.5, 3, "Roe", "Al");
    const SoldActivity otherCustomer = Sold(2, 4.5, 3, "Poe", "Al");
    ActivityList first{Stored(kOrdered, "1/2/1997", &order), Stored(kSold, "1/3/1997", &sale)};
    ActivityList second{Stored(kSold, "1/3/1997", &sale), Stored(kOrdered, "1/9/1997", &order),
                        Stored(kSold, "1/3/1997", &otherCustomer)};
    first.SetItemIndex(0);
    second.SetItemIndex(1);
    // The positions are 0 and 1 for the order and sale of item 0, then 2 to 4 for the sale, the
    // order and the other customer's sale of item 1. Positions 1 and 2 differ in the item index
    // alone.
    std::vector<ActivityView> views(first.begin(), first.end());
    views.insert(views.end(), second.begin(), second.end());
    ActivityCopies copies(views);
    ASSERT_EQ(copies.size(), 5u);
    for (std::size_t k = 0; k < views.size(); ++k)
        EXPECT_TRUE(SameRecord(copies[k].Record(), views[k].Record())) << k;

    // The same sale of the other item is another activity.
    const ActivityRecord secondSale = second.At(0);
    EXPECT_EQ(copies.Find(secondSale), 2u);
    EXPECT_EQ(copies.Find(second.At(2)), 4u);
    // Positions after the erased one move down by one: 2, 3 and 4 become 1, 2 and 3. Find() gives
    // size() for an activity it does not hold, as for the sale just erased.
    copies.Erase(1);
    EXPECT_EQ(copies.Find(secondSale), 1u);
    EXPECT_EQ(copies.Find(first.At(1)), copies.size());
    ActivityRecord unknownCustomer = secondSale;
    SetField(unknownCustomer.sold.customer.lastName, "Doe");
    EXPECT_EQ(copies.Find(unknownCustomer), copies.size());
    ASSERT_EQ(copies.size(), 4u);
    EXPECT_TRUE(SameRecord(copies[0].Record(), first.At(0)));
    EXPECT_TRUE(SameRecord(copies[1].Record(), secondSale));
    EXPECT_EQ(copies[2].ItemIndex(), 1);
    EXPECT_EQ(copies[2].DateField(), "1/9/1997");
    EXPECT_TRUE(SameRecord(copies[2].Record(), second.At(1)));
    EXPECT_TRUE(SameRecord(copies[3].Record(), second.At(2)));
}

// Copies of loaded activities are read where the load put them; while they
// last, the lists change their own bytes only, whichever way they change,
// and once they are gone the lists change in place again.
TEST_F(ActivitiesTest, CopiesReadInTheLoadsStorageStayWhatTheyWereWhileTheListsChange) {
    // Two items of the same three activities.
    Bytes stream;
    for (int item = 0; item < 2; ++item) {
        stream.Byte(kGroupStart);
        OrderedEntry(stream, "1/2/1997", 5, "Apex");
        SoldEntry(stream, "1/3/1997", 4.5, 3, 2, "Roe", "Al");
        ReceivedEntry(stream, "1/4/1997", 5, "Apex", 2.25);
        stream.Byte(kGroupEnd);
    }
    stream.Byte(kStreamEnd);
    // Each change is made twice: to the first list while copies read the shared storage, then to
    // the second list when they are gone.
    const struct {
        const char* change;
        std::function<void(ActivityList&)> make;
    } cases[] = {
        {"one removed", [](ActivityList& l) { l.RemoveFirst([](ActivityView) { return true; }); }},
        {"some removed, then one appended",
         [](ActivityList& l) {
             l.RemoveIf([](ActivityView a) { return a.Kind() != kReceived; });
             l.push_back(l.At(0));
         }},
        {"one changed",
         [](ActivityList& l) {
             // The date is set in each record passed in, but only the sale answers true, so only
             // its new date is to be stored.
             l.Update([](ActivityRecord& a) {
                 SetField(a.date, kDateCapacity, "2/2/1997");
                 return a.kind == kSold;
             });
         }},
    };
    for (const auto& c : cases) {
        std::vector<ActivityList> lists(2);
        ASSERT_TRUE(ReadActivityStream(stream.str(), lists).problem.empty());
        // Both lists read from this one storage after the load; Storage() becomes null for a list
        // that has moved its bytes out.
        const auto storage = lists[0].Storage();
        ASSERT_NE(storage, nullptr);
        std::vector<ActivityView> views(lists[0].begin(), lists[0].end());
        views.insert(views.end(), lists[1].begin(), lists[1].end());
        std::vector<ActivityRecord> shown(views.begin(), views.end());
        {
            // The inner block ends the life of the copies, which is what lets the second list
            // change in place afterwards.
            ActivityCopies copies(views, storage);
            ASSERT_TRUE(copies.Holds(views[0]));
            c.make(lists[0]);
            EXPECT_EQ(lists[0].Storage(), nullptr) << c.change << ": moved out";
            ASSERT_EQ(copies.size(), shown.size());
            EXPECT_TRUE(copies.Intact());
            for (std::size_t k = 0; k < shown.size(); ++k)
                EXPECT_TRUE(SameRecord(copies[k].Record(), shown[k])) << c.change << ", " << k;
            EXPECT_EQ(copies.Find(shown[1]), 1u) << c.change;
        }
        const std::string before(lists[1].StreamBytes());
        c.make(lists[1]);
        EXPECT_NE(lists[1].StreamBytes(), before) << c.change;
        EXPECT_EQ(lists[1].Storage(), storage) << c.change << ": changed in place";
    }
}

// Offsets past 31 bits (a storage or copies of more than 2 GiB) widen the
// others, marks and all.
TEST(ActivityCopyOffsetsTest, AnOffsetPast31BitsKeepsEveryOffsetAndMark) {
    constexpr std::uint64_t mark = ActivityCopyOffsets::kInStorage;
    // The first three offsets fit in 31 bits, 2^31 - 1 being the largest that does; the marked
    // 2^31 is the first that does not. The 7 at the end checks that a small offset added after the
    // widening still reads back.
    const std::uint64_t given[] = {0,
                                   mark | 5,
                                   (std::uint64_t{1} << 31) - 1,
                                   mark | (std::uint64_t{1} << 31),
                                   std::uint64_t{1} << 40,
                                   7};
    ActivityCopyOffsets offsets;
    for (std::uint64_t offset : given)
        offsets.push_back(offset);
    offsets.erase(2);
    const std::uint64_t kept[] = {0, mark | 5, mark | (std::uint64_t{1} << 31),
                                  std::uint64_t{1} << 40, 7};
    ASSERT_EQ(offsets.size(), std::size(kept));
    for (std::size_t k = 0; k < std::size(kept); ++k)
        EXPECT_EQ(offsets[k], kept[k]) << k;
}

// The derived fields after a sequence of recorded activities.
TEST_F(ActivitiesTest, RecomputationFollowsRecordingOrder) {
    struct Step {
        char kind;  // 'o'rdered, 'r'eceived, 's'old
        double quantity, price, cost;
        const char* date;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        double onOrder, stock, soldToDate, soldCycle, grossToDate, grossCycle, netToDate, netCycle;
    };
    // From a stock of 10: the order puts 5 on order, the receipt brings that to 0 and the stock to
    // 15, and the sales of 3 and 1 leave 11. Gross is 3 * 4 + 1 * 5 = 17, net 3 * 1.50 + 1 * 2.50
    // = 7.
    const std::vector<Step> base = {{'o', 5, 0, 0, "1/1/1997"},
                                    {'r', 5, 0, 0, "1/2/1997"},
                                    {'s', 3, 4.00, 2.50, "1/3/1997"},
                                    {'s', 1, 5.00, 2.50, "1/4/1997"}};
    std::vector<Step> withReceipt = base;
    // A receipt after sales starts a new cycle, so the cycle figures fall to 0 while those to date
    // stay. The 2 received without an order bring the quantity on order to -2.
    withReceipt.push_back({'r', 2, 0, 0, "1/5/1997"});
    std::vector<Step> receiptDatedEarlier = base;
    receiptDatedEarlier.push_back({'r', 2, 0, 0, "1/1/1990"});  // recorded last, dated first
    const Case cases[] = {
        {"two sales", base, 0, 11, 4, 4, 17, 17, 7, 7},
        {"then a receipt", withReceipt, -2, 13, 4, 0, 17, 0, 7, 0},
        {"receipt dated earlier", receiptDatedEarlier, -2, 13, 4, 0, 17, 0, 7, 0},
    };
    for (const Case& c : cases) {
        CInventoryData table(dir_);
        // AddItem reports success with 0, the methods that add activities with 1.
        EXPECT_EQ(table.AddItem(Item("Bolt", "1", 10)), 0);
        for (const Step& s : c.steps) {
            int added = s.kind == 'o' ? table.AddOrdered(Ordered(s.quantity), 0, s.date, 1)
                        : s.kind == 'r'
                            ? table.AddReceived(Received(s.quantity), 0, s.date, 1)
                            : table.AddSold(Sold(s.quantity, s.price, s.cost), 0, s.date, 1);
            ASSERT_EQ(added, 1);
        }
        const ItemRecord& item = table.GetAllItems()[0];
        EXPECT_EQ(item.quantityOrdered, c.onOrder) << c.name;
        EXPECT_EQ(item.quantityInStock, c.stock) << c.name;
        EXPECT_EQ(item.soldToDate, c.soldToDate) << c.name;
        EXPECT_EQ(item.soldThisCycle, c.soldCycle) << c.name;
        EXPECT_DOUBLE_EQ(item.grossToDate, c.grossToDate) << c.name;
        EXPECT_DOUBLE_EQ(item.grossThisCycle, c.grossCycle) << c.name;
        EXPECT_DOUBLE_EQ(item.netToDate, c.netToDate) << c.name;
        EXPECT_DOUBLE_EQ(item.netThisCycle, c.netCycle) << c.name;
    }
}

TEST_F(ActivitiesTest, RemovesOnlyTheFirstOfTwoEqualActivities) {
    CInventoryData table(dir_);
    EXPECT_EQ(table.AddItem(Item("Bolt", "1", 10)), 0);
    SoldActivity first = Sold(2, 4, 1, "Doe", "Jo");
    SetField(first.customer.city, "Reno");
    SoldActivity second = Sold(2, 4, 1, "DOE", "jo");  // equal: names ignore case
    SetField(second.customer.city, "Elko");            // the city is not compared
    EXPECT_EQ(table.AddSold(first, 0, "3/7/1997", 1), 1);
    EXPECT_EQ(table.AddSold(second, 0, "3/7/1997", 1), 1);
    EXPECT_EQ(table.GetAllItems()[0].quantityInStock, 6);

    // Copied from the second sale, yet the first is the one removed, as the two compare equal;
    // Elko remaining shows it. The stock goes from 6 back to 8.
    ActivityRecord copy = table.ActivitiesOf(0).At(1);
    ASSERT_TRUE(table.RemoveActivity(copy));
    ASSERT_EQ(table.ActivitiesOf(0).size(), 1u);
    EXPECT_EQ(FieldText(table.ActivitiesOf(0).At(0).sold.customer.city), "Elko");
    EXPECT_EQ(table.GetAllItems()[0].quantityInStock, 8);

    ActivityRecord other = copy;
    other.sold.quantity = 3;
    EXPECT_FALSE(table.RemoveActivity(other));
    other = copy;
    other.itemIndex = 5;
    EXPECT_FALSE(table.RemoveActivity(other));
    EXPECT_EQ(table.ActivitiesOf(0).size(), 1u);
}

TEST_F(ActivitiesTest, RemoveComparesTheFieldsOfEachKind) {
    CInventoryData table(dir_);
    EXPECT_EQ(table.AddItem(Item("Bolt")), 0);
    EXPECT_EQ(table.AddOrdered(Ordered(5, "Acme"), 0, "1/1/1997", 1), 1);
    // Date, quantity and vendor are those of the order, so only the kind and the cost tell the two
    // apart.
    EXPECT_EQ(table.AddReceived(Received(5, "Acme", 2.0), 0, "1/1/1997", 1), 1);
    ActivityRecord ordered = table.ActivitiesOf(0).At(0);
    ActivityRecord received = table.ActivitiesOf(0).At(1);
    SetField(ordered.ordered.vendor, "ACME");
    SetField(ordered.date, kDateCapacity, "1/1/1997");
    received.received.cost = 2.5;
    EXPECT_FALSE(table.RemoveActivity(received));
    received.received.cost = 2.0;
    EXPECT_TRUE(table.RemoveActivity(received));
    // Quantities must match exactly: a difference of 0.0000001 is enough to refuse.
    ordered.ordered.quantity = 5.0000001;
    EXPECT_FALSE(table.RemoveActivity(ordered));
    ordered.ordered.quantity = 5;
    EXPECT_TRUE(table.RemoveActivity(ordered));
}

TEST_F(ActivitiesTest, DatesAndFieldsAreCutToTheirWidth) {
    CInventoryData table(dir_);
    EXPECT_EQ(table.AddItem(Item("Bolt")), 0);
    OrderedActivity o = Ordered(1);
    // Fills the field to its last byte with no terminator. One byte is given up for it on storing,
    // which leaves 23 characters; the date is cut to 19 characters.
    std::memset(o.vendor, 'v', sizeof o.vendor);
    EXPECT_EQ(table.AddOrdered(o, 0, "12/25/1997 and a long tail", 1), 1);
    const ActivityRecord& a = table.ActivitiesOf(0).At(0);
    EXPECT_EQ(ActivityDateField(a), "12/25/1997 and a lo");
    EXPECT_EQ(FieldText(a.ordered.vendor), std::string(23, 'v'));
}

TEST_F(ActivitiesTest, QueriesByItemNameKindAndDateRange) {
    CInventoryData table(dir_);
    EXPECT_EQ(table.AddItem(Item("Bolt", "1")), 0);
    EXPECT_EQ(table.AddItem(Item("bolt", "2")), 0);
    EXPECT_EQ(table.AddItem(Item("Nut", "3")), 0);
    EXPECT_EQ(table.AddOrdered(Ordered(1), 0, "1/1/1997", 1), 1);
    EXPECT_EQ(table.AddSold(Sold(2, 1, 1), 1, "1/31/1997", 1), 1);
    EXPECT_EQ(table.AddSold(Sold(3, 1, 1), 2, "2/1/1997", 1), 1);
    EXPECT_EQ(table.AddReceived(Received(4), 2, "12/31/1996", 1), 1);
    EXPECT_EQ(table.AddOrdered(Ordered(5), 2, "not a date", 1), 1);
    auto quantities = [](const std::vector<ActivityRecord>& as) {
        std::vector<double> q;
        for (const ActivityRecord& a : as) {
            q.push_back(a.kind == kSold ? a.sold.quantity : a.ordered.quantity);
        }
        return q;
    };
    ActivityQuery query{};
    // The index stands for a name: item 0 is Bolt, and the activity of item 1, bolt, is found as
    // well.
    query.item = 0;
    EXPECT_THAT(quantities(table.QueryActivities(0, query)), ::testing::ElementsAre(1, 2));
    // No item 9 exists, so nothing matches. The 9 stays in the query, and the results below show
    // that queries 5 and 6 ignore it.
    query.item = 9;
    EXPECT_TRUE(table.QueryActivities(0, query).empty());
    query.kind = kSold;
    EXPECT_THAT(quantities(table.QueryActivities(5, query)), ::testing::ElementsAre(2, 3));
    // Both ends of the range count: 1/1 and 1/31 are found, 2/1 is not, nor is the date that
    // cannot be read. The order among the results shows that the kind is ignored here.
    SetField(query.fromDate, "1/1/1997");
    SetField(query.toDate, "1/31/1997");
    EXPECT_THAT(quantities(table.QueryActivities(6, query)), ::testing::ElementsAre(1, 2));
    // Without a year the end of the range is no date, and then nothing is found.
    SetField(query.toDate, "1/31");
    EXPECT_TRUE(table.QueryActivities(6, query).empty());
    EXPECT_EQ(table.GetAllActivities().size(), 5u);
    EXPECT_EQ(table.GetAllActivities()[4].itemIndex, 2);
}

}  // namespace
}  // namespace tavrin::testing
