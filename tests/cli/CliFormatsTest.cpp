// `list --format csv|json`: the same rows as the tab-separated list.
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <QString>

#include "cli/ListRequest.h"
#include "tests/cli/CliFixture.h"

namespace tavrin::testing {
namespace {

using Json = nlohmann::json;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::PrintToString;
using ::testing::StartsWith;

// The rows of an RFC 4180 text: quoted fields may hold commas, quotes
// (doubled) and line breaks; every record ends in CRLF.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
    // Begins with one open row, and each CRLF closes the current row and opens the next.
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // The doubled quote is tested before the closing one; the other way round, the first
            // quote of a pair would end the field. Reading "Say ""Hi""" gives Say "Hi".
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                // Inside quotes, commas and line breaks are ordinary text.
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().push_back(std::move(field));
            // A moved-from string holds an unspecified value, so it is cleared before the next
            // field is gathered.
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            rows.back().push_back(std::move(field));
            field.clear();
            rows.emplace_back();
            ++i;
        } else {
            field += c;
        }
    }
    // For "a,b\r\n" the loop leaves the row a, b and an empty one behind it, which is dropped
    // here. A last record without its CRLF would be lost, and the row counts would then differ.
    rows.pop_back();  // after the last CRLF
    return rows;
}

// Splits at real tabs only and leaves escapes such as a written \t as they are.
std::vector<std::vector<std::string>> ParseTsv(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : Lines(text)) {
        rows.emplace_back();
        std::size_t start = 0;
        // Each round stores the cell before a tab and moves past it; the rest of the line is added
        // afterwards. A line with n tabs thus gives n + 1 cells, empty ones included.
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            rows.back().push_back(line.substr(start, tab - start));
        rows.back().push_back(line.substr(start));
    }
    return rows;
}

// The tab-separated output serves as the reference for the other two formats, run with the same
// arguments.
TEST_F(CliTest, EveryListGivesTheSameRowsInEveryFormat) {
    WriteShop();
    const std::vector<std::vector<std::string>> lists = {
        {"vendors", "--sort", "primaryCity"},
        {"items", "--sort", "quantityInStock"},
        {"activities", "--sort", "date"},
        {"activities", "--kind", "SOLD"},
        {"customers", "--sort", "firstName"},
        {"purchases", "--last", "Doe", "--first", "Jo", "--street", "", "--city", ""},
    };
    for (const auto& list : lists) {
        std::vector<std::string> args{"list"};
        args.insert(args.end(), list.begin(), list.end());
        const CliResult tsv = Run(args);
        ASSERT_EQ(tsv.status, 0) << list[0] << tsv.err;
        const auto expected = ParseTsv(tsv.out);

        args.insert(args.end(), {"--format", "csv"});
        const CliResult csv = Run(args);
        ASSERT_EQ(csv.status, 0) << list[0];
        const auto csvRows = ParseCsv(csv.out);
        // Fatal, because the loop below indexes both tables by the same row number.
        ASSERT_EQ(csvRows.size(), expected.size()) << list[0];
        // Only the first column is compared, since figures are written differently in each format:
        // a cost may be $1234.50 in one and 1234.5 in another.
        for (std::size_t r = 0; r < csvRows.size(); ++r)
            EXPECT_EQ(csvRows[r].at(0), expected[r][0]) << list[0] << " row " << r;

        // Overwrites "csv", the last argument, and leaves --format before it.
        args.back() = "json";
        const CliResult json = Run(args);
        ASSERT_EQ(json.status, 0) << list[0];
        const Json rows = Json::parse(json.out);
        ASSERT_TRUE(rows.is_array());
        // JSON has no caption row, so it holds one row fewer and row r matches row r + 1 of the
        // reference.
        ASSERT_EQ(rows.size(), expected.size() - 1) << list[0];
        // The first column of every list is a record field shown as it is.
        const std::string key = list[0] == "vendors"     ? "vendorName"
                                : list[0] == "customers" ? "lastName"
                                                         : "itemName";
        for (std::size_t r = 0; r < rows.size(); ++r)
            EXPECT_EQ(rows[r].at(key), expected[r + 1][0]) << list[0] << " row " << r;
    }
}

TEST_F(CliTest, CsvQuotesWhatNeedsItAndJsonKeepsTypes) {
    WriteShop();
    // Replaces the shop's vendors with two whose texts hold a comma, quotes, a line break, a tab
    // and letters beyond ASCII.
    WriteData("Vendors.DDG",
              RecordBytes(std::vector<VendorRecord>{Vendor("Say \"Hi\", Ltd", "Cork\nEire", "x\ty"),
                                                    Vendor("Caf\xe9 \x80uro", "Lyon", "Z")}));
    CliResult csv = Run({"list", "vendors", "--format", "csv"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    const auto rows = ParseCsv(csv.out);
    // The captions and two vendors. The line break inside a quoted city must not count as a
    // further row.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], ColumnsOf(ListKind::kVendors).Captions());
    EXPECT_EQ(rows[1][0], "Say \"Hi\", Ltd");
    EXPECT_EQ(rows[2][0], "Caf\u00e9 \u20acuro");
    // The raw text is checked as well, since the parser alone would not show how the quotes were
    // written.
    EXPECT_NE(csv.out.find("\"Say \"\"Hi\"\", Ltd\""), std::string::npos);
    EXPECT_NE(csv.out.find("\"Cork\nEire\""), std::string::npos);

    const Json vendors = Json::parse(Run({"list", "vendors", "--format", "json"}).out);
    ASSERT_EQ(vendors.size(), 2u);
    EXPECT_EQ(vendors[0].at("vendorName"), "Say \"Hi\", Ltd");
    EXPECT_EQ(vendors[0].at("primaryCity"), "Cork\nEire");
    EXPECT_EQ(vendors[0].at("vendorId"), "x\ty");
    EXPECT_EQ(vendors[0].size(), 16u) << "every vendor field, no row id";

    const Json items = Json::parse(Run({"list", "items", "--format", "json"}).out);
    ASSERT_EQ(items.size(), 3u);
    // Figures have to be JSON numbers, not quoted text.
    EXPECT_TRUE(items[0].at("quantityInStock").is_number());
    EXPECT_TRUE(items[0].at("cost").is_number());

    // Dates as ISO 8601; a stored date that does not read keeps its text.
    lists_[2] = {Activity(kOrdered, "someday", Ordered(7, "acme"))};
    lists_[2].SetItemIndex(2);
    std::string stream;
    AppendActivityStream(lists_, stream);
    WriteData("Activity.DDG", stream);
    const Json activities =
        Json::parse(Run({"list", "activities", "--sort", "date", "--format", "json"}).out);
    // Latest first; a date that does not read sorts as the earliest.
    ASSERT_EQ(activities.size(), 5u) << activities.dump();
    // From latest to earliest the dates are 1/31/1997, 1/15/1997, 1/1/1997, 12/31/1995 and then
    // "someday", so the unreadable one is at index 4.
    EXPECT_TRUE(activities[4].at("date").is_null());
    EXPECT_EQ(activities[4].at("dateText"), "someday");
    EXPECT_EQ(activities[3].at("date"), "1995-12-31");
    // The stored text appears only when the date could not be read.
    EXPECT_FALSE(activities[3].contains("dateText"));
    EXPECT_EQ(activities[3].at("kind"), "RECEIVED");
    EXPECT_EQ(activities[3].at("quantity"), 3.0);
    EXPECT_EQ(activities[3].at("itemName"), "bolt");
    const Json& sale = activities[0];
    EXPECT_EQ(sale.at("kind"), "SOLD");
    EXPECT_EQ(sale.at("customerLastName"), "Doe");
    // A field that an activity's kind does not have is left out, not written as null.
    EXPECT_FALSE(sale.contains("vendor"));

    EXPECT_EQ(Run({"list", "items", "--format", "xml"}).status, kExitUsage);
    // A customer without purchases still gives valid JSON, an empty array.
    EXPECT_EQ(Json::parse(Run({"list", "purchases", "--last", "No", "--first", "One", "--street",
                               "", "--city", "", "--format", "json"})
                              .out),
              Json::array());
}

// A shop whose texts hold what breaks a naive format: quotes, commas, tabs,
// line breaks, a backslash, control characters, é and €, and texts that a
// spreadsheet would run as formulas.
class AwkwardShopTest : public CliTest {
protected:
    // Writes all four files itself and does not use WriteShop. Together the texts cover the four
    // leading characters =, -, @ and +.
    void SetUp() override {
        CliTest::SetUp();
        VendorRecord formula = Vendor("=HYPERLINK(\"http://x\")", "-5", "@sum");
        // The literal is split because a \x escape takes every hex digit that follows: "\x7fc" in
        // one piece would be a single, too large number. The byte 0x81 is expected to come out as
        // the control character U+0081.
        SetField(formula.primaryContact,
                 "b\x7f"
                 "c\x81");
        WriteData("Vendors.DDG",
                  RecordBytes(std::vector<VendorRecord>{
                      Vendor("Say \"Hi\", Ltd", "Cork\nEire", "x\ty"),
                      Vendor("Caf\xe9 \x80uro", "C:\\shop\r", "\x1b[31mred"), formula}));
        ItemRecord widget = Item("Widget\t\xe9", "12", 0, "acme");
        // 1234.5 and 0.1 show whether a format groups thousands, pads decimals or prints the
        // rounding error of a binary fraction.
        widget.cost = 1234.5;
        widget.sellingPrice = 0.1;
        ItemRecord bolt = Item("+bolt", "007", 0, "acme");
        // A negative figure starts with the same sign as a formula text but has to stay a plain
        // number in CSV.
        bolt.cost = -2.25;
        items_ = {widget, bolt};
        WriteData("Items.DDG", RecordBytes(items_));
        SoldActivity sale = Sold(2, 10, 6, "M\xfcller", "Jo");
        SetField(sale.customer.city, "Z\xfcrich \x80");
        lists_.assign(2, {});
        lists_[0] = {Activity(kSold, "12/30/2026", sale),
                     Activity(kOrdered, "someday", Ordered(5, "Caf\xe9"))};
        lists_[1] = {Activity(kReceived, "1/2/1997", Received(3, "acme", 0.5))};
        for (std::size_t i = 0; i < lists_.size(); ++i)
            lists_[i].SetItemIndex(static_cast<int>(i));
        std::string stream;
        AppendActivityStream(lists_, stream);
        WriteData("Activity.DDG", stream);
        // The empty customers file supplies the list without rows for the JSON test.
        WriteData("Customer.DDG", "");
    }

    // Takes the arguments without a format and adds it. A failed run is recorded but still parsed,
    // as an ASSERT cannot be used in a function that returns a value.
    std::vector<std::vector<std::string>> Csv(std::vector<std::string> args) {
        args.insert(args.end(), {"--format", "csv"});
        const CliResult r = Run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        return ParseCsv(r.out);
    }
};

TEST_F(AwkwardShopTest, TsvEscapesWhatWouldSplitARowOrReachTheTerminal) {
    for (const char* list : {"vendors", "items", "activities"}) {
        const CliResult r = Run({"list", list});
        ASSERT_EQ(r.status, 0) << r.err;
        const auto rows = ParseTsv(r.out);
        // An unescaped tab would give its row an extra cell, and an unescaped line break would cut
        // a row in two; both change the count.
        for (const auto& row : rows)
            EXPECT_EQ(row.size(), rows[0].size()) << list << ": " << PrintToString(row);
        // Nothing but the separators and line ends is a control character.
        const QString text = QString::fromStdString(r.out);
        // Decoded characters are checked, not bytes, because a control such as U+0081 takes two
        // bytes in UTF-8.
        for (QChar c : text)
            EXPECT_TRUE(c == '\t' || c == '\n' || c.category() != QChar::Other_Control)
                << list << ": U+" << std::hex << static_cast<int>(c.unicode());
    }
    const auto vendors = Lines(Run({"list", "vendors"}).out);
    EXPECT_THAT(vendors, Contains("Say \"Hi\", Ltd\tx\\ty\t\tCork\\nEire\t\t\t"));
    // A backslash in the text is doubled, so the folder's own backslash cannot be confused with
    // the \r escape that follows the name.
    EXPECT_THAT(vendors, Contains("Caf\u00e9 \u20acuro\t\\x1b[31mred\t\tC:\\\\shop\\r\t\t\t"));
    // Formula texts pass unchanged here; only CSV puts an apostrophe before them.
    EXPECT_THAT(vendors, Contains("=HYPERLINK(\"http://x\")\t@sum\tb\\x7fc\\x81\t-5\t\t\t"));
    EXPECT_THAT(Lines(Run({"list", "items"}).out),
                Contains(StartsWith("Widget\\t\u00e9\t12\tacme\t$1234.50\t")));

    // Nor does a message quoting a text pass its control characters on.
    const CliResult missing = Run({"list", "activities", "--item", "\x1b[2J\u0081"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_THAT(missing.err, HasSubstr("no item named '\\x1b[2J\\x81'"));
}

// Every escape and number as the JSON library itself writes them: each row,
// read back and written again, gives the same bytes.
TEST_F(AwkwardShopTest, JsonIsWrittenAsTheLibraryWritesIt) {
    for (const char* list : {"vendors", "items", "activities", "customers"}) {
        const CliResult r = Run({"list", list, "--format", "json"});
        ASSERT_EQ(r.status, 0) << r.err;
        // ordered_json keeps the keys in the order read. The plain type sorts them, so writing the
        // rows again would not give the same bytes.
        const auto rows = nlohmann::ordered_json::parse(r.out);
        std::string again = "[";
        // Rebuilds the layout around the rows: the opening bracket, one row per line with commas
        // between, and the closing bracket on its own line. A list without rows is "[]" and a line
        // break.
        for (std::size_t i = 0; i < rows.size(); ++i)
            again += (i ? ",\n" : "\n") + rows[i].dump();
        again += rows.empty() ? "]\n" : "\n]\n";
        EXPECT_EQ(r.out, again) << list;
    }
    // The round trip shows only that the text agrees with itself, so a few fragments are also
    // compared with the values stored by the fixture.
    const std::string vendors = Run({"list", "vendors", "--format", "json"}).out;
    EXPECT_THAT(vendors, HasSubstr(R"("vendorName":"Say \"Hi\", Ltd")"));
    EXPECT_THAT(vendors, HasSubstr(R"("primaryCity":"C:\\shop\r")"));
    EXPECT_THAT(vendors, HasSubstr(R"("vendorId":"\u001b[31mred")"));
    EXPECT_THAT(Run({"list", "items", "--format", "json"}).out,
                HasSubstr(R"("cost":1234.5,"sellingPrice":0.1,)"));
}

TEST_F(AwkwardShopTest, CsvIsForSpreadsheets) {
    const auto vendors = Csv({"list", "vendors"});
    EXPECT_EQ(vendors[0], ColumnsOf(ListKind::kVendors).Captions());
    // Tabs, line breaks and control characters stay as they are in CSV; the TSV escapes are not
    // used.
    EXPECT_THAT(vendors, Contains(std::vector<std::string>{"Say \"Hi\", Ltd", "x\ty", "",
                                                           "Cork\nEire", "", "", ""}));
    EXPECT_THAT(vendors, Contains(std::vector<std::string>{"Caf\u00e9 \u20acuro", "\x1b[31mred", "",
                                                           "C:\\shop\r", "", "", ""}));
    // Texts a spreadsheet would run as a formula are led by "'".
    EXPECT_THAT(vendors, Contains(std::vector<std::string>{"'=HYPERLINK(\"http://x\")", "'@sum",
                                                           "b\x7f"
                                                           "c\u0081",
                                                           "'-5", "", "", ""}));

    // Figures as plain numbers in the C locale, whatever their sign.
    const auto items = Csv({"list", "items", "--sort", "itemName"});
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0], ColumnsOf(ListKind::kItems).Captions());
    // The two counts follow from the activities: bolt received 3 that were never ordered, giving 3
    // and -3, while Widget sold 2 and ordered 5, giving -2 and 5. Only the name gets an
    // apostrophe; -2.25 and -3 are figures, and 007 keeps its zeros.
    EXPECT_THAT(items[1], ElementsAre("'+bolt", "007", "acme", "-2.25", "3", "-3", "0"));
    EXPECT_THAT(items[2], ElementsAre("Widget\t\u00e9", "12", "acme", "1234.5", "-2", "5", "0.1"));

    // Activities: a column per field, dates as ISO 8601 and the stored text
    // where a date does not read.
    const std::vector<std::string> activityCaptions{"Item Name",
                                                    "Type",
                                                    "Date",
                                                    "Stored Date",
                                                    "Quantity",
                                                    "Cost",
                                                    "Price",
                                                    "Vendor",
                                                    "Customer Last Name",
                                                    "Customer First Name",
                                                    "Customer Street",
                                                    "Customer City",
                                                    "Customer State",
                                                    "Customer Zip",
                                                    "Customer Phone"};
    const auto activities = Csv({"list", "activities", "--sort", "date"});
    ASSERT_EQ(activities.size(), 4u);
    EXPECT_EQ(activities[0], activityCaptions);
    // The sale was built with price 10 and cost 6, while the columns put cost first. Its date
    // reads, so Stored Date is empty.
    EXPECT_THAT(activities[1],
                ElementsAre("Widget\t\u00e9", "SOLD", "2026-12-30", "", "2", "6", "10", "",
                            "M\u00fcller", "Jo", "", "Z\u00fcrich \u20ac", "", "", ""));
    // A receipt fills Cost but has no price, and its customer columns are empty.
    EXPECT_THAT(activities[2], ElementsAre("'+bolt", "RECEIVED", "1997-01-02", "", "3", "0.5", "",
                                           "acme", "", "", "", "", "", "", ""));
    // The unreadable date sorts last, leaves Date empty and puts its text under Stored Date.
    EXPECT_THAT(activities[3], ElementsAre("Widget\t\u00e9", "ORDERED", "", "someday", "5", "", "",
                                           "Caf\u00e9", "", "", "", "", "", "", ""));
    // The arguments are UTF-8 and the file is Windows-1252, so this finds the customer only if
    // both are compared in one encoding. "--street=" passes an empty value within a single
    // argument.
    const auto purchases = Csv({"list", "purchases", "--last", "M\u00fcller", "--first", "Jo",
                                "--street=", "--city", "Z\u00fcrich \u20ac"});
    ASSERT_EQ(purchases.size(), 2u);
    EXPECT_EQ(purchases[0], activityCaptions);
    // The same sale must give the same row in both lists.
    EXPECT_EQ(purchases[1], activities[1]);
}

TEST_F(AwkwardShopTest, OnlyCsvIntoAFileOfItsOwnStartsWithAByteOrderMark) {
    // These three bytes are U+FEFF in UTF-8.
    const std::string bom = "\xEF\xBB\xBF";
    // Calls RunCli directly because the fixture's Run has no way to pass startsFile.
    const auto run = [&](const char* format, bool startsFile) {
        std::ostringstream out, err;
        EXPECT_EQ(RunCli({"-C", data_.string(), "list", "vendors", "--format", format}, out, err,
                         {.startsFile = startsFile, .readerGone = {}}),
                  0)
            << err.str();
        return out.str();
    };
    // The mark needs both conditions: the csv format and output that starts a file. The other
    // three runs each miss one of them, so their text begins at once with the captions or the
    // bracket.
    EXPECT_THAT(run("csv", true), StartsWith(bom + "Vendor Name,Vendor ID,"));
    EXPECT_THAT(run("csv", false), StartsWith("Vendor Name,Vendor ID,"));
    EXPECT_THAT(run("tsv", true), StartsWith("Vendor Name\t"));
    EXPECT_THAT(run("json", true), StartsWith("["));
}

}  // namespace
}  // namespace tavrin::testing
