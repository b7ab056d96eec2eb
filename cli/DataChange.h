// The one sequence every command that changes the data files goes through:
// the run lock, the load, the command's own checks, the safety copy, the
// change, one commit, and the command's message. A command says only what
// differs: which files it writes, whether it works on damaged data, and its
// three steps.
#pragma once

#include <functional>

#include "cli/DataSession.h"

namespace tavrin {

struct CommandContext;

// What a step tells the run: go on, or end the command now with `status`.
struct StepResult {
    bool goOn = true;
    int status = 0;

    static StepResult Continue() { return {}; }
    static StepResult Stop(int status) { return {false, status}; }
};

struct DataChange {
    enum class Writes { kVendors, kInventory, kAll };
    Writes writes = Writes::kInventory;
    // false for a command that looks without changing (a dry run): no run
    // lock is taken, and `check` must stop the run.
    bool changes = true;
    // A command that mends damaged data (a restore) takes the files as they
    // read; every other refuses to work on them.
    bool acceptsDamage = false;
    // After the load, before anything is written: the command's own checks.
    std::function<StepResult(DataSession&)> check;
    // After the safety copy: the change to the loaded tables.
    std::function<StepResult(DataSession&)> change;
    // After the commit: what the command tells.
    std::function<void(DataSession&)> done;
};

// Runs the steps of `steps` in order; the command's exit status. A failed
// write removes the copies of damaged files the change kept, since the
// files they copy are still there as they were.
int RunDataChange(CommandContext& context, const DataChange& steps);

}  // namespace tavrin
