// `backup FILE` and `restore FILE`.
#include <system_error>

#include "cli/Command.h"
#include "cli/DataChange.h"
#include "cli/DataSession.h"
#include "cli/OutputFile.h"
#include "data/SafetyBackup.h"

namespace tavrin {
namespace {

class BackupCommand : public Command {
public:
    std::string_view Name() const override { return "backup"; }

    int Run(const ParsedArguments& args, CommandContext& context) override {
        if (int s = CheckPositionals(args, 1, "backup", "FILE", context.report))
            return s;
        int status = kExitOk;
        const auto output = OutputFile::Choose("backup", args.positionals[0], context, status);
        if (!output)
            return status;
        DataSession session(context.directory, &context.report, context.server);
        // A backup of what could be read would pass for a whole one.
        if (int s = LoadSoundData(session, context.report))
            return s;
        std::string problem;
        const int error = output->Write([&](FileSink& out) {
            return session.Inventory().WriteBackup(out, session.Vendors(), &problem) == kDone;
        });
        if (error != 0 && !problem.empty())
            return context.report.Failure("cannot write " + output->Name() + ": " + problem);
        if (error != 0)
            return output->Failure(error);
        return kExitOk;
    }
};

class RestoreCommand : public Command {
public:
    std::string_view Name() const override { return "restore"; }

    int Run(const ParsedArguments& args, CommandContext& context) override {
        Reporter& report = context.report;
        if (int s = CheckPositionals(args, 1, "restore", "FILE", report))
            return s;
        // A backup file, or a safety copy by links (its folder, or a data
        // file in it).
        const auto path = RestoreSource(context.Resolve(args.positionals[0]));
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec) && !std::filesystem::is_directory(path, ec))
            return report.Failure(path.string() + ": no such file");

        // The data on file is read first only for its customers, which the
        // restore keeps; damage in it does not stop a restore, which is how
        // damaged data is mended.
        std::string problem;
        DataChange restore;
        restore.writes = DataChange::Writes::kAll;
        restore.acceptsDamage = true;
        // The backup is checked whole first: the safety copy is only taken
        // for a restore that will happen.
        restore.check = [&](DataSession&) {
            if (!IsSoundBackup(path, problem))
                return StepResult::Stop(
                    report.Failure(path.string() + ": " + problem + "; nothing was changed"));
            return StepResult::Continue();
        };
        restore.change = [&](DataSession& session) {
            // The items and activities as they were are in the safety copy
            // now and the restore replaces them: let go of them before the
            // backup's are read, so that the two are never held at once.
            session.Inventory().RemoveAllItems();
            if (session.Inventory().ReadBackup(path, session.Vendors(), &problem) == kNotDone)
                return StepResult::Stop(
                    report.Failure(path.string() + ": " + problem + "; nothing was changed"));
            if (!session.KeepDamagedFiles(problem))
                return StepResult::Stop(report.Failure(problem));
            return StepResult::Continue();
        };
        restore.done = [&](DataSession& session) { ReportDamage(session, report); };
        return RunDataChange(context, restore);
    }
};

}  // namespace

std::unique_ptr<Command> MakeBackupCommand() {
    return std::make_unique<BackupCommand>();
}
std::unique_ptr<Command> MakeRestoreCommand() {
    return std::make_unique<RestoreCommand>();
}

}  // namespace tavrin
