/*
 * Turns a command line into one run of one command, and the outcome into an exit status. A table
 * gives each command's maker, help text and needs; Dispatch reads the leading options, finds the
 * entry, parses the remaining tokens against the options that command declares and runs it on a
 * directory, or on a scratch folder when a server is named. RunCli wraps this: it flushes the
 * output, catches exceptions and uses the changeMade flag to tell a failure that left the data
 * alone from one that came after the data was written. Results go to the output stream, messages
 * through Reporter to the error stream.
 */
#include "cli/Cli.h"

#include <algorithm>
#include <exception>
#include <new>
#include <optional>
#include <system_error>

#include "cli/Command.h"
#include "cli/OutputStream.h"
#include "data/DataFiles.h"
#include "data/FileCommit.h"
#include "data/Windows1252.h"
#include "server/ScratchFolder.h"
#include "server/ServerModule.h"

namespace tavrin {
namespace fs = std::filesystem;

namespace {

// One command as the tool offers it: how it is made, its lines of the usage
// text and its paragraph of the descriptions. `onData`: it reads the data
// files, and a directory holding none of them is refused, so that a mistyped
// or unmounted directory does not pass for an empty shop. `changesData`: it
// keeps a safety copy first.
struct CommandEntry {
    // Dispatch calls this for every entry just to ask the name, so making a command must stay
    // cheap and have no side effects.
    std::unique_ptr<Command> (*make)();
    std::string_view synopsis;
    std::string_view description;
    // Not looked at when a server is named, as the command then works in a fresh scratch folder.
    bool onData;
    // Used here only to add the safety copy paragraph to the command's help; setting it does not
    // make a copy.
    bool changesData = false;
};

// Like the two texts below, it starts without a line break and ends with one, so the functions
// that join them add a single '\n' for the blank line between paragraphs.
constexpr std::string_view kDirectoryText =
    R"(Works on Vendors.DDG, Items.DDG, Activity.DDG and Customer.DDG in DIR (default:
the current directory); relative FILE names are taken from DIR too. With
--server URL every command works on the inventory kept in that PostgreSQL
database instead (URL as libpq reads it: postgresql://HOST/DB, a Unix socket's
folder as ?host=/FOLDER, or service=NAME; its password comes from the password
or service file, never from the tool); relative FILE names are then taken from
-C DIR, or the current directory.
)";

constexpr std::string_view kSafetyCopyText =
    R"(restore, purge, rebuild-customers and import first keep a copy of the data
as it was in DIR/Backups (the newest five are kept): the data files
themselves, under second names, when no change waits in the journal, else a
backup file. They and record stop while the program or another of them
works on DIR.
)";

// These numbers must agree with what the code returns: Reporter::Failure gives kExitFailed,
// UsageError gives kExitUsage and ChangedButFailed gives kExitChangedUnreported.
constexpr std::string_view kExitStatusText =
    R"(FILE may be - for standard output with export, backup, dump --sql and
report --pdf (dump --sql - | psql shopdb works).

Exit status: 0 on success, 1 when the data is damaged or an operation failed
(nothing was changed), 2 for a usage error, 3 when a command that changes the
data made its change but could not then write its report (the data files hold
the change).
)";

// The order here is the order of the help. Every synopsis and description must end in a line
// break, since they are joined with nothing between them. The command's name is not stored: it
// comes from the made command's Name(), which must be unique and match the name spelled in the
// texts.
const CommandEntry kCommands[] = {
    {MakeListCommand,
     R"(  tavrin-cli [-C DIR] list vendors    [--sort vendorName|vendorId|primaryContact|primaryCity|primaryState|primaryZip] [--where FIELD=TEXT]...
  tavrin-cli [-C DIR] list items      [--sort itemName|itemNumber|primaryVendor|secondaryVendor|quantityInStock] [--where FIELD=TEXT]...
  tavrin-cli [-C DIR] list activities [--sort itemName|kind|date] [--item NAME | --kind ORDERED|RECEIVED|SOLD | --from DATE --to DATE]
  tavrin-cli [-C DIR] list customers  [--sort lastName|firstName|street|city|state|zip|phone]
  tavrin-cli [-C DIR] list purchases  --last TEXT --first TEXT --street TEXT --city TEXT
  tavrin-cli [-C DIR] list reorder
            (every list also takes --format tsv|csv|json)
)",
     R"(  list      prints the column captions, then one line per row, cells separated
            by tabs (a tab, line break or backslash in a cell as \t, \r, \n,
            \\, another control character as \xHH); --format csv gives RFC
            4180 CSV for spreadsheets with a header row (numbers in the C
            locale, dates as ISO 8601, a column per field for activities, a
            UTF-8 byte-order mark when written into a file), --format
            json an array of one object per row keyed by the record field
            names (numbers as numbers, dates as ISO 8601). --where gives query criteria by record field name (vendors:
            any of the sixteen fields; items: itemName, itemNumber,
            primaryVendor, secondaryVendor), each matching the whole field
            without regard to case. --kind is taken in any case; --from and
            --to take month/day/year or YYYY-MM-DD.
)",
     true},
    {MakeExportCommand,
     "  tavrin-cli [-C DIR] export LIST FILE [the options of list] [--chars N] [--lines N] "
     "[--company TEXT]\n",
     R"(  export    writes the list as the printed page text; --chars, --lines and
            --company override the Custom Print settings.
)",
     true},
    {MakeReportCommand,
     R"(  tavrin-cli [-C DIR] report inventory [--pdf FILE]
  tavrin-cli [-C DIR] report item NAME [--pdf FILE]
  tavrin-cli [-C DIR] report sales [ITEM] [--pdf FILE | --svg FILE | --png FILE]
)",
     R"(  report    prints the inventory report, or the report of the first item
            whose name begins with NAME; --pdf writes it to FILE as the
            one printed page instead. report sales draws the sales and stock
            chart of the first item whose name begins with ITEM, or of the
            whole inventory, to FILE; without a FILE it prints the figures.
)",
     true},
    {MakeBackupCommand, "  tavrin-cli [-C DIR] backup FILE\n",
     "  backup    writes the whole inventory to a backup file.\n", true},
    {MakeRestoreCommand, "  tavrin-cli [-C DIR] restore FILE\n",
     R"(  restore   reads a backup file and writes it to all four data files; the
            customers on file are kept and those of the backup's sales added.
            FILE may also be a safety copy kept as a folder of data files in
            DIR/Backups, or one of the files in it.
)",
     false, true},
    {MakePurgeCommand, "  tavrin-cli [-C DIR] purge DATE\n",
     "  purge     removes every activity dated before DATE (month/day/year).\n", false, true},
    {MakeRebuildCustomersCommand, "  tavrin-cli [-C DIR] rebuild-customers\n",
     R"(  rebuild-customers
            rebuilds the customer list from the sales on record.
)",
     false, true},
    {MakeCheckCommand, "  tavrin-cli [-C DIR] check\n",
     "  check     reads every file and reports what is damaged; changes nothing.\n", true},
    {MakeDumpCommand,
     "  tavrin-cli [-C DIR] dump --sqlite FILE | --sql FILE [--dialect postgresql|sqlite]\n",
     R"(  dump      writes the whole inventory (vendors, items, activities, customers)
            as a new SQLite database, or as an SQL script that SQLite and
            PostgreSQL both run; --dialect postgresql or sqlite makes it
            for one of them, naming its encoding (UTF-8).
)",
     true},
    {MakeRecoverCommand, "  tavrin-cli [-C DIR] recover [--discard]\n",
     R"(  recover   tells what a change that could not be finished left: what its
            record holds and whether each file is old or new; --discard sets
            the record and its temporaries aside into DIR/Backups and leaves
            the data files as they are.
)",
     false},
    {MakeImportCommand,
     "  tavrin-cli [-C DIR] import vendors|items|customers FILE [--update] [--dry-run]\n",
     R"(  import    adds the records of a CSV file (FILE, or - for standard input):
            a header row names each column by its caption or its record field
            name; every row is checked first and nothing is imported when one
            is wrong (each reported as FILE:LINE: column: reason). A record
            already listed is refused unless --update, which replaces its own
            fields. --dry-run checks and says what would change.
)",
     false, true},
    {MakeRecordCommand,
     R"(  tavrin-cli [-C DIR] record order ITEM   [--quantity N] [--vendor NAME] [--date DATE]
  tavrin-cli [-C DIR] record receive ITEM [--quantity N] [--cost N] [--vendor NAME] [--date DATE]
  tavrin-cli [-C DIR] record sale ITEM    [--quantity N] [--price N] [--cost N] [--date DATE]
            [--last TEXT] [--first TEXT] [--street TEXT] [--city TEXT] [--state TEXT]
            [--zip TEXT] [--phone TEXT]
)",
     R"(  record    records an order, a receipt or a sale of the item named ITEM (its
            whole name), as the program's forms do; the defaults are theirs
            (DATE today, as month/day/year or YYYY-MM-DD).
)",
     true},
    {MakeUploadCommand, "  tavrin-cli [-C DIR] upload URL\n",
     R"(  upload    copies the data files into the empty PostgreSQL database at URL
            (its tables made, every row in one transaction).
)",
     true},
    {MakeDownloadCommand, "  tavrin-cli --server URL download DIR\n",
     R"(  download  writes the database's inventory as the four data files into DIR,
            which must hold none of them.
)",
     false},
};

// The help of one command: its usage lines and what it does.
std::string CommandUsageText(const CommandEntry& entry) {
    std::string text = "Usage:\n";
    text += entry.synopsis;
    text += '\n';
    text += kDirectoryText;
    text += '\n';
    text += entry.description;
    // Only the commands marked as keeping a copy show this paragraph in their own help; the full
    // usage text shows it once for all of them.
    if (entry.changesData) {
        text += '\n';
        text += kSafetyCopyText;
    }
    text += '\n';
    text += kExitStatusText;
    return text;
}

}  // namespace

// Walks the table twice, so that all the usage lines stand together at the top and the
// descriptions follow the text about directories.
std::string CliUsageText() {
    std::string text = "Usage:\n";
    for (const CommandEntry& entry : kCommands)
        text += entry.synopsis;
    text += "  tavrin-cli COMMAND --help\n  tavrin-cli --version\n\n";
    text += kDirectoryText;
    text += '\n';
    for (const CommandEntry& entry : kCommands)
        text += entry.description;
    text += '\n';
    text += kSafetyCopyText;
    text += '\n';
    text += kExitStatusText;
    return text;
}

std::string CliVersionText() {
    // TAVRIN_VERSION has to be a string literal macro, as the three pieces are joined by the
    // compiler.
    return "tavrin-cli " TAVRIN_VERSION "\n";
}

void Reporter::Note(std::string_view message) {
    Write("tavrin-cli: ", message);
}

// For text that should stand without the tool's name in front; it is escaped just as a note is.
void Reporter::Line(std::string_view text) {
    Write("", text);
}

// Builds the whole line before writing it. The prefix goes in as it is, so it must be fixed text;
// only the message is escaped. A line break inside a message becomes \x0a, so each call gives
// exactly one line.
void Reporter::Write(std::string_view prefix, std::string_view message) {
    // A message may quote a record text or a file name: a control character
    // in it (C0, DEL or C1) is shown as \xHH instead of acting on the terminal.
    std::string line(prefix);
    for (std::size_t i = 0; i < message.size(); ++i) {
        const auto byte = static_cast<unsigned char>(message[i]);
        unsigned code = byte;
        // In UTF-8 the C1 controls are the byte C2 followed by 80 to 9F. The length test comes
        // first, so a C2 at the very end is not read past and is copied as it is.
        const bool c1 = byte == 0xC2 && i + 1 < message.size() &&
                        static_cast<unsigned char>(message[i + 1]) < 0xA0 &&
                        static_cast<unsigned char>(message[i + 1]) >= 0x80;
        if (c1)
            code = static_cast<unsigned char>(message[++i]);
        // Every code that gets here is at most 0x9F, so two hex digits are enough: 0x1B gives
        // \x1b. Other bytes from 0x80 up belong to ordinary UTF-8 text and pass through.
        if (code < 0x20 || code == 0x7F || c1) {
            static constexpr char kHex[] = "0123456789abcdef";
            line += "\\x";
            line += kHex[code >> 4];
            line += kHex[code & 0xF];
        } else {
            line += static_cast<char>(byte);
        }
    }
    line += '\n';
    err_ << line;
}

// Returns the status so that a caller can report and leave in one statement.
int Reporter::Failure(std::string_view message) {
    Note(message);
    return kExitFailed;
}

int Reporter::UsageError(std::string_view message) {
    Note(message);
    err_ << "Try 'tavrin-cli --help'.\n";
    return kExitUsage;
}

// With a server, directory is the scratch folder, so a relative name is taken from base, the
// directory given with -C. Thus "-C /d --server URL export items a.txt" means /d/a.txt and not a
// file in the scratch folder.
fs::path CommandContext::Resolve(const std::string& argument) const {
    fs::path path(argument);
    return path.is_absolute() ? path : (server != nullptr ? base : directory) / path;
}

// Converts a UTF-8 argument to the Windows-1252 bytes that records hold. On refusal bytes is left
// untouched and the usage status is returned, so a caller must test the result before using bytes.
int RecordTextArgument(std::string_view argument, std::string_view what, std::string& bytes,
                       Reporter& report) {
    std::u32string unstorable;
    std::string converted = Utf8ToCp1252(argument, &unstorable);
    if (!unstorable.empty()) {
        std::string named;
        // Lists the refused characters with a space between them, so that the user sees which ones
        // to replace.
        for (char32_t c : unstorable)
            named += (named.empty() ? "" : " ") + Utf8Of(c);
        return report.UsageError(std::string(what) + ": records cannot store " + named +
                                 " (only the Western European characters of Windows-1252)");
    }
    bytes = std::move(converted);
    return kExitOk;
}

// Callers test the result as a truth value, which relies on kExitOk being zero.
int CheckPositionals(const ParsedArguments& args, std::size_t count, std::string_view command,
                     std::string_view what, Reporter& report) {
    if (args.positionals.size() == count)
        return kExitOk;
    std::string message(command);
    // With too many arguments the first surplus one is named, at index count: for `check foo` the
    // count is 0 and the message quotes 'foo'. With too few, `what` names the arguments the
    // command expects.
    if (args.positionals.size() < count)
        message += ": missing " + std::string(what);
    else
        message += ": unexpected argument '" + args.positionals[count] + "'";
    return report.UsageError(message);
}

namespace {

bool IsHelp(const std::string& arg) {
    return arg == "--help" || arg == "-h";
}

// Whether `directory` holds any of the data files (or a commit that is to
// bring them).
bool HoldsData(const fs::path& directory) {
    // symlink_status does not follow links, so a data file that is a link to an absent target
    // still counts as data, and the directory is not taken for an empty one.
    std::error_code ec;
    for (const char* name : kDataFiles)
        if (fs::exists(fs::symlink_status(directory / name, ec)))
            return true;
    return fs::exists(fs::symlink_status(directory / kCommitRecordName, ec));
}

// Returns the exit status. changeMade is written only once the command has run, whether it
// returned or threw; on every earlier exit it keeps the caller's value.
int Dispatch(std::vector<std::string>& args, std::ostream& out, Reporter& report,
             const OutputTarget& target, bool& changeMade) {
    fs::path directory = ".";
    std::optional<std::string> server;
    std::size_t next = 0;
    std::string optionMissing;
    // The options before the command may come in either order, and a repeated one replaces the
    // earlier: "-C a --server U list" leaves next at 4, on "list". After the command name they are
    // no longer read here.
    while (next < args.size() && (args[next] == "-C" || args[next] == "--server")) {
        if (next + 1 >= args.size()) {
            // Kept for later instead of returned, so that a request for help is answered first.
            // The break leaves next on the option itself, which matches no command.
            optionMissing = args[next] == "-C" ? "option -C needs a directory"
                                               : "option --server needs a database URL";
            break;
        }
        if (args[next] == "-C")
            directory = args[next + 1];
        else
            server = args[next + 1];
        next += 2;
    }
    // Tokens after "--" are plain arguments, so `report item -- -h` asks for an item whose name
    // begins with "-h" and not for help.
    const auto optionsEnd = std::find(args.begin(), args.end(), "--");
    const bool help = std::any_of(args.begin(), optionsEnd, IsHelp);
    const CommandEntry* entry = nullptr;
    // entry stays null for a missing or unknown name, and help then falls back to the full usage
    // text. Both cases are refused only after help and --version have been answered.
    if (next < args.size())
        for (const CommandEntry& candidate : kCommands)
            if (candidate.make()->Name() == args[next])
                entry = &candidate;
    if (help) {
        out << (entry ? CommandUsageText(*entry) : CliUsageText());
        return kExitOk;
    }
    if (next < args.size() && args[next] == "--version") {
        out << CliVersionText();
        return kExitOk;
    }
    if (!optionMissing.empty())
        return report.UsageError(optionMissing);
    if (next >= args.size())
        return report.UsageError("no command given");
    const std::string& name = args[next];
    if (!entry)
        return report.UsageError("unknown command '" + name + "'");
    std::unique_ptr<Command> command = entry->make();

    std::string error;
    // next is a valid index by now, so with the command as the last argument this is an empty span
    // starting at the end.
    std::span<const std::string> rest(args.data() + next + 1, args.size() - next - 1);
    auto parsed = ParseArguments(rest, command->Options(), error);
    if (!parsed)
        return report.UsageError(name + ": " + error);

    std::error_code ec;
    // Checked after the arguments, so a usage error is reported before any trouble with the
    // directory. It holds with a server too, as relative FILE names are still taken from here.
    if (!fs::is_directory(directory, ec))
        return report.Failure(directory.string() + ": no such directory");
    CommandContext context{directory, out, report, target.startsFile};
    // On a server the command works on the server's inventory, read into a
    // folder of the tool's own.
    std::unique_ptr<InventoryServer> store;
    // Both are declared outside the block below because the command runs after it: context.server
    // is a bare pointer to what store owns, and context.directory names the scratch folder.
    std::optional<ScratchFolder> scratch;
    if (server) {
        // These two are turned away before the database is opened. upload reads a data directory
        // and takes its target URL as an argument of its own, so --server has no place with it.
        if (name == "recover")
            return report.Failure(
                "recover: a server finishes or undoes every change itself; nothing to recover");
        if (name == "upload")
            return report.UsageError(
                "upload: it copies a data directory: tavrin-cli -C DIR upload URL");
        {
            std::string problem;
            // The PostgreSQL code is loaded only here, for a server.
            if (const ServerModule* module = LoadServerModule(problem))
                store = module->Open(*server, problem);
            // Covers both a module that did not load and a database that did not open; either way
            // store is null and problem was handed to the step that failed.
            if (!store)
                return report.Failure("cannot use the database: " + problem);
            scratch.emplace();
            // An empty path is how a folder that could not be made shows itself.
            if (scratch->Path().empty())
                return report.Failure("cannot make a folder for the inventory under " +
                                      fs::temp_directory_path(ec).string() + ": " +
                                      std::generic_category().message(errno));
            // The three are set together: a non-null server makes Resolve use base, which must
            // hold the user's directory before directory is pointed at the scratch folder.
            context.server = store.get();
            context.base = directory;
            context.directory = scratch->Path();
        }
    } else if (entry->onData && !HoldsData(directory)) {
        // Commands with onData false, such as restore and import, pass by this check and can start
        // in an empty directory.
        return report.Failure("no Tallyvane data in " + directory.string());
    }
    // context ends with this function, so the flag is copied out on both ways of leaving; without
    // the copy in the handler RunCli would report a change already made as a plain failure. The
    // bare throw keeps the exception's type for RunCli's handlers.
    try {
        const int status = command->Run(*parsed, context);
        changeMade = context.changeMade;
        return status;
    } catch (...) {
        changeMade = context.changeMade;
        throw;
    }
}

// A failure once the data files hold the change: both are told.
int ChangedButFailed(Reporter& report, const std::string& failure) {
    // The separate status matters because kExitFailed promises that nothing was changed; a script
    // that saw it might run the command again.
    report.Note("the change to the data files was made, but " + failure);
    return kExitChangedUnreported;
}

// ": No space left on device", where the output says why it failed.
std::string OutputReason(const std::ostream& out) {
    // Zero means that no reason is known, and the message then ends without one.
    const int error = OutputError(out);
    return error != 0 ? ": " + std::generic_category().message(error) : std::string();
}

}  // namespace

// Exceptions derived from std::exception that come out of Dispatch or the flush end here as a
// message and a status.
int RunCli(std::vector<std::string> args, std::ostream& out, std::ostream& err,
           const OutputTarget& target) {
    Reporter report(err);
    bool changeMade = false;
    try {
        int status = Dispatch(args, out, report, target, changeMade);
        // Buffered output may fail only when it is flushed, so the stream is tested after this and
        // not before.
        out.flush();
        // A reader that stopped reading (head) wanted no more: no error of ours.
        if (!out && target.readerGone && target.readerGone() && !changeMade)
            return kExitFailed;
        // A command that failed keeps its own status and message. One that succeeded but lost its
        // output becomes a failure: a purge whose report meets a full disk returns
        // kExitChangedUnreported, a list in the same place kExitFailed. A change also comes here
        // when the reader has gone, since the quiet exit above leaves it out.
        if (!out && status == kExitOk) {
            if (changeMade)
                return ChangedButFailed(
                    report, "its report cannot be written to the output" + OutputReason(out));
            return report.Failure("cannot write the output" + OutputReason(out));
        }
        return status;
    } catch (const std::bad_alloc&) {
        // std::bad_alloc derives from std::exception, so its handler must stand first to give this
        // plain wording instead of the text of what().
        if (changeMade)
            return ChangedButFailed(report, "then: out of memory");
        return report.Failure("out of memory");
    } catch (const std::exception& e) {
        // The flag can be relied on here because Dispatch copies it before passing the exception
        // on.
        if (changeMade)
            return ChangedButFailed(report, std::string("then: ") + e.what());
        return report.Failure(e.what());
    }
}

}  // namespace tavrin
