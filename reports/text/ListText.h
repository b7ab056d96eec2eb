// A list as fixed-width plain text for printing and export: a page header
// (company, date, title, column headings, a rule), then one line per row, the
// header repeated every `linesPerPage` lines. Every line ends in "\r\n".
// Captions, cells, title and company are record texts (Windows-1252); the
// columns are laid out in their characters and the text comes out in UTF-8,
// every control character shown as "?".
//
// ListTextWriter writes to a stream the caller owns and keeps only the layout
// and the line count, so a list of any length streams through it. BuildListText
// is the one-shot form.
#pragma once

#include <ctime>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

// The "Custom Print" settings the text depends on.
struct ListPrintSettings {
    int charsPerLine = 80;
    int linesPerPage = 64;
    std::string company;
};

// Start position of each column in a line of `charsPerLine` characters: entry
// 0 is 0 and entry i + 1 is where column i ends. Each column's share is its
// width over the total width times the line, cut toward zero. A negative width
// counts as 0; when all widths are 0 the line is shared equally.
std::vector<int> LayoutColumns(std::span<const int> widths, int charsPerLine);

class ListTextWriter {
public:
    // `captions` and `widths` give the printed columns (the shorter of the two
    // decides how many); `today` is the date shown in each header.
    ListTextWriter(std::ostream& out, std::span<const std::string> captions,
                   std::span<const int> widths, ListPrintSettings settings, std::string title,
                   std::time_t today);
    ListTextWriter(const ListTextWriter&) = delete;
    ListTextWriter& operator=(const ListTextWriter&) = delete;

    // Once before the first row; the writer repeats it itself at each page end.
    void WritePageHeader();
    // Missing cells are empty; cells beyond the printed columns are ignored.
    void WriteRow(std::span<const std::string_view> cells);
    void WriteRow(std::span<const std::string> cells);

    const std::vector<int>& ColumnStarts() const { return starts_; }

private:
    void WriteLine(std::string_view line);

    std::ostream& out_;
    std::vector<std::string> captions_;
    std::vector<int> starts_;
    ListPrintSettings settings_;
    std::string title_;
    std::time_t today_;
    int lineCount_ = 0;    // lines since the current page header began, header included
    std::string line_;     // the row being laid out, kept to spare an allocation per row
    std::string utf8_;     // the line as written
    std::string visible_;  // a line with its control characters replaced
};

// The whole text: the header, then every row.
std::string BuildListText(std::span<const std::string> captions, std::span<const int> widths,
                          const std::vector<std::vector<std::string>>& rows,
                          const ListPrintSettings& settings, const std::string& title,
                          std::time_t today);

}  // namespace tavrin
