// The one way every command writes the file named on its command line, and
// the guard on it: "-", or a name of the tool's own standard output
// (/dev/stdout, /proc/self/fd/1), streams to standard output; any other name
// is replaced only once the output is complete. Neither may be a data file or
// a file that keeps them whole (the commit record, the run lock), by any
// name or link, nor standard output redirected into one.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "data/FileToCommit.h"

namespace tavrin {

struct CommandContext;

class OutputFile {
public:
    // The output `argument` names, or std::nullopt after the refusal was
    // reported (`status` is then the exit status).
    static std::optional<OutputFile> Choose(std::string_view command, const std::string& argument,
                                            CommandContext& context, int& status);

    bool IsStandardOutput() const { return standardOutput_; }
    // The file to replace; empty for standard output.
    const std::filesystem::path& Path() const { return path_; }
    // How messages name it.
    std::string Name() const;

    // Writes what `produce` gives. 0, or the errno of what failed; a file is
    // then as it was.
    int Write(const std::function<bool(FileSink&)>& produce) const;
    // "cannot write NAME: reason", reported; kExitFailed.
    int Failure(int error) const;

private:
    OutputFile(CommandContext& context, std::filesystem::path path, bool standardOutput)
        : context_(&context), path_(std::move(path)), standardOutput_(standardOutput) {}

    CommandContext* context_;
    std::filesystem::path path_;
    bool standardOutput_;
};

}  // namespace tavrin
