/*
 * Exercises how the inventory tables travel to and from Items.DDG and Activity.DDG, mostly by
 * comparing whole files byte for byte. The tests build item records and activity streams by hand,
 * write them into the test directory, load them through CInventoryData and check the figures, the
 * reported damage or the bytes written back. A group in the stream names no item: the first group
 * belongs to the first item on file, the second to the next, so both files must agree in order and
 * number. Later tests cover journaled changes, failed or half-finished commits and noticing
 * outside writes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/ActivityStream.h"
#include "data/DataFiles.h"
#include "data/Dates.h"
#include "data/FileCommit.h"
#include "data/FileIO.h"
#include "data/FixedText.h"
#include "data/InventoryData.h"
#include "data/Sorting.h"
#include "data/VendorData.h"
#include "tests/data/DataFixtures.h"

namespace tavrin::testing {
namespace {

class InventoryFilesTest : public DataDirTest {
protected:
    // Records lie end to end with no header, count or separator, so an empty list gives an empty
    // file.
    static std::string ItemsFile(std::initializer_list<ItemRecord> items) {
        Bytes b;
        for (const ItemRecord& item : items)
            b.Record_(item);
        return b;
    }
};

// Activity.DDG of two items: the first with an order, a receipt and a sale,
// the second with none.
std::string TwoGroupStream() {
    // Byte 0 opens the group. The order fills bytes 1 to 54 (2 leading bytes, 20 of date, 32 of
    // body), the receipt 55 to 116 (body 40) and the sale 117 to 298 (body 160). Byte 299 ends the
    // group, 300 and 301 are the empty second group and 302 ends the stream. Tests that cut or
    // patch this stream depend on these offsets.
    Bytes b;
    b.Byte(kGroupStart);
    OrderedEntry(b, "1/2/1997", 5, "Acme");
    ReceivedEntry(b, "1/9/1997", 5, "Acme", 1.25);
    SoldEntry(b, "1/10/1997", 4.00, 2.50, 3, "Doe", "Jo");
    b.Byte(kGroupEnd).Byte(kGroupStart).Byte(kGroupEnd).Byte(kStreamEnd);
    return b;
}

TEST_F(InventoryFilesTest, FilesRoundTripByteForByte) {
    ItemRecord bolt = Item("Bolt", "7", 10);
    std::memcpy(bolt.reserved1, "\x01\x02\x03\x04\x05\x06", 6);  // reserved bytes are kept
    std::memcpy(bolt.description + 10, "after", 5);              // so are bytes after a terminator
    // Derived values on file that the activities will replace.
    bolt.quantityInStock = 10;
    ItemRecord nut = Item("Nut", "8", 3);
    nut.soldToDate = 42;  // no activities: kept as on file
    std::string stream = TwoGroupStream();
    stream[2 + 10] = 'x';  // a byte after the first date's terminator
    Write("Items.DDG", ItemsFile({bolt, nut}));
    Write("Activity.DDG", stream);

    CInventoryData table(dir_);
    ASSERT_EQ(table.LoadInventory(), 1);
    ASSERT_TRUE(table.LoadDamage().empty());
    ASSERT_EQ(table.ActivitiesOf(0).size(), 3u);
    // Base 10 plus the receipt of 5 less the sale of 3 gives 12; the order of 5 does not count as
    // stock.
    EXPECT_EQ(table.GetAllItems()[0].quantityInStock, 12);
    EXPECT_EQ(table.GetAllItems()[1].soldToDate, 42);
    ASSERT_EQ(table.WriteInventory(), 1);
    // Starting from a copy of bolt carries its patched reserved and description bytes into the
    // expected record. Gross is 3 * 4.00 = 12 and net is 3 * (4.00 - 2.50) = 4.5. The sale is
    // dated after the receipt, so the figures for this cycle equal those to date.
    ItemRecord recomputed = bolt;
    recomputed.quantityInStock = 12;
    recomputed.soldToDate = recomputed.soldThisCycle = 3;
    recomputed.grossToDate = recomputed.grossThisCycle = 12;
    recomputed.netToDate = recomputed.netThisCycle = 4.5;
    EXPECT_EQ(Read("Items.DDG"), ItemsFile({recomputed, nut}));
    EXPECT_EQ(Read("Activity.DDG"), stream);
    EXPECT_FALSE(Exists("Items.DDG.tmp"));
    EXPECT_FALSE(Exists("Activity.DDG.tmp"));
    EXPECT_FALSE(Exists("Customer.DDG.tmp"));
}

TEST_F(InventoryFilesTest, StreamAfterEachKindOfChange) {
    CInventoryData table(dir_);
    ASSERT_EQ(table.WriteInventory(), 1);
    EXPECT_EQ(Read("Activity.DDG"), std::string(1, '\0'));  // empty table
    // AddItem reports success with 0, while the calls that add activities and the writes report it
    // with 1.
    EXPECT_EQ(table.AddItem(Item("Bolt")), 0);
    EXPECT_EQ(table.AddItem(Item("Nut")), 0);
    EXPECT_EQ(table.AddOrdered(Ordered(5, "Acme"), 0, "1/2/1997", 1), 1);
    EXPECT_EQ(table.AddSold(Sold(3, 4, 2.5, "Doe", "Jo"), 1, "1/10/1997", 1), 1);
    EXPECT_EQ(table.AddReceived(Received(5, "Acme", 1.25), 0, "1/9/1997", 1), 1);
    ASSERT_EQ(table.WriteInventory(), 1);
    // The stream is grouped by item, not by the order of the calls: Nut's sale was added between
    // Bolt's two activities but is written in the second group.
    Bytes b;
    b.Byte(kGroupStart);
    OrderedEntry(b, "1/2/1997", 5, "Acme");
    ReceivedEntry(b, "1/9/1997", 5, "Acme", 1.25);
    b.Byte(kGroupEnd).Byte(kGroupStart);
    SoldEntry(b, "1/10/1997", 4, 2.5, 3, "Doe", "Jo");
    b.Byte(kGroupEnd).Byte(kStreamEnd);
    EXPECT_EQ(Read("Activity.DDG"), b.str());

    // Removing Nut must also take its group out of the stream. A group left behind would give the
    // file more groups than items, which a load reports as damage.
    EXPECT_TRUE(table.RemoveActivity(table.ActivitiesOf(0).At(0)));
    EXPECT_EQ(table.RemoveItem(1), 0);
    ASSERT_EQ(table.WriteActivities(), 1);
    Bytes after;
    after.Byte(kGroupStart);
    ReceivedEntry(after, "1/9/1997", 5, "Acme", 1.25);
    after.Byte(kGroupEnd).Byte(kStreamEnd);
    EXPECT_EQ(Read("Activity.DDG"), after.str());
}

TEST_F(InventoryFilesTest, ShortStreamsLoad) {
    Write("Items.DDG", ItemsFile({Item("Bolt", "1", 4)}));
    // The shortest stream that agrees with one item: an empty group and the end byte. An empty
    // group leaves the stored stock of 4 alone.
    Write("Activity.DDG", Bytes().Byte(kGroupStart).Byte(kGroupEnd).Byte(kStreamEnd));
    CInventoryData table(dir_);
    ASSERT_EQ(table.LoadInventory(), 1);
    EXPECT_TRUE(table.ActivitiesOf(0).empty());
    EXPECT_TRUE(table.LoadDamage().empty());
    EXPECT_EQ(table.GetAllItems()[0].quantityInStock, 4);
}

// A damaged stream: what was read whole before the fault is kept, nothing is
// attached beyond the last item, the damage is reported and the file kept.
TEST_F(InventoryFilesTest, DamagedStreamsAreReportedAndKept) {
    std::string sound = TwoGroupStream();
    // One start byte, three 2-byte leads, three 20-byte dates and bodies of 32, 40 and 160 bytes
    // add up to 299.
    std::size_t firstGroupEnd = 1 + 3 * 2 + 3 * 20 + 32 + 40 + 160;  // index of its 0x06
    // Each case gives the bytes and how many activities the first item must keep. The cut inside a
    // body stops after 87 bytes: the order is complete at 55, but the receipt has 10 of its 40
    // body bytes, so one activity stays. Spoiling byte 0, 1 or 2 leaves none. With surplus groups,
    // the order in the fourth group has no item to go to and must not land on Nut.
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t firstItemActivities;
    } cases[] = {
        {"ends before the end byte", sound.substr(0, sound.size() - 1), 3},
        {"ends inside a body", sound.substr(0, 1 + 2 + 20 + 32 + 2 + 20 + 10), 1},
        {"ends after an activity", sound.substr(0, firstGroupEnd), 3},
        {"more groups than items",
         sound.substr(0, sound.size() - 1) + Bytes().Byte(kGroupStart).Byte(kGroupEnd).str() +
             sound.substr(0, 1 + 2 + 20 + 32) + std::string(1, kGroupEnd) + std::string(1, 0),
         3},
        {"a stray byte for an activity",
         sound.substr(0, 1) + std::string(1, 0x07) + sound.substr(2), 0},
        {"an unknown kind", sound.substr(0, 2) + std::string(1, 9) + sound.substr(3), 0},
        {"a stray byte for a group", std::string(1, 0x02) + sound.substr(1), 0},
        // Sound up to the end mark, yet out of step with Items.DDG or holding
        // bytes the next write would drop.
        {"fewer groups than items", sound.substr(0, firstGroupEnd + 1) + std::string(1, 0), 3},
        {"bytes after the end byte", sound + Bytes().Byte(kGroupStart).Byte(kGroupEnd).str(), 3},
    };
    for (const Case& c : cases) {
        // An empty directory for each case makes the first kept copy Activity.DDG.damaged; one
        // left by the case before would push the new copy to a numbered name.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directory(dir_);
        Write("Items.DDG", ItemsFile({Item("Bolt", "1", 10), Item("Nut", "2", 3)}));
        Write("Activity.DDG", c.bytes);
        CInventoryData table(dir_);
        // Damage to the stream does not fail the load: it still returns 1, and the caller learns
        // of the fault through LoadDamage alone.
        ASSERT_EQ(table.LoadInventory(), 1) << c.name;
        EXPECT_EQ(table.ActivitiesOf(0).size(), c.firstItemActivities) << c.name;
        EXPECT_TRUE(table.ActivitiesOf(1).empty()) << c.name;
        ASSERT_EQ(table.LoadDamage().size(), 1u) << c.name;
        const FileDamage& damage = table.LoadDamage()[0];
        EXPECT_EQ(damage.file, "Activity.DDG") << c.name;
        EXPECT_FALSE(damage.problem.empty()) << c.name;
        EXPECT_EQ(damage.keptCopy, Path("Activity.DDG.damaged").string()) << c.name;
        // The bytes are copied, not moved or repaired, so the copy and the file itself both still
        // hold them after the load.
        EXPECT_EQ(Read("Activity.DDG.damaged"), c.bytes) << c.name;
        EXPECT_EQ(Read("Activity.DDG"), c.bytes) << c.name;

        // A second load keeps a second copy; the first is never overwritten.
        ASSERT_EQ(table.LoadInventory(), 1);
        EXPECT_EQ(table.LoadDamage()[0].keptCopy, Path("Activity.DDG.damaged.1").string());
        EXPECT_EQ(Read("Activity.DDG.damaged"), c.bytes) << c.name;
    }
}

// A load gives a file's pages back as it fills the lists: what it reads,
// faults far into the file included, must come out as from the bytes alone.
TEST_F(InventoryFilesTest, AStreamReadFromItsFileReadsAsTheBytesAlone) {
    std::vector<ActivityList> lists(300);
    for (std::size_t n = 0; n < 120000; ++n) {
        ActivityRecord a = ZeroRecord<ActivityRecord>();
        a.kind = static_cast<std::uint8_t>(kOrdered + n % 3);
        // 7 and 300 share no factor, so stepping by 7 reaches every list equally often: 120000
        // activities give each of the 300 lists 400.
        a.itemIndex = static_cast<int>(n * 7 % lists.size());
        SetField(a.date, kDateCapacity, std::to_string(n % 12 + 1) + "/1/1997");
        a.sold.price = static_cast<double>(n);
        lists[static_cast<std::size_t>(a.itemIndex)].push_back(a);
    }
    std::string sound;
    AppendActivityStream(lists, sound);
    // The cases below cut and insert at byte 9449529. A shorter stream would make substr throw for
    // a start past its end, so the test stops here first.
    ASSERT_GT(sound.size(), 10u << 20);
    const std::size_t far = (9u << 20) + 12345;
    // The stray byte is inserted, not written over another, so everything behind it moves one
    // place and the reader falls out of step from there.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"sound", sound},
        {"ends far in", sound.substr(0, far)},
        {"a stray byte far in", sound.substr(0, far) + std::string(1, 0x07) + sound.substr(far)},
        {"bytes after the end", sound + std::string(3, 0x01)},
    };
    for (const Case& c : cases) {
        Write("Activity.DDG", c.bytes);
        FileContents file = ReadFileContents(Path("Activity.DDG"));
        ASSERT_EQ(file.state, FileContents::State::kRead);
        std::vector<ActivityList> inPieces(lists.size());
        std::vector<std::size_t> groupsRead;
        const ActivityStreamRead pieces = ReadActivityStream(
            file, inPieces, [&](std::size_t group) { groupsRead.push_back(group); });
        std::vector<ActivityList> whole(lists.size());
        // Reading the same bytes from memory gives the reference result; the read from the file
        // must agree in its problem text and in each list.
        const ActivityStreamRead all = ReadActivityStream(c.bytes, whole);
        EXPECT_EQ(pieces.problem, all.problem) << c.name;
        ASSERT_EQ(inPieces.size(), whole.size());
        std::size_t nonEmpty = 0;
        for (std::size_t i = 0; i < whole.size(); ++i) {
            ASSERT_EQ(inPieces[i].size(), whole[i].size()) << c.name << ", item " << i;
            nonEmpty += whole[i].empty() ? 0 : 1;
            ASSERT_EQ(inPieces[i].StreamBytes(), whole[i].StreamBytes())
                << c.name << ", item " << i;
            ASSERT_EQ(inPieces[i].ItemIndex(), whole[i].ItemIndex()) << c.name << ", item " << i;
        }
        // A group cut off by a fault counts too: if it kept at least one activity, its list is not
        // empty and needs its one callback.
        EXPECT_EQ(groupsRead.size(), nonEmpty) << c.name;  // each list once it is complete
    }
}

// What a load of the figures alone gives: the items, in their order, with the
// figures and the earliest date of their activities, and the damage, as a
// whole load gives them; no activity and no customer is kept, and no write
// takes the tables.
TEST_F(InventoryFilesTest, AFiguresLoadGivesTheItemsAsAWholeLoadDoes) {
    // Out of order on file, so that both loads sort; the second item keeps
    // the figures it was stored with, since it has no activities.
    ItemRecord bolt = Item("Bolt", "2", 7);
    bolt.soldToDate = 9;
    bolt.grossToDate = 12.5;
    // Groups follow the order on file, Nut, Bolt, Axle. The third group is therefore Axle's,
    // although Axle comes first once sorted, so the figures must move with their items.
    Bytes stream;
    stream.Byte(kGroupStart);
    OrderedEntry(stream, "1/2/1997", 5, "Acme");
    SoldEntry(stream, "1/5/1997", 4.10, 2.30, 3, "Doe", "Jo");
    ReceivedEntry(stream, "1/9/1997", 5, "Acme", 1.25);  // a new cycle
    SoldEntry(stream, "1/10/1997", 4.00, 2.50, 2, "Doe", "Jo");
    stream.Byte(kGroupEnd).Byte(kGroupStart).Byte(kGroupEnd).Byte(kGroupStart);
    SoldEntry(stream, "never", 3.00, 1.00, 1, "Roe", "Al");
    SoldEntry(stream, "12/31/96", 3.00, 1.00, 1, "Roe", "Al");
    stream.Byte(kGroupEnd).Byte(kStreamEnd);
    const std::string sound = stream;
    // This is 237, where the receipt begins. The second case ends 32 bytes later, 10 bytes into
    // the receipt's body, and the third puts a 9 where the receipt's first byte was.
    const std::size_t afterFirstSale = 1 + 2 * (2 + 20) + 32 + 160;
    const std::string cases[] = {
        sound, sound.substr(0, afterFirstSale + 2 + 20 + 10),  // ends in a body
        sound.substr(0, afterFirstSale) + std::string(1, 9) + sound.substr(afterFirstSale + 1),
        sound.substr(0, sound.size() - 1),  // no end mark
    };
    for (const std::string& bytes : cases) {
        Write("Items.DDG", ItemsFile({Item("Nut", "1", 10), bolt, Item("Axle", "3", 2)}));
        Write("Activity.DDG", bytes);
        CInventoryData whole(dir_);
        CInventoryData figures(dir_);
        for (CInventoryData* table : {&whole, &figures})
            table->SetLoadMode(LoadMode::kReadOnly);
        ASSERT_EQ(whole.LoadInventory(), 1);
        ASSERT_EQ(figures.LoadItemFigures(), 1);
        // Comparing the raw record bytes covers every field, so a figure that differs between the
        // two loads cannot go unnoticed.
        const auto items = [](const CInventoryData& t) {
            return RecordBytes(t.GetAllItems().data(), t.GetAllItems().size());
        };
        EXPECT_EQ(items(figures), items(whole));
        EXPECT_EQ(FieldText(figures.GetAllItems()[0].itemName), "Axle");
        // The two variables start out different, so the comparison fails if neither call sets its
        // argument.
        std::time_t wholeEarliest = 0;
        std::time_t figuresEarliest = 1;
        whole.GetEarliestActivityDate(wholeEarliest);
        figures.GetEarliestActivityDate(figuresEarliest);
        EXPECT_EQ(figuresEarliest, wholeEarliest);
        const auto damage = [](const CInventoryData& t) {
            std::vector<std::string> found;
            for (const FileDamage& d : t.LoadDamage())
                found.push_back(d.file + ": " + d.problem);
            return found;
        };
        EXPECT_EQ(damage(figures), damage(whole));
        EXPECT_EQ(damage(figures).empty(), bytes == sound);

        EXPECT_EQ(figures.ActivityCount(), 0u);
        EXPECT_TRUE(figures.GetCustomers().empty());
        // This table holds no activities, so writing it would empty the stream on disk. Each write
        // must return 0 and the file must keep its bytes.
        EXPECT_EQ(figures.WriteInventory(), 0);
        EXPECT_EQ(figures.WriteActivities(), 0);
        EXPECT_EQ(figures.WriteCustomers(), 0);
        EXPECT_EQ(Read("Activity.DDG"), bytes);
    }
}

// A journal's changes reach the activities, so beside one the figures load
// reads everything, and the journaled sale counts.
TEST_F(InventoryFilesTest, AFiguresLoadBesideAJournalCountsItsChanges) {
    {
        // The inner block saves the base files and then destroys its tables, so the ones below
        // start from what is on disk.
        CVendorData vendors(dir_);
        CInventoryData written(dir_);
        ASSERT_EQ(vendors.AddVendor(Vendor("Acme")), 0);
        ASSERT_EQ(written.AddItem(Item("Bolt", "1", 10)), 0);
        ASSERT_TRUE(WriteAllDataFiles(vendors, written).Saved());
    }
    CVendorData vendors(dir_);
    CInventoryData table(dir_);
    ASSERT_EQ(vendors.LoadVendors(), 1);
    ASSERT_EQ(table.LoadInventory(), 1);
    ASSERT_EQ(table.AddSold(Sold(4, 2.5, 1), 0, "3/4/1999", 0), 1);
    ASSERT_TRUE(RecordChanges(vendors, table).Saved());
    // Makes sure a journal really stands in the directory; without one, the load below would not
    // test that its changes are counted.
    ASSERT_TRUE(JournalStampOf(dir_).has_value());

    CInventoryData figures(dir_);
    ASSERT_EQ(figures.LoadItemFigures(), 1);
    // Base 10 less the sale of 4 leaves 6, and 4 * 2.5 gives a gross of 10.
    EXPECT_EQ(figures.GetAllItems()[0].quantityInStock, 6);
    EXPECT_EQ(figures.GetAllItems()[0].grossToDate, 10);
    std::time_t earliest = 0;
    figures.GetEarliestActivityDate(earliest);
    EXPECT_EQ(earliest, MakeLocalDate(1999, 3, 4));
}

TEST_F(InventoryFilesTest, AFailedWriteReplacesNoFile) {
    Write("Items.DDG", ItemsFile({Item("Old")}));
    Write("Activity.DDG", Bytes().Byte(kGroupStart).Byte(kGroupEnd).Byte(kStreamEnd));
    CInventoryData table(dir_);
    ASSERT_EQ(table.LoadInventory(), 1);
    EXPECT_EQ(table.AddItem(Item("New")), 0);
    // The failure hits the second file of the set. Items.DDG must then stay old as well, or two
    // items would stand beside a single group.
    FailingTemporary full("Activity.DDG");
    EXPECT_EQ(table.WriteInventory(), 0);
    EXPECT_EQ(Read("Items.DDG"), ItemsFile({Item("Old")}));
    EXPECT_EQ(Read("Activity.DDG"), "\x01\x06" + std::string(1, '\0'));
    // Only the two data files remain, so the failed write left no temporary behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 2);
}

TEST_F(InventoryFilesTest, ChangeCheckAfterAnOutsideWrite) {
    CInventoryData table(dir_);
    EXPECT_EQ(table.HasFileChanged(), 0);  // both missing, still missing
    Write("Items.DDG", ItemsFile({Item("Bolt", "1", 10), Item("Nut", "2")}));
    SetTime("Items.DDG", 1000000000, 5);
    EXPECT_EQ(table.HasFileChanged(), 1);  // appeared
    ASSERT_EQ(table.LoadInventory(), 1);
    table.SortItems(kItemByNumber);
    table.ReloadIfChanged();  // nothing new
    EXPECT_EQ(table.GetAllItems().size(), 2u);

    Write("Items.DDG", ItemsFile({Item("Nut", "2"), Item("Bolt", "1", 10), Item("Cog", "0")}));
    SetTime("Items.DDG", 1000000000, 6);  // the same second, a later nanosecond
    // Three empty groups to agree with the three items now in Items.DDG.
    Write("Activity.DDG", Bytes()
                              .Byte(kGroupStart)
                              .Byte(kGroupEnd)
                              .Byte(kGroupStart)
                              .Byte(kGroupEnd)
                              .Byte(kGroupStart)
                              .Byte(kGroupEnd)
                              .Byte(kStreamEnd));
    table.ReloadIfChanged();
    ASSERT_EQ(table.GetAllItems().size(), 3u);
    // Number 0 puts Cog first. The order on file would start with Nut and an order by name with
    // Bolt, so this shows that the reload used the key.
    EXPECT_EQ(Name(table.GetAllItems()[0]), "Cog");  // sorted by the remembered key
    std::filesystem::remove(Path("Activity.DDG"));
    // The check also remembers the state it saw, so the same change is reported once and the next
    // call returns 0.
    EXPECT_EQ(table.HasFileChanged(), 1);  // disappeared
    EXPECT_EQ(table.HasFileChanged(), 0);
}

TEST_F(InventoryFilesTest, AHalfAppliedSetIsNotReloaded) {
    CInventoryData table(dir_);
    ASSERT_EQ(table.AddItem(Item("Old")), 0);
    ASSERT_EQ(table.AddOrdered(Ordered(5), 0, "1/1/1997", 1), 1);
    ASSERT_EQ(table.WriteInventory(), 1);
    ASSERT_EQ(table.AddItem(Item("A new one")), 0);  // sorts first: Old moves to 1
    // Items.DDG is replaced, Activity.DDG is not: the record stays.
    SetCommitStepHookForTesting([](CommitStep step, const std::filesystem::path& path) {
        // Only the rename of Activity.DDG fails; the other steps go ahead, which leaves the set
        // half applied.
        return step == CommitStep::kRename && path.filename() == "Activity.DDG" ? StepOutcome::kFail
                                                                                : StepOutcome::kGo;
    });
    SaveResult result;
    EXPECT_EQ(table.WriteInventory(&result), 0);
    // The hook is set outside the table and stays until cleared; left in place, it would fail the
    // same rename in the last save below.
    SetCommitStepHookForTesting({});
    EXPECT_EQ(result.state, SaveResult::State::kPending);
    EXPECT_EQ(result.file, "Activity.DDG");
    // A refill must not give the old activities to the new item list.
    table.ReloadIfChanged();
    // Items.DDG now lists the new item first, while the old Activity.DDG holds one group, that of
    // Old. Refilling from them would give Old's order to the new item, so the table must keep what
    // it has in memory.
    ASSERT_EQ(table.GetAllItems().size(), 2u);
    EXPECT_EQ(table.ActivitiesOf(0).size(), 0u);
    EXPECT_EQ(table.ActivitiesOf(1).size(), 1u);
    EXPECT_EQ(table.WriteInventory(), 1);  // the next save completes the set
    EXPECT_FALSE(CommitRecordStands(dir_));
}

TEST_F(InventoryFilesTest, ModificationTimeHasFullResolution) {
    EXPECT_EQ(ModificationTime(Path("none")), std::nullopt);
    Write("f", "x");
    SetTime("f", 1000000000, 123456789);
    ASSERT_TRUE(ModificationTime(Path("f")).has_value());
    EXPECT_EQ(ModificationTime(Path("f"))->seconds, 1000000000);
    EXPECT_EQ(ModificationTime(Path("f"))->nanoseconds, 123456789);
}

}  // namespace
}  // namespace tavrin::testing
