/*
 * Runs statements over one libpq handle and turns each answer into an owned result, a stream of
 * rows or a problem text. `Open` hands out a connection only after its session settings are made,
 * since the readers of results count on them. Plain statements go through `ExecIn`, while
 * `EachRow`, `CopyIn` and `CopyOut` talk to libpq in steps and read on until `PQgetResult` gives
 * null. The handle is shared by all of them, so a callback must not run another statement on the
 * same connection while its stream is open.
 */
#include "server/PgConnection.h"

#include <libpq-fe.h>

#include <cstdlib>

namespace tavrin {

namespace {

// libpq ends its messages with a line break, which would spoil a message shown in one line. Line
// breaks inside the text stay, and a null message becomes an empty one.
std::string Trimmed(const char* message) {
    std::string text = message != nullptr ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

}  // namespace

PgResult& PgResult::operator=(PgResult&& other) noexcept {
    // Without this test, assigning a result to itself would clear it and then keep the dangling
    // pointer.
    if (this != &other) {
        PQclear(result_);
        result_ = other.result_;
        other.result_ = nullptr;
    }
    return *this;
}

PgResult::~PgResult() {
    PQclear(result_);
}

// A null result, which libpq gives when it runs out of memory or cannot send, is not Ok. Neither
// is the answer that starts a COPY or a row in single-row mode, so the streaming methods test the
// status themselves.
bool PgResult::Ok() const {
    if (result_ == nullptr)
        return false;
    const ExecStatusType status = PQresultStatus(result_);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

std::string PgResult::Error() const {
    if (result_ == nullptr)
        return "no answer from the server";
    return Trimmed(PQresultErrorMessage(result_));
}

std::string PgResult::State() const {
    const char* state =
        result_ != nullptr ? PQresultErrorField(result_, PG_DIAG_SQLSTATE) : nullptr;
    // An error raised by libpq itself may carry no SQLSTATE, so "" does not mean that the
    // statement succeeded.
    return state != nullptr ? state : "";
}

int PgResult::Rows() const {
    return result_ != nullptr ? PQntuples(result_) : 0;
}

bool PgResult::IsNull(int row, int column) const {
    return PQgetisnull(result_, row, column) != 0;
}

// The view points into the result and must not outlive it. The length comes from libpq, not from a
// terminator, because a binary value may hold zero bytes. An SQL NULL reads as empty text;
// `IsNull` tells the two apart.
std::string_view PgResult::Text(int row, int column) const {
    return {PQgetvalue(result_, row, column),
            static_cast<std::size_t>(PQgetlength(result_, row, column))};
}

// Parses decimal text, so the result must come from `Exec`; the binary columns of `ExecBinary` and
// `EachRow` do not fit here. A NULL reads as 0.
long long PgResult::Integer(int row, int column) const {
    return std::strtoll(PQgetvalue(result_, row, column), nullptr, 10);
}

long long PgResult::Affected() const {
    const char* count = result_ != nullptr ? PQcmdTuples(result_) : nullptr;
    // libpq gives the count as text: "3" becomes 3, and the empty text of a statement without a
    // count, such as SET, becomes 0.
    return count != nullptr && *count != '\0' ? std::strtoll(count, nullptr, 10) : 0;
}

std::unique_ptr<PgConnection> PgConnection::Open(const std::string& target, std::string& problem) {
    // expand_dbname: the one text may be a URL, settings or a service.
    const char* keywords[] = {"dbname", "fallback_application_name", nullptr};
    // The fallback name applies only when neither the target nor the environment names the
    // application.
    const char* values[] = {target.c_str(), "tavrin", nullptr};
    PGconn* connection = PQconnectdbParams(keywords, values, 1);
    if (connection == nullptr) {
        problem = "out of memory";
        return nullptr;
    }
    // A failed attempt still gives a handle. It holds the reason, so the message is copied before
    // the handle is released.
    if (PQstatus(connection) != CONNECTION_OK) {
        problem = Trimmed(PQerrorMessage(connection));
        PQfinish(connection);
        return nullptr;
    }
    // From here on the object releases the handle on each early return.
    std::unique_ptr<PgConnection> opened(new PgConnection(connection));
    // Texts travel as UTF-8 whatever the database's encoding, and numbers
    // come back with every digit they need to read back exactly.
    if (PQsetClientEncoding(connection, "UTF8") != 0) {
        // `PQsetClientEncoding` gives 0 for success, unlike the calls that give 1.
        problem = opened->LastError();
        return nullptr;
    }
    // These settings belong to the session, so each new connection has to make them again.
    if (!opened->Run("SET extra_float_digits = 3", problem) ||
        !opened->Run("SET bytea_output = 'hex'", problem))
        return nullptr;
    return opened;
}

PgConnection::~PgConnection() {
    PQfinish(connection_);
}

PgResult PgConnection::Exec(const std::string& sql, std::span<const PgParam> params) {
    return ExecIn(sql, params, 0);
}

PgResult PgConnection::ExecBinary(const std::string& sql, std::span<const PgParam> params) {
    return ExecIn(sql, params, 1);
}

namespace {

// A statement's parameters as libpq takes them.
struct ParamArrays {
    // The pointers look into the caller's strings, so `params` must stay alive and unchanged until
    // the statement is sent. The three vectors run in step: a NULL gives nullptr, 0, 0, and three
    // bytes of bytea give their address, 3, 1. libpq uses the length only for binary values.
    explicit ParamArrays(std::span<const PgParam> params) {
        values.reserve(params.size());
        for (const PgParam& p : params) {
            values.push_back(p.value ? p.value->c_str() : nullptr);
            lengths.push_back(p.value ? static_cast<int>(p.value->size()) : 0);
            formats.push_back(p.binary ? 1 : 0);
        }
    }
    int Count() const { return static_cast<int>(values.size()); }
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
};

}  // namespace

PgResult PgConnection::ExecIn(const std::string& sql, std::span<const PgParam> params,
                              int resultFormat) {
    const ParamArrays p(params);
    // No parameter types are given, so the server infers them from the statement; where it cannot,
    // the SQL needs a cast.
    return PgResult(PQexecParams(connection_, sql.c_str(), p.Count(), nullptr, p.values.data(),
                                 p.lengths.data(), p.formats.data(), resultFormat));
}

bool PgConnection::EachRow(const std::string& sql, std::span<const PgParam> params,
                           const std::function<bool(const PgResult&)>& row, std::string& problem) {
    const ParamArrays p(params);
    if (PQsendQueryParams(connection_, sql.c_str(), p.Count(), nullptr, p.values.data(),
                          p.lengths.data(), p.formats.data(), 1) != 1) {
        problem = LastError();
        return false;
    }
    (void)PQsetSingleRowMode(connection_);
    // `ok` follows the query and `wanted` the callback; both must hold at the end. Rows already
    // handed over when the query fails later are only a part of the result.
    bool ok = true;
    bool wanted = true;
    // Every result is taken, so that the connection takes the next statement.
    while (PGresult* next = PQgetResult(connection_)) {
        PgResult result(next);
        const ExecStatusType status = PQresultStatus(next);
        if (status == PGRES_SINGLE_TUPLE) {
            // After a refusal the remaining rows still arrive and are dropped without calling
            // `row` again.
            if (wanted && !row(result)) {
                wanted = false;
                problem = "a row does not fit";
            }
        } else if (status != PGRES_TUPLES_OK) {
            ok = false;
            problem = result.Error();
        }
    }
    return ok && wanted;
}

bool PgConnection::Run(const std::string& sql, std::string& problem,
                       std::span<const PgParam> params) {
    PgResult result = Exec(sql, params);
    if (result.Ok())
        return true;
    problem = result.Error();
    return false;
}

bool PgConnection::CopyIn(
    const std::string& sql,
    const std::function<bool(const std::function<bool(std::string_view)>&)>& produce,
    std::string& problem) {
    PGresult* start = PQexec(connection_, sql.c_str());
    const bool ready = start != nullptr && PQresultStatus(start) == PGRES_COPY_IN;
    if (!ready) {
        // The temporary takes over `start` and releases it, so this path has no `PQclear` of its
        // own.
        problem = PgResult(start).Error();
        return false;
    }
    PQclear(start);
    bool sent = true;
    std::string buffer;
    // Clears the buffer even when sending failed, so it does not grow while the producer winds
    // down. `sent` never turns true again.
    const auto flush = [&] {
        if (!buffer.empty() &&
            PQputCopyData(connection_, buffer.data(), static_cast<int>(buffer.size())) != 1)
            sent = false;
        buffer.clear();
    };
    const bool made = produce([&](std::string_view piece) {
        buffer.append(piece);
        // Small pieces are gathered into blocks of at least 65536 bytes. A piece may end in the
        // middle of a row, since COPY takes the data as one stream.
        if (buffer.size() >= (1u << 16))
            flush();
        return sent;
    });
    // Sends the last block, which did not reach the limit.
    flush();
    // An error text here makes the server fail the COPY, so a half-made set of rows is not kept.
    if (PQputCopyEnd(connection_, made && sent ? nullptr : "the rows could not be made") != 1)
        sent = false;
    PgResult end(PQgetResult(connection_));
    bool ok = end.Ok() && made && sent;
    if (!ok)
        problem = made ? (end.Error().empty() ? LastError() : end.Error())
                       : "there is not enough memory to make the rows";
    // Drain what remains, so that the connection takes the next statement.
    while (PGresult* rest = PQgetResult(connection_))
        PQclear(rest);
    return ok;
}

bool PgConnection::CopyOut(const std::string& sql, const std::function<bool(std::string_view)>& row,
                           std::string& problem) {
    PGresult* start = PQexec(connection_, sql.c_str());
    if (start == nullptr || PQresultStatus(start) != PGRES_COPY_OUT) {
        problem = PgResult(start).Error();
        return false;
    }
    PQclear(start);
    bool wanted = true;
    for (;;) {
        char* line = nullptr;
        // Waits for a whole row. Both the normal end (-1) and an error (-2) leave the loop; the
        // result fetched after it tells them apart.
        const int length = PQgetCopyData(connection_, &line, 0);
        if (length < 0)
            break;
        if (wanted) {
            // The view is valid only during the callback, as the line is freed right after it.
            std::string_view text(line, static_cast<std::size_t>(length));
            if (!text.empty() && text.back() == '\n')
                text.remove_suffix(1);
            wanted = row(text);
        }
        PQfreemem(line);
    }
    PgResult end(PQgetResult(connection_));
    const bool ok = end.Ok();
    if (!ok)
        problem = end.Error().empty() ? LastError() : end.Error();
    while (PGresult* rest = PQgetResult(connection_))
        PQclear(rest);
    // The general text stands in only when `problem` is still empty, so a reason the callback put
    // there is kept.
    if (ok && !wanted && problem.empty())
        problem = "the rows could not be taken";
    return ok && wanted;
}

std::string PgConnection::Describe() const {
    const char* host = PQhost(connection_);
    const char* db = PQdb(connection_);
    // For example "localhost/stock"; an unknown part is left empty.
    return std::string(host != nullptr ? host : "") + "/" + (db != nullptr ? db : "");
}

// Tells only what libpq has noticed so far: a lost server shows after a read or a write has
// failed.
bool PgConnection::Broken() const {
    return PQstatus(connection_) != CONNECTION_OK;
}

std::string PgConnection::LastError() const {
    return Trimmed(PQerrorMessage(connection_));
}

// libpq keeps ownership of the socket; callers may wait on it but must not close it.
int PgConnection::Socket() const {
    return PQsocket(connection_);
}

bool PgConnection::TakeNotifications(std::vector<std::string>& channels) {
    // Takes in what has arrived without waiting for more. It must come first, because `PQnotifies`
    // looks only at input already read.
    if (PQconsumeInput(connection_) == 0)
        return false;
    while (PGnotify* notify = PQnotifies(connection_)) {
        // Names are added to what `channels` holds, and a channel notified twice appears twice.
        // The payload is not passed on.
        channels.emplace_back(notify->relname);
        PQfreemem(notify);
    }
    return true;
}

std::string QuoteIdentifier(std::string_view name) {
    std::string quoted = "\"";
    for (char c : name) {
        // A quote inside the name is doubled, so a"b becomes "a""b" and cannot end the identifier
        // early.
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

}  // namespace tavrin
