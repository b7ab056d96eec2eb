#include "cli/Cli.h"

#include <exception>
#include <new>
#include <system_error>

#include "cli/Command.h"
#include "data/Windows1252.h"

namespace tavrin {
namespace fs = std::filesystem;

std::string CliUsageText() {
    return R"(Usage:
  tavrin-cli [-C DIR] list vendors    [--sort vendorName|vendorId|primaryContact|primaryCity|primaryState|primaryZip] [--where FIELD=TEXT]...
  tavrin-cli [-C DIR] list items      [--sort itemName|itemNumber|primaryVendor|secondaryVendor|quantityInStock] [--where FIELD=TEXT]...
  tavrin-cli [-C DIR] list activities [--sort itemName|kind|date] [--item NAME | --kind ORDERED|RECEIVED|SOLD | --from DATE --to DATE]
  tavrin-cli [-C DIR] list customers  [--sort lastName|firstName|street|city|state|zip|phone]
  tavrin-cli [-C DIR] list purchases  --last TEXT --first TEXT --street TEXT --city TEXT
  tavrin-cli [-C DIR] list reorder
            (every list also takes --format tsv|csv|json)
  tavrin-cli [-C DIR] export LIST FILE [the options of list] [--chars N] [--lines N] [--company TEXT]
  tavrin-cli [-C DIR] report inventory [--pdf FILE]
  tavrin-cli [-C DIR] report item NAME [--pdf FILE]
  tavrin-cli [-C DIR] report sales [ITEM] [--pdf FILE | --svg FILE | --png FILE]
  tavrin-cli [-C DIR] backup FILE
  tavrin-cli [-C DIR] restore FILE
  tavrin-cli [-C DIR] purge DATE
  tavrin-cli [-C DIR] rebuild-customers
  tavrin-cli [-C DIR] check
  tavrin-cli [-C DIR] dump --sqlite FILE | --sql FILE

Works on Vendors.DDG, Items.DDG, Activity.DDG and Customer.DDG in DIR (default:
the current directory); relative FILE names are taken from DIR too.

  list      prints the column captions, then one line per row, cells separated
            by tabs; --format csv gives RFC 4180 CSV with a header row, --format
            json an array of one object per row keyed by the record field
            names (numbers as numbers, dates as ISO 8601). --where gives query criteria by record field name (vendors:
            any of the sixteen fields; items: itemName, itemNumber,
            primaryVendor, secondaryVendor), each matching the whole field
            without regard to case. --from and --to take month/day/year.
  export    writes the list as the printed page text; --chars, --lines and
            --company override the Custom Print settings.
  report    prints the inventory report, or the report of the first item
            whose name begins with NAME; --pdf writes it to FILE as the
            one printed page instead. report sales draws the sales and stock
            chart of the first item whose name begins with ITEM, or of the
            whole inventory, to FILE; without a FILE it prints the figures.
  backup    writes the whole inventory to a backup file.
  restore   reads a backup file and writes it to all four data files; the
            customers on file are kept and those of the backup's sales added.
  purge     removes every activity dated before DATE (month/day/year).
  rebuild-customers
            rebuilds the customer list from the sales on record.
  check     reads every file and reports what is damaged; changes nothing.
  dump      writes the whole inventory (vendors, items, activities, customers)
            as a new SQLite database, or as an SQL script that SQLite and
            PostgreSQL both run.

restore, purge and rebuild-customers first keep a copy of the data as it was
in DIR/Backups (the newest five are kept), and stop while the program or
another of them works on DIR.

Exit status: 0 on success, 1 when the data is damaged or an operation failed,
2 for a usage error.
)";
}

void Reporter::Note(std::string_view message) {
    err_ << "tavrin-cli: " << message << '\n';
}

int Reporter::Failure(std::string_view message) {
    Note(message);
    return kExitFailed;
}

int Reporter::UsageError(std::string_view message) {
    Note(message);
    err_ << "Try 'tavrin-cli --help'.\n";
    return kExitUsage;
}

fs::path CommandContext::Resolve(const std::string& argument) const {
    fs::path path(argument);
    return path.is_absolute() ? path : directory / path;
}

int RecordTextArgument(std::string_view argument, std::string_view what, std::string& bytes,
                       Reporter& report) {
    std::u32string unstorable;
    std::string converted = Utf8ToCp1252(argument, &unstorable);
    if (!unstorable.empty()) {
        std::string named;
        for (char32_t c : unstorable)
            named += (named.empty() ? "" : " ") + Utf8Of(c);
        return report.UsageError(std::string(what) + ": records cannot store " + named +
                                 " (only the Western European characters of Windows-1252)");
    }
    bytes = std::move(converted);
    return kExitOk;
}

int CheckPositionals(const ParsedArguments& args, std::size_t count, std::string_view command,
                     std::string_view what, Reporter& report) {
    if (args.positionals.size() == count)
        return kExitOk;
    std::string message(command);
    if (args.positionals.size() < count)
        message += ": missing " + std::string(what);
    else
        message += ": unexpected argument '" + args.positionals[count] + "'";
    return report.UsageError(message);
}

namespace {

std::vector<std::unique_ptr<Command>> AllCommands() {
    std::vector<std::unique_ptr<Command>> commands;
    commands.push_back(MakeListCommand());
    commands.push_back(MakeExportCommand());
    commands.push_back(MakeReportCommand());
    commands.push_back(MakeBackupCommand());
    commands.push_back(MakeRestoreCommand());
    commands.push_back(MakePurgeCommand());
    commands.push_back(MakeRebuildCustomersCommand());
    commands.push_back(MakeCheckCommand());
    commands.push_back(MakeDumpCommand());
    return commands;
}

int Dispatch(std::vector<std::string>& args, std::ostream& out, Reporter& report) {
    for (const std::string& arg : args) {
        if (arg == "--")
            break;
        if (arg == "--help" || arg == "-h") {
            out << CliUsageText();
            return kExitOk;
        }
    }
    fs::path directory = ".";
    std::size_t next = 0;
    while (next < args.size() && args[next] == "-C") {
        if (next + 1 >= args.size())
            return report.UsageError("option -C needs a directory");
        directory = args[next + 1];
        next += 2;
    }
    if (next >= args.size())
        return report.UsageError("no command given");
    const std::string& name = args[next];
    std::unique_ptr<Command> command;
    for (auto& candidate : AllCommands())
        if (candidate->Name() == name)
            command = std::move(candidate);
    if (!command)
        return report.UsageError("unknown command '" + name + "'");

    std::string error;
    std::span<const std::string> rest(args.data() + next + 1, args.size() - next - 1);
    auto parsed = ParseArguments(rest, command->Options(), error);
    if (!parsed)
        return report.UsageError(name + ": " + error);

    std::error_code ec;
    if (!fs::is_directory(directory, ec))
        return report.Failure(directory.string() + ": no such directory");
    CommandContext context{directory, out, report};
    return command->Run(*parsed, context);
}

}  // namespace

int RunCli(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
    Reporter report(err);
    try {
        int status = Dispatch(args, out, report);
        out.flush();
        if (!out && status == kExitOk)
            return report.Failure("cannot write the output");
        return status;
    } catch (const std::bad_alloc&) {
        return report.Failure("out of memory");
    } catch (const std::exception& e) {
        return report.Failure(e.what());
    }
}

}  // namespace tavrin
