// The commands besides `list` and `export`: usage, reports, backup and
// restore, purge, the customer rebuild and the check, with their exit
// statuses and what each leaves on disk.
#include <gmock/gmock.h>

#include "data/DataFiles.h"
#include "data/InventoryData.h"
#include "data/VendorData.h"
#include "tests/cli/CliFixture.h"

namespace tavrin::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

TEST_F(CliTest, HelpPrintsTheUsageOfTheToolOrOfOneCommand) {
    for (const char* help : {"--help", "-h"}) {
        CliResult r = Run({help});
        EXPECT_EQ(r.status, 0);
        EXPECT_THAT(r.out, StartsWith("Usage:\n  tavrin-cli [-C DIR] list vendors"));
        EXPECT_THAT(r.out, HasSubstr("tavrin-cli [-C DIR] rebuild-customers\n"));

        r = Run({"list", help});
        EXPECT_EQ(r.status, 0);
        EXPECT_THAT(r.out, StartsWith("Usage:\n  tavrin-cli [-C DIR] list vendors"));
        EXPECT_THAT(r.out, HasSubstr("  list      prints"));
        EXPECT_THAT(r.out, Not(HasSubstr("rebuild-customers")));

        // Help, not a backup named after the option.
        r = Run({"backup", help});
        EXPECT_EQ(r.status, 0);
        EXPECT_THAT(r.out, StartsWith("Usage:\n  tavrin-cli [-C DIR] backup FILE\n"));
        EXPECT_THAT(r.out, HasSubstr("Exit status:"));
        // This test never calls WriteShop, so the folder starts empty and a file called "--help"
        // or "-h" would show up here.
        EXPECT_TRUE(std::filesystem::is_empty(data_));
    }
    EXPECT_THAT(Run({"purge", "--help"}).out, HasSubstr("DIR/Backups"));
}

// Status 2 means that the command line itself was refused; status 1, in the tests below, means
// that a well-formed command failed. The shop is written first so that missing data cannot be the
// cause of an error here.
TEST_F(CliTest, UsageErrorsGiveTwoAndNameTheArgument) {
    WriteShop();
    auto before = Snapshot();
    struct Case {
        std::vector<std::string> args;
        const char* named;
    };
    // Many rows are near misses that pin down one rule. 13/1/1997 fails because the month comes
    // first, 1997-1-31 because the year-first form wants two digits for the month, 20x because a
    // number may have nothing after it, and 12/25 because it lacks a year. "--street=" does give a
    // street, an empty one, so the complaint is about the absent --city.
    const Case cases[] = {
        {{}, "no command"},
        {{"frobnicate"}, "frobnicate"},
        {{"list"}, "LIST"},
        {{"list", "parts"},
         "unknown list 'parts' (vendors, items, activities, customers, purchases, reorder)"},
        {{"list", "reorder", "--sort", "itemName"}, "option --sort does not apply"},
        {{"list", "customers", "--sort", "itemName"}, "(lastName|firstName|street|city|"},
        {{"list", "vendors", "extra"}, "extra"},
        {{"list", "vendors", "--sort"}, "--sort"},
        {{"list", "vendors", "--sort", "city"}, "city"},
        {{"list", "vendors", "--sort", "vendorId", "--sort", "vendorName"}, "twice"},
        {{"list", "vendors", "--colour", "red"}, "--colour"},
        {{"list", "vendors", "--where", "vendorName"}, "vendorName"},
        {{"list", "vendors", "--where", "name=acme"}, "name"},
        {{"list", "vendors", "--where", "primaryState=MASSA"}, "primaryState"},  // 5 > 4 characters
        {{"list", "items", "--where", "description=x"}, "description"},
        {{"list", "customers", "--where", "lastName=Doe"}, "--where"},
        {{"list", "activities", "--kind", "sale"}, "sale"},
        {{"list", "activities", "--kind", "SOLD", "--item", "bolt"}, "--item"},
        {{"list", "activities", "--from", "13/1/1997"}, "13/1/1997"},
        {{"list", "activities", "--to", "1997-13-01"}, "1997-13-01"},
        {{"list", "activities", "--to", "1997-1-31"}, "1997-1-31"},
        {{"list", "purchases", "--last", "Doe", "--first", "Jo", "--street="}, "--city"},
        {{"export", "vendors"}, "FILE"},
        {{"export", "vendors", "v.txt", "--chars", "19"}, "19"},
        {{"export", "vendors", "v.txt", "--lines", "20x"}, "20x"},
        {{"report"}, "inventory"},
        {{"report", "weekly"}, "weekly"},
        {{"report", "sales", "bolt", "nut"}, "nut"},
        {{"report", "sales", "--pdf", "a.pdf", "--svg", "a.svg"}, "--svg"},
        {{"report", "inventory", "--png", "a.png"}, "--png"},
        {{"report", "item"}, "NAME"},
        {{"report", "item", "a name far longer than twenty"}, "NAME"},
        {{"backup"}, "FILE"},
        {{"restore", "a.inv", "b.inv"}, "b.inv"},
        {{"purge"}, "DATE"},
        {{"purge", "12/25"}, "12/25"},
        {{"rebuild-customers", "now"}, "now"},
        {{"check", "--deep", "yes"}, "--deep"},
    };
    for (const Case& c : cases) {
        CliResult r = Run(c.args);
        EXPECT_EQ(r.status, 2) << ::testing::PrintToString(c.args);
        EXPECT_THAT(r.err, HasSubstr(c.named)) << ::testing::PrintToString(c.args);
        EXPECT_THAT(r.err, HasSubstr("--help"));
        EXPECT_TRUE(r.out.empty()) << ::testing::PrintToString(c.args);
    }
    std::ostringstream out, err;
    // RunCli is called directly here so that -C is the last argument and has no directory after
    // it.
    EXPECT_EQ(RunCli({"-C"}, out, err), 2);
    // Compared once for the whole table: a row that wrote a file fails here, without its arguments
    // being named.
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(CliTest, MissingDataDirectoryFails) {
    std::ostringstream out, err;
    // The arguments are well formed, so the absent folder gives status 1 and not the 2 of a usage
    // error.
    EXPECT_EQ(RunCli({"-C", (dir_ / "nowhere").string(), "check"}, out, err), 1);
    EXPECT_THAT(err.str(), HasSubstr("nowhere"));
}

TEST_F(CliTest, ReportsPrintTheirLines) {
    WriteShop();
    CliResult r = Run({"report", "inventory"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = Lines(r.out);
    // An ASSERT, since the lines below index up to lines[2] and would read past the end of a
    // shorter report.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Inventory Report");
    EXPECT_EQ(lines[2], "Number of Items\t3");

    r = Run({"report", "item", "WID"});  // the first item whose name begins so
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("Widget"));
    // An item that is not found is a failure of the run, status 1; only a missing or overlong name
    // is a usage error.
    r = Run({"report", "item", "Sprocket"});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("Sprocket"));

    // A report reads neither the vendors nor the customers: their damage is
    // for the commands that use them.
    const std::string report = Run({"report", "inventory"}).out;
    WriteData("Customer.DDG", ReadData("Customer.DDG") + "cut");
    WriteData("Vendors.DDG", ReadData("Vendors.DDG") + "cut");
    // Shows that the three added bytes really count as damage. Without this, the unchanged report
    // below would prove nothing.
    EXPECT_EQ(Run({"check"}).status, 1);
    r = Run({"report", "inventory"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, report);
}

TEST_F(CliTest, BackupThenRestoreGivesBackTheTables) {
    WriteShop();
    ASSERT_EQ(Run({"backup", "shop.inv"}).status, 0);
    const std::string backup = ReadData("shop.inv");
    // The length 4 is needed because the literal holds zero bytes, at the first of which a plain
    // string would end. The bytes are the number of vendors, 3, lowest byte first.
    EXPECT_EQ(backup.substr(0, 4), std::string("\x03\0\0\0", 4));
    // The layout is a count and the vendors at 375 bytes each, a count and the items at 272 each,
    // then the activity stream. With three of both, the stream starts at 4 + 1125 + 4 + 816 =
    // 1949. The sum has no room for customers, so the backup does not hold them.
    EXPECT_EQ(backup.size(), 4 + 3 * 375 + 4 + 3 * 272 + ReadData("Activity.DDG").size());

    // Lose a customer that a sale names and the whole vendor file.
    WriteData("Customer.DDG", RecordBytes(std::vector<CustomerRecord>{Customer("Hand", "Added")}));
    std::filesystem::remove(data_ / "Vendors.DDG");
    CliResult r = Run({"restore", "shop.inv"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadData("Vendors.DDG").size(), 3 * 375u);
    // Doe and Roe come back from the sales in the restored activities, and Hand, whom the restore
    // found in the customer file, is kept beside them.
    EXPECT_EQ(FirstCells(Run({"list", "customers"}).out),
              (std::vector<std::string>{"Doe", "Hand", "Roe"}));
    // Capitals do not count in this order: by plain byte values Widget would come before bolt.
    EXPECT_EQ(FirstCells(Run({"list", "items"}).out),
              (std::vector<std::string>{"Anchor", "bolt", "Widget"}));
}

TEST_F(CliTest, FailedRestoreLeavesEveryFileAsItWas) {
    WriteShop();
    ASSERT_EQ(Run({"backup", "shop.inv"}).status, 0);
    const std::string backup = ReadData("shop.inv");
    // The stream cut short, a count beyond the file, a negative count.
    const std::string broken[] = {backup.substr(0, backup.size() - 2),
                                  std::string("\x10\0\0\0", 4) + backup.substr(4),
                                  std::string("\xff\xff\xff\xff", 4) + backup.substr(4)};
    // A successful restore would add the buyers to this emptied file, so one that failed only
    // after touching the customers would show in the snapshot.
    WriteData("Customer.DDG", "");
    auto before = Snapshot();
    for (const std::string& bytes : broken) {
        WriteData("bad.inv", bytes);
        // The broken backup is the one change the test makes itself; with it entered in the
        // expected snapshot, any other difference is the restore's doing.
        before["bad.inv"] = bytes;
        CliResult r = Run({"restore", "bad.inv"});
        EXPECT_EQ(r.status, 1);
        EXPECT_THAT(r.err, HasSubstr("bad.inv"));
        EXPECT_EQ(Snapshot(), before);
    }
    CliResult r = Run({"restore", "absent.inv"});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("absent.inv"));
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(CliTest, RestoreThatCannotWriteLeavesEveryFileAsItWas) {
    WriteShop();
    ASSERT_EQ(Run({"backup", "shop.inv"}).status, 0);
    WriteData("Customer.DDG", "");
    // The vendor file's temporary fails after the inventory files are ready.
    FailingTemporary full("Vendors.DDG");
    // Taken once the failing temporary is set up, so that anything the set-up may leave in the
    // folder belongs to the state before.
    auto before = Snapshot();
    CliResult r = Run({"restore", "shop.inv"});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("Vendors.DDG"));
    EXPECT_THAT(r.err, HasSubstr("Input/output error"));
    EXPECT_EQ(Snapshot(), before);

    // Over damaged data no copy of the damaged file is left behind either.
    const std::string stream = ReadData("Activity.DDG");
    WriteData("Activity.DDG", stream.substr(0, stream.size() - 30));
    before = Snapshot();
    // The failing temporary is still in scope and is what stops this restore. Damaged activities
    // alone would not, as RestoreMendsDamagedDataAndKeepsACopy shows.
    r = Run({"restore", "shop.inv"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(CliTest, PurgeRemovesOlderActivitiesAndWrites) {
    WriteShop();
    CliResult r = Run({"purge", "01/01/1997"});  // keeps the one of that day
    ASSERT_EQ(r.status, 0) << r.err;
    // The date itself is not removed: of the shop's four activities one is older, and the one
    // dated 01/01/1997 is among the three left.
    EXPECT_EQ(r.out, "Removed 1 activities dated before 01/01/1997.\n");
    EXPECT_EQ(FirstCells(Run({"list", "activities", "--sort", "date"}).out),
              (std::vector<std::string>{"Widget", "Widget", "bolt"}));
}

TEST_F(CliTest, FailedPurgeLeavesEveryFileAsItWas) {
    WriteShop();
    auto before = Snapshot();
    // No month 0 exists, so this is refused as a usage error with status 2. The purge further down
    // has a good date and fails only in writing, with status 1.
    CliResult r = Run({"purge", "0/5/1997"});
    EXPECT_EQ(r.status, 2);
    EXPECT_THAT(r.err, HasSubstr("0/5/1997"));
    EXPECT_EQ(Snapshot(), before);

    FailingTemporary full("Activity.DDG");
    before = Snapshot();
    r = Run({"purge", "1/1/1997"});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("cannot write Activity.DDG"));
    // The "Removed" line must not appear for a purge that was not saved.
    EXPECT_TRUE(r.out.empty());
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(CliTest, RebuildCustomersKeepsOnlyBuyers) {
    WriteShop();
    CliResult r = Run({"rebuild-customers"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(FirstCells(Run({"list", "customers"}).out), (std::vector<std::string>{"Doe", "Roe"}));
    // Reading the file shows that the others are gone from disk and not merely left out of the
    // list: two records of 135 bytes make 270.
    EXPECT_EQ(ReadData("Customer.DDG").size(), 2 * 135u);
}

TEST_F(CliTest, CheckReportsDamageAndChangesNothing) {
    WriteShop();
    // The undamaged shop has to pass first, so that the status 1 below can come only from the
    // damage done in between.
    CliResult r = Run({"check"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("Activity.DDG: 4 activities read\n"));
    EXPECT_THAT(r.out, HasSubstr("No damage found."));

    // The stream loses its end; the vendor file gains half a record.
    std::string stream = ReadData("Activity.DDG");
    WriteData("Activity.DDG", stream.substr(0, stream.size() - 30));
    // A vendor record takes 375 bytes, so these 100 cannot pass for a fourth one; the check names
    // them as a tail after the three whole records.
    WriteData("Vendors.DDG", ReadData("Vendors.DDG") + std::string(100, 'x'));
    auto before = Snapshot();
    r = Run({"check"});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.out, HasSubstr("damaged: Activity.DDG: "));
    EXPECT_THAT(r.out, HasSubstr("damaged: Vendors.DDG: 100 bytes at the end"));
    EXPECT_THAT(r.err, HasSubstr("damage found"));
    EXPECT_EQ(Snapshot(), before);  // no copy kept beside it, nothing rewritten

    // The file has to go first, because a directory cannot be created where a file of that name
    // exists.
    std::filesystem::remove(data_ / "Customer.DDG");
    std::filesystem::create_directory(data_ / "Customer.DDG");
    r = Run({"check"});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.out, HasSubstr("damaged: Customer.DDG: cannot be read"));
}

// The tables set an unreadable file aside; in the tool that must stay inside
// its scratch folder. Root reads any file, so a directory or a FIFO stands in.
TEST_F(CliTest, UnreadableFilesAreReportedOnceAndLeftWhereTheyAre) {
    struct Case {
        const char* file;
        bool fifo;
        // The exact damage lines in order, compared as a whole, so a file reported twice fails as
        // surely as one left out. Items.DDG gives two lines because the activities are not read
        // without it.
        std::vector<std::string> damage;
    } cases[] = {
        {"Vendors.DDG", false, {"damaged: Vendors.DDG: cannot be read: Is a directory"}},
        {"Items.DDG",
         true,
         {"damaged: Items.DDG: cannot be read: not a regular file",
          "damaged: Activity.DDG: not read because Items.DDG cannot be read"}},
        {"Customer.DDG", false, {"damaged: Customer.DDG: cannot be read: Is a directory"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The round before left a directory or a FIFO under a data file's name, so each case
        // starts again from an empty folder.
        std::filesystem::remove_all(data_);
        std::filesystem::create_directory(data_);
        WriteShop();
        std::filesystem::remove(data_ / c.file);
        if (c.fifo) {
            // Opening a FIFO to read normally waits for a writer, and there is none here: a check
            // that did so without looking at the file type first would hang and not fail.
            ASSERT_EQ(::mkfifo((data_ / c.file).c_str(), 0644), 0);
        } else {
            std::filesystem::create_directory(data_ / c.file);
        }
        const auto before = Snapshot();

        CliResult r = Run({"check"});
        EXPECT_EQ(r.status, 1);
        std::vector<std::string> damage;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with("damaged: "))
                damage.push_back(line);
        }
        EXPECT_EQ(damage, c.damage) << r.out;
        EXPECT_EQ(Snapshot(), before);

        // Purge only removes activities, yet it refuses when any one of these three files is
        // unreadable, the vendors and customers included.
        r = Run({"purge", "1/1/1997"});
        EXPECT_EQ(r.status, 1);
        EXPECT_THAT(r.err, HasSubstr(c.file));
        EXPECT_EQ(Snapshot(), before);
    }
}

// A missing Items.DDG is damage only if something depends on it. The test keeps it missing and
// puts Activity.DDG through three states: full, holding its end mark alone, and unreadable.
TEST_F(CliTest, ActivitiesWithoutAnItemsFileAreDamage) {
    WriteShop();
    std::filesystem::remove(data_ / "Items.DDG");
    auto before = Snapshot();
    CliResult r = Run({"check"});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.out, HasSubstr("damaged: Activity.DDG: it holds activities, but Items.DDG"));
    // A write would have emptied Activity.DDG.
    EXPECT_EQ(Run({"purge", "1/1/1990"}).status, 1);
    EXPECT_EQ(Snapshot(), before);

    // An empty stream (its end mark alone) loses nothing.
    WriteData("Activity.DDG", std::string(1, '\0'));
    r = Run({"check"});
    EXPECT_EQ(r.status, 0) << r.out;

    // Nor can one that cannot be read be left to a write.
    std::filesystem::remove(data_ / "Activity.DDG");
    std::filesystem::create_directory(data_ / "Activity.DDG");
    // Taken again because the test itself has changed Activity.DDG since the first snapshot.
    before = Snapshot();
    r = Run({"check"});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.out, HasSubstr("damaged: Activity.DDG: cannot be read: Is a directory"));
    EXPECT_EQ(Run({"purge", "1/1/1990"}).status, 1);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(CliTest, CommandsRefuseDamagedDataAndWriteNothing) {
    WriteShop();
    std::string stream = ReadData("Activity.DDG");
    WriteData("Activity.DDG", stream.substr(0, stream.size() - 30));
    auto before = Snapshot();
    // Commands that only read stand beside those that write, and three of them name an output
    // file, which the snapshot shows was never made. Two commands are absent on purpose of what
    // they do with damage: check reports it, and restore mends it.
    const std::vector<std::string> commands[] = {
        {"list", "items"},       {"export", "items", "items.txt"},
        {"report", "inventory"}, {"report", "inventory", "--pdf", "stock.pdf"},
        {"backup", "shop.inv"},  {"purge", "1/1/1997"},
        {"rebuild-customers"}};
    for (const auto& args : commands) {
        CliResult r = Run(args);
        EXPECT_EQ(r.status, 1) << args[0];
        EXPECT_THAT(r.err, HasSubstr("Activity.DDG")) << args[0];
        EXPECT_TRUE(r.out.empty()) << args[0];
        EXPECT_EQ(Snapshot(), before) << args[0];
    }
}

TEST_F(CliTest, RestoreMendsDamagedDataAndKeepsACopy) {
    WriteShop();
    ASSERT_EQ(Run({"backup", "shop.inv"}).status, 0);
    const std::string stream = ReadData("Activity.DDG");
    const std::string damaged = stream.substr(0, stream.size() - 30);
    WriteData("Activity.DDG", damaged);
    CliResult r = Run({"restore", "shop.inv"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The restore succeeds, so this text on the error stream is a notice of where the damaged file
    // was kept, not a failure.
    EXPECT_THAT(r.err, HasSubstr("Activity.DDG.damaged"));
    const std::string backup = ReadData("shop.inv");
    // Skips the 1949 bytes of counts, vendors and items; what follows in the backup is the
    // activity stream, which must be back byte for byte.
    EXPECT_EQ(ReadData("Activity.DDG"), backup.substr(4 + 3 * 375 + 4 + 3 * 272));
    EXPECT_EQ(ReadData("Activity.DDG.damaged"), damaged);
}

TEST_F(CliTest, WhileTheProgramIsOpenEveryCommandSeesTheSaleItJustRecorded) {
    WriteShop();
    // The program's tables, as it holds them: files written in its order,
    // then a sale recorded into the journal.
    CVendorData vendors(data_);
    CInventoryData inventory(data_);
    EXPECT_EQ(vendors.LoadVendors(), 1);
    EXPECT_EQ(inventory.LoadInventory(), 1);
    ASSERT_TRUE(WriteAllDataFiles(vendors, inventory).Saved());
    // Loaded again so that the tables start from the files just written, and the sale below is the
    // only change left to record.
    EXPECT_EQ(vendors.LoadVendors(), 1);
    EXPECT_EQ(inventory.LoadInventory(), 1);
    const std::string stream = ReadData("Activity.DDG");
    // A customer already listed: the shop's customers are not sorted, and a
    // new one would re-sort them, which is written whole.
    ASSERT_EQ(inventory.AddSold(Sold(1, 9, 4, "Doe", "Jo"), 0, "3/7/1997", 1), 1);
    ASSERT_TRUE(RecordChanges(vendors, inventory).Saved());
    // The sale must not be in Activity.DDG yet. If it were, the commands below could find it
    // without reading the journal and the test would prove nothing.
    ASSERT_EQ(ReadData("Activity.DDG"), stream);

    CliResult r = Run({"list", "activities"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("03/07/1997"));
    ASSERT_EQ(Run({"backup", "now.inv"}).status, 0);
    // The usual layout, with the stream longer by exactly one stored sale: the backup holds the
    // journal's sale as an ordinary activity.
    EXPECT_EQ(ReadData("now.inv").size(),
              4 + 3 * 375 + 4 + 3 * 272 + stream.size() + StoredActivitySize(kSold));
    // A sale still waiting in the journal is a normal state and must not count as damage.
    r = Run({"check"});
    EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
}  // namespace tavrin::testing
