/*
 * Checks the vendor table against its file Vendors.DDG: loading and saving, adding, replacing and
 * removing, sorting, querying, and noticing outside changes. The table keeps every vendor, while
 * the shown list holds the rows that a query lets through in the order of the sort key. Rows
 * passed to ReplaceVendor and RemoveVendor count in the shown list and must be led to the right
 * record of the table. The tests therefore compare both lists, and the bytes of the file after a
 * save. Load and save return 1 for success; add, replace, remove and query return 0.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "data/VendorData.h"
#include "tests/data/DataFixtures.h"

namespace tavrin::testing {
namespace {

using ::testing::ElementsAre;

// ShownNames reads what a user of the list would see, TableNames the records behind it. A test
// that looks at both can tell a wrong row mapping from a wrong table.
class VendorDataTest : public DataDirTest {
protected:
    std::vector<std::string> ShownNames(const CVendorData& table) {
        std::vector<std::string> names;
        for (const VendorRecord& v : table.GetVendors())
            names.push_back(Name(v));
        return names;
    }
    std::vector<std::string> TableNames(const CVendorData& table) {
        std::vector<std::string> names;
        for (const VendorRecord& v : table.AllVendors())
            names.push_back(Name(v));
        return names;
    }
    // Vendors.DDG for these records, as the file must hold them.
    static std::string FileOf(std::initializer_list<VendorRecord> vendors) {
        // The records stand in the order given, with no header or count, so the expected bytes fix
        // the order as well as the content.
        Bytes bytes;
        for (const VendorRecord& v : vendors)
            bytes.Record_(v);
        return bytes;
    }
};

TEST_F(VendorDataTest, LoadCountsWholeRecordsOnly) {
    struct Case {
        std::size_t size;
        std::size_t records;
    } cases[] = {{0, 0}, {374, 0}, {375, 1}, {751, 2}};
    for (const Case& c : cases) {
        Write("Vendors.DDG", std::string(c.size, 'v'));
        CVendorData table(dir_);
        EXPECT_EQ(table.LoadVendors(), 1);
        EXPECT_EQ(table.AllVendors().size(), c.records) << c.size << " bytes";
    }
    // An empty file loads with 1 and no vendors, but a missing one gives 0.
    std::filesystem::remove(Path("Vendors.DDG"));
    CVendorData missing(dir_);
    EXPECT_EQ(missing.LoadVendors(), 0);
    EXPECT_TRUE(missing.AllVendors().empty());
}

TEST_F(VendorDataTest, WritesBackEveryByteAsLoaded) {
    // Bytes after a terminator are carried through unchanged.
    VendorRecord a = Vendor("Acme", "Boston");
    // "Acme" and its zero fill bytes 0 to 4, so byte 5 is the first that no reading of the text
    // reaches. Copying fields as strings would lose it.
    std::memcpy(a.vendorName + 5, "junk", 4);
    a.secondaryFax[24] = 'z';
    VendorRecord b = Vendor("Bolt");
    // Bolt stands before Acme, so a save that sorted the records would be noticed as well.
    Write("Vendors.DDG", FileOf({b, a}));
    CVendorData table(dir_);
    ASSERT_EQ(table.LoadVendors(), 1);
    ASSERT_EQ(table.SaveVendors(), 1);
    EXPECT_EQ(Read("Vendors.DDG"), FileOf({b, a}));
    // After a successful save no temporary may be left beside the file.
    EXPECT_FALSE(Exists("Vendors.DDG.tmp"));
}

TEST_F(VendorDataTest, FileAfterEachKindOfChange) {
    CVendorData table(dir_);
    VendorRecord acme = Vendor("Acme");
    VendorRecord bolt = Vendor("Bolt");
    VendorRecord cogs = Vendor("Cogs");
    // Added out of order on purpose: without any call to SortVendors, each vendor is placed by
    // name.
    ASSERT_EQ(table.AddVendor(cogs), 0);
    ASSERT_EQ(table.AddVendor(acme), 0);
    ASSERT_EQ(table.AddVendor(bolt), 0);
    ASSERT_EQ(table.SaveVendors(), 1);
    EXPECT_EQ(Read("Vendors.DDG"), FileOf({acme, bolt, cogs}));

    VendorRecord zinc = Vendor("Zinc");
    ASSERT_EQ(table.ReplaceVendor(zinc, 0), 0);  // in place, no re-sort
    ASSERT_EQ(table.SaveVendors(), 1);
    EXPECT_EQ(Read("Vendors.DDG"), FileOf({zinc, bolt, cogs}));

    // Row 1 is Bolt, because Zinc kept row 0 when it replaced Acme.
    ASSERT_EQ(table.RemoveVendor(1), 0);
    ASSERT_EQ(table.SaveVendors(), 1);
    EXPECT_EQ(Read("Vendors.DDG"), FileOf({zinc, cogs}));

    // Removing row 0 moves Cogs up to row 0, so the same call twice empties the table.
    ASSERT_EQ(table.RemoveVendor(0), 0);
    ASSERT_EQ(table.RemoveVendor(0), 0);
    ASSERT_EQ(table.SaveVendors(), 1);
    // Saving an empty table leaves a file of no bytes; the old records must not remain.
    EXPECT_EQ(Read("Vendors.DDG"), "");
}

TEST_F(VendorDataTest, AddPlacesBySortKeyAndQueryFiltersTheShownList) {
    CVendorData table(dir_);
    EXPECT_EQ(table.AddVendor(Vendor("A", "Denver")), 0);
    EXPECT_EQ(table.AddVendor(Vendor("B", "Austin")), 0);
    table.SortVendors(3);  // primary city
    // Chicago belongs between Austin and Denver, so C goes between B and A and not at the end.
    EXPECT_EQ(table.AddVendor(Vendor("C", "Chicago")), 0);
    EXPECT_EQ(table.AddVendor(Vendor("D", "austin")), 0);  // equal to Austin: goes after it
    EXPECT_THAT(ShownNames(table), ElementsAre("B", "D", "C", "A"));

    VendorRecord criteria = ZeroRecord<VendorRecord>();
    SetField(criteria.primaryCity, "AUSTIN");
    ASSERT_EQ(table.QueryVendors(criteria), 0);
    EXPECT_THAT(ShownNames(table), ElementsAre("B", "D"));
    // E does not match the query in force, so it joins the table, now five vendors, but not the
    // shown list.
    EXPECT_EQ(table.AddVendor(Vendor("E", "Boston")), 0);
    EXPECT_THAT(ShownNames(table), ElementsAre("B", "D"));
    EXPECT_EQ(table.AllVendors().size(), 5u);
}

TEST_F(VendorDataTest, RowsOfAQueryReachTheirOwnVendor) {
    CVendorData table(dir_);
    for (const char* name : {"Acme", "Bolt", "Cogs", "Dyna"}) {
        // Bolt and Dyna are in Reno, at table positions 1 and 3; the query below shows them as
        // rows 0 and 1.
        EXPECT_EQ(table.AddVendor(Vendor(name, name[0] == 'B' || name[0] == 'D' ? "Reno" : "Elko")),
                  0);
    }
    VendorRecord criteria = ZeroRecord<VendorRecord>();
    SetField(criteria.primaryCity, "reno");
    EXPECT_EQ(table.QueryVendors(criteria), 0);
    EXPECT_EQ(table.ShownToTable(1), 3);

    ASSERT_EQ(table.ReplaceVendor(Vendor("Dyno", "Reno"), 1), 0);
    EXPECT_THAT(TableNames(table), ElementsAre("Acme", "Bolt", "Cogs", "Dyno"));
    // Row 0 is Bolt. Its removal moves Dyno from table position 3 to 2, and the remaining row must
    // follow, or the replacement below would miss its record.
    ASSERT_EQ(table.RemoveVendor(0), 0);
    EXPECT_THAT(TableNames(table), ElementsAre("Acme", "Cogs", "Dyno"));
    EXPECT_THAT(ShownNames(table), ElementsAre("Dyno"));
    ASSERT_EQ(table.ReplaceVendor(Vendor("Dyno", "Elko"), 0), 0);  // no longer matches
    EXPECT_THAT(ShownNames(table), ElementsAre());

    // A row outside the shown list changes nothing.
    EXPECT_EQ(table.ReplaceVendor(Vendor("X"), 0), 1);
    EXPECT_EQ(table.RemoveVendor(0), 1);
    EXPECT_EQ(table.RemoveVendor(-1), 1);
    EXPECT_THAT(TableNames(table), ElementsAre("Acme", "Cogs", "Dyno"));

    // Dyno left the shown list without leaving the table, so it returns once the query is gone.
    table.ClearQuery();
    EXPECT_THAT(ShownNames(table), ElementsAre("Acme", "Cogs", "Dyno"));
}

TEST_F(VendorDataTest, QueryAndSearchAreExactIgnoringCase) {
    CVendorData table(dir_);
    EXPECT_EQ(table.QueryVendors(Vendor("x")), 0);  // empty table: nothing changes
    EXPECT_FALSE(table.IsQueryActive());
    EXPECT_EQ(table.AddVendor(Vendor("Acme", "Springfield")), 0);
    EXPECT_EQ(table.AddVendor(Vendor("Bolt", "Spring")), 0);
    EXPECT_EQ(table.AddVendor(Vendor("Cogs", "SPRING")), 0);

    VendorRecord city = ZeroRecord<VendorRecord>();
    SetField(city.primaryCity, "spring");
    // "spring" equals "Spring" and "SPRING" but is only the start of "Springfield", so the first
    // match is position 1.
    EXPECT_EQ(table.FindVendor(city), 1);
    EXPECT_EQ(table.QueryVendors(city), 0);
    EXPECT_THAT(ShownNames(table), ElementsAre("Bolt", "Cogs"));
    // Cogs is row 1 of the shown list at this point.
    EXPECT_EQ(table.FindVendor(Vendor("cogs")), 2);  // whole-table position
    EXPECT_EQ(table.FindVendor(Vendor("Acm")), -1);  // no prefix match

    // Criteria with every field empty match no vendor, not every vendor. Unlike a query on an
    // empty table, this one does come into force and leaves nothing to show.
    VendorRecord none = ZeroRecord<VendorRecord>();
    EXPECT_EQ(table.FindVendor(none), -1);
    EXPECT_EQ(table.QueryVendors(none), 0);
    EXPECT_TRUE(table.IsQueryActive());
    EXPECT_THAT(ShownNames(table), ElementsAre());
    table.ClearQuery();
    EXPECT_EQ(table.GetVendors().size(), 3u);
}

TEST_F(VendorDataTest, SortKeepsTiesAndPutsPrefixesFirst) {
    CVendorData table(dir_);
    // The three spellings of acme tie and keep the order in which they were added. "Acme" arrives
    // last but still goes before "Acmesmith", which is longer.
    for (const char* name : {"acme", "Bolt", "ACME", "Acmesmith", "Acme"}) {
        VendorRecord v = Vendor(name);
        SetField(v.vendorId, name[0] == 'B' ? "1" : "2");
        EXPECT_EQ(table.AddVendor(v), 0);
    }
    EXPECT_THAT(ShownNames(table), ElementsAre("acme", "ACME", "Acme", "Acmesmith", "Bolt"));
    // Key 1 is the vendor id. Bolt has "1" and comes first; the other four share "2" and keep the
    // order the name sort gave them.
    table.SortVendors(1);
    EXPECT_THAT(ShownNames(table), ElementsAre("Bolt", "acme", "ACME", "Acme", "Acmesmith"));
    table.SortVendors(42);  // not a key: ignored
    EXPECT_EQ(table.SortKey(), 1);
}

TEST_F(VendorDataTest, TextWithoutTerminatorIsCutToTheField) {
    CVendorData table(dir_);
    VendorRecord v = Vendor("");
    // Fills the whole field and leaves no zero, so reading it as a string would run on into the
    // next field. Adding the vendor keeps 49 characters and makes the last byte the terminator.
    std::memset(v.vendorName, 'x', sizeof v.vendorName);
    EXPECT_EQ(table.AddVendor(v), 0);
    EXPECT_EQ(FieldText(table.AllVendors()[0].vendorName), std::string(49, 'x'));
    EXPECT_EQ(table.AllVendors()[0].vendorName[49], '\0');
}

TEST_F(VendorDataTest, ChangeCheckTreatsMissingAsAState) {
    CVendorData table(dir_);
    // The state is compared with the one last seen, starting from construction. A call that
    // reports a change also takes the new state as seen, so asking again gives 0.
    EXPECT_EQ(table.HasFileChanged(), 0);  // missing, still missing
    Write("Vendors.DDG", FileOf({Vendor("Acme")}));
    EXPECT_EQ(table.HasFileChanged(), 1);  // appeared
    EXPECT_EQ(table.HasFileChanged(), 0);
    std::filesystem::remove(Path("Vendors.DDG"));
    EXPECT_EQ(table.HasFileChanged(), 1);  // disappeared
}

TEST_F(VendorDataTest, ReloadPicksUpAnOutsideWriteAndKeepsQueryAndKey) {
    Write("Vendors.DDG", FileOf({Vendor("Cogs", "Reno"), Vendor("Acme", "Reno")}));
    // Set after the write, which would otherwise change the time again, and before the table
    // exists, so that this is the time the table remembers.
    SetTime("Vendors.DDG", 1000000000, 1);
    CVendorData table(dir_);
    EXPECT_EQ(table.LoadVendors(), 1);
    table.SortVendors(0);
    VendorRecord city = ZeroRecord<VendorRecord>();
    SetField(city.primaryCity, "Reno");
    EXPECT_EQ(table.QueryVendors(city), 0);
    // Written within the same second as the first write: only the full-
    // resolution time shows it.
    Write("Vendors.DDG",
          FileOf({Vendor("Cogs", "Reno"), Vendor("Bolt", "Reno"), Vendor("Acme", "Elko")}));
    // The seconds are the same as before; just the nanoseconds differ.
    SetTime("Vendors.DDG", 1000000000, 2);
    table.ReloadIfChanged();
    // Acme is now in Elko, so the query drops it, and the name key puts Bolt before Cogs although
    // the file has them the other way round.
    EXPECT_THAT(ShownNames(table), ElementsAre("Bolt", "Cogs"));
    EXPECT_THAT(TableNames(table),
                ElementsAre("Cogs", "Bolt", "Acme"));  // only the shown list is sorted
}

// A load while a query is in force keeps the query but must not leave rows
// that point at records of the old table.
TEST_F(VendorDataTest, LoadUnderAQueryShowsTheNewTable) {
    CVendorData table(dir_);
    for (const char* name : {"Acme", "Bolt", "Cogs"})
        EXPECT_EQ(table.AddVendor(Vendor(name, "Reno")), 0);
    VendorRecord city = ZeroRecord<VendorRecord>();
    SetField(city.primaryCity, "Reno");
    EXPECT_EQ(table.QueryVendors(city), 0);
    // Three rows now refer to positions 0 to 2, and the file loaded next holds a single vendor.
    ASSERT_EQ(table.ShownVendors().size(), 3u);

    Write("Vendors.DDG", FileOf({Vendor("Dyna", "Reno")}));
    ASSERT_EQ(table.LoadVendors(), 1);
    EXPECT_TRUE(table.IsQueryActive());
    EXPECT_THAT(ShownNames(table), ElementsAre("Dyna"));
    // Rows 2 and 1 were valid before the load. They must now be refused rather than reach past the
    // end of the new table.
    EXPECT_EQ(table.ReplaceVendor(Vendor("X"), 2), 1);
    EXPECT_EQ(table.RemoveVendor(1), 1);
    EXPECT_THAT(TableNames(table), ElementsAre("Dyna"));
}

TEST_F(VendorDataTest, FailedSaveKeepsTheOldFile) {
    Write("Vendors.DDG", FileOf({Vendor("Acme")}));
    CVendorData table(dir_);
    // The file was not loaded, so the table holds Bolt alone. A save that went through would leave
    // Bolt in the file, which makes the two outcomes easy to tell apart.
    EXPECT_EQ(table.AddVendor(Vendor("Bolt")), 0);
    // Must stay in scope until the save has been tried.
    FailingTemporary full("Vendors.DDG");
    SaveResult result;
    EXPECT_EQ(table.SaveVendors(&result), 0);
    // The result names the file that failed, by its own name and not that of the temporary.
    EXPECT_EQ(result.file, "Vendors.DDG");
    EXPECT_EQ(Read("Vendors.DDG"), FileOf({Vendor("Acme")}));
}

}  // namespace
}  // namespace tavrin::testing
