// The way in: `import` from CSV, all or nothing, and `record` from a script.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/cli/CliFixture.h"

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;

// Adds to the shared fixture a shop whose texts are hard to carry through CSV, a way to place
// input files in dir_ beside the data, and a way to run the tool on a second data directory. The
// tests write CSV text, run a command, then compare messages, listings or a snapshot of the data
// files.
class CliImportTest : public CliTest {
protected:
    // Texts that a CSV must quote, and letters of Windows-1252 beyond ASCII.
    void WriteAwkwardShop() {
        // The comma and the quotes force quoting and the doubling of quotes; the tab and the line
        // break below show that a cell can hold the characters that otherwise end a cell or a
        // line.
        VendorRecord quoted = Vendor("Smith, \"Best\" & Co", "Köln", "V1");
        SetField(quoted.primaryContact, "Jo\tAnn");
        SetField(quoted.primaryPhone, "line1\nline2");
        // In Windows-1252 the byte E9 is é and 80 is €. A hex escape takes in every hex digit that
        // follows it, so the space after each one is also what ends it.
        VendorRecord euro = Vendor("Caf\xE9 \x80 Supplies", "Bruxelles", "V2");
        // Spreadsheets take a cell beginning with = or - for a formula, so these texts test that
        // whatever the CSV does about that is undone on import.
        VendorRecord formula = Vendor("=HYPERLINK(1)", "-Town", "V3");
        WriteData("Vendors.DDG", RecordBytes(std::vector<VendorRecord>{quoted, euro, formula}));
        // The primary vendor of each item is one of the vendors written above, byte for byte. An
        // items import refuses a vendor that is not listed, so a change to a name here has to be
        // made in both places.
        ItemRecord a = Item("Widget, large", "12", 10, "Caf\xE9 \x80 Supplies");
        a.cost = 2.5;
        a.sellingPrice = 4.25;
        ItemRecord b = Item("\"Bolt\"", "9", 4, "Smith, \"Best\" & Co");
        b.quantityOrdered = -3;
        WriteData("Items.DDG", RecordBytes(std::vector<ItemRecord>{a, b}));
        // One list for each of the two items, joined to its item by index. The lists stay empty,
        // so no receipt or sale shifts the stock figures being compared.
        std::vector<ActivityList> lists(2);
        for (std::size_t i = 0; i < lists.size(); ++i)
            lists[i].SetItemIndex(static_cast<int>(i));
        std::string stream;
        AppendActivityStream(lists, stream);
        WriteData("Activity.DDG", stream);
        CustomerRecord c = Customer("O'Brien", "Zo\xEB", "M\xFCnchen");
        SetField(c.street, "1 Rue, \"Haute\"\n2nd floor");
        // The last customer's name already begins with an apostrophe before its equals sign. It
        // must come back with exactly that apostrophe, neither doubled nor dropped.
        WriteData("Customer.DDG", RecordBytes(std::vector<CustomerRecord>{
                                      c, Customer("+Plus", "Al"), Customer("'=Quoted", "Al")}));
    }

    // Returns the full path because the tool's messages begin with it and the tests match them
    // from there. Binary mode keeps \r\n and a byte order mark as given, and the temporary stream
    // closes at the end of its statement, so the file is complete before a command reads it.
    std::string WriteFile(const std::string& name, std::string_view text) {
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    // Puts -C and the directory ahead of the command. The arguments are taken by value, so a
    // caller can pass the same vector to Run and to this in turn.
    CliResult RunIn(const fs::path& dir, std::vector<std::string> args) {
        args.insert(args.begin(), {"-C", dir.string()});
        std::ostringstream out, err;
        int status = RunCli(std::move(args), out, err);
        return {status, out.str(), err.str()};
    }
};

TEST_F(CliImportTest, ListedCsvImportedIntoAnEmptyDirectoryListsTheSame) {
    WriteAwkwardShop();
    const fs::path empty = dir_ / "empty";
    fs::create_directory(empty);
    // The order matters: the items name vendors, which must already be in the empty directory when
    // the items arrive. The ASSERTs end the test at the first table that fails, since the later
    // ones build on it.
    for (const char* table : {"vendors", "items", "customers"}) {
        SCOPED_TRACE(table);
        const CliResult csv = Run({"list", table, "--format", "csv"});
        ASSERT_EQ(csv.status, 0) << csv.err;
        const std::string file = WriteFile(std::string(table) + ".csv", csv.out);
        const CliResult imported = RunIn(empty, {"import", table, file});
        ASSERT_EQ(imported.status, 0) << imported.err;
        // Compares the plain listings, not the CSV with itself, so an error made alike in writing
        // and reading CSV still shows. Vendors are listed in file order, so for them this also
        // checks that the import keeps the order of the rows.
        EXPECT_EQ(RunIn(empty, {"list", table}).out, Run({"list", table}).out);
    }
}

TEST_F(CliImportTest, EveryBadRowIsReportedAndNothingIsImported) {
    WriteShop();
    // Input files written by WriteFile lie outside the data directory and do not enter the
    // snapshot, so it can be taken before they exist.
    const auto before = Snapshot();
    const std::string file = WriteFile("bad.csv",
                                       "Item Name,Number,Primary Vendor,Cost,Colour\n"
                                       "Hammer,1,acme,$3.50,red\n");
    CliResult r = Run({"import", "items", file});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(file + ":1: Colour: no item field has this name"), std::string::npos)
        << r.err;

    const std::string rows = WriteFile("rows.csv",
                                       "itemName,itemNumber,primaryVendor,cost,description\n"
                                       "Hammer,1,acme,$3.50,ok\n"                // 2: fine
                                       "This name is far too long,2,acme,1,x\n"  // 3
                                       "Saw,3,acme,12,50,x\n"                    // 4: cells
                                       "Drill,4,Nobody,1,x\n"                    // 5
                                       "Hammer,1,acme,2,again\n"                 // 6
                                       "Plane,5,acme,cheap,x\n"                  // 7
                                       "\"Widget\",\"12\",,1,listed\n"           // 8
                                       "Chisel,6,acme,1,\xE5\x8C\x97\n");        // 9
    r = Run({"import", "items", rows});
    EXPECT_EQ(r.status, 1);
    // Each message has the form file:line: column: reason. Faults of a row as a whole, such as its
    // count of cells, say "row" in place of a column.
    for (const std::string& expected : {
             rows + ":3: itemName: longer than the 19 characters the field holds",
             rows + ":4: row: 6 cells where the header names 5 columns",
             rows + ":5: primaryVendor: no vendor \"Nobody\" is listed",
             rows + ":6: itemName: \"Hammer\" is also on line 2",
             rows + ":7: cost: \"cheap\" is not a number",
             rows + ":8: itemName: \"Widget\" is already listed (--update replaces it)",
             rows + ":9: description: records cannot store \xE5\x8C\x97 (only the Western "
                    "European characters of Windows-1252)",
         }) {
        // The added line break makes the match reach the end of the message, so extra text after
        // the expected words would fail too.
        EXPECT_NE(r.err.find(expected + "\n"), std::string::npos) << expected << "\n" << r.err;
    }
    EXPECT_NE(r.err.find("7 problems"), std::string::npos);
    EXPECT_EQ(Snapshot(), before);
    // No backup is made either, since nothing was about to be replaced. The update test below
    // looks for this folder after an import that did write.
    EXPECT_FALSE(fs::exists(data_ / "Backups"));
}

TEST_F(CliImportTest, DryRunSaysWhatWouldChangeAndWritesNothing) {
    WriteShop();
    const auto before = Snapshot();
    // Starts with a UTF-8 byte order mark and ends its lines with \r\n. If the mark were taken as
    // part of the first caption, "Vendor Name" would not be recognised.
    const std::string file = WriteFile("v.csv",
                                       "\xEF\xBB\xBFVendor Name,City\r\n"
                                       "New One,Troy\r\n"
                                       "ACME,Salem\r\n");
    // A dry run makes the same checks as a real import: "ACME" counts as the listed "acme"
    // whatever its case, and without --update that is a problem.
    CliResult r = Run({"import", "vendors", file, "--dry-run"});
    EXPECT_EQ(r.status, 1) << "acme is listed and --update was not given";
    r = Run({"import", "vendors", file, "--dry-run", "--update"});
    ASSERT_EQ(r.status, 1) << r.err;
    // --update finds the vendor in any case but then wants the listed spelling. Items differ: in
    // the next test "BOLT" replaces "bolt" and takes the new spelling.
    EXPECT_NE(r.err.find(file + ":3: Vendor Name: \"ACME\" is listed as \"acme\"; an import does "
                                "not rename a vendor"),
              std::string::npos)
        << r.err;

    // With "acme" spelled as listed, the same two rows pass: New One is added and acme replaced.
    const std::string right = WriteFile("w.csv", "Vendor Name,City\nNew One,Troy\nacme,Salem\n");
    r = Run({"import", "vendors", right, "--dry-run", "--update"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Would add 1 vendor and replace 1; nothing was written.\n");
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(fs::exists(data_ / ".tavrin.lock")) << "a dry run takes no lock";
}

TEST_F(CliImportTest, UpdateReplacesOwnFieldsAndKeepsActivities) {
    WriteShop();
    // "bolt" (number 9) has a receipt of 3 and a sale of 1 on a base of 4:
    // 6 in stock. The file says the shelf now holds 10, at a new price.
    const std::string file = WriteFile("i.csv",
                                       "Item Name,Number,Selling Price,Stocked\n"
                                       "BOLT,9,$0.75,10\n"
                                       "Nail,20,0.05,500\n");
    CliResult r = Run({"import", "items", file, "--update"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Added 1 item and replaced 1.\n");
    const std::string all = Run({"list", "items", "--format", "json"}).out;
    // The file has no vendor column, so the item keeps "acme" from before; the name takes the
    // spelling of the file.
    EXPECT_NE(all.find("\"itemName\":\"BOLT\",\"itemNumber\":\"9\",\"description\":\"\","
                       "\"primaryVendor\":\"acme\""),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("\"sellingPrice\":0.75"), std::string::npos);
    // Stock is the base plus receipts less sales. To show 10 with 3 received and 1 sold, the base
    // becomes 10 - 3 + 1 = 8, and the activities stay untouched.
    EXPECT_NE(all.find("\"quantityInStock\":10.0,\"baseQuantity\":8.0,\"soldToDate\":1.0"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("\"itemName\":\"Nail\""), std::string::npos);
    // Its activities are still there.
    EXPECT_EQ(FirstCells(Run({"list", "activities", "--item", "BOLT"}).out).size(), 2u);
    // Unlike the refused import and the dry run, this one wrote over existing data, and a backup
    // was made.
    EXPECT_TRUE(fs::exists(data_ / "Backups"));
}

// A blank number is a figure not given: it replaces nothing, and a new item's
// base follows the stock given beside it.
TEST_F(CliImportTest, ABlankNumberCellGivesNothing) {
    WriteShop();
    // Bolt's three figures are empty cells, and the base given for Nail is a single space, which
    // counts as blank just the same.
    const std::string file = WriteFile("i.csv",
                                       "Item Name,Number,Selling Price,Stocked,baseQuantity\n"
                                       "bolt,9,,,\n"
                                       "Nail,20,0.05,12, \n");
    CliResult r = Run({"import", "items", file, "--update"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string all = Run({"list", "items", "--format", "json"}).out;
    // Bolt keeps its old figures: 4 + 3 - 1 = 6. Had the blank been read as zero, the stock would
    // have been set to 0 and the base worked back from it.
    EXPECT_NE(all.find("\"quantityInStock\":6.0,\"baseQuantity\":4.0,\"soldToDate\":1.0"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("\"itemName\":\"Nail\""), std::string::npos);
    // With no activities, the base of a new item equals its stock, so 12 in stock gives a base of
    // 12 and not 0.
    EXPECT_NE(all.find("\"quantityInStock\":12.0,\"baseQuantity\":12.0"), std::string::npos) << all;
}

TEST_F(CliImportTest, StandardInputAndUnreadableInput) {
    WriteShop();
    CliResult r = Run({"import", "customers", (dir_ / "missing.csv").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot read"), std::string::npos);
    // No x.csv was written, yet the status is 2, for a wrong command line, and not the 1 of a file
    // that cannot be read: the table's name is refused first.
    r = Run({"import", "things", "x.csv"});
    EXPECT_EQ(r.status, 2);
    const std::string file = WriteFile("q.csv", "Last Name,Street\n\"unclosed,x\n");
    r = Run({"import", "customers", file});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(file + ":2: file: a quoted field is never closed"), std::string::npos)
        << r.err;
}

// One refused recording. The args follow the word "record", and message is a part of what the
// error output must hold. Status 1 means the shop has no such item or vendor; status 2 means the
// command line itself is wrong.
struct RecordCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* message;
};

TEST_F(CliImportTest, RecordRefusesWhatTheFormsRefuse) {
    WriteShop();
    // Each case has a single fault, so the message can come from no other check. "5x" must not
    // pass as 5, nor "Wid" as the start of Widget.
    const RecordCase cases[] = {
        {"unknown item", {"sale", "Nothing"}, 1, "no item is named 'Nothing'"},
        {"prefix is not a name", {"sale", "Wid"}, 1, "no item is named 'Wid'"},
        {"quantity not a number",
         {"order", "Widget", "--quantity", "5x"},
         2,
         "--quantity: Please enter a number."},
        {"sale of a part",
         {"sale", "Widget", "--quantity", "1.5"},
         2,
         "--quantity: Please enter an integer."},
        {"date",
         {"sale", "Widget", "--date", "31/31/1997"},
         2,
         "--date: Enter the date as month/day/year, for example 01/31/1996."},
        {"too long",
         {"sale", "Widget", "--last", "A name much too long for it"},
         2,
         "--last: Enter no more than 19 characters."},
        {"not storable",
         {"sale", "Widget", "--city", "\xE5\x8C\x97"},
         2,
         "--city: records cannot store"},
        {"unknown vendor", {"order", "Widget", "--vendor", "Nobody"}, 1, "no vendor 'Nobody'"},
        {"vendor on a sale", {"sale", "Widget", "--vendor", "acme"}, 2, "does not apply"},
        {"unknown kind", {"refund", "Widget"}, 2, "is not order, receive or sale"},
    };
    // One snapshot serves all the cases: if one of them wrote anything, the comparison after the
    // loop fails.
    const auto before = Snapshot();
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"record"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliResult r = Run(args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(CliImportTest, RecordedSaleHasTheFormsEffects) {
    WriteShop();
    // The item is found in any case and the date is taken in ISO form, though the answer prints
    // the stored name and a month/day/year date.
    CliResult r = Run({"record", "sale", "widget", "--quantity", "3", "--last", "Björk", "--first",
                       "Eva", "--date", "1997-02-03"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The sale of 3 leaves 5 in stock, so there were 8. It does not touch the 5 on order, which
    // the receipt below takes in.
    EXPECT_EQ(r.out, "Recorded for Widget on 2/3/1997; in stock 5.0, on order 5.0.\n");
    const std::string sales = Run({"list", "activities", "--kind", "SOLD", "--format", "json"}).out;
    EXPECT_NE(sales.find("\"date\":\"1997-02-03\""), std::string::npos) << sales;
    EXPECT_NE(sales.find("\"price\":10.0"), std::string::npos) << "the item's price by default";
    // Recording a sale to someone not yet listed adds the customer as well.
    EXPECT_NE(Run({"list", "customers"}).out.find("Björk\tEva"), std::string::npos);

    // Once the files are in the tables' order, a change is an entry of the
    // journal: the data files stay as they are.
    auto files = Snapshot();
    // Taken after the first recording, which may still rewrite the data files to put them in
    // order. The journal is left out because the next recording must change it.
    files.erase("Tavrin.journal");
    r = Run({"record", "receive", "Widget"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto after = Snapshot();
    EXPECT_EQ(after.count("Tavrin.journal"), 1u);
    after.erase("Tavrin.journal");
    after.erase("Tavrin.groups");  // where the next recording finds its item's activities
    EXPECT_EQ(after, files);
    // No quantity was given, so all 5 on order are received: the stock goes from 5 to 10 and
    // nothing stays on order.
    EXPECT_EQ(r.out, "Recorded for Widget on 3/7/1997; in stock 10.0, on order 0.0.\n")
        << "today's date, the quantity on order and the primary vendor by default";
    const std::string received = Run({"list", "activities", "--kind", "RECEIVED"}).out;
    EXPECT_NE(received.find("5.0 items from Zeta Tools"), std::string::npos) << received;
    // A customer that only the journal holds yet is listed too.
    ASSERT_EQ(Run({"record", "sale", "bolt", "--last", "Quinn"}).status, 0);
    EXPECT_NE(Run({"list", "customers"}).out.find("Quinn\t"), std::string::npos);
}

// Runs the same recordings on two copies of a shop, one reading through the index and one loading
// everything, and wants the same output, the same journal bytes and the same lists.
TEST_F(CliImportTest, ARecordingThatReadsOnlyItsItemLeavesWhatAWholeLoadLeaves) {
    WriteShop();
    // The first recording puts the files in the tables' order; the second
    // starts the journal, and leaves the index of the items' activities.
    ASSERT_EQ(Run({"record", "sale", "Widget", "--last", "Abel"}).status, 0);
    ASSERT_EQ(Run({"record", "order", "bolt"}).status, 0);
    ASSERT_TRUE(fs::exists(data_ / "Tavrin.groups"));
    const fs::path whole = dir_ / "whole";
    // Copied after both recordings above, so the two directories start from equal data and equal
    // journals; a later copy would no longer give the same entries to compare.
    fs::copy(data_, whole, fs::copy_options::recursive);
    std::vector<std::string> mapped;
    // The hook is told of each file that is mapped whole. It holds a reference to the local
    // vector, so it has to be cleared before the test ends.
    SetMappedHookForTesting([&](const fs::path& path) { mapped.push_back(path.string()); });

    // The recordings build on one another, so their order counts: the receipt of bolt takes what
    // was ordered above, and customers added by one sale are there for the next. The last one
    // fails, so refusals are compared too.
    const std::vector<std::vector<std::string>> recordings = {
        {"sale", "widget", "--quantity", "2", "--last", "ABEL"},  // listed, in another case
        {"sale", "Widget", "--last", "Zed", "--first", "Al", "--city", "Köln"},  // a new customer
        {"sale", "Anchor", "--last", "Aaron", "--price", "7.5"},  // one who sorts first
        {"receive", "bolt"},                                      // what the order left
        {"order", "Anchor", "--vendor", "ACME SUPPLY", "--quantity", "4"},
        {"sale", "Nothing"},
    };
    for (const std::vector<std::string>& recording : recordings) {
        SCOPED_TRACE(recording[1]);
        std::vector<std::string> args = {"record"};
        args.insert(args.end(), recording.begin(), recording.end());
        // The copy loads whole every time: its files are not those of its
        // index.
        const auto journalBefore = ReadData("Tavrin.journal").size();
        // The hook sees the runs in both directories. Clearing here and checking before RunIn
        // keeps the whole loads of the copy out of the check.
        mapped.clear();
        const CliResult one = Run(args);
        for (const std::string& path : mapped)
            EXPECT_FALSE(path.ends_with("Items.DDG") || path.ends_with("Activity.DDG"))
                << path << " was read whole";
        const CliResult all = RunIn(whole, args);
        EXPECT_EQ(one.status, all.status);
        EXPECT_EQ(one.out, all.out);
        EXPECT_EQ(one.err, all.err);
        // ReadData reads from the fixture's own data directory, so the journal of the copy is
        // opened by its path.
        std::ifstream copied(whole / "Tavrin.journal", std::ios::binary);
        const std::string wholeJournal{std::istreambuf_iterator<char>(copied), {}};
        // Compares what this recording added to each journal. The min keeps substr from throwing
        // when the journal of the copy is shorter than expected; the comparison then fails with a
        // message. For the refused sale both ends are empty.
        EXPECT_EQ(ReadData("Tavrin.journal").substr(journalBefore),
                  wholeJournal.substr(std::min(journalBefore, wholeJournal.size())))
            << "the same entry";
    }
    SetMappedHookForTesting({});
    for (const char* list : {"items", "activities", "customers", "vendors"})
        EXPECT_EQ(Run({"list", list}).out, RunIn(whole, {"list", list}).out) << list;

    // An index that does not read (cut, or for other files) is passed over.
    const std::string index = ReadData("Tavrin.groups");
    // One index lacks its last byte; the other keeps its length but has the byte at offset 40
    // changed. Both are made from the sound index before the loop, so the second does not depend
    // on what the first run leaves.
    for (const std::string& damaged :
         {index.substr(0, index.size() - 1), index.substr(0, 40) + "x" + index.substr(41)}) {
        WriteData("Tavrin.groups", damaged);
        mapped.clear();
        SetMappedHookForTesting([&](const fs::path& path) { mapped.push_back(path.string()); });
        const CliResult r = Run({"record", "sale", "bolt", "--last", "Roe", "--first", "Al"});
        SetMappedHookForTesting({});
        EXPECT_EQ(r.status, 0) << r.err;
        // The reverse of the check in the loop above: here Activity.DDG must have been mapped
        // whole, which shows that the damaged index was not used. The sale still succeeds.
        EXPECT_NE(std::find_if(mapped.begin(), mapped.end(),
                               [](const std::string& p) { return p.ends_with("Activity.DDG"); }),
                  mapped.end())
            << "loaded whole";
    }
    // The check command goes over the shop after every recording, including the two made with a
    // damaged index.
    EXPECT_EQ(Run({"check"}).status, 0);
}

}  // namespace
}  // namespace tavrin::testing
