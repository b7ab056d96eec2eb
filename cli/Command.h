// One subcommand of tavrin-cli and what every subcommand shares: where the
// data lives, where output and messages go, and how errors are reported.
//
// A command checks its own arguments, does its work and returns an exit
// status. It writes nothing to the data directory or to a named file unless
// it succeeds.
#pragma once

#include <filesystem>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Arguments.h"
#include "cli/Cli.h"

namespace tavrin {

// Prints messages as "tavrin-cli: ..." on the error stream.
class Reporter {
public:
    explicit Reporter(std::ostream& err) : err_(err) {}

    // A message that is not an error (a warning, a note).
    void Note(std::string_view message);
    // Returns kExitFailed.
    int Failure(std::string_view message);
    // A line of its own, without the tool's name ("items.csv:4: Cost: ...").
    void Line(std::string_view text);
    // Returns kExitUsage, with a pointer to --help.
    int UsageError(std::string_view message);

private:
    void Write(std::string_view prefix, std::string_view message);

    std::ostream& err_;
};

class InventoryServer;

struct CommandContext {
    std::filesystem::path directory;  // the data directory
    std::ostream& out;
    Reporter& report;
    bool outputStartsFile = false;  // see OutputTarget::startsFile
    // Set once the command's change to the data files is made: a failure
    // after it (its report not written) must not pass for "nothing changed".
    bool changeMade = false;

    // With --server: the inventory's database, and the folder relative
    // FILE names are taken from (`directory` is then the tool's private
    // copy of the inventory).
    InventoryServer* server = nullptr;
    std::filesystem::path base{};

    void ChangeMade() { changeMade = true; }

    // A path named on the command line: relative ones are taken from the
    // data directory, as if the tool had been started there (from `base`
    // with --server).
    std::filesystem::path Resolve(const std::string& argument) const;
};

class Command {
public:
    virtual ~Command() = default;
    virtual std::string_view Name() const = 0;
    virtual std::span<const OptionSpec> Options() const { return {}; }
    virtual int Run(const ParsedArguments& args, CommandContext& context) = 0;
};

std::unique_ptr<Command> MakeListCommand();
std::unique_ptr<Command> MakeExportCommand();
std::unique_ptr<Command> MakeReportCommand();
std::unique_ptr<Command> MakeBackupCommand();
std::unique_ptr<Command> MakeRestoreCommand();
std::unique_ptr<Command> MakePurgeCommand();
std::unique_ptr<Command> MakeRebuildCustomersCommand();
std::unique_ptr<Command> MakeCheckCommand();
std::unique_ptr<Command> MakeDumpCommand();
std::unique_ptr<Command> MakeRecoverCommand();
std::unique_ptr<Command> MakeImportCommand();
std::unique_ptr<Command> MakeRecordCommand();
std::unique_ptr<Command> MakeUploadCommand();
std::unique_ptr<Command> MakeDownloadCommand();

// Usage error unless exactly `count` positionals were given.
int CheckPositionals(const ParsedArguments& args, std::size_t count, std::string_view command,
                     std::string_view what, Reporter& report);

// A record text given on the command line (UTF-8, as the terminal sends it)
// as record bytes (Windows-1252, one per character). kExitOk, or a usage
// error naming `what` and the characters records cannot store.
int RecordTextArgument(std::string_view argument, std::string_view what, std::string& bytes,
                       Reporter& report);

// Whether `text` (record bytes) fits a text field of `width` bytes.
inline bool FitsField(std::string_view text, std::size_t width) {
    return text.size() < width;
}

}  // namespace tavrin
