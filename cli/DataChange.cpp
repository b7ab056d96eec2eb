/*
 * Runs a command's three callbacks around one DataSession, which lives for the whole call and so
 * carries the lock, the tables and the safety copy from step to step. An early return hands back
 * either a step's own status or a failure already reported, and the context is marked as changed
 * only after the write has succeeded.
 */
#include "cli/DataChange.h"

#include "cli/Command.h"

namespace tavrin {
namespace {

bool Write(DataSession& session, DataChange::Writes writes, std::string& problem) {
    switch (writes) {
        case DataChange::Writes::kVendors:
            return session.WriteVendors(problem);
        case DataChange::Writes::kInventory:
            return session.WriteInventory(problem);
        case DataChange::Writes::kAll:
            return session.WriteAll(problem);
    }
    return false;
}

}  // namespace

int RunDataChange(CommandContext& context, const DataChange& steps) {
    Reporter& report = context.report;
    DataSession session(context.directory, &report, context.server);
    std::string problem;
    // Locked before the load, so that the tables are read under the same lock they are written
    // back under.
    if (steps.changes && !session.BeginChange(problem))
        return report.Failure(problem);
    if (steps.acceptsDamage) {
        if (!session.Load(problem))
            return report.Failure(problem);
    } else if (int s = LoadSoundData(session, report)) {
        return s;
    }
    if (steps.check) {
        const StepResult checked = steps.check(session);
        if (!checked.goOn)
            return checked.status;
    }
    if (!steps.changes)
        return kExitOk;
    if (!session.KeepSafetyCopy(problem))
        return report.Failure(problem);
    if (steps.change) {
        const StepResult changed = steps.change(session);
        // The safety copy has been taken by now, so a stopped change settles it too; trouble with
        // that is only a note and does not replace the step's status.
        if (!changed.goOn) {
            std::string unsettled;
            if (!session.SettleSafetyCopy(unsettled))
                report.Note(unsettled);
            return changed.status;
        }
    }
    const bool written = Write(session, steps.writes, problem);
    // Where the commit did not put the copy in place (it failed before its
    // change took effect), it goes there now, as a copy taken before it.
    std::string unsettled;
    if (!session.SettleSafetyCopy(unsettled))
        report.Note(unsettled);
    if (!written) {
        session.RemoveKeptCopies();
        return report.Failure(problem);
    }
    context.ChangeMade();
    if (steps.done)
        steps.done(session);
    return kExitOk;
}

}  // namespace tavrin
