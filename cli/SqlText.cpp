#include "cli/SqlText.h"

#include <charconv>
#include <cmath>

namespace tavrin {

namespace {

std::string_view TypeName(ColumnType type) {
    switch (type) {
        case ColumnType::kInteger:
            return "INTEGER";
        case ColumnType::kReal:
            // REAL is a 4-byte float in PostgreSQL; this is 8 bytes in both.
            return "DOUBLE PRECISION";
        case ColumnType::kText:
            return "TEXT";
    }
    return "TEXT";
}

}  // namespace

void AppendTextLiteral(std::string& out, std::string_view text) {
    // A backslash escapes the quote after it where a server reads literals
    // the old way (PostgreSQL's standard_conforming_strings off), so none
    // stands in a literal alone: each is the first character of '\\', which
    // is one backslash read that way and two read the standard way.
    bool joined = false;
    const auto join = [&] {
        if (joined)
            out += " || ";
        joined = true;
    };
    std::size_t begin = 0;
    for (;;) {
        const std::size_t slash = text.find('\\', begin);
        const std::string_view piece = text.substr(begin, slash - begin);
        if (!piece.empty()) {
            join();
            out += '\'';
            for (char c : piece) {
                if (c == '\'')
                    out += '\'';
                out += c;
            }
            out += '\'';
        }
        if (slash == std::string_view::npos)
            break;
        join();
        out += R"(substr('\\', 1, 1))";
        begin = slash + 1;
    }
    if (!joined)
        out += "''";
}

std::string CreateTableSql(const TableSchema& table) {
    std::string sql = "CREATE TABLE " + std::string(table.name) + " (\n";
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        const Column& column = table.columns[i];
        sql += "    " + std::string(column.name) + " " + std::string(TypeName(column.type));
        if (i == 0)
            sql += " PRIMARY KEY";
        else if (column.notNull)
            sql += " NOT NULL";
        sql += i + 1 < table.columns.size() || !table.foreignKey.empty() ? ",\n" : "\n";
    }
    if (!table.foreignKey.empty())
        sql += "    FOREIGN KEY (" + std::string(table.foreignKey) + ") REFERENCES " +
               std::string(table.referencedTable) + " (rowId)\n";
    sql += ");";
    return sql;
}

std::vector<std::string> CreateIndexSql(const TableSchema& table) {
    std::vector<std::string> statements;
    for (std::string_view column : table.indexed)
        statements.push_back("CREATE INDEX " + std::string(table.name) + "_" + std::string(column) +
                             " ON " + std::string(table.name) + " (" + std::string(column) + ");");
    return statements;
}

std::string InsertPrefix(const TableSchema& table) {
    std::string sql = "INSERT INTO " + std::string(table.name) + " (";
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        if (i)
            sql += ", ";
        sql += table.columns[i].name;
    }
    return sql + ") VALUES (";
}

void AppendSqlLiteral(std::string& out, const FieldValue& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        out += std::to_string(*integer);
    } else if (const auto* real = std::get_if<double>(&value)) {
        if (!std::isfinite(*real)) {
            out += "NULL";
            return;
        }
        // The shortest text that reads back as the same double.
        char text[32];
        auto [end, ec] = std::to_chars(text, text + sizeof text, *real);
        out.append(text, end);
    } else if (const auto* text = std::get_if<std::string>(&value)) {
        AppendTextLiteral(out, *text);
    } else {
        out += "NULL";
    }
}

}  // namespace tavrin
