// `purge DATE` and `rebuild-customers`: the two commands that change the
// inventory files in place.
#include <ctime>

#include "cli/Command.h"
#include "cli/DataChange.h"
#include "data/Dates.h"

namespace tavrin {
namespace {

// Checks the date, then hands RunDataChange two steps: `change` purges and `done` reports. Both
// capture locals of Run by reference, so neither may be called after Run returns.
class PurgeCommand : public Command {
public:
    std::string_view Name() const override { return "purge"; }

    int Run(const ParsedArguments& args, CommandContext& context) override {
        Reporter& report = context.report;
        if (int s = CheckPositionals(args, 1, "purge", "DATE", report))
            return s;
        const std::string& date = args.positionals[0];
        std::time_t cutoff;
        // A bad date is refused before the data change begins. The parsed time is not used
        // further; the purge takes the date as text.
        if (ParseDate(date, cutoff) == kNotDone)
            return report.UsageError("purge: '" + date +
                                     "' is not a date (month/day/year); nothing removed");
        // Carries the count from one step to the other.
        std::size_t before = 0;
        DataChange purge;
        purge.change = [&](DataSession& session) {
            CInventoryData& inventory = session.Inventory();
            // Taken before the purge, because `done` can see only what is left: 120 before and 95
            // after print "Removed 25".
            before = inventory.ActivityCount();
            // PurgeActivities judges the text again by itself, and its refusal stops the change
            // with the failure status.
            if (!inventory.PurgeActivities(date))
                return StepResult::Stop(
                    report.Failure("purge: '" + date + "' is not a date; nothing removed"));
            return StepResult::Continue();
        };
        purge.done = [&](DataSession& session) {
            context.out << "Removed " << before - session.Inventory().ActivityCount()
                        << " activities dated before " << date << ".\n";
        };
        return RunDataChange(context, purge);
    }
};

// Takes no arguments and follows the same two steps as the purge.
class RebuildCustomersCommand : public Command {
public:
    std::string_view Name() const override { return "rebuild-customers"; }

    int Run(const ParsedArguments& args, CommandContext& context) override {
        Reporter& report = context.report;
        if (int s = CheckPositionals(args, 0, "rebuild-customers", "", report))
            return s;
        DataChange rebuild;
        rebuild.change = [&](DataSession& session) {
            // Only kChangeFailed stops the change; other results go on to the next step.
            if (session.Inventory().RebuildCustomers() == kChangeFailed)
                return StepResult::Stop(report.Failure(
                    "rebuild-customers: there is not enough memory; nothing was changed"));
            return StepResult::Continue();
        };
        rebuild.done = [&](DataSession& session) {
            // Counts the customers after the rebuild, so it gives the new total and not the
            // difference.
            context.out << "The customer list now holds "
                        << session.Inventory().GetCustomers().size() << " customers.\n";
        };
        return RunDataChange(context, rebuild);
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
