// Advisory locks (flock) on a data directory, so that one writer works on it
// at a time and readers never see half of a set of files.
//
// Two locks, on two different files, so that they do not stand in each
// other's way:
// - the run lock, on ".tavrin.lock" in the directory: held by the program for
//   its whole run and by the command-line tool's writing commands for theirs;
//   only one holder at a time. The holder writes its name into the file, for
//   the messages of those it keeps out;
// - the files lock, on the directory itself: shared while the data files are
//   read, exclusive while a set of them is replaced. It needs no file of its
//   own, so a read-only directory can be read under it.
// Both are released when their object goes, or when the process ends.
#pragma once

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "data/FileDescriptor.h"

namespace tavrin {

// An open file description holding a flock; moves, does not copy.
class HeldLock {
public:
    HeldLock() = default;

    bool IsHeld() const { return fd_.IsOpen(); }
    void Release();

private:
    friend class FilesLock;
    friend class RunLock;
    explicit HeldLock(FileDescriptor fd) : fd_(std::move(fd)) {}
    FileDescriptor fd_;
};

// A reader's patience with a writer that holds the files lock: one deadline
// for every wait of one read, so that a stalled writer holds it up for a
// bounded time, and one word, the first time it has to wait at all.
class ReaderWait {
public:
    static constexpr std::chrono::seconds kDefaultLimit{10};

    // The deadline is Limit() from now.
    explicit ReaderWait(std::function<void()> onWaiting = {});

    // Tells `onWaiting`, the first time only.
    void Waiting();
    bool Expired() const { return std::chrono::steady_clock::now() >= deadline_; }

    static std::chrono::milliseconds Limit();
    // Tests only: another limit for every wait of the process; nullopt
    // restores the default.
    static void SetLimitForTesting(std::optional<std::chrono::milliseconds> limit);

private:
    std::function<void()> onWaiting_;
    std::chrono::steady_clock::time_point deadline_;
    bool told_ = false;
};

class FilesLock {
public:
    // The `error` of a wait that ran out of time: a writer still holds it.
    static constexpr int kTimedOut = EWOULDBLOCK;

    // Not held (IsHeld false) when the directory cannot be opened, or, with
    // a ReaderWait, once its deadline has passed; `error` then says why
    // (kTimedOut for the deadline). Without one they wait for ever.
    static HeldLock Shared(const std::filesystem::path& directory, int* error = nullptr);
    static HeldLock Shared(const std::filesystem::path& directory, ReaderWait& wait,
                           int* error = nullptr);
    static HeldLock Exclusive(const std::filesystem::path& directory, int* error = nullptr);
    static HeldLock Exclusive(const std::filesystem::path& directory, ReaderWait& wait,
                              int* error = nullptr);

private:
    static HeldLock Lock(const std::filesystem::path& directory, int operation, ReaderWait* wait,
                         int* error);
};

class RunLock {
public:
    enum class Outcome {
        kHeld,         // this process now holds it
        kBusy,         // another run holds it
        kUnavailable,  // no lock file can be made: a read-only place
        kRefused,      // the lock file is there but cannot be taken
    };
    static constexpr char kFileName[] = ".tavrin.lock";

    // What a caller says of itself and learns of the lock besides the outcome.
    struct Attempt {
        // In: written into the lock file with the process id once it is held
        // ("tavrin-cli 4242"); nothing when empty.
        std::string holder;
        // Out, kRefused: what is wrong with the lock file, to follow its name
        // in a message ("is a symbolic link").
        std::string problem;
        // Out, kBusy: the holder's name and process as it wrote them
        // ("tavrin-cli", 4242); empty and 0 when unknown. Only for the
        // message: any process that can write the file may write there.
        std::string heldBy;
        long heldByProcess = 0;
    };

    // Never waits.
    [[nodiscard]] static Outcome TryAcquire(const std::filesystem::path& directory, HeldLock& lock,
                                            Attempt* attempt = nullptr);

    // The holder names the program and the tool write.
    static constexpr char kProgramHolder[] = "tavrin";
    static constexpr char kToolHolder[] = "tavrin-cli";
};

}  // namespace tavrin
