// `import vendors|items|customers FILE [--update] [--dry-run]`: records from
// a CSV file, all or nothing, through the run lock, the safety copy and one
// commit as every other change.
#include <iostream>

#include "cli/Command.h"
#include "cli/DataChange.h"
#include "data/RecordImport.h"

namespace tavrin {
namespace {

// Turns one CSV input, a file or standard input, into added and replaced records of one table. Run
// settles the arguments and reads the whole input into memory first, so a bad argument or an
// unreadable file ends the command before RunDataChange is called. It then fills a DataChange with
// three callbacks that share one CRecordImport: check parses the text and compares it with the
// loaded tables, change applies it, and done prints the counts. The callbacks capture Run's locals
// by reference, so they may be used only until Run returns.
constexpr OptionSpec kImportOptions[] = {
    {"--update", false, true},
    {"--dry-run", false, true},
};

// Standard input, whole, up to the bound a file has.
bool ReadStandardInput(std::string& text, std::string& problem) {
    char buffer[1 << 16];
    // The last read usually comes up short and fails the stream, yet its bytes are in the buffer;
    // the gcount test keeps them. For 70000 bytes the first pass takes 65536, the second fails
    // with 4464 still to append, and the third gets 0 and ends the loop.
    while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(std::cin.gcount()));
        if (text.size() > kLargestImport) {
            problem = "standard input is larger than an import may be (512 MiB)";
            return false;
        }
    }
    // Reaching the end sets only the eof and fail bits. The bad bit means the input broke off, and
    // without this test the part that did arrive would be imported as if it were whole.
    if (std::cin.bad()) {
        problem = "cannot read standard input";
        return false;
    }
    return true;
}

// Adds a plain "s" for every count but 1: 0 gives "0 problems", 1 gives "1 problem". The noun must
// therefore be one with a regular plural.
std::string Counted(std::size_t n, const char* noun) {
    return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

class ImportCommand : public Command {
public:
    std::string_view Name() const override { return "import"; }
    std::span<const OptionSpec> Options() const override { return kImportOptions; }

    int Run(const ParsedArguments& args, CommandContext& context) override {
        Reporter& report = context.report;
        if (int s = CheckPositionals(args, 2, "import", "the table and FILE", report))
            return s;
        // Left unset here because each branch below either assigns it or returns.
        ImportTable table;
        const std::string& name = args.positionals[0];
        if (name == "vendors")
            table = ImportTable::kVendors;
        else if (name == "items")
            table = ImportTable::kItems;
        else if (name == "customers")
            table = ImportTable::kCustomers;
        else
            return report.UsageError("import: '" + name + "' is not vendors, items or customers");
        const bool update = args.Has("--update");
        const bool dryRun = args.Has("--dry-run");
        const std::string& argument = args.positionals[1];
        const auto path = context.Resolve(argument);
        if (argument != "-" && IsDataFile(context.directory, path))
            return report.Failure("import: " + path.string() +
                                  " is one of the data files, not a CSV file");

        std::string text, problem;
        if (argument == "-") {
            if (!ReadStandardInput(text, problem))
                return report.Failure(problem);
        } else if (!ReadImportFile(path, text, problem)) {
            return report.Failure("cannot read " + path.string() + ": " + problem);
        }

        CRecordImport import(table, argument);
        const char* noun = ImportRecordNoun(table);
        DataChange change;
        // Items and customers share the inventory scope; only vendors are written on their own.
        change.writes = table == ImportTable::kVendors ? DataChange::Writes::kVendors
                                                       : DataChange::Writes::kInventory;
        change.changes = !dryRun;
        // Decides whether the change goes ahead: each Stop carries the exit code, and only the
        // last line lets the import continue.
        change.check = [&](DataSession& session) {
            if (import.Read(text))
                import.Check(session.Vendors(), session.Inventory(), update);
            if (!import.Problems().empty()) {
                for (const std::string& line : import.ProblemLines())
                    report.Line(line);
                return StepResult::Stop(
                    report.Failure(Counted(import.Problems().size(), "problem") + " in " +
                                   argument + "; nothing was imported"));
            }
            // Tested after the problems, so a dry run fails on bad input just as a real run does,
            // and before the test for an empty import, so it reports zero counts as well.
            if (dryRun) {
                context.out << "Would add " << Counted(import.AddCount(), noun) << " and replace "
                            << import.ReplaceCount() << "; nothing was written.\n";
                return StepResult::Stop(kExitOk);
            }
            if (import.AddCount() == 0 && import.ReplaceCount() == 0) {
                context.out << "Nothing to import.\n";
                return StepResult::Stop(kExitOk);
            }
            return StepResult::Continue();
        };
        change.change = [&](DataSession& session) {
            if (import.ApplyOnce(session.Vendors(), session.Inventory()) == kChangeFailed)
                return StepResult::Stop(
                    report.Failure("import: there is not enough memory; nothing was imported"));
            return StepResult::Continue();
        };
        change.done = [&](DataSession&) {
            context.out << "Added " << Counted(import.AddCount(), noun) << " and replaced "
                        << import.ReplaceCount() << ".\n";
        };
        return RunDataChange(context, change);
    }
};

}  // namespace

std::unique_ptr<Command> MakeImportCommand() {
    return std::make_unique<ImportCommand>();
}

}  // namespace tavrin
