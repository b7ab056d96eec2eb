// One file of a set to write together: where it goes and what makes its
// bytes. The tables hand these out; CommitFiles (FileCommit.h) writes them.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace tavrin {

// Where a producer writes a file's bytes, in as many pieces as it likes.
class FileSink {
public:
    // false once a write failed; the error is then kept.
    virtual bool Write(std::string_view bytes) = 0;

protected:
    ~FileSink() = default;
};

// `produce` gives false when it could not make the bytes, for instance for
// want of memory.
struct FileToCommit {
    std::filesystem::path path;
    std::function<bool(FileSink&)> produce;
};

// What a test hook says of a step that touches the file system: go on, fail
// there (as if the system call had failed with EIO), or stop there (as if the
// process had been killed). See CommitStepHook.
enum class StepOutcome { kGo, kFail, kStop };

}  // namespace tavrin
