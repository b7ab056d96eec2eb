// The entry point of tavrin-cli, callable in-process: runs one command line
// against the data files of a directory and returns the exit status.
//
// Output goes to `out`, messages to `err`; nothing is kept between calls.
// The "Custom Print" settings come from the user's settings store (tests
// redirect it with SetToolSettingsFileForTesting, cli/ToolSettings.h).
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace tavrin {

enum ExitStatus {
    kExitOk = 0,
    kExitFailed = 1,             // damaged data, or an operation that could not be done
    kExitUsage = 2,              // the command line itself is wrong
    kExitChangedUnreported = 3,  // the change was made, but what it did could not be told
};

// What the caller knows of where the output goes.
struct OutputTarget {
    // The output begins a file of its own (not a terminal or a pipe): a CSV
    // listing then starts with a byte-order mark.
    bool startsFile = false;
    // Asked after a failed write: whether the reader has gone away (a pipe
    // into `head` closed). The tool then ends without a message.
    std::function<bool()> readerGone;
};

// `args` are the arguments after the program name.
int RunCli(std::vector<std::string> args, std::ostream& out, std::ostream& err,
           const OutputTarget& target = {});

// The text that --help prints.
std::string CliUsageText();
// "tavrin-cli VERSION", the line --version prints.
std::string CliVersionText();

}  // namespace tavrin
