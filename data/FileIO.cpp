#include "data/FileIO.h"

#include "data/FileCommit.h"
#include "data/FileDescriptor.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <new>
#include <system_error>
#include <utility>
#include <vector>

namespace tavrin {
namespace {

// A temporary's bytes as a producer writes them; keeps the first failure's
// reason.
class FdSink : public FileSink {
public:
    explicit FdSink(int fd) : fd_(fd) {}
    bool Write(std::string_view bytes) override {
        if (error_ == 0 && !WriteAllTo(fd_, bytes))
            error_ = errno != 0 ? errno : EIO;
        return error_ == 0;
    }
    int error() const { return error_; }

private:
    int fd_;
    int error_ = 0;
};

using Producer = std::function<bool(FileSink&)>;

// Writes all the bytes `produce` gives to an open file, syncs and closes it.
// false with the reason of the first step that failed in errno (EIO where the
// producer gave up on its own).
bool WriteSyncClose(FileDescriptor fd, const Producer& produce) {
    FdSink sink(fd.get());
    errno = 0;
    int error = 0;
    if (!produce(sink))
        error = sink.error() != 0 ? sink.error() : (errno != 0 ? errno : EIO);
    if (error == 0 && ::fsync(fd.get()) != 0)
        error = errno;
    if (!fd.Close() && error == 0)
        error = errno;
    errno = error;
    return error == 0;
}

constexpr std::string_view kTemporaryHead = ".tavrin-";

// ".tavrin-Ab12Cd.tmp": a temporary of WriteFileReplacing.
bool IsReplacingTemporary(std::string_view name) {
    constexpr std::size_t kUnique = 6;
    if (name.size() != kTemporaryHead.size() + kUnique + 4 || !name.starts_with(kTemporaryHead) ||
        !name.ends_with(".tmp"))
        return false;
    const std::string_view unique = name.substr(kTemporaryHead.size(), kUnique);
    return std::all_of(unique.begin(), unique.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

// Makes the renames themselves durable; a failure here loses nothing.
void SyncDirectory(const std::filesystem::path& file) {
    SyncFolder(file.parent_path());
}

// Mapped reads survive a file that another program shortens while it is read.
// Touching a page past the new end raises SIGBUS; the handler puts zeros in
// place of the rest of that mapping and marks it shortened, so the reader
// runs to its end and the read is then reported as a failure. Each live
// mapping holds a slot; a fault anywhere else keeps its default action.
struct MapSlot {
    std::atomic<bool> taken{false};
    std::atomic<std::uintptr_t> begin{0};  // 0 while the slot is being filled
    std::atomic<std::size_t> length{0};    // whole pages
    std::atomic<bool> shortened{false};
};
constexpr int kMapSlots = 64;
MapSlot g_mapSlots[kMapSlots];
struct sigaction g_previousBusAction;
std::size_t g_pageSize = 4096;

void OnBusError(int signal, siginfo_t* info, void* context) {
    const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (MapSlot& slot : g_mapSlots) {
        const std::uintptr_t begin = slot.begin.load();
        const std::size_t length = slot.length.load();
        if (begin == 0 || at < begin || at >= begin + length)
            continue;
        const std::uintptr_t page = at / g_pageSize * g_pageSize;
        void* zeros = ::mmap(reinterpret_cast<void*>(page), begin + length - page, PROT_READ,
                             MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (zeros != MAP_FAILED) {
            slot.shortened.store(true);
            return;
        }
        break;
    }
    // Not a mapped read of ours: what would have happened without us.
    if ((g_previousBusAction.sa_flags & SA_SIGINFO) != 0 &&
        g_previousBusAction.sa_sigaction != nullptr) {
        g_previousBusAction.sa_sigaction(signal, info, context);
        return;
    }
    if (g_previousBusAction.sa_handler != SIG_DFL && g_previousBusAction.sa_handler != SIG_IGN &&
        g_previousBusAction.sa_handler != nullptr) {
        g_previousBusAction.sa_handler(signal);
        return;
    }
    // Ends the process as an unhandled SIGBUS would, raised or from a fault.
    ::signal(SIGBUS, SIG_DFL);
    ::raise(signal);
}

void InstallBusHandler() {
    static std::once_flag once;
    std::call_once(once, [] {
        g_pageSize = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        struct sigaction action {};
        action.sa_sigaction = OnBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &g_previousBusAction);
    });
}

// A slot for a new mapping, or -1 when all are in use (the file is then read
// instead of mapped).
int TakeMapSlot(const void* map, std::size_t length) {
    InstallBusHandler();
    for (int i = 0; i < kMapSlots; ++i) {
        MapSlot& slot = g_mapSlots[i];
        bool free = false;
        if (!slot.taken.compare_exchange_strong(free, true))
            continue;
        slot.shortened.store(false);
        slot.length.store((length + g_pageSize - 1) / g_pageSize * g_pageSize);
        slot.begin.store(reinterpret_cast<std::uintptr_t>(map));
        return i;
    }
    return -1;
}

std::function<void(const std::filesystem::path&)>& MappedHook() {
    static std::function<void(const std::filesystem::path&)> hook;
    return hook;
}

void FreeMapSlot(int i) {
    g_mapSlots[i].begin.store(0);
    g_mapSlots[i].taken.store(false);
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

FileContents ReadFileContents(const std::filesystem::path& path) {
    FileContents result;
    auto unreadable = [&result](int error) {
        result.state = FileContents::State::kUnreadable;
        result.reason = std::generic_category().message(error);
        return std::move(result);
    };
    try {
        // O_NONBLOCK: a FIFO in the file's place must not hang the load; it
        // changes nothing for a regular file.
        const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
        const int fd = file.get();
        if (fd < 0) {
            const int error = errno;
            struct stat link;
            if (error == ENOENT && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
                result.state = FileContents::State::kUnreadable;
                result.reason = "it is a link to a file that does not exist";
                return result;
            }
            if (error == ENOENT || error == ENOTDIR)
                return result;
            return unreadable(error);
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
        const auto size = static_cast<std::size_t>(st.st_size);
        if (size > 0) {
            // Mapped, not copied: the tables take what they need from it.
            void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
            const int slot = map != MAP_FAILED ? TakeMapSlot(map, size) : -1;
            if (map != MAP_FAILED && slot < 0)
                ::munmap(map, size);
            if (slot >= 0) {
                result.mapSlot_ = slot;
                result.map_ = map;
                result.mapLength_ = size;
                result.bytes = std::string_view(static_cast<const char*>(map), size);
                result.state = FileContents::State::kRead;
                if (MappedHook())
                    MappedHook()(path);
                return result;
            }
        }
        // Some files (those of /proc, some network file systems) cannot be
        // mapped: they are read, as far as they go.
        std::string& bytes = result.copy_;
        bytes.resize(size);
        std::size_t done = 0;
        for (;;) {
            if (done == bytes.size())
                bytes.resize(bytes.size() + 4096);
            ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                bytes.clear();
                return unreadable(errno);
            }
            if (n == 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        bytes.resize(done);
        result.readShort_ = done < size;
        result.bytes = bytes;
        result.state = FileContents::State::kRead;
        return result;
    } catch (const std::bad_alloc&) {
        result.Release();
        result.state = FileContents::State::kNoMemory;
        return result;
    }
}

FileContents::FileContents(FileContents&& other) noexcept {
    *this = std::move(other);
}

FileContents& FileContents::operator=(FileContents&& other) noexcept {
    if (this == &other)
        return *this;
    Release();
    state = other.state;
    reason = std::move(other.reason);
    map_ = std::exchange(other.map_, nullptr);
    mapLength_ = std::exchange(other.mapLength_, 0);
    mapSlot_ = std::exchange(other.mapSlot_, -1);
    readShort_ = std::exchange(other.readShort_, false);
    released_ = std::exchange(other.released_, 0);
    const bool copied = !other.bytes.empty() && map_ == nullptr;
    copy_ = std::move(other.copy_);
    bytes = copied ? std::string_view(copy_) : other.bytes;
    other.bytes = {};
    return *this;
}

FileContents::~FileContents() {
    Release();
}

void FileContents::ReleaseBefore(std::size_t offset) {
    if (map_ == nullptr)
        return;  // a copy is ordinary memory
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t end = std::min(offset, mapLength_) / page * page;
    if (end <= released_)
        return;
    // A private read-only mapping of a file: dropped pages read back from it.
    ::madvise(static_cast<char*>(map_) + released_, end - released_, MADV_DONTNEED);
    released_ = end;
}

void SetMappedHookForTesting(std::function<void(const std::filesystem::path&)> hook) {
    MappedHook() = std::move(hook);
}

bool FileContents::Shortened() const {
    return readShort_ || (mapSlot_ >= 0 && g_mapSlots[mapSlot_].shortened.load());
}

void FileContents::Release() noexcept {
    // The slot goes first: the address range may be mapped anew at once.
    if (mapSlot_ >= 0)
        FreeMapSlot(mapSlot_);
    if (map_ != nullptr)
        ::munmap(map_, mapLength_);
    mapSlot_ = -1;
    readShort_ = false;
    map_ = nullptr;
    mapLength_ = 0;
    released_ = 0;
    copy_.clear();
    bytes = {};
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    FileContents contents = ReadFileContents(path);
    if (contents.state != FileContents::State::kRead)
        return std::nullopt;
    std::string copy(contents.bytes);
    if (contents.Shortened())
        return std::nullopt;
    return copy;
}

std::filesystem::path WriteTargetOf(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(path, ec))
        return path;
    std::filesystem::path target = std::filesystem::weakly_canonical(path, ec);
    return ec ? path : target;
}

int NotReplaceable(const std::filesystem::path& target) {
    struct stat status;
    if (::stat(target.c_str(), &status) != 0)
        return 0;
    if (S_ISREG(status.st_mode))
        return NotWritable(target);
    // A rename would put a file in place of a folder, a device or a pipe.
    return S_ISDIR(status.st_mode) ? EISDIR : EPERM;
}

int NotWritable(const std::filesystem::path& target) {
    struct stat status;
    if (::stat(target.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return 0;
    // The write bits too, since access() grants root everything.
    const bool readOnly = (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
                          ::access(target.c_str(), W_OK) != 0;
    return readOnly ? EACCES : 0;
}

namespace {

// The umask without changing it even for a moment (another thread may be
// making a file); umask() itself only where /proc does not say.
unsigned CurrentUmask() {
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status) != nullptr)
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(status);
        if (found)
            return mask & 0777;
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask & 0777;
}

}  // namespace

unsigned ModeForFileAt(const std::filesystem::path& target) {
    struct stat old;
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        return old.st_mode & 07777;
    return 0666 & ~CurrentUmask();
}

int WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes) {
    return WriteFileReplacing(path, [bytes](FileSink& sink) { return sink.Write(bytes); });
}

int WriteFileReplacing(const std::filesystem::path& path, const Producer& produce) {
    try {
        StagedFile file(path, produce);
        return file.Error() != 0 ? file.Error() : file.Place();
    } catch (const std::bad_alloc&) {
        return ENOMEM;
    }
}

StagedFile::StagedFile(const std::filesystem::path& path, const Producer& produce) {
    try {
        target_ = WriteTargetOf(path);
        if ((error_ = NotReplaceable(target_)) != 0)
            return;
        std::filesystem::path dir = target_.parent_path();
        if (dir.empty())
            dir = ".";
        if (AskCommitStep(CommitStep::kCreateTemporary, target_) != StepOutcome::kGo) {
            error_ = EIO;
            return;
        }
        std::string pattern = (dir / (std::string(kTemporaryHead) + "XXXXXX.tmp")).string();
        fd_ = FileDescriptor(::mkostemps(pattern.data(), 4, O_CLOEXEC));
        if (!fd_.IsOpen()) {
            error_ = errno;
            return;
        }
        temporary_ = pattern;
        guard_ = FileDescriptor(::dup(fd_.get()));
        if (guard_.IsOpen())
            ::flock(guard_.get(), LOCK_EX);
        ::fchmod(fd_.get(), ModeForFileAt(target_));
        FdSink sink(fd_.get());
        errno = 0;
        if (!produce(sink))
            error_ = sink.error() != 0 ? sink.error() : (errno != 0 ? errno : EIO);
    } catch (const std::bad_alloc&) {
        error_ = ENOMEM;
    }
}

StagedFile::~StagedFile() {
    if (!placed_ && !temporary_.empty())
        ::unlink(temporary_.c_str());
}

int StagedFile::Sync() {
    if (error_ != 0 || synced_)
        return error_;
    if (::fsync(fd_.get()) != 0)
        error_ = errno;
    if (!fd_.Close() && error_ == 0)
        error_ = errno;
    synced_ = error_ == 0;
    return error_;
}

int StagedFile::Rename() {
    if (error_ != 0 || placed_)
        return error_;
    if (!synced_)
        return error_ = EINVAL;
    if (::rename(temporary_.c_str(), target_.c_str()) != 0)
        return error_ = errno;
    placed_ = true;
    guard_.Close();
    return 0;
}

int StagedFile::Place() {
    if (int error = Sync(); error != 0)
        return error;
    const bool wasPlaced = placed_;
    if (int error = Rename(); error != 0)
        return error;
    if (!wasPlaced)
        SyncDirectory(target_);
    return 0;
}

std::filesystem::path KeepDamagedCopy(const std::filesystem::path& path, std::string_view bytes) {
    try {
        bool linkable = true;
        for (int n = 0; n < kDamagedNames; ++n) {
            std::filesystem::path copy = DamagedName(path, n);
            // A second name costs nothing, however large the file.
            if (linkable &&
                ::linkat(AT_FDCWD, path.c_str(), AT_FDCWD, copy.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                SyncDirectory(copy);
                return copy;
            }
            if (linkable && errno == EEXIST)
                continue;
            linkable = false;
            // O_EXCL: an earlier copy is never overwritten, even by a race.
            FileDescriptor fd(::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
            if (!fd.IsOpen()) {
                if (errno == EEXIST)
                    continue;
                return {};
            }
            if (!WriteSyncClose(std::move(fd),
                                [bytes](FileSink& sink) { return sink.Write(bytes); })) {
                const int error = errno;
                ::unlink(copy.c_str());
                errno = error;
                return {};
            }
            return copy;
        }
        errno = EEXIST;
        return {};
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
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

void RemoveAbandonedTemporaries(const std::filesystem::path& folder) {
    // A scan that fails part way stops there (a range-for would throw from
    // the iterator's step); a later one finds the rest.
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::filesystem::path& path = it->path();
        if (!IsReplacingTemporary(path.filename().string()))
            continue;
        const FileDescriptor fd(
            ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat status;
        // A writer still at work holds its lock.
        if (fd.IsOpen() && ::fstat(fd.get(), &status) == 0 && S_ISREG(status.st_mode) &&
            ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.c_str());
    }
}

bool WriteAllTo(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool SyncFolder(const std::filesystem::path& dir) {
    const FileDescriptor fd(
        ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.IsOpen() && ::fsync(fd.get()) == 0;
}

}  // namespace tavrin
