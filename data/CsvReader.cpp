/*
 * Splits CSV text into rows in one forward pass: the outer loop makes a row, the inner one a cell,
 * and both move the same position and line count. The first malformed field stops the pass, with
 * the rows completed before it left in the caller's table.
 */
#include "data/CsvReader.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace tavrin {

bool ReadCsv(std::string_view text, std::vector<CsvRow>& rows, CsvReadError& error) {
    rows.clear();
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);

    std::size_t line = 1;
    std::size_t i = 0;
    const std::size_t n = text.size();
    // A row a line, as most files have: the rows' table is made once. Only a
    // hint: a file of blank lines may ask for more than there is.
    try {
        rows.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    std::size_t width = 0;  // the cells of the last row, to make room for as many
    while (i < n) {
        CsvRow row;
        row.line = line;
        row.cells.reserve(width);
        bool rowHasContent = false;
        for (;;) {
            std::string cell;
            bool quoted = false;
            if (i < n && text[i] == '"') {
                quoted = true;
                // The error names the line where the field opened, since the search for its end
                // may run to the end of the text.
                const std::size_t opened = line;
                ++i;
                for (;;) {
                    // Up to the next quote in one piece.
                    const std::size_t quote = text.find('"', i);
                    if (quote == std::string_view::npos) {
                        error = {opened, "a quoted field is never closed"};
                        return false;
                    }
                    const std::string_view piece = text.substr(i, quote - i);
                    line += static_cast<std::size_t>(std::count(piece.begin(), piece.end(), '\n'));
                    cell.append(piece);
                    i = quote + 1;
                    // A doubled quote stands for one and the field goes on: "a""b" is gathered as
                    // a, then a quote, then b.
                    if (i < n && text[i] == '"') {
                        cell += '"';
                        ++i;
                        continue;
                    }
                    break;
                }
            } else {
                const std::size_t start = i;
                while (i < n && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
                    if (text[i] == '"') {
                        error = {line, "a quote inside a field that does not begin with one"};
                        return false;
                    }
                    ++i;
                }
                cell.assign(text.substr(start, i - start));
            }
            // A lone "" makes a row with one empty cell, while an empty line leaves this false and
            // is dropped below.
            rowHasContent = rowHasContent || quoted || !cell.empty();
            row.cells.push_back(std::move(cell));
            if (i < n && text[i] == ',') {
                // A comma promises another cell, even at the end of the text: "a," gives two
                // cells, the second empty.
                rowHasContent = true;
                ++i;
                continue;
            }
            // The carriage return is optional before a line feed, and may also be the last byte of
            // the text.
            if (i < n && text[i] == '\r')
                ++i;
            if (i < n && text[i] == '\n') {
                ++i;
                ++line;
                break;
            }
            if (i >= n)
                break;
            error = {line, "text after the closing quote of a field"};
            return false;
        }
        width = row.cells.size();
        if (rowHasContent)
            rows.push_back(std::move(row));
    }
    return true;
}

}  // namespace tavrin
