// One connection to a PostgreSQL server through libpq, and the results of
// its statements. Every value goes to the server as a parameter beside the
// statement's text, never spliced into it; the text of every statement is
// the program's own.
//
// The connection owns its libpq handle and a result owns its PGresult; both
// release them when they go. Nothing here throws.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct pg_conn;
struct pg_result;

namespace tavrin {

// A parameter: NULL, a text (UTF-8, or a number in the C locale), or bytes
// sent as they are (for bytea).
struct PgParam {
    std::optional<std::string> value;
    bool binary = false;

    static PgParam Null() { return {}; }
    static PgParam Text(std::string text) { return {std::move(text), false}; }
    static PgParam Bytes(std::string bytes) { return {std::move(bytes), true}; }
};

class PgResult {
public:
    PgResult() = default;
    explicit PgResult(pg_result* result) : result_(result) {}
    PgResult(PgResult&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }
    PgResult& operator=(PgResult&& other) noexcept;
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;
    ~PgResult();

    // The statement ran (with or without rows).
    bool Ok() const;
    // The server's message when it did not.
    std::string Error() const;
    // The five-character SQLSTATE of a failure, or "".
    std::string State() const;
    int Rows() const;
    bool IsNull(int row, int column) const;
    std::string_view Text(int row, int column) const;
    long long Integer(int row, int column) const;
    // How many rows an UPDATE or DELETE touched.
    long long Affected() const;

private:
    pg_result* result_ = nullptr;
};

class PgConnection {
public:
    // Connects as libpq reads `target`: a postgresql:// URL, key=value
    // settings or a service (service=NAME), with its password file, service
    // file and sslmode. nullptr with `problem` (the server's or libpq's
    // reason, which never holds the password) when it cannot.
    static std::unique_ptr<PgConnection> Open(const std::string& target, std::string& problem);
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;
    ~PgConnection();

    PgResult Exec(const std::string& sql, std::span<const PgParam> params = {});
    // The same with the result's columns in binary: a bytea's bytes as they
    // are (Text() gives them), without the hex text's double size.
    PgResult ExecBinary(const std::string& sql, std::span<const PgParam> params = {});
    // Runs a query and hands each row (in binary, a result of one row) to
    // `row` as it arrives, so that a large result never stands in memory
    // whole; `row` gives false to refuse the rest. false with `problem` when
    // the query failed or a row was refused.
    bool EachRow(const std::string& sql, std::span<const PgParam> params,
                 const std::function<bool(const PgResult&)>& row, std::string& problem);
    // A statement that must succeed; false with `problem` when it did not.
    bool Run(const std::string& sql, std::string& problem, std::span<const PgParam> params = {});
    // COPY ... FROM STDIN: `produce` hands the rows' text to `write` in
    // pieces and gives false when it could not make them.
    bool CopyIn(const std::string& sql,
                const std::function<bool(const std::function<bool(std::string_view)>&)>& produce,
                std::string& problem);

    // COPY ... TO STDOUT: each row's line (its line break cut) to `row`,
    // which gives false to stop. false with `problem` when it failed.
    bool CopyOut(const std::string& sql, const std::function<bool(std::string_view)>& row,
                 std::string& problem);

    // "host/database" (or the socket's folder) to name the server in
    // messages; never the password.
    std::string Describe() const;
    // The connection broke (the server went away).
    bool Broken() const;
    // libpq's last message, trimmed.
    std::string LastError() const;
    // The socket to watch for notifications, or -1.
    int Socket() const;
    // Reads what arrived on the socket; the channels notified since the
    // last call. false when the connection broke.
    bool TakeNotifications(std::vector<std::string>& channels);

private:
    explicit PgConnection(pg_conn* connection) : connection_(connection) {}
    PgResult ExecIn(const std::string& sql, std::span<const PgParam> params, int resultFormat);
    pg_conn* connection_;
};

// `name` quoted as an SQL identifier (for the program's own names only).
std::string QuoteIdentifier(std::string_view name);

}  // namespace tavrin
