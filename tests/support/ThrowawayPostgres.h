// A PostgreSQL server of a test's own in a scratch folder, on a Unix socket
// only, stopped and removed with the object. It reads literals the old way
// (standard_conforming_strings off), which a script must survive. The server
// refuses to run as root, so under root it runs as nobody.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

namespace tavrin::testing {

// The directory of the PostgreSQL server programs: Debian keeps them out of
// PATH, under their version.
inline std::string PostgresBin() {
    std::string newest;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec))
        if (std::filesystem::exists(entry.path() / "bin" / "initdb") &&
            entry.path().string() > newest)
            newest = entry.path().string();
    return newest.empty() ? std::string() : newest + "/bin/";
}

// The output of a shell command line and its exit status.
inline std::pair<int, std::string> Shell(const std::string& command) {
    std::string out;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return {-1, out};
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

class ThrowawayPostgres {
public:
    ThrowawayPostgres() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tavrin-pg-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        dir_ = pattern;
        bin_ = PostgresBin();
        if (::getuid() == 0) {
            Shell("chown nobody: " + dir_ + " && chmod 755 " + dir_);
            as_ = "runuser -u nobody -- ";
        }
        server_ = as_ + bin_ + "pg_ctl -D " + dir_ + "/db -w ";
        psql_ = bin_ + "psql -X -q -h " + dir_ + " -U tavrin -v ON_ERROR_STOP=1 ";
        started_ = Shell(as_ + bin_ + "initdb -D " + dir_ + "/db -U tavrin --auth=trust -E UTF8 " +
                         "--locale=C >" + dir_ + "/initdb.log 2>&1")
                           .first == 0 &&
                   Start();
    }
    ~ThrowawayPostgres() {
        if (started_)
            Stop();
        if (!dir_.empty())
            std::filesystem::remove_all(dir_);
    }
    ThrowawayPostgres(const ThrowawayPostgres&) = delete;
    ThrowawayPostgres& operator=(const ThrowawayPostgres&) = delete;

    bool Started() const { return started_; }
    // Stops the server at once (its clients' connections break) and starts
    // it again.
    bool Stop() { return Shell(server_ + "-m immediate stop >/dev/null 2>&1").first == 0; }
    bool Start() {
        return Shell(server_ + "-l " + dir_ + "/server.log -o \"-k " + dir_ +
                     " -c listen_addresses='' -c standard_conforming_strings=off\" start " +
                     ">/dev/null 2>&1")
                   .first == 0;
    }
    std::string Log() const {
        return Shell("cat " + dir_ + "/initdb.log " + dir_ + "/server.log 2>&1").second;
    }
    // psql on `database` with `args` (and `environment` before it); its exit
    // status and what it printed, errors included.
    std::pair<int, std::string> Psql(const std::string& database, const std::string& args,
                                     const std::string& environment = "") const {
        return Shell(environment + " " + psql_ + "-d " + database + " " + args + " 2>&1");
    }
    // One query's rows, unaligned, read in UTF-8.
    std::string Query(const std::string& database, const std::string& sql) const {
        return Psql(database, "-At -c \"" + sql + "\"", "PGCLIENTENCODING=UTF8").second;
    }
    // A new, empty database; its URL.
    std::string NewDatabase(const std::string& name) const {
        Psql("postgres", "-c \"DROP DATABASE IF EXISTS " + name + "\"");
        Psql("postgres", "-c \"CREATE DATABASE " + name + "\"");
        return Url(name);
    }
    std::string Url(const std::string& database) const {
        return "postgresql:///" + database + "?host=" + dir_ + "&user=tavrin";
    }

private:
    std::string dir_;
    std::string bin_;
    std::string as_;
    std::string server_;
    std::string psql_;
    bool started_ = false;
};

}  // namespace tavrin::testing
