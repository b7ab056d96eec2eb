// Reading CSV as RFC 4180 has it (the tool's own --format csv is the model):
// fields separated by commas, quoted with '"' when they hold a comma, a quote
// or a line break, a quote inside doubled; lines ending in CRLF or LF. A
// UTF-8 byte-order mark at the start is skipped. Cells come back as the bytes
// the file holds (UTF-8 for our files); nothing is converted here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

struct CsvRow {
    std::size_t line = 0;  // the line of the file the row begins on, from 1
    std::vector<std::string> cells;
};

struct CsvReadError {
    std::size_t line = 0;
    std::string reason;
};

// Splits `text` into rows. Blank lines (no cell, not even an empty quoted
// one) are skipped. false when a quoted field never ends or a quote stands in
// the middle of an unquoted field; `error` then says where.
[[nodiscard]] bool ReadCsv(std::string_view text, std::vector<CsvRow>& rows, CsvReadError& error);

}  // namespace tavrin
