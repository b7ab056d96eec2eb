// `check`: reads every data file and reports what it holds and what is
// damaged. It changes nothing, beyond finishing a change that an earlier run
// was stopped in.
#include <system_error>

#include "cli/Command.h"
#include "cli/DataSession.h"

namespace tavrin {
namespace {

class CheckCommand : public Command {
public:
    std::string_view Name() const override { return "check"; }

    int Run(const ParsedArguments& args, CommandContext& context) override {
        Reporter& report = context.report;
        if (int s = CheckPositionals(args, 0, "check", "", report))
            return s;
        DataSession session(context.directory, &context.report, context.server);
        std::string problem;
        // A load that fails outright ends the command here; damage that loading got past is kept
        // in the session and listed further down.
        if (!session.Load(problem))
            return report.Failure(problem);
        CInventoryData& inventory = session.Inventory();
        // The counts, the nouns and kDataFiles are matched by index, so all three must keep the
        // same order: vendors, items, activities, customers. A file added to kDataFiles needs an
        // entry in both arrays, or the loop reads past their ends.
        const std::size_t counts[] = {session.Vendors().AllVendors().size(),
                                      inventory.GetAllItems().size(), inventory.ActivityCount(),
                                      inventory.GetCustomers().size()};
        const char* nouns[] = {"vendors", "items", "activities", "customers"};
        std::ostream& out = context.out;
        for (std::size_t i = 0; i < std::size(kDataFiles); ++i) {
            // The overload taking an error code keeps exists from throwing, so one odd path does
            // not end the listing.
            std::error_code ec;
            out << kDataFiles[i] << ": ";
            if (std::filesystem::exists(session.Directory() / kDataFiles[i], ec))
                out << counts[i] << ' ' << nouns[i] << " read\n";
            else
                out << "missing\n";
        }
        for (const FileDamage& d : session.Damage())
            out << "damaged: " << d.file << ": " << d.problem << '\n';
        // Only the damage list decides the status; a "missing" line above does not by itself make
        // the command fail.
        if (session.Damage().empty()) {
            out << "No damage found.\n";
            return kExitOk;
        }
        return report.Failure("damage found in the data files of " + session.Directory().string());
    }
};

}  // namespace

std::unique_ptr<Command> MakeCheckCommand() {
    return std::make_unique<CheckCommand>();
}

}  // namespace tavrin
