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
//     temporary, fsynced, renamed, the directory fsynced); a second copy
//     ("Tavrin.commit.Ef34Gh.tmp") stays beside it until the end, so that a
//     record lost half-way still tells which file holds which set;
//  3. checks that every file can be replaced, then renames every temporary
//     over its file;
//  4. removes the record, then its copy.
// Every load first finishes a commit whose record is complete and discards
// what a commit left that never got its record. A record that is damaged,
// or names anything but the data files of its directory (or the current
// target of one that is a link) and temporaries beside them, is acted on by
// no one: the set is reported, not touched. A single file needs no record:
// its one rename is already all or nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/DataLock.h"
#include "data/FileToCommit.h"
#include "data/SaveResult.h"

namespace tavrin {

class StagedFile;

// The commit described above, of files that all live in `directory` (or are
// symbolic links from there: a link is written at its target and stays).
// Takes the exclusive files lock for its length; must not be called while
// this process holds the shared one.
SaveResult CommitFiles(const std::filesystem::path& directory, std::span<const FileToCommit> files);

// For its length, the next commit of this thread carries a staged file of
// another folder along (the safety copy taken before a change) and puts it in
// place before its own change takes effect: the file's bytes are synced with
// the commit's new files, its rename with the commit record (or, for a single
// file, before that file's rename), so that the copy costs the change no
// rounds of syncs of its own. A commit that fails before its change takes
// effect may leave the file staged, as one that never came does: its owner
// then puts it in place itself.
class CommitCompanion {
public:
    explicit CommitCompanion(StagedFile& file);
    ~CommitCompanion();
    CommitCompanion(const CommitCompanion&) = delete;
    CommitCompanion& operator=(const CommitCompanion&) = delete;

private:
    StagedFile* previous_;
};

// Finishes a commit that was interrupted (see above). kPending when a
// complete record could not be applied; the record then stays. With `wait`,
// it gives up at the reader's deadline while a writer holds the files:
// kFailed with the error FilesLock::kTimedOut, nothing touched.
SaveResult FinishInterruptedCommit(const std::filesystem::path& directory,
                                   ReaderWait* wait = nullptr);

// Whether a commit record stands in the directory: its files are then in the
// middle of being replaced and must not be read as a set.
bool CommitRecordStands(const std::filesystem::path& directory);

// What an interrupted commit left, file by file, as far as its record (or
// the record's copy) tells.
struct CommitFileState {
    enum class State {
        kOld,      // not replaced yet: the new bytes wait in `temporary`
        kNew,      // holds the bytes the commit wrote
        kNeither,  // holds neither, and no sound temporary is left
    };
    std::filesystem::path file;       // the data file, or a link's target
    std::filesystem::path temporary;  // empty when none is left
    State state = State::kOld;
};

struct CommitInspection {
    enum class Record {
        kNone,      // no record; temporaries of a commit that never got one
        kComplete,  // a whole record of this directory's files
        kDamaged,   // cut short, changed or unreadable
        kForeign,   // names what no commit of this directory writes
        kLost,      // missing, while a copy of it stays
    };
    Record record = Record::kNone;
    std::string problem;  // what is wrong with the record, when anything is
    std::vector<CommitFileState> files;
    // Everything a commit left in the directory or beside a linked file's
    // target: the record, its copies, the temporaries.
    std::vector<std::filesystem::path> leftovers;

    // Whether any file is in the state.
    bool Any(CommitFileState::State state) const;
    // One set, old or new, whole: what a load may settle without asking.
    bool OneSet() const;
};

// Looks at what a commit left, under the shared files lock; changes nothing.
CommitInspection InspectCommit(const std::filesystem::path& directory);

// The inspection told in lines ("Items.DDG: old; its new data is kept in
// Items.DDG.Ab12Cd.tmp"), paths relative to `directory` where they lie in it.
std::vector<std::string> DescribeCommit(const CommitInspection& inspection,
                                        const std::filesystem::path& directory);

// Moves the record, its copies and every temporary into a new folder
// "commit-<date>_<time>" of `backups`, under the exclusive files lock, and
// leaves the data files as they are. The folder (empty when there was nothing
// to move), or kFailed with the reason; what was moved before a failure
// stays moved.
SaveResult DiscardCommit(const std::filesystem::path& directory,
                         const std::filesystem::path& backups, std::filesystem::path& folder);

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
using CommitStepHook = std::function<StepOutcome(CommitStep, const std::filesystem::path&)>;

// Installs the hook for every commit of the process; an empty one removes it.
void SetCommitStepHookForTesting(CommitStepHook hook);
// What the hook says of a step (kGo without one); a single-file write
// (WriteFileReplacing) asks it too, before it makes its temporary.
StepOutcome AskCommitStep(CommitStep step, const std::filesystem::path& path);

// The CRC-32 (ISO-HDLC, as zlib's) of `bytes`, continuing from `crc`.
std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc = 0);

}  // namespace tavrin
