#include "data/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <new>
#include <system_error>
#include <utility>
#include <vector>

namespace tavrin {
namespace {

bool WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

ByteProducer WholeBytes(std::string_view bytes) {
    return [bytes](const ByteSink& sink) { return sink(bytes); };
}

// Writes all the bytes `produce` gives to an open file, syncs and closes it.
bool WriteSyncClose(int fd, const ByteProducer& produce) {
    bool ok = produce([fd](std::string_view piece) { return WriteAll(fd, piece); });
    if (ok && ::fsync(fd) != 0)
        ok = false;
    if (::close(fd) != 0)
        ok = false;
    return ok;
}

// Writes a new temporary and syncs it. false on any failure, with nothing
// left behind.
bool WriteTemporary(const std::filesystem::path& temporary, const ByteProducer& produce) {
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    if (WriteSyncClose(fd, produce))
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

OpenedFile OpenedFile::Open(const std::filesystem::path& path) {
    OpenedFile file;
    auto unreadable = [&file](int error) {
        file.state_ = FileContents::State::kUnreadable;
        file.reason_ = std::generic_category().message(error);
        return std::move(file);
    };
    // O_NONBLOCK: a FIFO in the file's place must not hang the load; it
    // changes nothing for a regular file.
    file.fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file.fd_ < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return file;
        return unreadable(errno);
    }
    struct stat st;
    if (::fstat(file.fd_, &st) != 0)
        return unreadable(errno);
    if (S_ISDIR(st.st_mode))
        return unreadable(EISDIR);
    if (!S_ISREG(st.st_mode)) {
        file.state_ = FileContents::State::kUnreadable;
        file.reason_ = "not a regular file";
        return file;
    }
    file.state_ = FileContents::State::kRead;
    file.size_ = static_cast<std::size_t>(st.st_size);
    return file;
}

OpenedFile::OpenedFile(OpenedFile&& other) noexcept
    : state_(other.state_),
      reason_(std::move(other.reason_)),
      fd_(std::exchange(other.fd_, -1)),
      size_(other.size_) {}

OpenedFile::~OpenedFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

std::optional<std::size_t> OpenedFile::ReadAt(std::size_t offset, char* into, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::pread(fd_, into + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            reason_ = std::generic_category().message(errno);
            return std::nullopt;
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

FileContents ReadFileContents(const std::filesystem::path& path) {
    FileContents result;
    try {
        OpenedFile file = OpenedFile::Open(path);
        result.state = file.State();
        result.reason = file.Reason();
        if (result.state != FileContents::State::kRead)
            return result;
        std::string& bytes = result.bytes;
        bytes.resize(file.Size());
        std::optional<std::size_t> done = file.ReadAt(0, bytes.data(), bytes.size());
        if (!done) {
            bytes.clear();
            result.state = FileContents::State::kUnreadable;
            result.reason = file.Reason();
            return result;
        }
        bytes.resize(*done);  // shorter than it was a moment ago: keep what is there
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
    return WriteFileReplacing(path, WholeBytes(bytes));
}

bool WriteFileReplacing(const std::filesystem::path& path, const ByteProducer& produce) {
    try {
        std::filesystem::path temporary = TemporaryPathFor(path);
        if (!WriteTemporary(temporary, produce))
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
            if (!WriteTemporary(temporary, file.produce ? file.produce : WholeBytes(file.bytes))) {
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
            if (!WriteSyncClose(fd, WholeBytes(bytes))) {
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
