#include "reports/text/ListText.h"

#include <algorithm>
#include <sstream>
#include <utility>

#include "data/Dates.h"
#include "data/Windows1252.h"

namespace tavrin {
namespace {

// The list control hands out at most this many characters of a caption or a
// cell; the printed text keeps that limit.
constexpr std::size_t kMaxCellChars = 255;
// Blanks written after each cell, so that an earlier column's overrun does not
// show beyond this column's text.
constexpr int kTrailingBlanks = 30;

// Writes `text` into `line` from `start`, dropping whatever falls at the end of
// the line or beyond.
void Put(std::string& line, int start, std::string_view text, int trailingBlanks) {
    const int end = static_cast<int>(line.size());
    int pos = start;
    for (char c : text.substr(0, std::min(text.size(), kMaxCellChars))) {
        if (pos >= end)
            return;
        line[static_cast<std::size_t>(pos++)] = c;
    }
    for (int i = 0; i < trailingBlanks && pos < end; ++i)
        line[static_cast<std::size_t>(pos++)] = ' ';
}

}  // namespace

std::vector<int> LayoutColumns(std::span<const int> widths, int charsPerLine) {
    std::vector<int> starts{0};
    starts.reserve(widths.size() + 1);
    double total = 0;
    for (int w : widths)
        total += std::max(w, 0);
    for (int w : widths) {
        // With every column shut there is nothing to go by: share the line equally.
        double share =
            total > 0 ? std::max(w, 0) / total : 1.0 / static_cast<double>(widths.size());
        starts.push_back(starts.back() + static_cast<int>(share * charsPerLine));
    }
    return starts;
}

ListTextWriter::ListTextWriter(std::ostream& out, std::span<const std::string> captions,
                               std::span<const int> widths, ListPrintSettings settings,
                               std::string title, std::time_t today)
    : out_(out), settings_(std::move(settings)), title_(std::move(title)), today_(today) {
    if (settings_.charsPerLine < 0)
        settings_.charsPerLine = 0;
    const std::size_t n = std::min(captions.size(), widths.size());
    captions_.assign(captions.begin(), captions.begin() + static_cast<std::ptrdiff_t>(n));
    starts_ = LayoutColumns(widths.first(n), settings_.charsPerLine);
}

void ListTextWriter::WriteLine(std::string_view line) {
    // Laid out in record characters, one byte each; written as UTF-8, which
    // editors and spreadsheets read.
    utf8_.clear();
    // A control character (a tab or line break pasted into a name, a
    // terminal's escape) would break the layout or act on a terminal: it
    // shows as "?", keeping its one column.
    const auto control = [](char c) { return IsCp1252Control(static_cast<unsigned char>(c)); };
    if (std::any_of(line.begin(), line.end(), control)) {
        visible_.assign(line);
        std::replace_if(visible_.begin(), visible_.end(), control, '?');
        line = visible_;
    }
    AppendCp1252AsUtf8(utf8_, line);
    utf8_ += "\r\n";
    out_.write(utf8_.data(), static_cast<std::streamsize>(utf8_.size()));
    ++lineCount_;
}

void ListTextWriter::WritePageHeader() {
    const auto p = static_cast<std::size_t>(settings_.charsPerLine);
    if (!settings_.company.empty())
        WriteLine(settings_.company);
    WriteLine(FormatEntryDate(today_));
    WriteLine(title_);
    WriteLine(std::string());
    std::string headings(p, ' ');
    for (std::size_t i = 0; i < captions_.size(); ++i)
        Put(headings, starts_[i], captions_[i], 0);
    WriteLine(headings);
    WriteLine(std::string(p, '-'));
}

void ListTextWriter::WriteRow(std::span<const std::string> cells) {
    std::vector<std::string_view> views(cells.begin(), cells.end());
    WriteRow(views);
}

void ListTextWriter::WriteRow(std::span<const std::string_view> cells) {
    line_.assign(static_cast<std::size_t>(settings_.charsPerLine), ' ');
    for (std::size_t i = 0; i < captions_.size(); ++i) {
        std::string_view cell = i < cells.size() ? cells[i] : std::string_view();
        Put(line_, starts_[i], cell, kTrailingBlanks);
    }
    WriteLine(line_);
    // A row that fills the page is followed by a new header at once, even the last.
    if (lineCount_ == settings_.linesPerPage) {
        lineCount_ = 0;
        WritePageHeader();
    }
}

std::string BuildListText(std::span<const std::string> captions, std::span<const int> widths,
                          const std::vector<std::vector<std::string>>& rows,
                          const ListPrintSettings& settings, const std::string& title,
                          std::time_t today) {
    std::ostringstream out;
    ListTextWriter writer(out, captions, widths, settings, title, today);
    writer.WritePageHeader();
    for (const auto& row : rows)
        writer.WriteRow(row);
    return std::move(out).str();
}

}  // namespace tavrin
