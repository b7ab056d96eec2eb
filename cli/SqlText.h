// The inventory's schema and rows as SQL text in the subset that SQLite and
// PostgreSQL both read: CREATE TABLE, CREATE INDEX and INSERT with standard
// quoting that no server setting reads otherwise. The SQLite dump runs the
// same statements it writes in a script.
#pragma once

#include <string>
#include <vector>

#include "reports/text/InventorySchema.h"

namespace tavrin {

// CREATE TABLE for `table`, with its primary key and foreign key.
std::string CreateTableSql(const TableSchema& table);
// One CREATE INDEX per column the lists sort by.
std::vector<std::string> CreateIndexSql(const TableSchema& table);
// "INSERT INTO t (c1, ...) VALUES (" without the values: the prefix of every
// row's statement.
std::string InsertPrefix(const TableSchema& table);
// A value as an SQL literal: NULL, a number (NULL for one SQL cannot hold, an
// infinity or NaN) or a text (AppendTextLiteral).
void AppendSqlLiteral(std::string& out, const FieldValue& value);
// A text as an expression that SQLite and PostgreSQL read as the same text
// whatever the server's settings for literals: quoted with its quotes
// doubled, and every backslash made by substr('\\', 1, 1), never written
// inside a literal of its own.
void AppendTextLiteral(std::string& out, std::string_view text);

}  // namespace tavrin
