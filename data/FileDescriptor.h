// FileDescriptor: an open POSIX file descriptor with one owner, closed exactly
// once: by Close(), which reports what close(2) said (a write-back error
// shows there on some file systems), or else when the owner goes. Moving
// hands the descriptor on; the moved-from object holds none.
#pragma once

#include <cerrno>
#include <utility>

#include <unistd.h>

namespace tavrin {

class FileDescriptor {
public:
    FileDescriptor() = default;
    // Takes `fd`, as open(2) returned it: -1 holds nothing.
    explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
    ~FileDescriptor() { Reset(); }

    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            Reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }

    // Closes now: false, with errno set, when close(2) failed. Nothing is
    // held afterwards either way, and true when nothing was held.
    bool Close() noexcept {
        const int fd = std::exchange(fd_, -1);
        return fd < 0 || ::close(fd) == 0;
    }

private:
    // A close on an exit path leaves errno as the failure that took it.
    void Reset() noexcept {
        if (fd_ >= 0) {
            const int saved = errno;
            ::close(std::exchange(fd_, -1));
            errno = saved;
        }
    }

    int fd_ = -1;
};

}  // namespace tavrin
