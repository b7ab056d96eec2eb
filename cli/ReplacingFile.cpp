#include "cli/ReplacingFile.h"

#include "data/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace tavrin {
namespace fs = std::filesystem;

namespace {

std::string Reason() {
    return std::strerror(errno);
}

}  // namespace

// A link is written at the file it names, so that it stays a link.
ReplacingFile::ReplacingFile(fs::path target) : target_(WriteTargetOf(target)) {}

ReplacingFile::~ReplacingFile() {
    if (stream_ != nullptr)
        std::fclose(stream_);
    if (!committed_ && !temporary_.empty())
        ::unlink(temporary_.c_str());
}

bool ReplacingFile::Open(std::string& problem) {
    if (const int refusal = NotReplaceable(target_)) {
        problem = std::strerror(refusal);
        return false;
    }
    // A short name of its own beside the target: never shared with another
    // writer, and within the file system's name limit for any target name.
    // It gets the mode of the file it replaces, or a new file's under the
    // umask (mkstemp's would be private to its owner).
    const unsigned mode = ModeForFileAt(target_);
    std::random_device random;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
        temporary_ = target_.parent_path() / (std::string(".tavrin-") + suffix + ".tmp");
        fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        problem = Reason();
        temporary_.clear();
        return false;
    }
    ::fchmod(fd, mode);
    stream_ = ::fdopen(fd, "wb");
    if (stream_ == nullptr) {
        problem = Reason();
        ::close(fd);
        return false;
    }
    return true;
}

bool ReplacingFile::Commit(std::string& problem) {
    if (stream_ != nullptr) {
        const bool flushed =
            std::fflush(stream_) == 0 && !std::ferror(stream_) && ::fsync(::fileno(stream_)) == 0;
        if (!flushed)
            problem = Reason();
        const bool closed = std::fclose(stream_) == 0;
        stream_ = nullptr;
        if (!flushed || !closed) {
            if (problem.empty())
                problem = Reason();
            return false;
        }
    } else {
        const int fd = ::open(temporary_.c_str(), O_RDONLY);
        const bool synced = fd >= 0 && ::fsync(fd) == 0;
        if (!synced)
            problem = Reason();
        if (fd >= 0)
            ::close(fd);
        if (!synced)
            return false;
    }
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        problem = Reason();
        return false;
    }
    committed_ = true;
    SyncFolder(target_.parent_path());
    return true;
}

}  // namespace tavrin
