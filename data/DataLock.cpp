#include "data/DataLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace tavrin {
namespace {

bool Flock(int fd, int operation) {
    for (;;) {
        if (::flock(fd, operation) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

}  // namespace

HeldLock::HeldLock(HeldLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

HeldLock& HeldLock::operator=(HeldLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

HeldLock::~HeldLock() {
    Release();
}

void HeldLock::Release() {
    if (fd_ >= 0)
        ::close(fd_);  // closing the last descriptor drops the flock
    fd_ = -1;
}

HeldLock FilesLock::Lock(const std::filesystem::path& directory, int operation, int* error) {
    const std::filesystem::path dir = directory.empty() ? "." : directory;
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || !Flock(fd, operation)) {
        if (error != nullptr)
            *error = errno;
        if (fd >= 0)
            ::close(fd);
        return {};
    }
    return HeldLock(fd);
}

HeldLock FilesLock::Shared(const std::filesystem::path& directory, int* error) {
    return Lock(directory, LOCK_SH, error);
}

HeldLock FilesLock::Exclusive(const std::filesystem::path& directory, int* error) {
    return Lock(directory, LOCK_EX, error);
}

RunLock::Outcome RunLock::TryAcquire(const std::filesystem::path& directory, HeldLock& lock) {
    const std::filesystem::path path = (directory.empty() ? "." : directory) / kFileName;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return Outcome::kUnavailable;
    if (!Flock(fd, LOCK_EX | LOCK_NB)) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? Outcome::kBusy : Outcome::kUnavailable;
    }
    lock = HeldLock(fd);
    return Outcome::kHeld;
}

}  // namespace tavrin
