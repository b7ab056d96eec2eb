// `backup FILE` and `restore FILE`.
#include <system_error>

#include "cli/Command.h"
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
        const auto path = context.Resolve(args.positionals[0]);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec))
            return report.Failure(path.string() + ": no such file");

        // The data on file is read first only for its customers, which the
        // restore keeps; damage in it does not stop a restore, which is how
        // damaged data is mended.
        DataSession session(context.directory, &context.report, context.server);
        std::string problem;
        if (!session.BeginChange(problem) || !session.Load(problem))
            return report.Failure(problem);
        // The backup is checked whole first: the safety copy is only taken
        // for a restore that will happen.
        if (!IsSoundBackup(path, problem))
            return report.Failure(path.string() + ": " + problem + "; nothing was changed");
        if (!session.KeepSafetyCopy(problem))
            return report.Failure(problem);
        if (session.Inventory().ReadBackup(path, session.Vendors(), &problem) == kNotDone)
            return report.Failure(path.string() + ": " + problem + "; nothing was changed");
        if (!session.KeepDamagedFiles(problem))
            return report.Failure(problem);
        if (!session.WriteAll(problem)) {
            // The damaged files are still there as they were.
            session.RemoveKeptCopies();
            return report.Failure(problem);
        }
        context.ChangeMade();
        ReportDamage(session, report);
        return kExitOk;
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
