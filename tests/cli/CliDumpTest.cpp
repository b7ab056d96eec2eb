// `dump`: the SQLite database and the SQL script, read back with SQLite.
#include <sqlite3.h>
#include <sys/stat.h>

#include "data/InventoryData.h"
#include "tests/cli/CliFixture.h"
#include "tests/support/ThrowawayPostgres.h"

namespace tavrin::testing {
namespace {

// Runs the dump command on a shop's data files and reads what it wrote back through a real engine:
// SQLite for the database file and script, PostgreSQL for the script under several dialects and
// encodings. The first fixture adds awkward text and an unreadable date to the shop, and its tests
// compare rows, totals and refusals. The second stores texts that try to break out of a string
// literal and shares one server, so each case loads into a database of its own. The Database
// helper flattens rows to strings, so a whole result can be compared with one literal.
class Database {
public:
    // Takes a file path, or ":memory:" for a private database that lasts only as long as this
    // object.
    explicit Database(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
    ~Database() { sqlite3_close(db_); }
    // The object owns its connection; a copy would close the same handle twice.
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // sqlite3_exec runs the statements one after another and stops at the first that fails, so a
    // whole script can be passed at once. A failure is recorded without ending the test; the
    // caller decides through the result whether to go on.
    bool Run(const std::string& sql) {
        char* message = nullptr;
        const bool ok = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
        // Only the first 200 characters are quoted, because the text may be an entire dump.
        if (!ok)
            ADD_FAILURE() << (message ? message : "?") << " in " << sql.substr(0, 200);
        // On success the message is still null, which sqlite3_free accepts, so both outcomes share
        // this call.
        sqlite3_free(message);
        return ok;
    }
    // Every row of `sql`, each as its cells' texts joined by '|' ("NULL" for NULL).
    std::vector<std::string> Rows(const std::string& sql) {
        std::vector<std::string> rows;
        sqlite3_stmt* statement = nullptr;
        // A failed prepare leaves the statement null, so the early return has nothing to finalize.
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(db_) << " in " << sql;
            return rows;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                if (i)
                    row += '|';
                // SQLite converts each value to text here, so a REAL 7 reads "7.0". The pointer is
                // valid only until the next step or finalize, hence the immediate copy into the
                // row.
                const auto* text = sqlite3_column_text(statement, i);
                row += text ? reinterpret_cast<const char*>(text) : "NULL";
            }
            rows.push_back(row);
        }
        sqlite3_finalize(statement);
        return rows;
    }
    // Meant for queries that give one numeric cell. A result without rows, as after a failed
    // prepare, gives -1; a NULL cell arrives as the text "NULL", on which std::stod throws.
    double Number(const std::string& sql) {
        auto rows = Rows(sql);
        return rows.empty() ? -1 : std::stod(rows[0]);
    }

private:
    sqlite3* db_ = nullptr;
};

class CliDumpTest : public CliTest {
protected:
    // WriteShop has to run first: it fills lists_, and the lines after it replace two of the files
    // it wrote.
    void SetUp() override {
        CliTest::SetUp();
        WriteShop();
        // A text with a quote, a Windows-1252 euro sign and an e acute, and
        // an activity whose date does not read.
        std::vector<VendorRecord> vendors{Vendor("O'Brien \x80 caf\xe9", "Cork", "Q1")};
        // This replaces all three of the shop's vendors, so the dump is expected to hold a single
        // one.
        WriteData("Vendors.DDG", RecordBytes(vendors));
        // Index 2 is Anchor, which has no activities in the plain shop. With two each for Widget
        // and bolt, this makes five.
        lists_[2] = {Activity(kOrdered, "someday", Ordered(7, "acme"))};
        // The assignment replaced the whole list, so its item index is set again before the stream
        // is built.
        lists_[2].SetItemIndex(2);
        std::string stream;
        AppendActivityStream(lists_, stream);
        WriteData("Activity.DDG", stream);
    }
};

TEST_F(CliDumpTest, SqliteDatabaseHoldsTheWholeInventory) {
    const auto before = Snapshot();
    CliResult r = Run({"dump", "--sqlite", "shop.db"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto after = Snapshot();
    // The new database is the one difference allowed; without it, the two snapshots must match
    // byte for byte.
    after.erase("shop.db");
    EXPECT_EQ(after, before) << "the data files are only read";

    // The tool was given a relative name, and the file is looked for in the data directory that
    // Run passes with -C.
    Database db((data_ / "shop.db").string());
    EXPECT_EQ(db.Rows("SELECT COUNT(*) FROM vendors")[0], "1");
    EXPECT_EQ(db.Rows("SELECT COUNT(*) FROM items")[0], "3");
    EXPECT_EQ(db.Rows("SELECT COUNT(*) FROM activities")[0], "5");
    // The customers file holds three records, two of them also named in sales; those sales must
    // not add rows of their own.
    EXPECT_EQ(db.Rows("SELECT COUNT(*) FROM customers")[0], "3");
    EXPECT_EQ(db.Rows("SELECT vendorName, primaryCity FROM vendors")[0],
              "O'Brien \u20ac caf\u00e9|Cork");

    // Each activity under its own item (the table is in name order), in the
    // order they were recorded.
    EXPECT_EQ(db.Rows("SELECT i.itemName, a.kind, a.date, a.dateText, a.quantity, a.vendor, "
                      "a.customerLastName FROM items i JOIN activities a ON a.itemRowId = "
                      "i.rowId ORDER BY a.rowId"),
              (std::vector<std::string>{
                  "Anchor|ORDERED|NULL|someday|7.0|acme|NULL",
                  "bolt|RECEIVED|1995-12-31|12/31/1995|3.0|acme|NULL",
                  "bolt|SOLD|1997-01-01|1/1/1997|1.0|NULL|Roe",
                  "Widget|ORDERED|1997-01-15|1/15/1997|5.0|Zeta Tools|NULL",
                  "Widget|SOLD|1997-01-31|1/31/1997|2.0|NULL|Doe",
              }));
    EXPECT_EQ(db.Rows("PRAGMA foreign_key_check"), std::vector<std::string>{});
    EXPECT_FALSE(db.Rows("SELECT name FROM sqlite_master WHERE name = 'activities_date'").empty());

    // The inventory report's totals come out of the items table.
    CInventoryData inventory(data_);
    EXPECT_EQ(inventory.LoadInventory(), 1);
    const InventoryTotals totals = inventory.ComputeInventoryTotals();
    // These comparisons tolerate a few units in the last place, so adding the same figures in
    // another order does not fail the test.
    EXPECT_DOUBLE_EQ(db.Number("SELECT SUM(grossToDate) FROM items"), totals.grossToDate);
    EXPECT_DOUBLE_EQ(db.Number("SELECT SUM(netThisCycle) FROM items"), totals.netThisCycle);
    EXPECT_DOUBLE_EQ(db.Number("SELECT SUM(soldToDate) FROM items"), totals.soldToDate);
    // Inventory cost is worked out row by row as stock times cost, then summed.
    EXPECT_DOUBLE_EQ(db.Number("SELECT SUM(quantityInStock * cost) FROM items"),
                     totals.inventoryCost);
    EXPECT_DOUBLE_EQ(db.Number("SELECT SUM(quantityOrdered) FROM items"), totals.quantityOrdered);
}

TEST_F(CliDumpTest, SqlScriptLoadsToTheSameRows) {
    // Both outputs are made from the same unchanged files, so their tables can be compared
    // directly.
    ASSERT_EQ(Run({"dump", "--sqlite", "shop.db"}).status, 0);
    CliResult r = Run({"dump", "--sql", "shop.sql"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string script = ReadData("shop.sql");
    // Searching backwards from position 0 can match only at the very start, so 0 means the script
    // opens with a transaction.
    EXPECT_EQ(script.rfind("BEGIN;\n", 0), 0u);
    // A quote inside an SQL literal is written twice: O'Brien becomes 'O''Brien.
    EXPECT_NE(script.find("'O''Brien"), std::string::npos);

    Database dumped((data_ / "shop.db").string());
    Database loaded(":memory:");
    // Fatal on failure, as comparing tables after a partial load would only add noise.
    ASSERT_TRUE(loaded.Run(script));
    for (const char* table : {"vendors", "items", "activities", "customers"}) {
        // Without ORDER BY the row order is unspecified. SELECT * also compares the order of the
        // columns.
        const std::string all = std::string("SELECT * FROM ") + table + " ORDER BY rowId";
        EXPECT_EQ(loaded.Rows(all), dumped.Rows(all)) << table;
    }
}

TEST_F(CliDumpTest, RefusesBadRequestsAndWritesNothing) {
    const auto before = Snapshot();
    // The request must name exactly one output: none and two are both usage errors.
    EXPECT_EQ(Run({"dump"}).status, kExitUsage);
    EXPECT_EQ(Run({"dump", "--sql", "a", "--sqlite", "b"}).status, kExitUsage);
    // Here the output name is that of an input file. The closing snapshot shows that its bytes
    // survived.
    CliResult onData = Run({"dump", "--sqlite", "Items.DDG"});
    EXPECT_EQ(onData.status, kExitFailed);
    EXPECT_NE(onData.err.find("is one of the data files"), std::string::npos);
    // The parent folder does not exist and must not be created, since a new folder would show up
    // in the snapshot.
    EXPECT_EQ(Run({"dump", "--sql", (data_ / "no-such-folder" / "x.sql").string()}).status,
              kExitFailed);
    // Nothing reads from this pipe. The dump has to fail, and the entry must still be a pipe
    // afterwards, not a regular file put in its place.
    ASSERT_EQ(::mkfifo((data_ / "pipe").c_str(), 0600), 0);
    EXPECT_EQ(Run({"dump", "--sqlite", "pipe"}).status, kExitFailed);
    EXPECT_TRUE(std::filesystem::is_fifo(data_ / "pipe"));
    // The first snapshot has no such entry, so the pipe goes before the final comparison.
    std::filesystem::remove(data_ / "pipe");
    EXPECT_EQ(Snapshot(), before);
}

}  // namespace
}  // namespace tavrin::testing

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;

// A customer whose texts were made to break out of a literal where a
// backslash escapes the quote after it, and a vendor with letters beyond
// ASCII.
class CliDumpScriptTest : public CliTest {
protected:
    // One server for all the tests: starting it takes seconds.
    static void SetUpTestSuite() { server_ = new ThrowawayPostgres(); }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    // Static because GoogleTest makes a new fixture object for each test, while the server has to
    // outlive them all.
    static ThrowawayPostgres* server_;

    // Hides the base class's function of the same name, which is why the calls inside are
    // qualified. It writes all four files, so no test here depends on WriteShop.
    void WriteData(std::string_view vendor) {
        CustomerRecord hostile = Customer("x\\", "");
        // Table p can exist only if this text was run as SQL, so the tests look for that table
        // after loading.
        SetField(hostile.street, ",1,1,1,1,1,1);CREATE TABLE p(x int);--");
        CliTest::WriteData("Customer.DDG", RecordBytes(std::vector{hostile}));
        CliTest::WriteData("Vendors.DDG", RecordBytes(std::vector{Vendor(vendor)}));
        CliTest::WriteData("Items.DDG", "");
        CliTest::WriteData("Activity.DDG", std::string(1, '\0'));
    }
    // An empty dialect leaves the option out altogether. The full path is returned because psql
    // and the shell are not given the data directory.
    std::string Script(const std::string& dialect) {
        std::vector<std::string> args{"dump", "--sql", "shop.sql"};
        if (!dialect.empty())
            args.insert(args.end(), {"--dialect", dialect});
        CliResult r = Run(args);
        // An ASSERT cannot be used in a function that returns a value, so a failed dump is only
        // recorded here.
        EXPECT_EQ(r.status, 0) << r.err;
        return (data_ / "shop.sql").string();
    }
    // Last name, first name and street joined by '|'. The first name is empty, so the two bars
    // stand side by side.
    static constexpr char kCustomer[] = "x\\||,1,1,1,1,1,1);CREATE TABLE p(x int);--";
};

ThrowawayPostgres* CliDumpScriptTest::server_ = nullptr;

TEST_F(CliDumpScriptTest, PostgresqlReadsTheTextsAsTheyAreUnderEverySettingAndEncoding) {
    ThrowawayPostgres& server = *server_;
    ASSERT_TRUE(server.Started()) << server.Log();
    // 0xF6 is ö in Windows-1252; it must come back as the UTF-8 bytes C3 B6.
    WriteData("Bj\xF6rk");
    // In SQL, joining anything with NULL gives NULL, so this also shows that the empty first name
    // is stored as an empty string.
    const std::string customer =
        "SELECT lastName || '|' || firstName || '|' || street FROM customers";
    // Each case gives the dialect option, the encoding of the new database, an environment setting
    // for psql, and whether the script should load.
    struct Case {
        const char* dialect;
        const char* encoding;
        const char* environment;
        bool loads;
    } cases[] = {
        {"", "UTF8", "", true},
        {"postgresql", "UTF8", "", true},
        {"postgresql", "LATIN1", "", true},
        // The common script cannot name its encoding: read as LATIN1 it stops
        // at its check, with nothing in, unless the client says UTF-8.
        {"", "LATIN1", "", false},
        {"", "LATIN1", "PGCLIENTENCODING=UTF8", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dialect) + " into " + c.encoding + " " + c.environment);
        // Each case gets a new database, shop0 to shop4, so tables left by one cannot clash with
        // or stand in for those of the next.
        const std::string db = "shop" + std::to_string(n++);
        // PostgreSQL allows an encoding other than the template's only when copying template0.
        ASSERT_EQ(server
                      .Psql("postgres", "-c \"CREATE DATABASE " + db +
                                            " TEMPLATE template0 ENCODING '" + c.encoding + "'\"")
                      .first,
                  0);
        const auto [status, said] = server.Psql(db, "-f " + Script(c.dialect), c.environment);
        EXPECT_EQ(status == 0, c.loads) << said;
        // Checked whether or not the load succeeds: a refused script must not have run the
        // customer's text either.
        EXPECT_EQ(server.Query(db, "SELECT count(*) FROM pg_tables WHERE tablename = 'p'"), "0\n");
        if (c.loads) {
            EXPECT_EQ(server.Query(db, customer), std::string(kCustomer) + "\n");
            EXPECT_EQ(server.Query(db, "SELECT vendorName FROM vendors"), "Bj\xC3\xB6rk\n");
        } else {
            // The failure has to come from the encoding check itself, and the missing customers
            // table shows that nothing was kept.
            EXPECT_NE(said.find("script_must_be_read_as_utf8"), std::string::npos) << said;
            EXPECT_EQ(server.Query(db,
                                   "SELECT count(*) FROM pg_tables WHERE tablename = "
                                   "'customers'"),
                      "0\n");
        }
    }
}

TEST_F(CliDumpScriptTest, ALetterTheDatabaseCannotHoldStopsTheScriptInsteadOfGarblingIt) {
    ThrowawayPostgres& server = *server_;
    ASSERT_TRUE(server.Started()) << server.Log();
    // In Windows-1252 0xF6 is ö and 0x9C is œ. LATIN1 has the first but not the second, so the
    // same script must fail there and load into UTF8.
    WriteData("Bj\xF6rk & S\x9Cur");
    for (const char* encoding : {"LATIN1", "UTF8"}) {
        SCOPED_TRACE(encoding);
        // The server is shared with the other tests, so these names differ from each other and
        // from the shop databases.
        const std::string db = std::string("letters_") + (encoding[0] == 'L' ? "latin" : "utf");
        ASSERT_EQ(server
                      .Psql("postgres", "-c \"CREATE DATABASE " + db +
                                            " TEMPLATE template0 ENCODING '" + encoding + "'\"")
                      .first,
                  0);
        const auto [status, said] = server.Psql(db, "-f " + Script("postgresql"));
        if (std::string(encoding) == "LATIN1") {
            EXPECT_NE(status, 0);
            EXPECT_NE(said.find("has no equivalent in encoding \"LATIN1\""), std::string::npos)
                << said;
            // Not even the table remains, so the failure undid the whole script and not just the
            // row with the letter.
            EXPECT_EQ(server.Query(db,
                                   "SELECT count(*) FROM pg_tables WHERE tablename = "
                                   "'vendors'"),
                      "0\n");
        } else {
            EXPECT_EQ(status, 0) << said;
            EXPECT_EQ(server.Query(db, "SELECT vendorName FROM vendors"),
                      "Bj\xC3\xB6rk & S\xC5\x93ur\n");
        }
    }
}

TEST_F(CliDumpScriptTest, SqliteRunsEveryScriptButThePostgresqlOneAsItIs) {
    WriteData("Bj\xF6rk & S\x9Cur");
    for (const char* dialect : {"", "sqlite"}) {
        SCOPED_TRACE(dialect);
        // A database left by the previous pass would already hold the tables. Removing a file that
        // is not there is no error, which covers the first pass.
        fs::remove(data_ / "shop.db");
        // Script runs the dump while the command line is being built, so the file exists before
        // the shell reads it. With -bail the first SQL error ends sqlite3 instead of being passed
        // over.
        const auto [status, said] = Shell("sqlite3 -bail " + (data_ / "shop.db").string() + " < " +
                                          Script(dialect) + " 2>&1");
        ASSERT_EQ(status, 0) << said;
        Database loaded((data_ / "shop.db").string());
        EXPECT_EQ(loaded.Rows("SELECT lastName || '|' || firstName || '|' || street FROM "
                              "customers"),
                  std::vector<std::string>{kCustomer});
        EXPECT_EQ(loaded.Rows("SELECT vendorName FROM vendors"),
                  std::vector<std::string>{"Bj\xC3\xB6rk & S\xC5\x93ur"});
        EXPECT_TRUE(loaded.Rows("SELECT name FROM sqlite_master WHERE name = 'p'").empty());
    }
    EXPECT_EQ(Run({"dump", "--sql", "x.sql", "--dialect", "mysql"}).status, kExitUsage);
    // The dialect belongs to the script; with --sqlite it is a usage error, even when it names
    // SQLite.
    EXPECT_EQ(Run({"dump", "--sqlite", "x.db", "--dialect", "sqlite"}).status, kExitUsage);
}

}  // namespace
}  // namespace tavrin::testing
