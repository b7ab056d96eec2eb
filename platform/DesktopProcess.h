// Running the desktop's helper programs (xdg-mime, xdg-open, a browser) and
// telling honestly how they did. A query is run to its end and its output
// read; a launch is watched for a short while: a program that fails at once
// is told apart from one that started (it exited with 0, or is still running
// and is left to run on its own, outliving this program).
//
// Programs are found on PATH and given their arguments as they stand, never
// through a shell.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace tavrin {

struct DesktopCommand {
    std::string program;
    std::vector<std::string> arguments;

    bool operator==(const DesktopCommand&) const = default;
};

enum class LaunchOutcome {
    NotStarted,  // no such program, or it could not be run
    Failed,      // it ended within the wait with a failure
    Started,     // it ended within the wait with success, or it still runs
};

// The standard output of `command` once it has ended with success within
// `limit`; nothing when it could not be run, failed or took longer (it is
// stopped then).
std::optional<std::string> RunDesktopQuery(const DesktopCommand& command,
                                           std::chrono::milliseconds limit);

// Starts `command` in a session of its own and watches it for `wait`, with
// events other than the user's input flowing meanwhile.
LaunchOutcome LaunchDesktopProgram(const DesktopCommand& command, std::chrono::milliseconds wait);

}  // namespace tavrin
