// `recover [--discard]`: tells what a change that could not be finished left
// in the data directory, file by file, and on --discard sets the record and
// its temporaries aside into Backups, leaving the data files as they are:
// the way out when no load may read the set.
#include "cli/Command.h"
#include "cli/DataSession.h"
#include "data/FileCommit.h"
#include "data/SafetyBackup.h"

namespace tavrin {
namespace {

constexpr OptionSpec kRecoverOptions[] = {{"--discard", false, true}};

// Whether the next load settles what is left without asking anyone.
bool SettlesItself(const CommitInspection& in) {
    switch (in.record) {
        case CommitInspection::Record::kNone:
            return true;
        case CommitInspection::Record::kComplete:
            return !in.Any(CommitFileState::State::kNeither);
        case CommitInspection::Record::kLost:
            return in.OneSet();
        case CommitInspection::Record::kDamaged:
        case CommitInspection::Record::kForeign:
            return false;
    }
    return false;
}

class RecoverCommand : public Command {
public:
    std::string_view Name() const override { return "recover"; }
    std::span<const OptionSpec> Options() const override { return kRecoverOptions; }

    int Run(const ParsedArguments& args, CommandContext& context) override {
        Reporter& report = context.report;
        if (int s = CheckPositionals(args, 0, "recover", "", report))
            return s;
        const std::filesystem::path& dir = context.directory;
        std::ostream& out = context.out;
        DataSession session(dir);
        std::string problem;
        const bool discard = args.Has("--discard");
        if (discard && !session.BeginChange(problem))
            return report.Failure(problem);
        const CommitInspection in = InspectCommit(dir);
        if (in.record == CommitInspection::Record::kNone && in.leftovers.empty()) {
            out << "No unfinished change in " << dir.string() << ".\n";
            return kExitOk;
        }
        for (const std::string& line : DescribeCommit(in, dir))
            out << line << '\n';
        if (!discard) {
            if (SettlesItself(in)) {
                out << "The next command or start of the program settles it.\n";
                return kExitOk;
            }
            return report.Failure(
                "the change cannot be finished; 'tavrin-cli recover --discard' "
                "sets its record and temporaries aside into " +
                std::string(kSafetyBackupFolder) + " and leaves the data files as they are");
        }
        std::filesystem::path folder;
        const SaveResult moved = DiscardCommit(dir, dir / kSafetyBackupFolder, folder);
        if (!moved.Saved())
            return report.Failure("cannot set aside " + moved.file + " into " +
                                  (dir / kSafetyBackupFolder).string() + ": " + moved.Reason());
        out << "Set aside into " << folder.string() << "; the data files were left as they are.\n";
        return kExitOk;
    }
};

}  // namespace

std::unique_ptr<Command> MakeRecoverCommand() {
    return std::make_unique<RecoverCommand>();
}

}  // namespace tavrin
