// How `list` writes its rows: tab-separated (the default; a tab, line break,
// backslash or other control character in a cell escaped as "\t", "\n",
// "\r", "\\", "\xHH"), CSV as RFC 4180 for spreadsheets (quoted where
// needed, CRLF line ends, a header row, numbers in the C locale, dates as ISO
// 8601, a column per field for activities) or JSON (an array of one object
// per row, keyed by the record field names, numbers as numbers, dates as ISO
// 8601 with the stored text beside one that does not read). Every format has
// the same rows in the same order.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string_view>

#include "views/text/ListRecord.h"

namespace tavrin {

enum class ListFormat { kTsv, kCsv, kJson };

// "tsv", "csv" or "json"; std::nullopt for anything else.
std::optional<ListFormat> ParseListFormat(std::string_view name);

class ListOutput {
public:
    virtual ~ListOutput() = default;
    // Before the first row (the captions, where the format has them).
    virtual void Begin() = 0;
    virtual void Row(const ListRecord& record) = 0;
    // After the last row.
    virtual void End() = 0;
};

// `startsFile`: the output begins a file of its own, so CSV starts with a
// UTF-8 byte-order mark, by which spreadsheets know the text is UTF-8.
std::unique_ptr<ListOutput> MakeListOutput(ListFormat format, ListKind kind, std::ostream& out,
                                           bool startsFile = false);

}  // namespace tavrin
