// Where each column of the server's tables lives in a record's bytes, and
// the conversion of a record to its columns' values and back.
//
// A record's texts go to the server as UTF-8 and its numbers as numbers;
// every other byte of it (reserved bytes, bytes after a text's terminator, a
// number that is not one) goes beside them as the row's residue, so that the
// record comes back byte for byte.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/Dates.h"
#include "server/PgConnection.h"

namespace tavrin {

struct FieldSpec {
    std::string column;
    std::size_t offset;
    std::size_t width;  // bytes of a text; 8 for a number
    bool number;
};

// The server's tables, in the order InventoryTables() gives them.
enum class ServerTable : std::size_t { kVendors, kItems, kActivities, kCustomers };

// The record fields of a table's rows; for activities, of a stored activity
// (tag, kind, date, body) of `kind`.
std::span<const FieldSpec> RecordFields(ServerTable table, int kind = 0);

// The table's columns after rowId, in the dump's order.
std::vector<std::string_view> DataColumns(ServerTable table);

// A record's values in DataColumns() order and its residue (empty when every
// byte is in the values). For activities `image` is the stored activity and
// `itemId` its item's row id.
// `days`, when given, reads the dates of many activities once per day.
std::vector<PgParam> RowValues(ServerTable table, std::string_view image, long long itemId,
                               std::string& residue, DateReader* days = nullptr);

// A record of `size` bytes made from a row: `residue` (or zeros) with the
// cells of `fields` written over it; `cell(i)` gives the i-th field's
// column's text, or nullopt for NULL (the residue's bytes then stand).
// false when a number does not read.
bool RecordFromRow(std::span<const FieldSpec> fields, std::string_view residue,
                   const std::function<std::optional<std::string_view>(std::size_t)>& cell,
                   std::string& record, std::size_t size);

// An activity kind from its name in the kind column, or 0.
int ActivityKindNamed(std::string_view name);

}  // namespace tavrin
