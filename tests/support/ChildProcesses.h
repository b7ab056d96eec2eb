// Other processes beside a test: a writer stopped while it holds a data
// directory's files lock, and a child that file permissions stop (tests may
// run as root, whom they do not).
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace tavrin::testing {

inline constexpr uid_t kNobody = 65534;
inline constexpr uid_t kSomeoneElse = 1;  // daemon: neither the child nor root

// A process holding the directory's exclusive files lock, as a writer stopped
// mid-commit does: for `hold`, or until the object goes.
class StalledWriter {
public:
    explicit StalledWriter(const std::filesystem::path& directory,
                           std::chrono::milliseconds hold = std::chrono::hours(1)) {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY);
            const char held = (fd >= 0 && ::flock(fd, LOCK_EX) == 0) ? 'y' : 'n';
            [[maybe_unused]] const ssize_t told = ::write(ready[1], &held, 1);
            std::this_thread::sleep_for(hold);
            ::_exit(0);
        }
        char held = 'n';
        if (pid_ > 0 && ::read(ready[0], &held, 1) != 1)
            held = 'n';
        held_ = held == 'y';
        ::close(ready[0]);
        ::close(ready[1]);
    }
    StalledWriter(const StalledWriter&) = delete;
    StalledWriter& operator=(const StalledWriter&) = delete;
    ~StalledWriter() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool Holds() const { return held_; }

private:
    pid_t pid_ = -1;
    bool held_ = false;
};

// Runs `body` in a forked child that file permissions stop: as root it
// becomes the user nobody first. The child's exit status (body's result), or
// -1 when it did not exit.
inline int InUnprivilegedChild(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(125);
        ::_exit(body());
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Makes `path` a file that InUnprivilegedChild cannot open: another user's,
// mode 0600, as root; else the test user's own with mode 0000.
inline bool MakeOthersPrivateFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    if (::geteuid() == 0)
        return ::chown(path.c_str(), kSomeoneElse, kSomeoneElse) == 0 &&
               ::chmod(path.c_str(), 0600) == 0;
    return ::chmod(path.c_str(), 0) == 0;
}

// Lets InUnprivilegedChild write into `directory` (or only read it).
inline bool OpenToChild(const std::filesystem::path& directory, bool writable) {
    if (::geteuid() == 0 && writable)
        return ::chown(directory.c_str(), kNobody, kNobody) == 0 &&
               ::chmod(directory.c_str(), 0755) == 0;
    return ::chmod(directory.c_str(), writable ? 0755 : 0555) == 0;
}

}  // namespace tavrin::testing
