// `purge DATE` and `rebuild-customers`: the two commands that change the
// inventory files in place.
#include <ctime>

#include "cli/Command.h"
#include "cli/DataSession.h"
#include "data/Dates.h"

namespace tavrin {
namespace {

class PurgeCommand : public Command {
public:
    std::string_view Name() const override { return "purge"; }

    int Run(const ParsedArguments& args, CommandContext& context) override {
        Reporter& report = context.report;
        if (int s = CheckPositionals(args, 1, "purge", "DATE", report))
            return s;
        const std::string& date = args.positionals[0];
        std::time_t cutoff;
        if (ParseDate(date, cutoff) == kNotDone)
            return report.UsageError("purge: '" + date +
                                     "' is not a date (month/day/year); nothing removed");
        DataSession session(context.directory, &context.report, context.server);
        std::string problem;
        if (!session.BeginChange(problem))
            return report.Failure(problem);
        if (int s = LoadSoundData(session, report))
            return s;
        if (!session.KeepSafetyCopy(problem))
            return report.Failure(problem);
        CInventoryData& inventory = session.Inventory();
        const std::size_t before = inventory.ActivityCount();
        if (!inventory.PurgeActivities(date))
            return report.Failure("purge: '" + date + "' is not a date; nothing removed");
        if (!session.WriteInventory(problem))
            return report.Failure(problem);
        context.ChangeMade();
        context.out << "Removed " << before - inventory.ActivityCount()
                    << " activities dated before " << date << ".\n";
        return kExitOk;
    }
};

class RebuildCustomersCommand : public Command {
public:
    std::string_view Name() const override { return "rebuild-customers"; }

    int Run(const ParsedArguments& args, CommandContext& context) override {
        Reporter& report = context.report;
        if (int s = CheckPositionals(args, 0, "rebuild-customers", "", report))
            return s;
        DataSession session(context.directory, &context.report, context.server);
        std::string problem;
        if (!session.BeginChange(problem))
            return report.Failure(problem);
        if (int s = LoadSoundData(session, report))
            return s;
        if (!session.KeepSafetyCopy(problem))
            return report.Failure(problem);
        CInventoryData& inventory = session.Inventory();
        if (inventory.RebuildCustomers() == kChangeFailed)
            return report.Failure(
                "rebuild-customers: there is not enough memory; nothing was changed");
        if (!session.WriteInventory(problem))
            return report.Failure(problem);
        context.ChangeMade();
        context.out << "The customer list now holds " << inventory.GetCustomers().size()
                    << " customers.\n";
        return kExitOk;
    }
};

}  // namespace

std::unique_ptr<Command> MakePurgeCommand() {
    return std::make_unique<PurgeCommand>();
}
std::unique_ptr<Command> MakeRebuildCustomersCommand() {
    return std::make_unique<RebuildCustomersCommand>();
}

}  // namespace tavrin
