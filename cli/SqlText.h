// The inventory's schema and rows as SQL text in the subset that SQLite and
// PostgreSQL both read: CREATE TABLE, CREATE INDEX and INSERT with standard
// quoting. The SQLite dump runs the same statements it writes in a script.
#pragma once

#include <string>
#include <vector>

#include "cli/InventorySchema.h"

namespace tavrin {

// CREATE TABLE for `table`, with its primary key and foreign key.
std::string CreateTableSql(const TableSchema& table);
// One CREATE INDEX per column the lists sort by.
std::vector<std::string> CreateIndexSql(const TableSchema& table);
// "INSERT INTO t (c1, ...) VALUES (" without the values: the prefix of every
// row's statement.
std::string InsertPrefix(const TableSchema& table);
// A value as an SQL literal: NULL, a number (NULL for one SQL cannot hold, an
// infinity or NaN) or a quoted text with its quotes doubled.
void AppendSqlLiteral(std::string& out, const FieldValue& value);

}  // namespace tavrin
