#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "data/Dates.h"
#include "reports/text/ListText.h"

namespace tavrin {
namespace {

using Rows = std::vector<std::vector<std::string>>;

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find("\r\n", from);
        EXPECT_NE(end, std::string::npos) << "every line ends in CR LF";
        if (end == std::string::npos)
            break;
        lines.push_back(text.substr(from, end - from));
        from = end + 2;
    }
    return lines;
}

std::string Padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

TEST(LayoutColumns, SharesTheLineByOnScreenWidth) {
    struct Case {
        std::vector<int> widths;
        int chars;
        std::vector<int> starts;
    } cases[] = {
        {{100, 300}, 80, {0, 20, 80}},
        {{50, 50, 50}, 80, {0, 26, 52, 78}},
        // Each share is cut on its own, so the line usually ends short.
        {{1, 2}, 80, {0, 26, 79}},
        {{133, 133, 133, 133, 50, 50, 133}, 80, {0, 13, 26, 39, 52, 57, 62, 75}},
        // Every column shut: the line is shared equally.
        {{0, 0}, 80, {0, 40, 80}},
        {{0, 0, 0}, 80, {0, 26, 52, 78}},
        // A shut column takes no room; a negative width counts as shut.
        {{0, 100, -40}, 80, {0, 0, 80, 80}},
        {{}, 80, {0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LayoutColumns(c.widths, c.chars), c.starts) << c.widths.size();
    }
}

class ListTextTest : public ::testing::Test {
protected:
    const std::time_t today_ = MakeLocalDate(1997, 3, 7);
    const std::vector<std::string> captions_{"Name", "Kind", "Note"};
    const std::vector<int> widths_{50, 50, 50};
};

TEST_F(ListTextTest, HeaderAndRows) {
    ListPrintSettings settings{80, 64, "Merrow Hardware"};
    const Rows rows{{"Bolt", "SOLD", "3.0 items"}, {"Nut", "", "x"}};
    const auto lines =
        SplitLines(BuildListText(captions_, widths_, rows, settings, "Item Activity List", today_));
    const std::vector<std::string> expected{
        "Merrow Hardware",
        "3/7/1997",
        "Item Activity List",
        "",
        Padded(Padded(Padded("Name", 26) + "Kind", 52) + "Note", 80),
        std::string(80, '-'),
        Padded(Padded(Padded("Bolt", 26) + "SOLD", 52) + "3.0 items", 80),
        Padded(Padded("Nut", 52) + "x", 80),
    };
    EXPECT_EQ(lines, expected);

    // Without a company the header is five lines; an empty list is the header alone.
    settings.company.clear();
    const auto bare = SplitLines(BuildListText(captions_, widths_, {}, settings, "T", today_));
    ASSERT_EQ(bare.size(), 5u);
    EXPECT_EQ(bare[0], "3/7/1997");
}

TEST_F(ListTextTest, TextsRunOnUntilTheNextColumnOverwritesThem) {
    const ListPrintSettings settings{20, 64, ""};
    const std::vector<int> widths{1, 3};  // starts 0 and 5
    const std::vector<std::string> captions{"Long heading", "B"};
    const Rows rows{
        {"abcdefgh", "X"},            // overrun covered by the next text and its blanks
        {"abcdefgh", ""},             // an empty next cell still clears the overrun
        {"a", std::string(40, 'z')},  // the last column is cut at the line's end
        {"abcdefgh"},                 // a missing cell is empty
    };
    const auto lines = SplitLines(BuildListText(captions, widths, rows, settings, "T", today_));
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[3], Padded("Long Beading", 20));
    EXPECT_EQ(lines[5], Padded("abcdeX", 20));
    EXPECT_EQ(lines[6], Padded("abcde", 20));
    EXPECT_EQ(lines[7], "a    " + std::string(15, 'z'));
    EXPECT_EQ(lines[8], Padded("abcde", 20));
}

TEST_F(ListTextTest, RecordTextsComeOutInUtf8LaidOutInCharacters) {
    // Record bytes: "Müller €", "Söhne", a quotation in curly marks.
    const ListPrintSettings settings{30, 64, "Caf\xe9 \x80"};
    const Rows rows{{"M\xfcller \x80", "S\xf6hne", "\x93Hi\x94"}};
    const auto lines = SplitLines(BuildListText(captions_, widths_, rows, settings,
                                                "\x8a"
                                                "eznam",
                                                today_));
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "Café €");
    EXPECT_EQ(lines[2], "Šeznam");
    // Columns start at characters 0, 10 and 20, whatever the bytes.
    EXPECT_EQ(lines[6], "Müller €  Söhne     “Hi”      ");
}

TEST_F(ListTextTest, ControlCharactersShowAsQuestionMarksInTheirColumn) {
    // A tab and a line break pasted into a name, a terminal's escape, DEL and
    // an undefined byte (a C1 control): none may break the line or reach a
    // terminal.
    const ListPrintSettings settings{30, 64, "Co\r\nX"};
    const Rows rows{{"Bo\tlt\n", "\x1b[2J", "a\x7f\x81"}};
    const auto text = BuildListText(captions_, widths_, rows, settings, "T\x1b", today_);
    const auto lines = SplitLines(text);
    ASSERT_EQ(lines.size(), 7u) << text;
    EXPECT_EQ(lines[0], "Co??X");
    EXPECT_EQ(lines[2], "T?");
    EXPECT_EQ(lines[6], "Bo?lt?    ?[2J      a??       ");
}

TEST_F(ListTextTest, CellsAreCutAt255Characters) {
    const ListPrintSettings settings{500, 64, ""};
    const std::vector<std::string> captions{std::string(300, 'H')};
    const std::vector<int> widths{1};
    const Rows rows{{std::string(300, 'x')}};
    const auto lines = SplitLines(BuildListText(captions, widths, rows, settings, "T", today_));
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[3], Padded(std::string(255, 'H'), 500));
    EXPECT_EQ(lines[5], Padded(std::string(255, 'x'), 500));
}

TEST_F(ListTextTest, HeaderRepeatsEveryLinesPerPageLinesCountingItsOwn) {
    struct Case {
        std::string company;
        std::size_t headerLines;
    } cases[] = {{"Merrow Hardware", 6}, {"", 5}};
    for (const Case& c : cases) {
        const ListPrintSettings settings{80, 20, c.company};
        const std::size_t rowsPerPage = 20 - c.headerLines;
        Rows rows(rowsPerPage, {"Bolt", "SOLD", "x"});
        auto lines = SplitLines(BuildListText(captions_, widths_, rows, settings, "T", today_));
        // A full page of rows is followed at once by a new header, even after the last row.
        ASSERT_EQ(lines.size(), 20 + c.headerLines) << c.company;
        EXPECT_EQ(lines[20 - 1], Padded(Padded(Padded("Bolt", 26) + "SOLD", 52) + "x", 80));
        EXPECT_EQ(lines[20], c.headerLines == 6 ? c.company : "3/7/1997");
        EXPECT_EQ(lines.back(), std::string(80, '-'));

        // One row more lands under the second header; the third page starts after 2 x 20 lines.
        rows.resize(2 * rowsPerPage + 1, {"Nut", "", ""});
        lines = SplitLines(BuildListText(captions_, widths_, rows, settings, "T", today_));
        ASSERT_EQ(lines.size(), 40 + c.headerLines + 1);
        EXPECT_EQ(lines[20 + c.headerLines - 1], std::string(80, '-'));
        EXPECT_EQ(lines[39], Padded("Nut", 80));
        EXPECT_EQ(lines[40 + c.headerLines - 1], std::string(80, '-'));
        EXPECT_EQ(lines.back(), Padded("Nut", 80));
    }
}

TEST_F(ListTextTest, WriterStreamsTheSameText) {
    const ListPrintSettings settings{40, 20, "Co"};
    const Rows rows(30, {"Bolt", "SOLD", "x"});
    std::ostringstream out;
    ListTextWriter writer(out, captions_, widths_, settings, "T", today_);
    EXPECT_EQ(writer.ColumnStarts(), (std::vector<int>{0, 13, 26, 39}));
    writer.WritePageHeader();
    for (const auto& row : rows)
        writer.WriteRow(row);
    EXPECT_EQ(out.str(), BuildListText(captions_, widths_, rows, settings, "T", today_));
}

}  // namespace
}  // namespace tavrin
