// `list` and `export`: orders, sorts, queries and the exported page text.
#include <gmock/gmock.h>

#include <QString>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/settings/ProfileSettings.h"
#include "reports/text/ListText.h"
#include "tests/cli/CliFixture.h"
#include "views/text/ListColumns.h"

namespace tavrin::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Without --sort each list has an order of its own. The names also show that case is ignored:
// "bolt" stands between Anchor and Widget, where a comparison of bytes would put it last.
TEST_F(CliTest, ListsStartInTheViewsFirstOrder) {
    WriteShop();
    struct Case {
        const char* list;
        std::vector<std::string> firstCells;
    };
    const Case cases[] = {
        {"vendors", {"Zeta Tools", "acme", "Acme Supply"}},  // file order
        {"items", {"Anchor", "bolt", "Widget"}},             // by name
        {"activities", {"bolt", "bolt", "Widget", "Widget"}},
        {"customers", {"Doe", "Hand", "Roe"}},  // by last name
    };
    for (const Case& c : cases) {
        CliResult r = Run({"list", c.list});
        // The first cells mean nothing if the command failed, so this ASSERT ends the test and
        // prints the list's name with the error.
        ASSERT_EQ(r.status, 0) << c.list << r.err;
        EXPECT_EQ(FirstCells(r.out), c.firstCells) << c.list;
    }
}

TEST_F(CliTest, ListLinesAreCaptionsThenTabSeparatedCells) {
    WriteShop();
    CliResult r = Run({"list", "items"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = Lines(r.out);
    // The caption line and the three items. Checked with ASSERT because the lines are then read by
    // index.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Item Name\tNumber\tPrimary Vendor\tCost\tStocked\tOrdered\tSelling Price");
    // bolt: base 4, received 3, sold 1 -> 6 in stock, -3 on order.
    EXPECT_EQ(lines[2], "bolt\t9\tacme\t$0.00\t6.0\t-3.0\t$0.00");
    // A listing that succeeds says nothing on the error output, so a script can treat any text
    // there as trouble.
    EXPECT_TRUE(r.err.empty());
}

// Covers both ways to give an option, "--sort key" and "--sort=key". Sorts ignore case, and
// several --where must all hold: Boston finds Zeta Tools and acme, and vendorId a2 then leaves
// acme.
TEST_F(CliTest, SortAndWhereWorkAsTheViewsCommands) {
    WriteShop();
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> firstCells;
    };
    // The expected cells rest on the figures of the shop: acme has the ID A2 and Acme Supply A1,
    // so sorting by ID turns the two round. The sale of Widget is dated 1/31/1997, the last day of
    // the date range, and must be in it.
    const Case cases[] = {
        {{"list", "vendors", "--sort", "vendorName"}, {"acme", "Acme Supply", "Zeta Tools"}},
        {{"list", "vendors", "--sort=vendorId"}, {"Acme Supply", "acme", "Zeta Tools"}},
        // Whole field, any case; "Bostonia" only begins with it.
        {{"list", "vendors", "--where", "primaryCity=BOSTON"}, {"Zeta Tools", "acme"}},
        {{"list", "vendors", "--where", "primaryCity=boston", "--where", "vendorId=a2"}, {"acme"}},
        {{"list", "vendors", "--where", "primaryCity=boston", "--sort", "vendorName"},
         {"acme", "Zeta Tools"}},
        // A query with no criterion shows nothing.
        {{"list", "vendors", "--where", "primaryCity="}, {}},
        {{"list", "items", "--sort", "itemNumber"}, {"bolt", "Anchor", "Widget"}},
        {{"list", "items", "--sort", "quantityInStock"}, {"Anchor", "bolt", "Widget"}},
        {{"list", "items", "--where", "primaryVendor=ACME"}, {"Anchor", "bolt"}},
        {{"list", "activities", "--kind", "SOLD"}, {"bolt", "Widget"}},
        {{"list", "activities", "--item", "WIDGET"}, {"Widget", "Widget"}},
        // Both bounds included.
        {{"list", "activities", "--from", "1/1/1997", "--to", "1/31/1997"},
         {"bolt", "Widget", "Widget"}},
        {{"list", "activities", "--sort", "date"}, {"Widget", "Widget", "bolt", "bolt"}},
        {{"list", "customers", "--sort", "city"}, {"Roe", "Doe", "Hand"}},
    };
    for (const Case& c : cases) {
        CliResult r = Run(c.args);
        // Prints the third argument, so each case needs at least three; a shorter one would read
        // past the end of its vector.
        ASSERT_EQ(r.status, 0) << c.args[2] << r.err;
        EXPECT_EQ(FirstCells(r.out), c.firstCells) << ::testing::PrintToString(c.args);
    }
}

// The keys and fields a refusal offers are those the help promises.
TEST_F(CliTest, RefusalsOfferTheKeysAndFieldsTheHelpNames) {
    WriteShop();
    const std::string help = Run({"--help"}).out;
    // Holds the text a refusal must offer and the same names as the help lays them out, with its
    // own line breaks and indent. A new key or field has to be added in both.
    const struct {
        std::vector<std::string> args;
        std::string offered;
        std::string inHelp;
    } cases[] = {
        {{"list", "vendors", "--sort", "x"},
         "(vendorName|vendorId|primaryContact|primaryCity|primaryState|primaryZip)",
         "--sort vendorName|vendorId|primaryContact|primaryCity|primaryState|primaryZip]"},
        {{"list", "items", "--sort", "x"},
         "(itemName|itemNumber|primaryVendor|secondaryVendor|quantityInStock)",
         "--sort itemName|itemNumber|primaryVendor|secondaryVendor|quantityInStock]"},
        {{"list", "customers", "--sort", "x"},
         "(lastName|firstName|street|city|state|zip|phone)",
         "--sort lastName|firstName|street|city|state|zip|phone]"},
        {{"list", "items", "--where", "cost=1"},
         "(fields: itemName, itemNumber, primaryVendor, secondaryVendor)",
         "items: itemName, itemNumber,\n            primaryVendor, secondaryVendor)"},
        {{"list", "vendors", "--where", "fax=1"},
         "(fields: vendorName, vendorId, primaryContact, primaryPhone, primaryAddress, "
         "primaryCity, primaryState, primaryZip, primaryFax, secondaryContact, secondaryPhone, "
         "secondaryAddress, secondaryCity, secondaryState, secondaryZip, secondaryFax)",
         "vendors:\n            any of the sixteen fields"},
    };
    for (const auto& c : cases) {
        CliResult r = Run(c.args);
        // Status 2 marks a command line that cannot be carried out. "cost" is refused though items
        // have a cost: a field that is listed need not be one that can be queried.
        EXPECT_EQ(r.status, 2) << ::testing::PrintToString(c.args);
        EXPECT_THAT(r.err, HasSubstr(c.offered)) << ::testing::PrintToString(c.args);
        EXPECT_THAT(help, HasSubstr(c.inHelp));
    }
}

// Sorting happens in memory: the files keep their order, and a list leaves no lock, journal or
// index behind.
TEST_F(CliTest, ListsNothingOfAFileTheyOnlyRead) {
    WriteShop();
    auto before = Snapshot();
    ASSERT_EQ(Run({"list", "vendors", "--sort", "primaryCity"}).status, 0);
    ASSERT_EQ(Run({"list", "customers", "--sort", "zip"}).status, 0);
    EXPECT_EQ(Snapshot(), before);
}

// The customer list reads Customer.DDG alone, but where that file cannot
// give the table the customers still come from the sales, and its own
// damage still stops the list.
TEST_F(CliTest, CustomerListWithoutItsFileOrWithItDamaged) {
    WriteShop();
    // Doe and Roe have bought something; Hand stands in Customer.DDG alone. This tells the two
    // sources apart in the steps below.
    EXPECT_EQ(FirstCells(Run({"list", "customers"}).out),
              (std::vector<std::string>{"Doe", "Hand", "Roe"}));

    std::filesystem::remove(data_ / "Customer.DDG");
    // Both commands must fall back in the same way. An export also needs a destination, and "-"
    // sends it to the standard output, where the same checks can read it.
    for (const char* command : {"list", "export"}) {
        std::vector<std::string> args{command, "customers"};
        if (args[0] == "export")
            args.push_back("-");
        const CliResult r = Run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_THAT(r.out, HasSubstr("Doe")) << command;
        EXPECT_THAT(r.out, HasSubstr("Roe")) << command;
        // Hand had no sale to be found by, so without the file that customer is gone. This shows
        // that the names did come from the sales.
        EXPECT_THAT(r.out, Not(HasSubstr("Hand"))) << command;
    }

    // One whole record followed by the 4 bytes of "tail", the 4 that the message below counts.
    WriteData("Customer.DDG",
              RecordBytes(std::vector<CustomerRecord>{Customer("Doe", "Jo")}) + "tail");
    const CliResult damaged = Run({"list", "customers"});
    EXPECT_EQ(damaged.status, kExitFailed);
    EXPECT_THAT(damaged.err, HasSubstr("Customer.DDG"));
    EXPECT_THAT(damaged.err, HasSubstr("4 bytes at the end do not make a whole record"));
    // The whole record before the damage is not listed either: the command gives the full table or
    // none of it.
    EXPECT_EQ(damaged.out, "");
}

TEST_F(CliTest, ListsPurchasesOfOneCustomer) {
    WriteShop();
    // A customer is told apart by all four fields. The empty --street= and --city= are values in
    // their own right and match a customer who has neither.
    CliResult r =
        Run({"list", "purchases", "--last", "Doe", "--first", "Jo", "--street=", "--city="});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(Lines(r.out),
                ElementsAre("Item Name\tDate\tType\tDecription",
                            "Widget\t01/31/1997\tPURCHASED\t2.0 items @ $10.00 : Cost/Item $6.00"));
    // Here the name has to match exactly, unlike in --where, which ignores case. No match gives
    // the captions with no rows, and FirstCells leaves the captions out.
    r = Run({"list", "purchases", "--last", "doe", "--first", "Jo", "--street=", "--city="});
    EXPECT_THAT(FirstCells(r.out), IsEmpty());  // case counts
}

// The tool as a shell runs it: a listing piped into head goes on writing
// after head has gone, and must still end cleanly and quietly, leaving
// nothing behind.
TEST_F(CliTest, AListingPipedIntoHeadLeavesNothingBehind) {
    WriteShop();
    // Enough rows to overfill a pipe, so the tool is still writing when head has read its two
    // lines and gone. A short list would fit in the pipe and never meet the closed end.
    const std::vector<ActivityRecord> orders(20000,
                                             Activity(kOrdered, "2/1/1997", Ordered(1, "acme")));
    // Replaces the activities of the third item. The stream is then built again from all the
    // lists, because the file holds them together.
    lists_[2] = ActivityList(orders.begin(), orders.end());
    std::string stream;
    AppendActivityStream(lists_, stream);
    WriteData("Activity.DDG", stream);
    // An empty directory given to the tool as TMPDIR, so that a temporary file left behind would
    // be found there at the end.
    const std::filesystem::path scratch = dir_ / "tmp";
    std::filesystem::create_directory(scratch);
    // TAVRIN_BINARY_DIR is a string literal that the compiler joins to its neighbours. The single
    // quotes keep paths with spaces whole in the shell.
    const std::string command = "TMPDIR='" + scratch.string() +
                                "' '" TAVRIN_BINARY_DIR "/cli/tavrin-cli' -C '" + data_.string() +
                                "' list activities 2>'" + (dir_ / "err.txt").string() +
                                "' | head -n 2 >'" + (dir_ / "head.txt").string() + "'";
    // The shell gives the status of the last command in a pipe, which is head. Trouble in the tool
    // itself would therefore not show here, and the error file is checked for it below.
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(std::filesystem::file_size(dir_ / "err.txt"), 0u);
    std::ifstream head(dir_ / "head.txt");
    const std::string text(std::istreambuf_iterator<char>(head), {});
    // The caption line and one activity, just what head asked for.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
    EXPECT_TRUE(std::filesystem::is_empty(scratch));
}

// An unknown item is an error and not an empty list, so a misspelled name cannot pass for an item
// without activities.
TEST_F(CliTest, ActivityItemThatNoItemHasFails) {
    WriteShop();
    CliResult r = Run({"list", "activities", "--item", "Sprocket"});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("Sprocket"));
    EXPECT_TRUE(r.out.empty());
}

TEST_F(CliTest, ExportWritesThePageTextWithTheStoredSettings) {
    WriteShop();
    {
        // The block ends the life of the store before the export runs, so the command works from
        // the settings as they were stored.
        SettingsStore store;
        // Lines per page come first here, then characters per line. The layout passed to
        // BuildListText below takes them the other way round, as {60, 20, ...}.
        ASSERT_TRUE(WriteCustomPrintSettings(store, {20, 60, "Merrow & Sons"}));
    }
    // The relative file name is taken from the data directory, which is where ReadData finds the
    // file.
    CliResult r = Run({"export", "vendors", "vendors.txt", "--sort", "vendorName"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string text = ReadData("vendors.txt");
    auto lines = Lines(text);
    ASSERT_GE(lines.size(), 7u);
    // Lines end in \r\n. The split at the line break leaves the carriage return at the end of
    // each, so the expected texts carry it.
    EXPECT_EQ(lines[0], "Merrow & Sons\r");
    EXPECT_EQ(lines[1], "3/7/1997\r");
    EXPECT_EQ(lines[2], "Vendor List\r");
    EXPECT_EQ(lines[6].substr(0, 4), "acme");
    // 20 lines a page: 6 header lines, 3 rows, nothing more.
    EXPECT_EQ(lines.size(), 9u);
    for (std::size_t i = 4; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].size(), 61u) << i;  // 60 characters and the carriage return

    // The same layout as the GUI's export, with the lists' default widths.
    const ListColumns& columns = VendorListColumns();
    auto captions = columns.Captions();
    auto widths = columns.DefaultWidths();
    // Compares the whole text with what the shared layout code makes of the same rows, so a change
    // in spacing that the checks above miss still fails.
    EXPECT_EQ(text,
              BuildListText(captions, widths,
                            {{"acme", "A2", "", "boston", "", "", ""},
                             {"Acme Supply", "A1", "", "Bostonia", "", "", ""},
                             {"Zeta Tools", "Z1", "", "Boston", "", "", ""}},
                            {60, 20, "Merrow & Sons"}, "Vendor List", MakeLocalDate(1997, 3, 7)));
}

TEST_F(CliTest, ExportOptionsOverrideTheSettings) {
    WriteShop();
    // Three options, one of them in the form with an equals sign, so that both forms are read by
    // export as well as by list.
    CliResult r = Run(
        {"export", "items", "items.txt", "--chars", "40", "--lines=20", "--company", "Tallyvane"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = Lines(ReadData("items.txt"));
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "Tallyvane\r");
    EXPECT_EQ(lines[2], "Inventory Item List\r");
    // The last header line is a rule as wide as the page, so 40 dashes show that --chars was used.
    EXPECT_EQ(lines[5], std::string(40, '-') + "\r");
}

TEST_F(CliTest, RecordTextsArePrintedAndTakenInUtf8) {
    // Record bytes "Müller & Söhne €" and "Ærø" (Windows-1252).
    WriteData("Vendors.DDG", RecordBytes(std::vector<VendorRecord>{
                                 Vendor("M\xfcller & S\xf6hne \x80", "K\xf6ln", "M1"),
                                 Vendor("\xc6r\xf8", "Marstal", "A1")}));
    CliResult all = Run({"list", "vendors"});
    ASSERT_EQ(all.status, 0) << all.err;
    // Each Windows-1252 byte is printed as its UTF-8 character; the 80 at the end of the first
    // name becomes €, which takes three bytes.
    EXPECT_EQ(FirstCells(all.out), (std::vector<std::string>{"Müller & Söhne €", "Ærø"}));
    EXPECT_THAT(all.out, HasSubstr("\tKöln\t"));

    // A criterion typed in UTF-8 matches the record's bytes; the limit counts
    // characters.
    CliResult found = Run({"list", "vendors", "--where", "primaryCity=KöLN"});
    ASSERT_EQ(found.status, 0) << found.err;
    EXPECT_EQ(FirstCells(found.out), (std::vector<std::string>{"Müller & Söhne €"}));
    EXPECT_EQ(Run({"list", "vendors", "--where", "primaryCity=" + std::string(24, 'x')}).status, 0);
    // 49 letters é take 98 bytes in UTF-8 but 49 in a record. A limit that counted the bytes as
    // typed would see a text twice as long.
    CliResult fits = Run({"list", "vendors", "--where", "vendorName=" + [] {
                              std::string s;
                              for (int i = 0; i < 49; ++i)
                                  s += "é";
                              return s;
                          }()});
    EXPECT_EQ(fits.status, 0) << fits.err;

    // A character records cannot hold is refused, never replaced.
    CliResult refused = Run({"list", "vendors", "--where", "vendorName=北京五金公司"});
    // Refused as a wrong command line before anything is listed. The message names each character
    // that cannot be stored, so the user sees what to change.
    EXPECT_EQ(refused.status, 2);
    EXPECT_THAT(refused.err, HasSubstr("北 京 五 金 公 司"));
    EXPECT_TRUE(refused.out.empty());

    CliResult exported = Run({"export", "vendors", "v.txt", "--company", "Søhne € Co"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    const auto lines = Lines(ReadData("v.txt"));
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[0], "Søhne € Co\r");
    // Laid out in characters: the line holds 80 of them, in more bytes.
    EXPECT_EQ(lines[6].rfind("Müller & Söhn", 0), 0u) << lines[6];
    // QString counts UTF-16 units, one for each character used here: 80 characters and the
    // carriage return make 81. The std::string is longer, since ü and ö take two bytes each.
    EXPECT_EQ(QString::fromStdString(lines[6]).size(), 81) << lines[6];
}

TEST_F(CliTest, ExportThatCannotWriteFailsAndLeavesNoFile) {
    WriteShop();
    // The folder does not exist and must not be made on the way. The error repeats the path as it
    // was typed, so the user can see which one failed.
    CliResult r = Run({"export", "vendors", "no-such-folder/out.txt"});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("no-such-folder/out.txt"));
    EXPECT_FALSE(std::filesystem::exists(data_ / "no-such-folder"));
}

}  // namespace
}  // namespace tavrin::testing
