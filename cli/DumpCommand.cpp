// `dump --sqlite FILE` and `dump --sql FILE [--dialect postgresql|sqlite]`:
// the whole inventory as a new SQLite database, or as an SQL script for a
// server database. Read-only for the data files; the output replaces FILE
// only once it is complete.
#include <sqlite3.h>

#include <memory>
#include <system_error>

#include "cli/Command.h"
#include "cli/DataSession.h"
#include "cli/OutputFile.h"
#include "cli/ReplacingFile.h"
#include "cli/SqlText.h"
#include "reports/text/InventorySchema.h"

namespace tavrin {
namespace {

constexpr OptionSpec kDumpOptions[] = {{"--sqlite"}, {"--sql"}, {"--dialect"}};

// Whom a script is for. Every one reads its texts the same under any setting
// for literals; only a dialect's own statements can name the script's
// encoding, and the common one has none of those.
enum class Dialect { kCommon, kPostgresql, kSqlite };

// What a script says before its data. The texts are UTF-8: PostgreSQL is told
// so (it would read them in the database's encoding, and a letter its
// encoding lacks is then an error, not a wrong letter); the common script
// instead checks a letter as the first step of its transaction, so that a
// server that reads it otherwise stops before any row is in.
std::string ScriptHead(Dialect dialect) {
    switch (dialect) {
        case Dialect::kPostgresql:
            return "SET client_encoding = 'UTF8';\nSET standard_conforming_strings = on;\n"
                   "BEGIN;\n";
        case Dialect::kSqlite:
            return "PRAGMA encoding = 'UTF-8';\nBEGIN;\n";
        case Dialect::kCommon:
            break;
    }
    return "BEGIN;\n"
           "-- encoding: UTF-8 (read otherwise, the letter below is not one letter)\n"
           "CREATE TEMPORARY TABLE script_encoding (letters INTEGER CONSTRAINT "
           "script_must_be_read_as_utf8 CHECK (letters = 1));\n"
           "INSERT INTO script_encoding VALUES (length('\xC3\xA9'));\n"
           "DROP TABLE script_encoding;\n";
}

std::vector<std::string> TableStatements() {
    std::vector<std::string> statements;
    for (const TableSchema& table : InventoryTables())
        statements.push_back(CreateTableSql(table));
    return statements;
}

// Made after the rows are in: building an index once is far cheaper than
// keeping it up to date through a million inserts.
std::vector<std::string> IndexStatements() {
    std::vector<std::string> statements;
    for (const TableSchema& table : InventoryTables())
        for (std::string& index : CreateIndexSql(table))
            statements.push_back(std::move(index));
    return statements;
}

// The script, in pieces of about a megabyte; false when `out` refused one.
bool WriteScript(FileSink& out, DataSession& session, Dialect dialect) {
    std::string text = ScriptHead(dialect);
    for (const std::string& statement : TableStatements())
        text += statement + "\n";
    const auto flush = [&] {
        if (!out.Write(text))
            return false;
        text.clear();
        return true;
    };
    bool ok = true;
    for (std::size_t t = 0; t < InventoryTables().size() && ok; ++t) {
        const std::string prefix = InsertPrefix(InventoryTables()[t]);
        ForEachTableRow(t, session.Vendors(), session.Inventory(),
                        [&](const std::vector<FieldValue>& row) {
                            if (!ok)
                                return;
                            text += prefix;
                            for (std::size_t i = 0; i < row.size(); ++i) {
                                if (i)
                                    text += ", ";
                                AppendSqlLiteral(text, row[i]);
                            }
                            text += ");\n";
                            if (text.size() > (1 << 20))
                                ok = flush();
                        });
    }
    for (const std::string& statement : IndexStatements())
        text += statement + "\n";
    text += "COMMIT;\n";
    return ok && flush();
}

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

bool Execute(sqlite3* db, const std::string& sql, std::string& problem) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    problem = message != nullptr ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

bool Bind(sqlite3_stmt* statement, int index, const FieldValue& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return sqlite3_bind_int64(statement, index, *integer) == SQLITE_OK;
    if (const auto* real = std::get_if<double>(&value))
        return sqlite3_bind_double(statement, index, *real) == SQLITE_OK;
    if (const auto* text = std::get_if<std::string>(&value))
        return sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()),
                                 SQLITE_TRANSIENT) == SQLITE_OK;
    return sqlite3_bind_null(statement, index) == SQLITE_OK;
}

bool FillTable(sqlite3* db, std::size_t t, DataSession& session, std::string& problem) {
    const TableSchema& table = InventoryTables()[t];
    std::string sql = InsertPrefix(table);
    for (std::size_t i = 0; i < table.columns.size(); ++i)
        sql += i ? ", ?" : "?";
    sql += ")";
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
        problem = sqlite3_errmsg(db);
        return false;
    }
    std::unique_ptr<sqlite3_stmt, FinalizeStatement> insert(raw);
    bool ok = true;
    ForEachTableRow(t, session.Vendors(), session.Inventory(),
                    [&](const std::vector<FieldValue>& row) {
                        if (!ok)
                            return;
                        for (std::size_t i = 0; i < row.size() && ok; ++i)
                            ok = Bind(insert.get(), static_cast<int>(i + 1), row[i]);
                        ok = ok && sqlite3_step(insert.get()) == SQLITE_DONE;
                        sqlite3_reset(insert.get());
                        if (!ok)
                            problem = sqlite3_errmsg(db);
                    });
    return ok;
}

bool WriteDatabase(const std::filesystem::path& path, DataSession& session, std::string& problem) {
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    std::unique_ptr<sqlite3, CloseDatabase> db(raw);
    if (opened != SQLITE_OK) {
        problem = raw != nullptr ? sqlite3_errmsg(raw) : "cannot open a database";
        return false;
    }
    // The file is new and replaces the target only when whole, so SQLite's
    // own journal would guard nothing; the file is synced before the rename.
    if (!Execute(db.get(), "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;", problem))
        return false;
    if (!Execute(db.get(), "BEGIN", problem))
        return false;
    for (const std::string& statement : TableStatements())
        if (!Execute(db.get(), statement, problem))
            return false;
    for (std::size_t t = 0; t < InventoryTables().size(); ++t)
        if (!FillTable(db.get(), t, session, problem))
            return false;
    for (const std::string& statement : IndexStatements())
        if (!Execute(db.get(), statement, problem))
            return false;
    if (!Execute(db.get(), "COMMIT", problem))
        return false;
    if (sqlite3_close(db.release()) != SQLITE_OK) {
        problem = "cannot close the database";
        return false;
    }
    return true;
}

class DumpCommand : public Command {
public:
    std::string_view Name() const override { return "dump"; }
    std::span<const OptionSpec> Options() const override { return kDumpOptions; }

    int Run(const ParsedArguments& args, CommandContext& context) override {
        Reporter& report = context.report;
        if (int s = CheckPositionals(args, 0, "dump", "", report))
            return s;
        const bool sqlite = args.Has("--sqlite");
        if (sqlite == args.Has("--sql"))
            return report.UsageError("dump: give one of --sqlite FILE or --sql FILE");
        Dialect dialect = Dialect::kCommon;
        if (const auto named = args.Value("--dialect")) {
            if (sqlite)
                return report.UsageError("dump: --dialect goes with --sql FILE");
            if (*named == "postgresql")
                dialect = Dialect::kPostgresql;
            else if (*named == "sqlite")
                dialect = Dialect::kSqlite;
            else
                return report.UsageError("dump: --dialect is postgresql or sqlite, not " + *named);
        }
        int status = kExitOk;
        const auto output =
            OutputFile::Choose("dump", *args.Value(sqlite ? "--sqlite" : "--sql"), context, status);
        if (!output)
            return status;
        // SQLite makes its database in a file of its own.
        if (sqlite && output->IsStandardOutput())
            return report.UsageError("dump: --sqlite needs a file; use --sql for standard output");

        DataSession session(context.directory, &context.report, context.server);
        if (int s = LoadSoundData(session, report))
            return s;
        if (!sqlite) {
            const int error =
                output->Write([&](FileSink& out) { return WriteScript(out, session, dialect); });
            if (error != 0)
                return output->Failure(error);
            return kExitOk;
        }
        ReplacingFile file(output->Path());
        std::string problem;
        if (!file.Open(problem) || !WriteDatabase(file.TemporaryPath(), session, problem) ||
            !file.Commit(problem))
            return report.Failure("cannot write " + output->Name() + ": " + problem);
        return kExitOk;
    }
};

}  // namespace

std::unique_ptr<Command> MakeDumpCommand() {
    return std::make_unique<DumpCommand>();
}

}  // namespace tavrin
