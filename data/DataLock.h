// Advisory locks (flock) on a data directory, so that one writer works on it
// at a time and readers never see half of a set of files.
//
// Two locks, on two different files, so that they do not stand in each
// other's way:
// - the run lock, on ".tavrin.lock" in the directory: held by the program for
//   its whole run and by the command-line tool's writing commands for theirs;
//   only one holder at a time;
// - the files lock, on the directory itself: shared while the data files are
//   read, exclusive while a set of them is replaced. It needs no file of its
//   own, so a read-only directory can be read under it.
// Both are released when their object goes, or when the process ends.
#pragma once

#include <filesystem>

namespace tavrin {

// An open file description holding a flock; moves, does not copy.
class HeldLock {
public:
    HeldLock() = default;
    HeldLock(HeldLock&& other) noexcept;
    HeldLock& operator=(HeldLock&& other) noexcept;
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    ~HeldLock();

    bool IsHeld() const { return fd_ >= 0; }
    void Release();

private:
    friend class FilesLock;
    friend class RunLock;
    explicit HeldLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

class FilesLock {
public:
    // Wait for the lock. Not held (IsHeld false) when the directory cannot be
    // opened; `error` then says why.
    static HeldLock Shared(const std::filesystem::path& directory, int* error = nullptr);
    static HeldLock Exclusive(const std::filesystem::path& directory, int* error = nullptr);

private:
    static HeldLock Lock(const std::filesystem::path& directory, int operation, int* error);
};

class RunLock {
public:
    enum class Outcome {
        kHeld,         // this process now holds it
        kBusy,         // another run holds it
        kUnavailable,  // the lock file cannot be made (a read-only place)
    };
    static constexpr char kFileName[] = ".tavrin.lock";

    // Never waits.
    static Outcome TryAcquire(const std::filesystem::path& directory, HeldLock& lock);
};

}  // namespace tavrin
