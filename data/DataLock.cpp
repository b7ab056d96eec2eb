/*
 * Takes and drops flock locks on a data directory. Each lock starts as a newly opened descriptor
 * that Flock locks and that then moves into a HeldLock, so the lock lives as long as that
 * descriptor stays open. FilesLock locks the directory itself and either blocks or, given a
 * ReaderWait, polls until its deadline. RunLock tries a lock file once; the winner writes its name
 * and process id there, and a process kept out parses them back for its message.
 */
#include "data/DataLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

namespace tavrin {
namespace {

using std::chrono::milliseconds;

// On false, errno is still the one flock set, and callers read it straight away to tell a lock
// held elsewhere (EWOULDBLOCK) from a real failure.
bool Flock(int fd, int operation) {
    for (;;) {
        if (::flock(fd, operation) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

// In milliseconds. Zero is a real limit, not the default: the deadline has then passed at once,
// and a wait gets a single try.
std::atomic<std::int64_t>& LimitForTesting() {
    static std::atomic<std::int64_t> limit{-1};  // -1: the default
    return limit;
}

std::string Reason(int error) {
    return std::generic_category().message(error);
}

// Reads "NAME PID\n" as a holder wrote it; anything else is an unknown
// holder, so that no stray bytes of the file reach a message.
void ReadHolder(int fd, RunLock::Attempt& attempt) {
    char buffer[64];
    const ssize_t got = ::pread(fd, buffer, sizeof buffer, 0);
    if (got <= 0)
        return;
    std::string_view text(buffer, static_cast<std::size_t>(got));
    const std::size_t end = text.find('\n');
    const std::size_t space = text.find(' ');
    // The newline marks a finished line. A holder empties the file before it writes, so a reader
    // may come between the two and find nothing.
    if (end == std::string_view::npos || space == std::string_view::npos || space > end)
        return;
    const std::string_view name = text.substr(0, space);
    const std::string_view pid = text.substr(space + 1, end - space - 1);
    if (name != RunLock::kProgramHolder && name != RunLock::kToolHolder)
        return;
    long process = 0;
    const auto [rest, ec] = std::from_chars(pid.data(), pid.data() + pid.size(), process);
    // The number must fill the whole field: "42x" stops at the x and is refused, and "-5" reads
    // but is not positive.
    if (ec != std::errc() || rest != pid.data() + pid.size() || process <= 0)
        return;
    attempt.heldBy = name;
    attempt.heldByProcess = process;
}

void WriteHolder(int fd, const std::string& holder) {
    // Emptied even when there is no name to write, so that an earlier holder's name is not
    // reported as this one's.
    if (::ftruncate(fd, 0) != 0 || holder.empty())
        return;
    const std::string line = holder + ' ' + std::to_string(::getpid()) + '\n';
    // Only for others' messages: a lock held without its name is still held.
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, line.data(), line.size(), 0);
}

}  // namespace

void HeldLock::Release() {
    fd_.Close();  // closing the last descriptor drops the flock
}

ReaderWait::ReaderWait(std::function<void()> onWaiting)
    : onWaiting_(std::move(onWaiting)), deadline_(std::chrono::steady_clock::now() + Limit()) {}

void ReaderWait::Waiting() {
    if (told_)
        return;
    // Set before the call, so that a callback that throws or comes back here is not run twice.
    told_ = true;
    if (onWaiting_)
        onWaiting_();
}

milliseconds ReaderWait::Limit() {
    const std::int64_t limit = LimitForTesting().load();
    return limit >= 0 ? milliseconds(limit) : milliseconds(kDefaultLimit);
}

void ReaderWait::SetLimitForTesting(std::optional<milliseconds> limit) {
    LimitForTesting().store(limit ? limit->count() : -1);
}

// Each call opens the directory anew, and flock treats separate opens as rivals even within one
// process. Asking for the exclusive lock while still holding a shared one therefore waits on
// oneself, without end if there is no ReaderWait.
HeldLock FilesLock::Lock(const std::filesystem::path& directory, int operation, ReaderWait* wait,
                         int* error) {
    const std::filesystem::path dir = directory.empty() ? "." : directory;
    FileDescriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    int failure = fd.IsOpen() ? 0 : errno;
    if (fd.IsOpen() && wait == nullptr) {
        if (Flock(fd.get(), operation))
            return HeldLock(std::move(fd));
        failure = errno;
    }
    // Polled rather than blocked on, so that the wait can end.
    for (milliseconds pause{1}; fd.IsOpen() && wait != nullptr;
         pause = std::min(pause * 2, milliseconds(50))) {
        // Tried before the deadline is looked at, so an expired wait still gets a free lock. The
        // pauses run 1, 2, 4, 8, 16, 32, then 50 ms, and are not cut short at the deadline.
        if (Flock(fd.get(), operation | LOCK_NB))
            return HeldLock(std::move(fd));
        if (errno != EWOULDBLOCK) {
            failure = errno;
            break;
        }
        if (wait->Expired()) {
            failure = kTimedOut;
            break;
        }
        wait->Waiting();
        std::this_thread::sleep_for(pause);
    }
    // Written on failure only; after a success the caller's variable keeps its old value.
    if (error != nullptr)
        *error = failure;
    return {};
}

HeldLock FilesLock::Shared(const std::filesystem::path& directory, int* error) {
    return Lock(directory, LOCK_SH, nullptr, error);
}

HeldLock FilesLock::Shared(const std::filesystem::path& directory, ReaderWait& wait, int* error) {
    return Lock(directory, LOCK_SH, &wait, error);
}

HeldLock FilesLock::Exclusive(const std::filesystem::path& directory, int* error) {
    return Lock(directory, LOCK_EX, nullptr, error);
}

HeldLock FilesLock::Exclusive(const std::filesystem::path& directory, ReaderWait& wait,
                              int* error) {
    return Lock(directory, LOCK_EX, &wait, error);
}

// `lock` is assigned only on kHeld; every other outcome leaves it as it was, and the descriptor
// opened here closes on return.
RunLock::Outcome RunLock::TryAcquire(const std::filesystem::path& directory, HeldLock& lock,
                                     Attempt* attempt) {
    Attempt ignored;
    Attempt& result = attempt != nullptr ? *attempt : ignored;
    const auto refuse = [&result](std::string problem) {
        result.problem = std::move(problem);
        return Outcome::kRefused;
    };
    const std::filesystem::path path = (directory.empty() ? "." : directory) / kFileName;
    // No link is followed and no FIFO or device waited on: whatever stands
    // under the name must itself be the lock file.
    constexpr int kOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    // Opened without O_TRUNC, because the text may belong to a current holder.
    FileDescriptor fd(::open(path.c_str(), O_RDWR | O_CREAT | kOpenFlags, 0644));
    const bool writable = fd.IsOpen();
    if (!fd.IsOpen()) {
        // Kept because lstat below may overwrite errno.
        const int createError = errno;
        struct stat standing {};
        if (::lstat(path.c_str(), &standing) != 0) {
            // Only a missing file in a place that forbids making one counts as unavailable; a full
            // disk, for example, is refused with its reason.
            if (errno == ENOENT && (createError == EROFS || createError == EACCES))
                return Outcome::kUnavailable;
            return refuse("cannot be made: " + Reason(createError));
        }
        if (S_ISLNK(standing.st_mode))
            return refuse("is a symbolic link");
        if (!S_ISREG(standing.st_mode))
            return refuse("is not a regular file");
        // A lock file of another user or in a read-only place locks as well
        // when it can be read.
        fd = FileDescriptor(::open(path.c_str(), O_RDONLY | kOpenFlags));
        if (!fd.IsOpen()) {
            std::string problem = "cannot be opened: " + Reason(errno);
            if (standing.st_uid != ::geteuid())
                problem += " (it belongs to another user)";
            return refuse(problem);
        }
    }
    struct stat opened {};
    // Checks what was opened rather than what the name stood for earlier. It also covers a first
    // open that succeeded, where lstat was not asked: Linux opens a FIFO for reading and writing
    // without complaint.
    if (::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode))
        return refuse("is not a regular file");
    if (!Flock(fd.get(), LOCK_EX | LOCK_NB)) {
        // Saved before ReadHolder, whose pread may change errno.
        const int error = errno;
        if (error == EWOULDBLOCK)
            ReadHolder(fd.get(), result);
        return error == EWOULDBLOCK ? Outcome::kBusy : refuse("cannot be locked: " + Reason(error));
    }
    // Only after the lock is won, or it would wipe the name of the run that holds it. A read-only
    // descriptor can carry the lock but cannot change the text.
    if (writable)
        WriteHolder(fd.get(), result.holder);
    lock = HeldLock(std::move(fd));
    return Outcome::kHeld;
}

}  // namespace tavrin
