#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/OutputStream.h"

namespace {

// The reader of our output went away (a listing piped into `head`).
bool OutputPipeClosed() {
    pollfd out{STDOUT_FILENO, POLLOUT, 0};
    return ::poll(&out, 1, 0) == 1 && (out.revents & POLLERR) != 0;
}

// Standard output is an empty regular file (`> list.csv`), not a terminal,
// a pipe or a file being added to.
bool OutputStartsFile() {
    struct stat status {};
    return ::fstat(STDOUT_FILENO, &status) == 0 && S_ISREG(status.st_mode) && status.st_size == 0 &&
           ::lseek(STDOUT_FILENO, 0, SEEK_CUR) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    // A write to a closed pipe must fail instead of killing the tool in the
    // middle of its work: the command stops at the failure and lets go of
    // what it holds (files, locks, temporaries) before the tool ends.
    ::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    const tavrin::OutputTarget target{OutputStartsFile(), OutputPipeClosed};
    tavrin::FdOutputBuffer buffer(STDOUT_FILENO);
    std::ostream out(&buffer);
    int status = tavrin::RunCli(std::move(args), out, std::cerr, target);
    // A change that was made is told as made (status 3), even to a pipeline.
    if (out.fail() && OutputPipeClosed() && status != tavrin::kExitChangedUnreported) {
        // Everything is let go of: end as a pipeline expects.
        ::signal(SIGPIPE, SIG_DFL);
        ::raise(SIGPIPE);
    }
    return status;
}
