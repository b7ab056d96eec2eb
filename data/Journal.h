// The change journal beside the data files ("Tavrin.journal"): each change
// the program makes is appended to it as one checksummed entry and made
// durable there, instead of rewriting the data files; the data files catch
// up through a commit (a checkpoint) and the journal then goes.
//
// The file is a sequence of frames: a base frame first, then entries. A base
// frame names the four data files by size and CRC-32 (and, when they stood on
// disk as it was written, by their identities, so that a reader can tell
// them unchanged without reading them) and the offset in the journal from
// which the entries after it apply to files with those bytes;
// a checkpoint appends one before it commits, so that whichever files a crash
// leaves, exactly the entries they lack are applied. A reader applies the
// entries after the last base its files match; a journal no base of which
// matches belongs to other files and is never applied. A frame that ends
// early or fails its checksum ends the journal (a torn last append).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/ActivityList.h"
#include "data/ChangeLog.h"
#include "data/FileIO.h"
#include "data/FileToCommit.h"
#include "data/Records.h"
#include "data/SaveResult.h"

namespace tavrin {

inline constexpr char kJournalFile[] = "Tavrin.journal";

// Which file stands at a path, as stat tells it. The change time cannot be
// set back by a program, so a file rewritten in place (even with the same
// size and its modification time put back) or copied in has another.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t mtime = 0;
    std::int64_t mtimeNs = 0;
    std::int64_t ctime = 0;
    std::int64_t ctimeNs = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identities of the four data files as they stand, in the order of
// kDataFiles (none for a missing one); std::nullopt when one of them cannot
// be examined.
using DataFileIdentities = std::array<std::optional<FileIdentity>, 4>;
std::optional<DataFileIdentities> CurrentIdentities(const std::filesystem::path& directory);

// What a data file held: present or not, its size and CRC-32; and, when
// known, the identity of the file that held those bytes.
struct FileState {
    bool present = false;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
    std::optional<FileIdentity> identity;
    // The same bytes, whichever file holds them.
    friend bool operator==(const FileState& a, const FileState& b) {
        return a.present == b.present && a.size == b.size && a.crc == b.crc;
    }
};
// The four data files in the order of kDataFiles.
using BaseState = std::array<FileState, 4>;

// The state of the data files of `directory` now, with their identities;
// std::nullopt when one of them is there but cannot be read. CRCs are
// remembered by file identity, so a file read once is not read again. Only
// the files `checksum` names are checksummed (the others' CRC is 0).
std::optional<BaseState> CurrentBase(const std::filesystem::path& directory,
                                     std::array<bool, 4> checksum = {true, true, true, true});
// Remembers the CRC of a file just written with `bytes`' CRC and size.
void RememberFileCrc(const std::filesystem::path& path, std::uint64_t size, std::uint32_t crc);

// The identity of the journal file as last seen: a change of it means
// another writer appended or a checkpoint replaced it.
struct JournalStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t seconds = 0;
    long nanoseconds = 0;
    friend bool operator==(const JournalStamp&, const JournalStamp&) = default;
};
std::optional<JournalStamp> JournalStampOf(const std::filesystem::path& directory);

// What a reader found in the journal.
struct JournalRead {
    enum class State {
        kNone,       // no journal, or one that holds no entries to apply
        kApplies,    // `changes` apply to the files beside it
        kOtherBase,  // written over other files: not applied
        kUnreadable  // there, but cannot be read: not applied
    };
    State state = State::kNone;
    std::vector<RecordChange> changes;  // every entry's changes, in order
    std::size_t entries = 0;
    // Where the last entry applied ends in the journal.
    std::uint64_t end = 0;
    // A base of the journal names the files as they stand.
    bool baseMatches = false;
    // Every byte of it belongs to a sound frame (no torn append at its end),
    // so that an entry appended to it is read.
    bool whole = false;
    // What was wrong (kOtherBase, kUnreadable, or a damaged entry that ended
    // the entries applied early).
    std::string problem;
};

// Whether a table that applied `read` may append its next entry to the same
// journal: the journal's base names the files, all of it was applied and
// nothing torn ends it.
inline bool AppendableAfter(const JournalRead& read) {
    return read.baseMatches && read.whole && read.problem.empty() &&
           read.state != JournalRead::State::kOtherBase &&
           read.state != JournalRead::State::kUnreadable;
}

// Reads the journal of `directory` against its files as they stand. An entry
// that does not fit the files (a position beyond a table) ends the entries
// applied, with `problem` saying so.
// Only the journal's first `limit` bytes are read.
[[nodiscard]] JournalRead ReadJournal(const std::filesystem::path& directory,
                                      std::uint64_t limit = UINT64_MAX);

// Apply the vendor changes, or the inventory changes, of a JournalRead to a
// table's records as its files gave them (before any sort), skipping the
// other table's. false when one does not fit: the records may then be
// part-changed and must be dropped. May throw std::bad_alloc.
[[nodiscard]] bool ApplyVendorChanges(std::span<const RecordChange> changes,
                                      std::vector<VendorRecord>& vendors);
[[nodiscard]] bool ApplyInventoryChanges(std::span<const RecordChange> changes,
                                         std::vector<ItemRecord>& items,
                                         std::vector<ActivityList>& lists,
                                         std::vector<CustomerRecord>& customers);

// Why AppendJournalEntry refused a journal that is not the one `stamp` names:
// the caller then writes the data files instead.
inline constexpr char kJournalNotOurs[] = "the journal was changed by another program";

// Appends `changes` as one entry, creating the journal over `base` when none
// stands (`stamp` empty; else it must be the journal `stamp` names). Durable (fdatasync, and the
// directory's sync for a new file) before it returns kSaved; on failure the journal is as it was.
// `stamp` gets the journal's identity after the append.
SaveResult AppendJournalEntry(const std::filesystem::path& directory,
                              std::span<const RecordChange> changes, const BaseState& base,
                              std::optional<JournalStamp>& stamp);

// Commits `files` (data files of `directory`). When a journal stands, the
// state the commit makes is first appended to it as a base frame, and after
// the commit the journal is removed: `files` must then hold every data file
// that differs from the journal's state.
SaveResult CommitBesideJournal(const std::filesystem::path& directory,
                               std::span<const FileToCommit> files);

// The checkpoint's commit: `files` hold the data files' records with the
// journal's entries up to `appliedTo` applied. After the commit the journal
// is replaced by one over the new files holding only the entries after
// `appliedTo` (appended meanwhile). The caller holds CommitLock().
SaveResult CommitJournalPrefix(const std::filesystem::path& directory,
                               std::span<const FileToCommit> files, std::uint64_t appliedTo);

// Held for the length of any commit beside a journal, so that a checkpoint
// running on another thread and the program's own commits take turns.
std::unique_lock<std::recursive_mutex> CommitLock();

// --- A checkpoint of this process, as the program's tables see it ----------
// While one runs, only it changes the data files; afterwards the stamps the
// tables remember are carried over to what it left, so that the next refill
// reads nothing back and the next entry goes to the new journal.
bool CheckpointRunning(const std::filesystem::path& directory);
void SetCheckpointRunning(const std::filesystem::path& directory, bool running);
std::optional<JournalStamp> AfterCheckpoints(const std::filesystem::path& directory,
                                             std::optional<JournalStamp> seen);
std::optional<FileTime> AfterCheckpoints(const std::filesystem::path& file,
                                         std::optional<FileTime> seen);

// Removes a journal whose entries the files already hold, durably; false
// when it could not.
[[nodiscard]] bool RemoveJournal(const std::filesystem::path& directory);

// Moves a journal that cannot be applied out of the way, as a damaged data
// file is; the new path or empty.
std::filesystem::path SetJournalAside(const std::filesystem::path& directory);

// The size past which the program writes the data files and empties the
// journal (4 MiB: some twenty thousand sales, replayed by a reader in
// milliseconds).
std::uint64_t JournalBound();

// --- Test seam ---------------------------------------------------------------
// Each system call of an append and of the journal's part of a commit asks
// the hook first (as CommitStepHook does for the commit).
enum class JournalStep { kCreate, kWrite, kSync, kSyncDirectory, kRemove, kReplace };
using JournalStepHook = std::function<StepOutcome(JournalStep)>;
void SetJournalStepHookForTesting(JournalStepHook hook);
// 0 restores the default bound.
void SetJournalBoundForTesting(std::uint64_t bytes);

}  // namespace tavrin
