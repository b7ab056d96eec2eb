/*
 * Decides where a command's output goes and writes it there, either to standard output or to a
 * file that is replaced. Choose must come first: it resolves the argument and refuses the
 * protected data files before anything is written. Write then runs the caller's producer against a
 * sink and returns an error number, which Failure turns into a message with the destination's
 * name.
 */
#include "cli/OutputFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "cli/Command.h"
#include "cli/OutputStream.h"
#include "data/DataFiles.h"
#include "data/FileIO.h"

namespace tavrin {
namespace fs = std::filesystem;
namespace {

// Whether `path` is the file the tool's standard output is open on, as
// /dev/stdout is: written through it, never replaced (a pipe or a terminal
// cannot be, and a file the shell opened stays the one it opened).
bool NamesStandardOutput(const fs::path& path) {
    // Device and inode together identify a file, so another path or a link to it is recognised
    // too. If either stat call fails, as for a path that does not exist yet, the answer is no.
    struct stat named, out;
    return ::stat(path.c_str(), &named) == 0 && ::fstat(STDOUT_FILENO, &out) == 0 &&
           named.st_dev == out.st_dev && named.st_ino == out.st_ino;
}

// Standard output as the sink of a streamed output.
class StreamSink final : public FileSink {
public:
    explicit StreamSink(std::ostream& out) : out_(out) {}
    // Returns false once the stream has failed, which tells the producer to stop.
    bool Write(std::string_view bytes) override {
        out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return out_.good();
    }

private:
    std::ostream& out_;
};

int Refuse(std::string_view command, const std::string& name, ProtectedFile kind,
           Reporter& report) {
    const char* what = kind == ProtectedFile::kDataFile
                           ? " is one of the data files"
                           : " is one of the files that keep the data files whole";
    return report.Failure(std::string(command) + ": " + name + what +
                          "; choose another file (nothing was written)");
}

}  // namespace

// On refusal the result is empty and `status` holds the reported failure; otherwise `status` is
// kExitOk.
std::optional<OutputFile> OutputFile::Choose(std::string_view command, const std::string& argument,
                                             CommandContext& context, int& status) {
    status = kExitOk;
    const bool dash = argument == "-";
    const fs::path path = dash ? fs::path() : context.Resolve(argument);
    if (dash || NamesStandardOutput(path)) {
        // Standard output has no path to check, yet the shell may have redirected it to a data
        // file, so the open descriptor is checked.
        const ProtectedFile held = ProtectedFileOpenAs(context.directory, STDOUT_FILENO);
        if (held != ProtectedFile::kNone) {
            status = Refuse(command, "standard output", held, context.report);
            return std::nullopt;
        }
        return OutputFile(context, {}, true);
    }
    if (const ProtectedFile held = ProtectedFileAt(context.directory, path);
        held != ProtectedFile::kNone) {
        status = Refuse(command, path.string(), held, context.report);
        return std::nullopt;
    }
    return OutputFile(context, path, false);
}

std::string OutputFile::Name() const {
    return standardOutput_ ? std::string("standard output") : path_.string();
}

// Returns 0 on success.
int OutputFile::Write(const std::function<bool(FileSink&)>& produce) const {
    if (!standardOutput_)
        return WriteFileReplacing(path_, produce);
    std::ostream& out = context_->out;
    StreamSink sink(out);
    const bool produced = produce(sink);
    // Flushing is part of the test, since buffered bytes can still fail to go out.
    if (produced && out.flush().good())
        return 0;
    const int error = OutputError(out);
    // EIO stands in when the stream gives no error number, so a failure never returns 0.
    return error != 0 ? error : EIO;
}

int OutputFile::Failure(int error) const {
    return context_->report.Failure("cannot write " + Name() + ": " +
                                    std::generic_category().message(error));
}

}  // namespace tavrin
