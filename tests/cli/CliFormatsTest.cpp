// `list --format csv|json`: the same rows as the tab-separated list.
#include <nlohmann/json.hpp>

#include "cli/ListRequest.h"
#include "tests/cli/CliFixture.h"

namespace tavrin::testing {
namespace {

using Json = nlohmann::json;

// The rows of an RFC 4180 text: quoted fields may hold commas, quotes
// (doubled) and line breaks; every record ends in CRLF.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().push_back(std::move(field));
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
    rows.pop_back();  // after the last CRLF
    return rows;
}

std::vector<std::vector<std::string>> ParseTsv(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : Lines(text)) {
        rows.emplace_back();
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            rows.back().push_back(line.substr(start, tab - start));
        rows.back().push_back(line.substr(start));
    }
    return rows;
}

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
        EXPECT_EQ(ParseCsv(csv.out), expected) << list[0];

        args.back() = "json";
        const CliResult json = Run(args);
        ASSERT_EQ(json.status, 0) << list[0];
        const Json rows = Json::parse(json.out);
        ASSERT_TRUE(rows.is_array());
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
    WriteData("Vendors.DDG",
              RecordBytes(std::vector<VendorRecord>{Vendor("Say \"Hi\", Ltd", "Cork\nEire", "x\ty"),
                                                    Vendor("Caf\xe9 \x80uro", "Lyon", "Z")}));
    CliResult csv = Run({"list", "vendors", "--format", "csv"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    const auto rows = ParseCsv(csv.out);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], ColumnsOf(ListKind::kVendors).Captions());
    EXPECT_EQ(rows[1][0], "Say \"Hi\", Ltd");
    EXPECT_EQ(rows[2][0], "Caf\u00e9 \u20acuro");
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
    EXPECT_TRUE(activities[4].at("date").is_null());
    EXPECT_EQ(activities[4].at("dateText"), "someday");
    EXPECT_EQ(activities[3].at("date"), "1995-12-31");
    EXPECT_FALSE(activities[3].contains("dateText"));
    EXPECT_EQ(activities[3].at("kind"), "RECEIVED");
    EXPECT_EQ(activities[3].at("quantity"), 3.0);
    EXPECT_EQ(activities[3].at("itemName"), "bolt");
    const Json& sale = activities[0];
    EXPECT_EQ(sale.at("kind"), "SOLD");
    EXPECT_EQ(sale.at("customerLastName"), "Doe");
    EXPECT_FALSE(sale.contains("vendor"));

    EXPECT_EQ(Run({"list", "items", "--format", "xml"}).status, kExitUsage);
    EXPECT_EQ(Json::parse(Run({"list", "purchases", "--last", "No", "--first", "One", "--street",
                               "", "--city", "", "--format", "json"})
                              .out),
              Json::array());
}

}  // namespace
}  // namespace tavrin::testing
