// Replacing a set of data files together, so that after a crash or a failure
// at any instant the next load finds every file of the set old or every file
// new.
//
// A commit, under the directory's exclusive files lock:
//  1. writes every file to a temporary of a unique name beside it
//     ("Items.DDG.Ab12Cd.tmp") and fsyncs it;
//  2. records durably that the set is complete: "Tavrin.commit" names each
//     temporary and its file with the size and a CRC-32 of the new bytes, and
//     ends with a checksum of the record itself (written through a
//     temporary, fsynced, renamed, the directory fsynced);
//  3. renames every temporary over its file;
//  4. removes the record.
// Every load first finishes a commit whose record is complete, discards
// temporaries that no complete record names, and ignores a torn record. A
// single file needs no record: its one rename is already all or nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/DataLock.h"

namespace tavrin {

// Where a producer writes a file's bytes, in as many pieces as it likes.
class FileSink {
public:
    // false once a write failed; the error is then kept.
    virtual bool Write(std::string_view bytes) = 0;

protected:
    ~FileSink() = default;
};

// One file of a set: where it goes and what writes its bytes (false when it
// could not make them, for instance for want of memory).
struct FileToCommit {
    std::filesystem::path path;
    std::function<bool(FileSink&)> produce;
};

// How a save went. On kFailed no file was replaced; on kPending the new set
// is recorded durably but not every file was replaced yet: the next load
// finishes it. `file` is the data file concerned and `error` the system's
// errno (0 when `detail` says what went wrong instead).
struct SaveResult {
    enum class State { kSaved, kFailed, kPending };
    State state = State::kSaved;
    std::string file;
    int error = 0;
    std::string detail;

    bool Saved() const { return state == State::kSaved; }
    // The system's reason ("No space left on device"), or the detail.
    std::string Reason() const;

    static SaveResult Failed(std::string file, int error, std::string detail = {});
};

// The commit described above, of files that all live in `directory` (or are
// symbolic links from there: a link is written at its target and stays).
// Takes the exclusive files lock for its length; must not be called while
// this process holds the shared one.
SaveResult CommitFiles(const std::filesystem::path& directory, std::span<const FileToCommit> files);

// Finishes a commit that was interrupted (see above). kPending when a
// complete record could not be applied; the record then stays. With `wait`,
// it gives up at the reader's deadline while a writer holds the files:
// kFailed with the error FilesLock::kTimedOut, nothing touched.
SaveResult FinishInterruptedCommit(const std::filesystem::path& directory,
                                   ReaderWait* wait = nullptr);

// Whether a commit record stands in the directory: its files are then in the
// middle of being replaced and must not be read as a set.
bool CommitRecordStands(const std::filesystem::path& directory);

// Holds the shared files lock over the loads of one set of files, after
// finishing or discarding what an interrupted commit left.
// A writer that holds the files longer than a reader waits (ReaderWait)
// stops the read instead: `onWaiting` hears once that the read waits.
class ConsistentRead {
public:
    explicit ConsistentRead(const std::filesystem::path& directory,
                            std::function<void()> onWaiting = {});

    // Not Saved() when an interrupted commit could not be finished, or when
    // the files are InUse(): the files do not then make one set, and must
    // neither be read nor written.
    const SaveResult& Recovery() const { return recovery_; }
    // Another program was still saving the files when the wait ran out.
    bool InUse() const { return inUse_; }

private:
    SaveResult recovery_;
    bool inUse_ = false;
    HeldLock lock_;
};

// The name of the commit record in a data directory.
inline constexpr char kCommitRecordName[] = "Tavrin.commit";

// --- Test seam -------------------------------------------------------------
// Every step of a commit that touches the file system first asks the hook,
// so that tests can make it fail there (as if the system call had failed with
// EIO) or stop there (as if the process had been killed: nothing after it
// runs, nothing is cleaned up).
enum class CommitStep {
    kCreateTemporary,
    kWriteTemporary,
    kSyncTemporary,
    kWriteRecord,
    kSyncRecord,
    kPlaceRecord,
    kSyncDirectory,
    kRename,
    kRemoveRecord,
};
enum class StepOutcome { kGo, kFail, kStop };
using CommitStepHook = std::function<StepOutcome(CommitStep, const std::filesystem::path&)>;

// Installs the hook for every commit of the process; an empty one removes it.
void SetCommitStepHookForTesting(CommitStepHook hook);
// What the hook says of a step (kGo without one); a single-file write
// (WriteFileReplacing) asks it too, before it makes its temporary.
StepOutcome AskCommitStep(CommitStep step, const std::filesystem::path& path);

// The CRC-32 (ISO-HDLC, as zlib's) of `bytes`, continuing from `crc`.
std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc = 0);

}  // namespace tavrin
