#include "data/CsvReader.h"

namespace tavrin {

bool ReadCsv(std::string_view text, std::vector<CsvRow>& rows, CsvReadError& error) {
    rows.clear();
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);

    std::size_t line = 1;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        CsvRow row;
        row.line = line;
        bool rowHasContent = false;
        for (;;) {
            std::string cell;
            bool quoted = false;
            if (i < n && text[i] == '"') {
                quoted = true;
                const std::size_t opened = line;
                ++i;
                for (;;) {
                    if (i >= n) {
                        error = {opened, "a quoted field is never closed"};
                        return false;
                    }
                    const char c = text[i];
                    if (c == '"') {
                        if (i + 1 < n && text[i + 1] == '"') {
                            cell += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (c == '\n')
                        ++line;
                    cell += c;
                    ++i;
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
            rowHasContent = rowHasContent || quoted || !cell.empty();
            row.cells.push_back(std::move(cell));
            if (i < n && text[i] == ',') {
                rowHasContent = true;
                ++i;
                continue;
            }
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
        if (rowHasContent)
            rows.push_back(std::move(row));
    }
    return true;
}

}  // namespace tavrin
