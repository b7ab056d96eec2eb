/*
 * Checks that ReadCsv splits text into rows of cells, or refuses it with a line and a reason. Rows
 * flattens either outcome into one string, so each case in the table is a single comparison.
 */
#include <gtest/gtest.h>

#include "data/CsvReader.h"

namespace tavrin {
namespace {

// The cells of each row joined by "|", each row prefixed by its line.
std::string Rows(std::string_view text) {
    std::vector<CsvRow> rows;
    CsvReadError error;
    if (!ReadCsv(text, rows, error))
        return "error " + std::to_string(error.line) + ": " + error.reason;
    std::string out;
    for (const CsvRow& row : rows) {
        out += std::to_string(row.line) + ":";
        for (std::size_t c = 0; c < row.cells.size(); ++c)
            out += (c == 0 ? "" : "|") + row.cells[c];
        out += ";";
    }
    return out;
}

TEST(CsvReader, QuotedFieldsAndTheLinesRowsBeginOn) {
    const struct {
        std::string_view text;
        std::string rows;
    } cases[] = {
        {"a,b\r\nc,d", "1:a|b;2:c|d;"},
        {"\xEF\xBB\xBFname\n\n\"\"\n", "1:name;3:;"},
        {"\"say \"\"hi\"\"\",\"x,y\"\n", "1:say \"hi\"|x,y;"},
        {"\"\"\"\"", "1:\";"},
        {"\"two\nlines\",\"and\n\nthree\"\nnext\n", "1:two\nlines|and\n\nthree;5:next;"},
        {",\n", "1:|;"},
        {"ok\n\"open\nstill open", "error 2: a quoted field is never closed"},
        {"a\n\"q\"x\n", "error 2: text after the closing quote of a field"},
        {"\"a\nb\"\nc\"d\n", "error 3: a quote inside a field that does not begin with one"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rows(c.text), c.rows) << c.text;
}

}  // namespace
}  // namespace tavrin
