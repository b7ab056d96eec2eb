/*
 * Tests the round trip of a whole inventory through one backup file: WriteBackup puts vendors,
 * items and activities into it, and ReadBackup either brings them back or refuses the file and
 * leaves the tables as they were. The file is a count and the vendor records, a count and the item
 * records, then the activity stream with one group per item. Expected and damaged images are built
 * with Bytes, and Take snapshots from before and after a call are compared. Customers have no
 * table in the file; a restore merges them in from the sales.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "data/ActivityStream.h"
#include "data/InventoryData.h"
#include "data/SafetyBackup.h"
#include "data/VendorData.h"
#include "tests/data/DataFixtures.h"

namespace tavrin::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Appends the value as four bytes, lowest first, which is how the backup stores its two counts:
// 258 becomes 02 01 00 00. The unsigned copy makes -1 come out as FF FF FF FF.
Bytes& Int32(Bytes& b, std::int32_t value) {
    auto u = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        b.Byte(static_cast<int>((u >> shift) & 0xFF));
    return b;
}

CustomerRecord Customer(std::string_view last, std::string_view first,
                        std::string_view street = "") {
    CustomerRecord c = ZeroRecord<CustomerRecord>();
    SetField(c.lastName, last);
    SetField(c.firstName, first);
    SetField(c.street, street);
    return c;
}

// Takes the records' memory as it stands, padding included. The record type is deduced from the
// span, so the argument has to be a std::span already; a vector would not convert.
template <typename Record>
std::string RecordBytes(std::span<const Record> records) {
    return std::string(reinterpret_cast<const char*>(records.data()),
                       records.size() * sizeof(Record));
}

// Asks for the activities by position in the whole table, not in the shown list, so the stream has
// a group for each item even while a query hides some.
std::string StreamOf(const CInventoryData& table) {
    std::vector<ActivityList> lists;
    for (std::size_t i = 0; i < table.GetAllItems().size(); ++i)
        lists.push_back(table.ActivitiesOf(static_cast<int>(i)));
    std::string out;
    AppendActivityStream(lists, out);
    return out;
}

// Everything a restore may change, as bytes.
struct State {
    std::string vendors, shownVendors, items, shownItems, activities, customers;
    friend bool operator==(const State&, const State&) = default;
};
// Records the shown lists next to the whole tables, so a refused restore that disturbed a query or
// its order would be noticed too.
State Take(const CVendorData& v, const CInventoryData& t) {
    return {RecordBytes(v.AllVendors()),
            RecordBytes(v.ShownVendors()),
            RecordBytes(t.GetAllItems()),
            RecordBytes(t.GetItems()),
            StreamOf(t),
            RecordBytes(t.GetCustomers())};
}

std::vector<std::string> Names(std::span<const CustomerRecord> customers) {
    std::vector<std::string> names;
    for (const CustomerRecord& c : customers) {
        names.push_back(std::string(FieldText(c.lastName)) + " " +
                        std::string(FieldText(c.firstName)));
    }
    return names;
}

class BackupTest : public DataDirTest {
protected:
    void SetUp() override {
        DataDirTest::SetUp();
        vendors_.emplace(dir_);
        table_.emplace(dir_);
    }
    CVendorData& vendors() { return *vendors_; }
    CInventoryData& table() { return *table_; }

    // Two vendors; Bolt with an order, a receipt and three sales (one to a
    // blank customer); Nut without activities.
    void Fill() {
        EXPECT_EQ(vendors().AddVendor(Vendor("Acme", "Springfield")), 0);
        // The second add answers 0 as well, so the value means success and is not the new row's
        // index. The activity calls below answer 1 for success.
        EXPECT_EQ(vendors().AddVendor(Vendor("Best", "Shelbyville")), 0);
        EXPECT_EQ(table().AddItem(Item("Bolt", "1", 10, "Acme")), 0);
        EXPECT_EQ(table().AddItem(Item("Nut", "2", 4, "Best")), 0);
        EXPECT_EQ(table().AddOrdered(Ordered(5), 0, "1/1/1997", 1), 1);
        EXPECT_EQ(table().AddReceived(Received(5), 0, "1/2/1997", 1), 1);
        EXPECT_EQ(table().AddSold(Sold(3, 4.0, 2.5, "Smith", "Ann"), 0, "1/3/1997", 1), 1);
        EXPECT_EQ(table().AddSold(Sold(1, 5.0, 2.5, "Doe", "Jo"), 0, "1/4/1997", 1), 1);
        EXPECT_EQ(table().AddSold(Sold(1, 5.0, 2.5, "", ""), 0, "1/5/1997", 1), 1);
    }

    // Optional because the tables are constructed on dir_, which is empty until the base SetUp has
    // run. They are destroyed with the fixture, after TearDown has removed the directory.
    std::optional<CVendorData> vendors_;
    std::optional<CInventoryData> table_;
};

TEST_F(BackupTest, EmptyInventoryIsNineBytes) {
    ASSERT_EQ(table().WriteBackup(Path("backup.inv"), vendors()), 1);
    Bytes expected;
    Int32(expected, 0);  // vendors
    Int32(expected, 0);  // items
    expected.Byte(kStreamEnd);
    EXPECT_EQ(Read("backup.inv"), expected.str());
    EXPECT_FALSE(Exists("Items.DDG"));  // the data files are not touched
    EXPECT_FALSE(Exists("Vendors.DDG"));
}

TEST_F(BackupTest, OneVendorAndOneItemWithoutActivities) {
    VendorRecord acme = Vendor("Acme", "Springfield");
    ItemRecord bolt = Item("Bolt", "1", 10, "Acme");
    EXPECT_EQ(vendors().AddVendor(acme), 0);
    EXPECT_EQ(table().AddItem(bolt), 0);
    ASSERT_EQ(table().WriteBackup(Path("backup.inv"), vendors()), 1);
    Bytes expected;
    Int32(expected, 1).Record_(acme);
    Int32(expected, 1).Record_(bolt);
    expected.Byte(kGroupStart).Byte(kGroupEnd).Byte(kStreamEnd);
    // The sizes are spelled out because Record_ goes by sizeof, so a changed record layout would
    // otherwise pass the comparison below. The last 3 bytes are the item's empty group and the end
    // mark.
    EXPECT_EQ(Read("backup.inv").size(), 4u + 375 + 4 + 272 + 3);
    EXPECT_EQ(Read("backup.inv"), expected.str());
}

TEST_F(BackupTest, HoldsTheWholeTablesWhateverQueryIsInForce) {
    Fill();
    // The queries narrow the shown lists to Best and to Nut, so a backup taken from those lists
    // would hold counts of 1 instead of 2.
    EXPECT_EQ(vendors().QueryVendors(Vendor("", "Shelbyville")), 0);
    EXPECT_EQ(table().QueryItems(Item("Nut")), 0);
    ASSERT_EQ(table().WriteBackup(Path("backup.inv"), vendors()), 1);
    ASSERT_EQ(vendors().SaveVendors(), 1);
    ASSERT_EQ(table().WriteInventory(), 1);
    Bytes expected;
    // The data files hold bare records without a count, so each count is put in front here. The
    // activity file is taken over whole, end mark included.
    Int32(expected, 2).Raw(Read("Vendors.DDG"));
    Int32(expected, 2).Raw(Read("Items.DDG"));
    expected.Raw(Read("Activity.DDG"));
    EXPECT_EQ(Read("backup.inv"), expected.str());
}

TEST_F(BackupTest, RestoreBringsBackTheTablesAndMergesCustomers) {
    Fill();
    ASSERT_EQ(table().WriteBackup(Path("backup.inv"), vendors()), 1);
    State backedUp = Take(vendors(), table());

    // Later: another vendor, one item fewer, and a customer list that lost
    // Ann, holds Jo in another case, and gained Carl.
    EXPECT_EQ(vendors().AddVendor(Vendor("Cheap")), 0);
    EXPECT_EQ(table().RemoveItem(1), 0);
    Write("Customer.DDG", Bytes().Record_(Customer("Zed", "Carl")).Record_(Customer("DOE", "jo")));
    EXPECT_EQ(table().LoadCustomers(), 1);
    table().SortCustomers(7);

    std::string problem = "untouched";
    ASSERT_EQ(table().ReadBackup(Path("backup.inv"), vendors(), &problem), 1);
    State restored = Take(vendors(), table());
    EXPECT_EQ(restored.vendors, backedUp.vendors);
    EXPECT_EQ(restored.items, backedUp.items);
    EXPECT_EQ(restored.activities, backedUp.activities);
    // Jo from the sale matches DOE jo despite the case, and the spelling already in the list
    // stays. Ann comes back from her sale, Carl is kept though the backup does not hold him, and
    // the sale with a blank name adds nobody.
    EXPECT_THAT(Names(table().GetCustomers()), ElementsAre("DOE jo", "Smith Ann", "Zed Carl"));
    EXPECT_EQ(table().GetAllItems()[0].quantityInStock, 10);  // 10 + 5 - 3 - 1 - 1

    // Written out, the data files are the backup's tables and the merge.
    ASSERT_EQ(vendors().SaveVendors(), 1);
    ASSERT_EQ(table().WriteInventory(), 1);
    Bytes expected;
    Int32(expected, 2).Raw(Read("Vendors.DDG"));
    Int32(expected, 2).Raw(Read("Items.DDG"));
    expected.Raw(Read("Activity.DDG"));
    EXPECT_EQ(expected.str(), Read("backup.inv"));
    EXPECT_EQ(Read("Customer.DDG"), RecordBytes(table().GetCustomers()));
}

TEST_F(BackupTest, RestoreRecomputesItemsWithActivitiesOnly) {
    ItemRecord bolt = Item("Bolt", "1", 10);
    bolt.quantityInStock = 999;  // stale: recomputed from the sale
    ItemRecord nut = Item("Nut", "2", 4);
    nut.quantityInStock = 77;  // no activities: kept as stored
    nut.soldToDate = 5;
    Bytes file;
    Int32(file, 0);
    Int32(file, 2).Record_(bolt).Record_(nut);
    file.Byte(kGroupStart);
    SoldEntry(file, "1/3/1997", 4.0, 2.5, 3, "Smith", "Ann");
    // Nut needs a group even though it is empty, as groups belong to items by position and their
    // number has to equal the item count.
    file.Byte(kGroupEnd).Byte(kGroupStart).Byte(kGroupEnd).Byte(kStreamEnd);
    Write("backup.inv", file);

    ASSERT_EQ(table().ReadBackup(Path("backup.inv"), vendors()), 1);
    // The base of 10 less 3 sold is 7, so the stored 999 is gone. The gross is 3 x 4.0 = 12; the
    // cost of 2.5 does not enter it.
    EXPECT_EQ(table().GetAllItems()[0].quantityInStock, 7);
    EXPECT_EQ(table().GetAllItems()[0].grossToDate, 12);
    EXPECT_EQ(table().GetAllItems()[1].quantityInStock, 77);
    EXPECT_EQ(table().GetAllItems()[1].soldToDate, 5);
    EXPECT_THAT(Names(table().GetCustomers()), ElementsAre("Smith Ann"));
}

TEST_F(BackupTest, RestoreKeepsKeysAndCriteriaAndRebuildsQueries) {
    Fill();
    ASSERT_EQ(table().WriteBackup(Path("backup.inv"), vendors()), 1);
    // Acme is the only vendor in Springfield, so without it the query below matches nothing, and a
    // row shown later can only come from the restore.
    EXPECT_EQ(vendors().RemoveVendor(0), 0);
    vendors().SortVendors(3);
    EXPECT_EQ(vendors().QueryVendors(Vendor("", "springfield")), 0);
    EXPECT_EQ(vendors().ShownVendors().size(), 0u);
    table().SortItems(1);
    EXPECT_EQ(table().QueryItems(Item("bolt")), 0);
    // Emptying the item table leaves the query for bolt in force, and the restore has to run it
    // again over the new rows.
    table().RemoveAllItems();

    ASSERT_EQ(table().ReadBackup(Path("backup.inv"), vendors()), 1);
    EXPECT_EQ(vendors().SortKey(), 3);
    ASSERT_TRUE(vendors().IsQueryActive());
    EXPECT_EQ(FieldText(vendors().QueryCriteria().primaryCity), "springfield");
    ASSERT_EQ(vendors().ShownVendors().size(), 1u);
    EXPECT_EQ(Name(vendors().ShownVendors()[0]), "Acme");
    EXPECT_EQ(table().ItemSortKey(), 1);
    ASSERT_TRUE(table().IsItemQueryActive());
    ASSERT_EQ(table().GetItems().size(), 1u);
    EXPECT_EQ(Name(table().GetItems()[0]), "Bolt");
    EXPECT_EQ(table().GetItems()[0].quantityInStock, 10);
    EXPECT_EQ(table().ShownToTable(0), 0);
}

// The check a restore makes before its question and its safety copy must
// refuse what the restore refuses, in the same words, and pass what it takes.
TEST_F(BackupTest, EveryShortenedFileIsRefusedAndChangesNothing) {
    Fill();
    ASSERT_EQ(table().WriteBackup(Path("backup.inv"), vendors()), 1);
    std::string sound;
    EXPECT_TRUE(IsSoundBackup(Path("backup.inv"), sound)) << sound;
    std::string whole = Read("backup.inv");
    // The tables are made to differ from the backup, so even a partial restore would change the
    // state taken next.
    EXPECT_EQ(vendors().RemoveVendor(0), 0);
    EXPECT_EQ(table().RemoveItem(1), 0);
    State before = Take(vendors(), table());
    // Length 0 is an empty file, and the full length is left out because that file is sound. The
    // cuts fall inside counts, records and activities as well as between them.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        Write("cut.inv", std::string_view(whole).substr(0, length));
        std::string problem;
        ASSERT_EQ(table().ReadBackup(Path("cut.inv"), vendors(), &problem), 0) << length;
        ASSERT_FALSE(problem.empty()) << length;
        std::string checked;
        ASSERT_FALSE(IsSoundBackup(Path("cut.inv"), checked)) << length;
        ASSERT_EQ(checked, problem) << length;
        ASSERT_TRUE(Take(vendors(), table()) == before) << length;
    }
}

TEST_F(BackupTest, DamagedFilesAreRefusedWithTheirFault) {
    VendorRecord acme = Vendor("Acme");
    ItemRecord bolt = Item("Bolt");
    // The lambda returns a copy of the bytes, as its return type is deduced without the reference.
    // The entry still lands in b, so the calls below stand alone and go on with b.
    auto sale = [](Bytes& b) { return SoldEntry(b, "1/3/1997", 4, 2.5, 1, "Smith", "Ann"); };
    // Writes one vendor and one item whatever the counts say, so a case can claim more or fewer
    // records than follow.
    auto oneItem = [&](std::int32_t vendorCount, std::int32_t itemCount) {
        Bytes b;
        Int32(b, vendorCount).Record_(acme);
        Int32(b, itemCount).Record_(bolt);
        return b;
    };
    struct Case {
        const char* name;
        std::string bytes;
        const char* fault;
    };
    std::vector<Case> cases;
    {
        Bytes b;
        Int32(b, -1);
        cases.push_back({"negative vendor count", b, "negative"});
    }
    {
        Bytes b = oneItem(1, -5);
        b.Byte(kStreamEnd);
        cases.push_back({"negative item count", b, "negative"});
    }
    {
        Bytes b;
        // 2147483647 records of 375 bytes come to far more than 32 bits can hold, so a size
        // computed in 32 bits would wrap instead of being found too large.
        Int32(b, INT32_MAX).Record_(acme);
        cases.push_back({"huge vendor count", b, "bytes follow"});
    }
    {
        Bytes b = oneItem(1, 2);  // a second item that is not there
        // The second item would need 272 bytes, and only these 3 are left.
        b.Byte(kGroupStart).Byte(kGroupEnd).Byte(kStreamEnd);
        cases.push_back({"item count that does not fit", b, "bytes follow"});
    }
    {
        Bytes b = oneItem(1, 1);
        b.Byte(kGroupStart).Byte(kActivityStart).Byte(7);
        // 20 + 160 bytes is exactly the length of a sale after its kind, so the lengths fit and
        // only the kind 7 is wrong.
        b.Text("1/3/1997", 20).Raw(std::string(160, '\0')).Byte(kGroupEnd).Byte(kStreamEnd);
        cases.push_back({"unknown kind", b, "no kind"});
    }
    {
        Bytes b = oneItem(1, 1);
        b.Byte(0x02).Byte(kGroupEnd).Byte(kStreamEnd);
        cases.push_back({"bad group mark", b, "0x02"});
    }
    {
        Bytes b = oneItem(1, 1);
        b.Byte(kGroupStart);
        sale(b);
        b.Byte(0x07).Byte(kStreamEnd);
        cases.push_back({"bad activity mark", b, "0x07"});
    }
    {
        Bytes b = oneItem(1, 1);
        b.Byte(kStreamEnd);
        cases.push_back({"fewer groups than items", b, "0 item groups for 1 items"});
    }
    {
        Bytes b = oneItem(1, 1);
        b.Byte(kGroupStart).Byte(kGroupEnd).Byte(kGroupStart).Byte(kGroupEnd).Byte(kStreamEnd);
        cases.push_back({"more groups than items", b, "more item groups"});
    }
    {
        Bytes b = oneItem(1, 1);
        b.Byte(kGroupStart);
        sale(b);
        b.Byte(kGroupEnd).Byte(kStreamEnd).Byte(0);
        cases.push_back({"a byte after the end", b, "1 bytes follow the end"});
    }

    Fill();
    State before = Take(vendors(), table());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write("bad.inv", c.bytes);
        std::string problem;
        EXPECT_EQ(table().ReadBackup(Path("bad.inv"), vendors(), &problem), 0);
        EXPECT_THAT(problem, HasSubstr(c.fault));
        std::string checked;
        EXPECT_FALSE(IsSoundBackup(Path("bad.inv"), checked));
        EXPECT_EQ(checked, problem);
        EXPECT_TRUE(Take(vendors(), table()) == before);
    }
}

TEST_F(BackupTest, AMissingFileChangesNothing) {
    Fill();
    State before = Take(vendors(), table());
    std::string problem;
    EXPECT_EQ(table().ReadBackup(Path("none.inv"), vendors(), &problem), 0);
    EXPECT_THAT(problem, HasSubstr("cannot be opened"));
    EXPECT_TRUE(Take(vendors(), table()) == before);
    EXPECT_EQ(table().ReadBackup(Path("none.inv"), vendors()), 0);  // no problem text wanted
}

TEST_F(BackupTest, AFailedWriteKeepsTheEarlierBackup) {
    Fill();
    Write("backup.inv", "earlier backup");
    {
        FailingTemporary full("backup.inv");
        std::string problem;
        EXPECT_EQ(table().WriteBackup(Path("backup.inv"), vendors(), &problem), 0);
        EXPECT_EQ(problem, "Input/output error");
    }
    // The write failed at its temporary, before the file of that name was replaced, so the old
    // content is still whole.
    EXPECT_EQ(Read("backup.inv"), "earlier backup");
    EXPECT_EQ(table().WriteBackup(Path("no such dir") / "backup.inv", vendors()), 0);
}

}  // namespace
}  // namespace tavrin::testing
