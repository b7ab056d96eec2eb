// The inventory as tables of typed values, for the formats other tools read
// (JSON lists, SQLite and SQL dumps): the column names are the record field
// names, numbers stay numbers, dates become ISO 8601 and texts UTF-8.
//
// Plain data over the loaded tables: nothing here reads or writes a file.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "data/Dates.h"
#include "data/Records.h"

namespace tavrin {

class CInventoryData;
class CVendorData;

// NULL, an integer, a real or a UTF-8 text.
using FieldValue = std::variant<std::monostate, std::int64_t, double, std::string>;

enum class ColumnType { kInteger, kReal, kText };

struct Column {
    std::string_view name;
    ColumnType type;
    bool notNull = false;
};

struct TableSchema {
    std::string_view name;
    std::vector<Column> columns;  // the first is the primary key, "rowId"
    // A column that holds the rowId of a row of another table, or empty.
    std::string_view foreignKey;
    std::string_view referencedTable;
    std::vector<std::string_view> indexed;  // the columns the lists sort by
};

// vendors, items, activities, customers, in the order they are filled (an
// activity refers to its item, so items come first).
std::span<const TableSchema> InventoryTables();
enum InventoryTable : std::size_t { kVendorTable, kItemTable, kActivityTable, kCustomerTable };

// The values of one record in its table's columns, the row id first.
std::vector<FieldValue> VendorValues(std::int64_t rowId, const VendorRecord& vendor);
std::vector<FieldValue> ItemValues(std::int64_t rowId, const ItemRecord& item);
// `days`, when given, reads the dates of many activities once per day.
std::vector<FieldValue> ActivityValues(std::int64_t rowId, const ActivityRecord& activity,
                                       DateReader* days = nullptr);
std::vector<FieldValue> CustomerValues(std::int64_t rowId, const CustomerRecord& customer);

// Calls `row` with the values of every row of table `table` (an index into
// InventoryTables()), in the tables' order, the row id counting from 0 (for
// items, the item's whole-table position, which activities refer to).
void ForEachTableRow(std::size_t table, const CVendorData& vendors, const CInventoryData& inventory,
                     const std::function<void(const std::vector<FieldValue>&)>& row);

// The ISO 8601 date ("1996-01-31") a stored activity date means; empty when
// it does not read as a date.
std::string IsoDate(std::string_view storedDate, DateReader* days = nullptr);
// The local day of `when` as ISO 8601, or "" when it has none.
std::string IsoDay(std::time_t when);
// "ORDERED", "RECEIVED" or "SOLD".
std::string_view ActivityKindName(int kind);

}  // namespace tavrin
