// Bringing the data files up to date with the journal beside them (a
// checkpoint) without the program's tables: the files' records are read
// anew, the journal's entries applied to them as far as it reached when the
// run began, and the result committed; the journal then keeps only what was
// appended meanwhile. The program's window goes on recording while it runs.
#pragma once

#include <atomic>
#include <filesystem>
#include <thread>

#include "data/FileCommit.h"

namespace tavrin {

// One checkpoint, on the calling thread. kSaved, doing nothing, when there is
// no journal or nothing in it to apply (a journal the next load must report
// is left to it).
SaveResult CheckpointJournal(const std::filesystem::path& directory);

// Runs CheckpointJournal on a thread of its own, one run at a time. The
// object waits for a run when it goes.
class BackgroundCheckpoint {
public:
    explicit BackgroundCheckpoint(std::filesystem::path directory);
    ~BackgroundCheckpoint();
    BackgroundCheckpoint(const BackgroundCheckpoint&) = delete;
    BackgroundCheckpoint& operator=(const BackgroundCheckpoint&) = delete;

    // Starts a run unless one is running.
    void Start();
    // Takes the data files' checksums on the thread instead (CurrentBase),
    // so that the first change of a run need not wait for them.
    void StartTakingBase();
    // Waits until no run is going on.
    void Wait();
    bool Running() const { return running_.load(); }

private:
    template <typename Work>
    void Run(Work work);

    std::filesystem::path directory_;
    std::thread thread_;
    std::atomic<bool> running_{false};
};

}  // namespace tavrin
