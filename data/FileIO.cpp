#include "data/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <new>
#include <system_error>
#include <vector>

namespace tavrin {
namespace {

// Writes all of `bytes` to an open file, syncs and closes it.
bool WriteSyncClose(int fd, std::string_view bytes) {
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
        } else {
            done += static_cast<std::size_t>(n);
        }
    }
    if (ok && ::fsync(fd) != 0)
        ok = false;
    if (::close(fd) != 0)
        ok = false;
    return ok;
}

// Writes a new temporary and syncs it. false on any failure, with nothing
// left behind.
bool WriteTemporary(const std::filesystem::path& temporary, std::string_view bytes) {
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    if (WriteSyncClose(fd, bytes))
        return true;
    ::unlink(temporary.c_str());
    return false;
}

// Makes the renames themselves durable; a failure here loses nothing.
void SyncDirectory(const std::filesystem::path& file) {
    std::filesystem::path dir = file.parent_path();
    if (dir.empty())
        dir = ".";
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Closes a file opened for reading however the read ends.
struct ReadFd {
    explicit ReadFd(int f) : fd(f) {}
    int fd;
    ReadFd(const ReadFd&) = delete;
    ReadFd& operator=(const ReadFd&) = delete;
    ~ReadFd() {
        if (fd >= 0)
            ::close(fd);
    }
};

constexpr int kDamagedNames = 10000;

// "<name>.damaged", then "<name>.damaged.1", ".2"...
std::filesystem::path DamagedName(const std::filesystem::path& path, int n) {
    std::filesystem::path copy = path;
    copy += n == 0 ? std::string(".damaged") : ".damaged." + std::to_string(n);
    return copy;
}

}  // namespace

std::optional<FileTime> ModificationTime(const std::filesystem::path& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return FileTime{static_cast<std::int64_t>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec};
}

FileContents ReadFileContents(const std::filesystem::path& path) {
    FileContents result;
    auto unreadable = [&result](int error) {
        result.state = FileContents::State::kUnreadable;
        result.reason = std::generic_category().message(error);
        return result;
    };
    try {
        // O_NONBLOCK: a FIFO in the file's place must not hang the load; it
        // changes nothing for a regular file.
        ReadFd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
        int fd = file.fd;
        if (fd < 0) {
            if (errno == ENOENT || errno == ENOTDIR)
                return result;
            return unreadable(errno);
        }
        struct stat st;
        if (::fstat(fd, &st) != 0)
            return unreadable(errno);
        if (S_ISDIR(st.st_mode))
            return unreadable(EISDIR);
        if (!S_ISREG(st.st_mode)) {
            result.state = FileContents::State::kUnreadable;
            result.reason = "not a regular file";
            return result;
        }
        std::string& bytes = result.bytes;
        bytes.resize(static_cast<std::size_t>(st.st_size));
        std::size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                bytes.clear();
                return unreadable(errno);
            }
            if (n == 0)
                break;  // shorter than it was a moment ago: keep what is there
            done += static_cast<std::size_t>(n);
        }
        bytes.resize(done);
        result.state = FileContents::State::kRead;
        return result;
    } catch (const std::bad_alloc&) {
        result.bytes.clear();
        result.state = FileContents::State::kNoMemory;
        return result;
    }
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    FileContents contents = ReadFileContents(path);
    if (contents.state != FileContents::State::kRead)
        return std::nullopt;
    return std::move(contents.bytes);
}

std::filesystem::path TemporaryPathFor(const std::filesystem::path& path) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    return temporary;
}

bool WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes) {
    try {
        std::filesystem::path temporary = TemporaryPathFor(path);
        if (!WriteTemporary(temporary, bytes))
            return false;
        if (::rename(temporary.c_str(), path.c_str()) != 0) {
            ::unlink(temporary.c_str());
            return false;
        }
        SyncDirectory(path);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool WriteFilesReplacing(std::span<const PendingFile> files) {
    try {
        std::vector<std::filesystem::path> written;
        written.reserve(files.size());
        for (const PendingFile& file : files) {
            std::filesystem::path temporary = TemporaryPathFor(file.path);
            if (!WriteTemporary(temporary, file.bytes)) {
                for (const auto& done : written)
                    ::unlink(done.c_str());
                return false;
            }
            written.push_back(std::move(temporary));
        }
        bool ok = true;
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (ok && ::rename(written[i].c_str(), files[i].path.c_str()) != 0)
                ok = false;
            if (!ok)
                ::unlink(written[i].c_str());
        }
        if (!files.empty())
            SyncDirectory(files.front().path);
        return ok;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

std::filesystem::path KeepDamagedCopy(const std::filesystem::path& path, std::string_view bytes) {
    try {
        for (int n = 0; n < kDamagedNames; ++n) {
            std::filesystem::path copy = DamagedName(path, n);
            // O_EXCL: an earlier copy is never overwritten, even by a race.
            int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd < 0) {
                if (errno == EEXIST)
                    continue;
                return {};
            }
            if (!WriteSyncClose(fd, bytes)) {
                ::unlink(copy.c_str());
                return {};
            }
            return copy;
        }
        return {};
    } catch (const std::bad_alloc&) {
        return {};
    }
}

std::filesystem::path SetAsideDamaged(const std::filesystem::path& path) {
    try {
        for (int n = 0; n < kDamagedNames; ++n) {
            std::filesystem::path aside = DamagedName(path, n);
            // RENAME_NOREPLACE: an earlier copy is never overwritten, even by
            // a race.
            if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) ==
                0) {
                SyncDirectory(path);
                return aside;
            }
            if (errno != EEXIST)
                return {};
        }
        return {};
    } catch (const std::bad_alloc&) {
        return {};
    }
}

}  // namespace tavrin
