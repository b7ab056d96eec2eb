// A file that replaces `target` only once it is complete: the bytes go to a
// temporary of a name of its own beside the target, which Commit() syncs and
// renames over it. Destroyed without a commit, the temporary is removed and
// the target is as it was.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace tavrin {

class ReplacingFile {
public:
    explicit ReplacingFile(std::filesystem::path target);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Makes the temporary; false with the system's reason in `problem`.
    bool Open(std::string& problem);
    // The temporary's path, for a writer that opens it itself.
    const std::filesystem::path& TemporaryPath() const { return temporary_; }
    // A stream on the temporary (after Open).
    std::FILE* Stream() const { return stream_; }

    // Flushes, syncs and renames the temporary over the target, then syncs
    // the directory. false, with the reason, when any step failed; the
    // target is then untouched.
    bool Commit(std::string& problem);

private:
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    std::FILE* stream_ = nullptr;
    bool committed_ = false;
};

}  // namespace tavrin
