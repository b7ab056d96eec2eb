/*
 * Keeps a journal of record changes beside the four data files, so that a small change is appended
 * and synced without rewriting them. The journal is a run of checksummed frames: bases, which name
 * a state of the files, and entries, which hold changes. Reading finds the last base that the
 * present files match and returns the entries those files lack. A commit first appends a base for
 * the files it is about to write, then replaces them, then removes or shortens the journal. That
 * order must stay, since it tells a reader after a crash which entries are already in the files.
 */
#include "data/Journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <new>

#include "data/DataFiles.h"
#include "data/FileCommit.h"
#include "data/FileDamage.h"
#include "data/FileDescriptor.h"
#include "data/FileIO.h"

namespace tavrin {
namespace fs = std::filesystem;
namespace {

// --- Seam ----------------------------------------------------------------------

JournalStepHook& Hook() {
    static JournalStepHook hook;
    return hook;
}

// Without a hook each step goes ahead. A kFail sets errno, so callers report it through the same
// path as a failing system call; on kStop they return at once and undo nothing, which leaves the
// files as an interrupted process would.
StepOutcome Ask(JournalStep step) {
    if (!Hook())
        return StepOutcome::kGo;
    StepOutcome outcome = Hook()(step);
    if (outcome == StepOutcome::kFail)
        errno = EIO;
    return outcome;
}

// An empty path means the current directory, which needs a name before it can be opened, synced or
// made absolute.
fs::path DirOf(const fs::path& directory) {
    return directory.empty() ? fs::path(".") : directory;
}

// --- CRCs of the data files, by identity ----------------------------------------

std::optional<FileIdentity> IdentityOf(const fs::path& path) {
    struct stat st;
    // errno stays as stat set it: CurrentBase and CurrentIdentities read it to tell a missing file
    // from one they cannot look at.
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev),
                        static_cast<std::uint64_t>(st.st_ino),
                        static_cast<std::uint64_t>(st.st_size),
                        st.st_mtim.tv_sec,
                        st.st_mtim.tv_nsec,
                        st.st_ctim.tv_sec,
                        st.st_ctim.tv_nsec};
}

// The file system's clock as it stamps files (the coarse real-time clock).
std::pair<std::int64_t, std::int64_t> FileClockNow() {
    // A finer clock would run ahead of the stamps, and Settled would then accept a file stamped in
    // a tick that has not ended.
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return {now.tv_sec, now.tv_nsec};
}

// Whether an identity taken after `before` (the file clock then) can tell a
// later change: a file changed in the tick that stamped it would keep its
// identity, so one stamped at or after `before` is not relied on.
bool Settled(const FileIdentity& id, std::pair<std::int64_t, std::int64_t> before) {
    // With the clock at 100 s and 8,000,000 ns, a file stamped at 100 s and 4,000,000 ns is
    // settled. One stamped at exactly 8,000,000 ns is not, since a second change in that tick
    // would carry the same stamp.
    return std::pair{id.ctime, id.ctimeNs} < before;
}

std::mutex& CrcMutex() {
    static std::mutex mutex;
    return mutex;
}
// Keyed by the path of the file; an entry counts only while the identity beside the checksum
// equals the file's present one. Use it only with CrcMutex held.
std::map<std::string, std::pair<FileIdentity, std::uint32_t>>& CrcCache() {
    static std::map<std::string, std::pair<FileIdentity, std::uint32_t>> cache;
    return cache;
}

// --- Frames ----------------------------------------------------------------------
//
// A frame: "TVJ1", the type ('B' base, 'E' entry), three zero bytes, the
// payload's length (u32), a CRC-32 of the type, length and payload (u32),
// then the payload. Numbers little-endian.

constexpr char kMagic[4] = {'T', 'V', 'J', '1'};
// Magic 4, type 1, zeros 3, length 4, checksum 4.
constexpr std::size_t kFrameHead = 16;
constexpr char kBaseFrame = 'B';
constexpr char kEntryFrame = 'E';
// The offset from which entries apply (8 bytes), then for each of the four files a presence byte,
// its size (8) and its CRC (4): 60 bytes.
constexpr std::size_t kBasePayload = 8 + 4 * 13;
// The same followed by each file's identity: a flag byte (known or not),
// device, inode, modification and change times (seconds u64, nanoseconds
// u32).
constexpr std::size_t kIdentityBytes = 1 + 8 + 8 + 8 + 4 + 8 + 4;
// Each identity takes 41 bytes, so this form is 60 + 164 = 224 bytes. ParseBase tells the two
// forms apart by length alone, so they must never become equally long.
constexpr std::size_t kBasePayloadWithIdentities = kBasePayload + 4 * kIdentityBytes;
// Kind, position, count and the length of the bytes that follow: 13 bytes.
constexpr std::size_t kChangeHead = 1 + 4 + 4 + 4;

// Shifting gives the low byte first on any machine: the 32-bit value 0x1234 is stored as 34 12 00
// 00.
template <typename Number>
void Put(std::string& out, Number value) {
    for (std::size_t i = 0; i < sizeof value; ++i)
        out.push_back(static_cast<char>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xFF));
}

// The caller must have checked that sizeof(Number) bytes are there. The cast through unsigned char
// matters: a byte such as 0x80 could otherwise be sign-extended and set all the higher bits.
template <typename Number>
Number Get(const char* at) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < sizeof(Number); ++i)
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(at[i])) << (8 * i);
    return static_cast<Number>(value);
}

// The payload's CRC continues from that of the type and length, so a damaged length or type fails
// the check just as damaged content does.
std::uint32_t FrameCrc(char type, std::string_view payload) {
    std::string head(1, type);
    Put(head, static_cast<std::uint32_t>(payload.size()));
    return Crc32(payload, Crc32(head));
}

void AppendFrame(std::string& out, char type, std::string_view payload) {
    out.append(kMagic, sizeof kMagic);
    out.push_back(type);
    out.append(3, '\0');
    Put(out, static_cast<std::uint32_t>(payload.size()));
    Put(out, FrameCrc(type, payload));
    out.append(payload);
}

// `appliesFrom` is a journal offset: files that match this base lack the entries at and after it.
// When no file has a usable identity, the short form is written and readers compare by checksum.
std::string BasePayload(std::uint64_t appliesFrom, const BaseState& base) {
    std::string out;
    Put(out, appliesFrom);
    for (const FileState& f : base) {
        out.push_back(f.present ? 1 : 0);
        Put(out, f.size);
        Put(out, f.crc);
    }
    const bool anyIdentity = std::any_of(
        base.begin(), base.end(), [](const FileState& f) { return f.present && f.identity; });
    if (!anyIdentity)
        return out;
    for (const FileState& f : base) {
        // A file without a known identity still takes its 41 bytes, as zeros, because ParseBase
        // steps over the identities by a fixed width.
        const bool known = f.present && f.identity;
        const FileIdentity id = known ? *f.identity : FileIdentity{};
        out.push_back(known ? 1 : 0);
        Put(out, id.device);
        Put(out, id.inode);
        Put(out, static_cast<std::uint64_t>(id.mtime));
        Put(out, static_cast<std::uint32_t>(id.mtimeNs));
        Put(out, static_cast<std::uint64_t>(id.ctime));
        Put(out, static_cast<std::uint32_t>(id.ctimeNs));
    }
    return out;
}

// Reads at fixed offsets without checking the length; ParseFrames has let through only base
// payloads of the two known sizes.
BaseState ParseBase(std::string_view payload, std::uint64_t& appliesFrom) {
    appliesFrom = Get<std::uint64_t>(payload.data());
    BaseState base;
    const char* at = payload.data() + 8;
    for (FileState& f : base) {
        f.present = at[0] != 0;
        f.size = Get<std::uint64_t>(at + 1);
        f.crc = Get<std::uint32_t>(at + 9);
        at += 13;
    }
    if (payload.size() != kBasePayloadWithIdentities)
        return base;
    for (FileState& f : base) {
        if (at[0] != 0 && f.present) {
            FileIdentity id;
            id.device = Get<std::uint64_t>(at + 1);
            id.inode = Get<std::uint64_t>(at + 9);
            // The size is not stored again with the identity. It comes from the first part of the
            // payload, and the comparison with a file's present identity needs it.
            id.size = f.size;
            id.mtime = static_cast<std::int64_t>(Get<std::uint64_t>(at + 17));
            id.mtimeNs = Get<std::uint32_t>(at + 25);
            id.ctime = static_cast<std::int64_t>(Get<std::uint64_t>(at + 29));
            id.ctimeNs = Get<std::uint32_t>(at + 37);
            f.identity = id;
        }
        at += kIdentityBytes;
    }
    return base;
}

std::string EntryPayload(std::span<const RecordChange> changes) {
    std::string out;
    // The count goes first so that DecodeEntry can check that the payload holds exactly that many
    // changes and nothing after them.
    Put(out, static_cast<std::uint32_t>(changes.size()));
    for (const RecordChange& c : changes) {
        out.push_back(static_cast<char>(c.kind));
        Put(out, c.position);
        Put(out, c.count);
        Put(out, static_cast<std::uint32_t>(c.bytes.size()));
        out.append(c.bytes);
    }
    return out;
}

// The payload is a view into the journal's bytes, which must outlive the frame.
struct Frame {
    char type;
    std::uint64_t offset;  // where the frame starts in the journal
    std::string_view payload;
};

// The sound frames from the start; a frame that ends early or fails its
// checksum, and everything after it, is a torn append.
std::vector<Frame> ParseFrames(std::string_view bytes) {
    std::vector<Frame> frames;
    std::size_t at = 0;
    while (bytes.size() - at >= kFrameHead) {
        const char* head = bytes.data() + at;
        if (std::memcmp(head, kMagic, sizeof kMagic) != 0)
            break;
        const char type = head[4];
        const auto length = Get<std::uint32_t>(head + 8);
        const auto crc = Get<std::uint32_t>(head + 12);
        // Written as a subtraction so that a huge length cannot overflow. In a journal of 100
        // bytes, a frame at 0 can hold at most 84 bytes of payload, so a length of 90 is a torn
        // frame.
        if (length > bytes.size() - at - kFrameHead)
            break;
        const std::string_view payload = bytes.substr(at + kFrameHead, length);
        if (FrameCrc(type, payload) != crc)
            break;
        // A frame with a sound checksum but an unknown type or base size also ends the reading,
        // because what follows could depend on it.
        if ((type != kBaseFrame && type != kEntryFrame) ||
            (type == kBaseFrame && length != kBasePayload && length != kBasePayloadWithIdentities))
            break;
        frames.push_back({type, at, payload});
        at += kFrameHead + length;
    }
    return frames;
}

// The size each kind's record bytes must have; 0 for none, SIZE_MAX for
// stored activities.
constexpr std::size_t kActivities = std::numeric_limits<std::size_t>::max();
std::size_t BytesOfKind(ChangeKind kind) {
    switch (kind) {
        case ChangeKind::kVendorInsert:
        case ChangeKind::kVendorReplace:
            return sizeof(VendorRecord);
        case ChangeKind::kItemInsert:
        case ChangeKind::kItemReplace:
            return sizeof(ItemRecord);
        case ChangeKind::kCustomerInsert:
        case ChangeKind::kCustomerReplace:
            return sizeof(CustomerRecord);
        case ChangeKind::kActivitiesAppend:
        case ChangeKind::kActivitiesReplace:
            return kActivities;
        case ChangeKind::kVendorRemove:
        case ChangeKind::kItemRemove:
        case ChangeKind::kCustomerRemove:
            return 0;
    }
    return 0;
}

// Whether `bytes` are `count` whole stored activities.
bool SoundActivities(std::string_view bytes, std::uint32_t count) {
    std::size_t at = 0;
    for (std::uint32_t n = 0; n < count; ++n) {
        // Two bytes must be left before the tag and the kind are looked at; the kind then tells
        // how many the whole activity needs.
        if (bytes.size() - at < 2 || bytes[at] != kActivityTag)
            return false;
        const auto kind = static_cast<std::uint8_t>(bytes[at + 1]);
        if (kind != kOrdered && kind != kReceived && kind != kSold)
            return false;
        const std::size_t size = StoredActivitySize(kind);
        if (bytes.size() - at < size)
            return false;
        at += size;
    }
    // Bytes left over are refused too. A count of zero is sound only with no bytes.
    return at == bytes.size();
}

// Decodes one entry's changes; false for one that is not well formed.
bool DecodeEntry(std::string_view payload, std::vector<RecordChange>& out) {
    if (payload.size() < 4)
        return false;
    const auto count = Get<std::uint32_t>(payload.data());
    std::size_t at = 4;
    // Nothing is reserved from the count. One that is too large fails at the first change whose
    // head no longer fits in the payload.
    for (std::uint32_t n = 0; n < count; ++n) {
        if (payload.size() - at < kChangeHead)
            return false;
        const char* head = payload.data() + at;
        const auto kindByte = static_cast<std::uint8_t>(head[0]);
        // Checked before the cast, so that the switches on the kind meet only values the
        // enumeration names; kinds start at 1.
        if (kindByte < 1 || kindByte > static_cast<std::uint8_t>(ChangeKind::kCustomerRemove))
            return false;
        RecordChange c;
        c.kind = static_cast<ChangeKind>(kindByte);
        c.position = Get<std::uint32_t>(head + 1);
        c.count = Get<std::uint32_t>(head + 5);
        const auto length = Get<std::uint32_t>(head + 9);
        at += kChangeHead;
        if (payload.size() - at < length)
            return false;
        const std::string_view bytes = payload.substr(at, length);
        at += length;
        const std::size_t want = BytesOfKind(c.kind);
        // A change that carries a record must bring exactly one, and a removal must bring none.
        // The appliers copy whole records from these bytes and depend on it.
        if (want == kActivities ? !SoundActivities(bytes, c.count) : bytes.size() != want)
            return false;
        c.bytes.assign(bytes);
        out.push_back(std::move(c));
    }
    // On failure `out` can already hold the changes decoded so far, so the caller must drop it.
    return at == payload.size();
}

// The table sizes a sequence of changes walks through, to check each change
// against the table it will meet.
struct Counts {
    std::uint64_t vendors = 0;
    std::uint64_t items = 0;
    std::optional<std::uint64_t> customers;  // unknown when rebuilt from sales

    // Checks one change against the current sizes and then moves them on, so changes must be given
    // in the order they will be made. With 5 items, an insert at 5 is an append and gives 6, after
    // which a replace at 5 fits; without that insert it would not.
    bool Take(const RecordChange& c) {
        auto step = [&](std::uint64_t& size) {
            switch (c.kind) {
                case ChangeKind::kVendorInsert:
                case ChangeKind::kItemInsert:
                case ChangeKind::kCustomerInsert:
                    if (c.position > size)
                        return false;
                    ++size;
                    return true;
                case ChangeKind::kVendorRemove:
                case ChangeKind::kItemRemove:
                case ChangeKind::kCustomerRemove:
                    if (c.position >= size)
                        return false;
                    --size;
                    return true;
                // Replacements and activity changes need a row that exists and leave the size
                // alone.
                default:
                    return c.position < size;
            }
        };
        if (IsVendorChange(c.kind))
            return step(vendors);
        // Relies on the customer kinds coming last in the enumeration. What is neither a vendor's
        // nor a customer's change is counted against the items, activity changes included, since
        // each item has one list.
        if (c.kind >= ChangeKind::kCustomerInsert) {
            if (!customers)
                return true;
            return step(*customers);
        }
        return step(items);
    }
};

std::string JournalPath(const fs::path& dir) {
    return (dir / kJournalFile).string();
}

// Waits until no other holder has the lock, starting again when a signal interrupts the wait.
// Closing the descriptor releases it.
bool Flock(int fd) {
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

// Takes the stamp from the open descriptor, not the path, so it describes the very file that was
// locked even when the name has since passed to another.
std::optional<JournalStamp> StampOf(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    return JournalStamp{
        static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
        static_cast<std::uint64_t>(st.st_size), st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

SaveResult Failed(int error, std::string detail = {}) {
    return SaveResult::Failed(kJournalFile, error, std::move(detail));
}

// Computes the CRC and size of what a producer writes, writing nothing.
class CrcSink final : public FileSink {
public:
    // Each piece continues the CRC of the one before, so the result does not depend on how the
    // producer splits its writes.
    bool Write(std::string_view bytes) override {
        crc_ = Crc32(bytes, crc_);
        size_ += bytes.size();
        return true;
    }
    std::uint32_t crc() const { return crc_; }
    std::uint64_t size() const { return size_; }

private:
    std::uint32_t crc_ = 0;
    std::uint64_t size_ = 0;
};

// Only the file name is compared, not the folder; -1 means that it is not one of the four data
// files.
int DataFileIndex(const fs::path& path) {
    const std::string name = path.filename().string();
    for (int i = 0; i < 4; ++i) {
        if (name == kDataFiles[i])
            return i;
    }
    return -1;
}

}  // namespace

// --- This process's writers ------------------------------------------------------
namespace {

// Appends and the replacing of the journal after a checkpoint take turns.
std::mutex& AppendMutex() {
    static std::mutex mutex;
    return mutex;
}

// The stamps that this process's own commits changed, as pairs of before and after. A writer or
// window that still holds an older stamp can follow the pairs to the present one, and so tell this
// process's work from a change made by others.
struct CheckpointTrail {
    bool running = false;
    std::vector<std::pair<JournalStamp, JournalStamp>> journals;
    std::map<std::string, std::vector<std::pair<FileTime, FileTime>>> files;
};
std::mutex& TrailMutex() {
    static std::mutex mutex;
    return mutex;
}
// The caller holds TrailMutex for as long as it uses the reference. The key is the absolute,
// normalized path, so "data" and "./data" share one trail.
CheckpointTrail& Trail(const fs::path& directory) {
    static std::map<std::string, CheckpointTrail> trails;
    return trails[fs::absolute(DirOf(directory)).lexically_normal().string()];
}

template <typename Stamp>
std::optional<Stamp> Follow(const std::vector<std::pair<Stamp, Stamp>>& trail,
                            std::optional<Stamp> seen) {
    // One pass is enough because the pairs are added in the order they happened: with A to B and
    // then B to C, a seen A becomes B and then C. An empty stamp matches nothing and stays empty.
    for (const auto& [from, to] : trail) {
        if (seen == from)
            seen = to;
    }
    return seen;
}

}  // namespace

bool CheckpointRunning(const fs::path& directory) {
    std::lock_guard<std::mutex> lock(TrailMutex());
    return Trail(directory).running;
}

void SetCheckpointRunning(const fs::path& directory, bool running) {
    std::lock_guard<std::mutex> lock(TrailMutex());
    Trail(directory).running = running;
}

// A stamp that no pair starts from comes back unchanged, so a journal replaced by another process
// still differs from what was seen.
std::optional<JournalStamp> AfterCheckpoints(const fs::path& directory,
                                             std::optional<JournalStamp> seen) {
    std::lock_guard<std::mutex> lock(TrailMutex());
    return Follow(Trail(directory).journals, seen);
}

std::optional<FileTime> AfterCheckpoints(const fs::path& file, std::optional<FileTime> seen) {
    std::lock_guard<std::mutex> lock(TrailMutex());
    const CheckpointTrail& trail = Trail(file.parent_path());
    auto it = trail.files.find(file.filename().string());
    return it == trail.files.end() ? seen : Follow(it->second, seen);
}

// Recursive, so that a thread already holding it can call CommitBesideJournal, which takes it
// again, without blocking itself.
std::unique_lock<std::recursive_mutex> CommitLock() {
    static std::recursive_mutex mutex;
    return std::unique_lock<std::recursive_mutex>(mutex);
}

// --- Base ------------------------------------------------------------------------

std::optional<BaseState> CurrentBase(const fs::path& directory, std::array<bool, 4> checksum) {
    const fs::path dir = DirOf(directory);
    // Read before any file is looked at. Taken afterwards, it could lie past the stamp of a file
    // that changed between the look and the reading of the clock.
    const auto before = FileClockNow();
    BaseState base;
    for (std::size_t i = 0; i < base.size(); ++i) {
        const fs::path path = WriteTargetOf(dir / kDataFiles[i]);
        std::optional<FileIdentity> id = IdentityOf(path);
        // An identity stamped too recently is left out of the base, which then names the file by
        // its checksum alone.
        const std::optional<FileIdentity> known =
            id && Settled(*id, before) ? id : std::optional<FileIdentity>();
        if (!id) {
            // A missing file is a state that a base can record. Any other error makes the whole
            // base unknown, since a guess could match the wrong files.
            if (errno != ENOENT)
                return std::nullopt;
            base[i] = FileState{};
            continue;
        }
        // The zero is a placeholder, not a checksum. MarkAndCommit asks for this only for files
        // whose state it fills in from the bytes to be written.
        if (!checksum[i]) {
            base[i] = {true, id->size, 0, known};
            continue;
        }
        {
            std::lock_guard<std::mutex> lock(CrcMutex());
            auto it = CrcCache().find(path.string());
            // Equal identities mean the file is the one whose checksum was kept, so it need not be
            // read.
            if (it != CrcCache().end() && it->second.first == *id) {
                base[i] = {true, id->size, it->second.second, known};
                continue;
            }
        }
        FileContents contents = ReadFileContents(path);
        if (contents.state != FileContents::State::kRead)
            return std::nullopt;
        const std::uint32_t crc = Crc32(contents.bytes);
        // The identity is left out until the look below shows that the bytes read belong to the
        // file that was named; otherwise the base could tie one file's identity to another's
        // checksum.
        base[i] = {true, contents.bytes.size(), crc, std::nullopt};
        // Only when the file did not change while it was read.
        if (IdentityOf(path) == id && id->size == contents.bytes.size()) {
            base[i].identity = known;
            std::lock_guard<std::mutex> lock(CrcMutex());
            CrcCache()[path.string()] = {*id, crc};
        }
    }
    return base;
}

// Lets the next CurrentBase take the checksum of a file just written without reading it back. A
// different size means that something else now stands there, and nothing is kept.
void RememberFileCrc(const fs::path& path, std::uint64_t size, std::uint32_t crc) {
    const fs::path target = WriteTargetOf(path);
    std::optional<FileIdentity> id = IdentityOf(target);
    if (!id || id->size != size)
        return;
    try {
        std::lock_guard<std::mutex> lock(CrcMutex());
        CrcCache()[target.string()] = {*id, crc};
    } catch (const std::bad_alloc&) {
        // Only a cache: the next look reads the file.
    }
}

std::optional<JournalStamp> JournalStampOf(const fs::path& directory) {
    // With O_NOFOLLOW a symbolic link in the journal's place fails to open, and the result is the
    // same as for a missing journal.
    FileDescriptor fd(
        ::open(JournalPath(DirOf(directory)).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (fd.get() < 0)
        return std::nullopt;
    return StampOf(fd.get());
}

// An empty element means that this file does not exist. An empty result means that some file could
// not be looked at, so nothing can be said about the set.
std::optional<DataFileIdentities> CurrentIdentities(const fs::path& directory) {
    const fs::path dir = DirOf(directory);
    DataFileIdentities ids;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        ids[i] = IdentityOf(WriteTargetOf(dir / kDataFiles[i]));
        if (!ids[i] && errno != ENOENT)
            return std::nullopt;
    }
    return ids;
}

// --- Reading -----------------------------------------------------------------------

namespace {

using Identities = DataFileIdentities;

// Whether `base` names, by identity, the very files that stand.
bool SameFiles(const BaseState& base, const Identities& now) {
    // Absence has to match as well: a file that the base lacks must still be missing. A present
    // file without a stored identity counts as no match, which sends the caller on to the
    // checksums.
    for (std::size_t i = 0; i < base.size(); ++i) {
        if (!base[i].present) {
            if (now[i])
                return false;
            continue;
        }
        if (!base[i].identity || !now[i] || *base[i].identity != *now[i])
            return false;
    }
    return true;
}

// The last read, for the next reader of the same journal over the same
// files (the vendor table's load and the inventory's, one after the other).
struct LastRead {
    // A kept read is valid only while the directory, the limit, the journal's identity and the
    // identities of all four files are equal to those stored with it.
    std::string directory;
    std::uint64_t limit = 0;
    FileIdentity journal;
    Identities files;
    JournalRead read;
};
std::mutex& LastReadMutex() {
    static std::mutex mutex;
    return mutex;
}
std::optional<LastRead>& LastReadOf() {
    static std::optional<LastRead> last;
    return last;
}

// Does the reading itself, with no cache. `ids` are the identities taken by the caller before the
// journal is read, so that the caller can look again afterwards and see whether the files stood
// still.
JournalRead ReadJournalNow(const fs::path& dir, std::uint64_t limit,
                           const std::optional<Identities>& ids) {
    JournalRead read;
    FileContents whole = ReadFileContents(dir / kJournalFile);
    struct {
        FileContents::State state;
        // Only the bytes below the limit are looked at; a frame that the limit cuts through is
        // treated as a torn one.
        std::string_view bytes;
        std::string reason;
    } contents{whole.state,
               whole.bytes.substr(0, std::min<std::uint64_t>(limit, whole.bytes.size())),
               whole.reason};
    if (contents.state == FileContents::State::kMissing)
        return read;
    // Lack of memory is thrown, not reported as an unreadable journal, because it says nothing
    // about the journal itself.
    if (contents.state == FileContents::State::kNoMemory)
        throw std::bad_alloc();
    if (contents.state == FileContents::State::kUnreadable) {
        read.state = JournalRead::State::kUnreadable;
        read.problem = "cannot be read: " + contents.reason;
        return read;
    }
    const std::vector<Frame> frames = ParseFrames(contents.bytes);
    if (frames.empty()) {
        // Empty, or torn while it was being made: it never held an entry.
        if (contents.bytes.size() >= kFrameHead &&
            std::memcmp(contents.bytes.data(), kMagic, sizeof kMagic) != 0) {
            read.state = JournalRead::State::kUnreadable;
            read.problem = "it is not a change journal";
        }
        return read;
    }
    if (frames.front().type != kBaseFrame) {
        read.state = JournalRead::State::kUnreadable;
        read.problem = "it does not begin with the data files it applies to";
        return read;
    }
    // False when bytes remain after the last sound frame, which means a torn append or a limit
    // that falls inside a frame.
    read.whole =
        frames.back().offset + kFrameHead + frames.back().payload.size() == contents.bytes.size();
    constexpr char kFilesUnreadable[] = "the data files beside it cannot be read";
    if (!ids) {
        read.state = JournalRead::State::kUnreadable;
        read.problem = kFilesUnreadable;
        return read;
    }
    // A base that names the standing files by identity needs no reading of
    // them; only one that does not is compared by checksum.
    std::optional<BaseState> checksums;
    // Remembers a failure as well, so the files are checksummed at most once however many bases
    // are tried.
    bool checksumsFailed = false;
    auto matches = [&](const BaseState& base) {
        if (SameFiles(base, *ids))
            return true;
        if (!checksums && !checksumsFailed) {
            checksums = CurrentBase(dir);
            checksumsFailed = !checksums;
        }
        return checksums && base == *checksums;
    };
    // The last base the files match: the entries after it are what they lack.
    std::optional<std::uint64_t> appliesFrom;
    // Searched from the end because later bases describe newer files. With a first base, entries
    // at 76 and 200, and a later base applying from 200, files matching the later one lack the
    // entry at 200 onward, while files still in the old state match only the first base and get
    // both.
    for (auto it = frames.rbegin(); it != frames.rend() && !appliesFrom; ++it) {
        if (it->type != kBaseFrame)
            continue;
        std::uint64_t from = 0;
        // For the first frame the entries start right behind it, whatever offset its payload
        // holds; a later base states the offset itself.
        if (matches(ParseBase(it->payload, from)))
            appliesFrom =
                it == frames.rend() - 1 ? it->offset + kFrameHead + it->payload.size() : from;
    }
    // Without checksums a match cannot be ruled out, so the journal is called unreadable here and
    // not one that belongs to other files.
    if (!appliesFrom && checksumsFailed) {
        read.state = JournalRead::State::kUnreadable;
        read.problem = kFilesUnreadable;
        return read;
    }
    if (!appliesFrom) {
        read.state = JournalRead::State::kOtherBase;
        read.problem =
            "it holds changes to other data files than those beside it (already written, or "
            "the files were replaced), so it was not applied";
        return read;
    }
    read.baseMatches = true;
    // The table sizes come from the sizes of the files, as numbers of whole records, and are the
    // starting point for checking the changes.
    auto sizeOf = [&](std::size_t i) { return (*ids)[i] ? (*ids)[i]->size : 0; };
    Counts counts;
    counts.vendors = sizeOf(0) / sizeof(VendorRecord);
    counts.items = sizeOf(1) / sizeof(ItemRecord);
    if ((*ids)[3])
        counts.customers = sizeOf(3) / sizeof(CustomerRecord);
    // Entries before the offset are already in the files; applying them again would, for example,
    // insert a record twice.
    for (const Frame& frame : frames) {
        if (frame.type != kEntryFrame || frame.offset < *appliesFrom)
            continue;
        std::vector<RecordChange> changes;
        bool fits = DecodeEntry(frame.payload, changes);
        // An entry counts as a whole: its changes join the result only after each of them fits, so
        // half of one recording is never returned.
        for (std::size_t i = 0; fits && i < changes.size(); ++i)
            fits = counts.Take(changes[i]);
        if (!fits) {
            read.problem = "change " + std::to_string(read.entries + 1) +
                           " in it does not fit the data files; it and the changes after it "
                           "were not applied";
            // Later changes were made to tables that already had this one, so their positions
            // would now point at the wrong rows.
            break;
        }
        for (RecordChange& c : changes)
            read.changes.push_back(std::move(c));
        ++read.entries;
        // Where the last accepted entry ends in the journal.
        read.end = frame.offset + kFrameHead + frame.payload.size();
    }
    // A matching base with no entries to add keeps the default state; `baseMatches` is what tells
    // it from a journal that is not there.
    if (read.entries > 0)
        read.state = JournalRead::State::kApplies;
    return read;
}

}  // namespace

JournalRead ReadJournal(const fs::path& directory, std::uint64_t limit) {
    const fs::path dir = DirOf(directory);
    const fs::path path = dir / kJournalFile;
    std::error_code ec;
    // Two spellings of one folder share the kept read. When the path cannot be made absolute, the
    // cache is neither used nor filled.
    const std::string key = fs::absolute(dir, ec).lexically_normal().string();
    const std::optional<FileIdentity> journal = IdentityOf(path);
    const std::optional<Identities> ids = CurrentIdentities(dir);
    if (journal && ids && !ec) {
        std::lock_guard<std::mutex> lock(LastReadMutex());
        const std::optional<LastRead>& last = LastReadOf();
        // The limit is part of the key, since a read with a smaller limit may hold fewer entries.
        if (last && last->directory == key && last->limit == limit && last->journal == *journal &&
            last->files == *ids)
            return last->read;
    }
    // Runs without LastReadMutex, so a long read does not hold up other readers; two threads may
    // then read the same journal, and the last one's result is kept.
    JournalRead read = ReadJournalNow(dir, limit, ids);
    // Kept only when neither the journal nor the files changed meanwhile.
    if (journal && ids && !ec && IdentityOf(path) == journal && CurrentIdentities(dir) == ids) {
        try {
            std::lock_guard<std::mutex> lock(LastReadMutex());
            LastReadOf() = LastRead{key, limit, *journal, *ids, read};
        } catch (const std::bad_alloc&) {
            // Only a cache: the next reader reads the journal again.
        }
    }
    return read;
}

bool ApplyVendorChanges(std::span<const RecordChange> changes, std::vector<VendorRecord>& vendors) {
    Counts counts;
    counts.vendors = vendors.size();
    // A first pass checks the positions of all vendor changes, so that a set that does not fit
    // leaves the table as it was.
    for (const RecordChange& c : changes) {
        if (IsVendorChange(c.kind) && !counts.Take(c))
            return false;
    }
    for (const RecordChange& c : changes) {
        if (!IsVendorChange(c.kind))
            continue;
        const auto at = vendors.begin() + static_cast<std::ptrdiff_t>(c.position);
        switch (c.kind) {
            case ChangeKind::kVendorInsert:
            case ChangeKind::kVendorReplace: {
                if (c.position > vendors.size() ||
                    (c.kind == ChangeKind::kVendorReplace && c.position == vendors.size()))
                    return false;
                VendorRecord v;
                // Copies a whole record, so the change must hold that many bytes; DecodeEntry
                // accepts no other length for these kinds.
                std::memcpy(&v, c.bytes.data(), sizeof v);
                if (c.kind == ChangeKind::kVendorInsert)
                    vendors.insert(at, v);
                else
                    *at = v;
                break;
            }
            default:
                if (c.position >= vendors.size())
                    return false;
                // Later rows move down by one, and the positions of the changes that follow
                // already count on that, so the order of the changes must be kept.
                vendors.erase(at);
                break;
        }
    }
    return true;
}

// `items` and `lists` run in parallel: position p in one belongs to position p in the other, and
// inserts and removals below act on both. The caller must pass them equally long.
bool ApplyInventoryChanges(std::span<const RecordChange> changes, std::vector<ItemRecord>& items,
                           std::vector<ActivityList>& lists,
                           std::vector<CustomerRecord>& customers) {
    // Every change is checked against the tables it will meet before any is
    // made, so that a journal that does not fit changes nothing.
    Counts counts;
    counts.items = items.size();
    counts.customers = customers.size();
    for (const RecordChange& c : changes) {
        if (!IsVendorChange(c.kind) && !counts.Take(c))
            return false;
    }
    for (const RecordChange& c : changes) {
        if (IsVendorChange(c.kind))
            continue;
        const std::size_t p = c.position;
        const auto item = items.begin() + static_cast<std::ptrdiff_t>(p);
        const auto list = lists.begin() + static_cast<std::ptrdiff_t>(p);
        const auto customer = customers.begin() + static_cast<std::ptrdiff_t>(p);
        switch (c.kind) {
            case ChangeKind::kItemInsert: {
                if (p > items.size())
                    return false;
                ItemRecord record;
                std::memcpy(&record, c.bytes.data(), sizeof record);
                items.insert(item, record);
                // A new item starts with an empty list; its activities, if it has some, come as a
                // change of their own.
                lists.insert(list, ActivityList());
                break;
            }
            case ChangeKind::kItemReplace:
                if (p >= items.size())
                    return false;
                std::memcpy(&*item, c.bytes.data(), sizeof(ItemRecord));
                break;
            case ChangeKind::kItemRemove:
                if (p >= items.size())
                    return false;
                items.erase(item);
                lists.erase(list);
                break;
            case ChangeKind::kActivitiesReplace:
            case ChangeKind::kActivitiesAppend:
                if (p >= lists.size())
                    return false;
                // A replacement is an append to a list emptied first, so both kinds share the call
                // below.
                if (c.kind == ChangeKind::kActivitiesReplace)
                    *list = ActivityList();
                list->AppendStored(c.bytes, c.count);
                break;
            case ChangeKind::kCustomerInsert: {
                if (p > customers.size())
                    return false;
                CustomerRecord record;
                std::memcpy(&record, c.bytes.data(), sizeof record);
                customers.insert(customer, record);
                break;
            }
            case ChangeKind::kCustomerReplace:
                if (p >= customers.size())
                    return false;
                std::memcpy(&*customer, c.bytes.data(), sizeof(CustomerRecord));
                break;
            case ChangeKind::kCustomerRemove:
                if (p >= customers.size())
                    return false;
                customers.erase(customer);
                break;
            default:
                return false;
        }
    }
    // Inserts and removals shift the lists behind them, so each list is told its position once,
    // after all changes are made.
    for (std::size_t i = 0; i < lists.size(); ++i)
        lists[i].SetItemIndex(static_cast<int>(i));
    return true;
}

// --- Writing -------------------------------------------------------------------------

SaveResult AppendJournalEntry(const fs::path& directory, std::span<const RecordChange> changes,
                              const BaseState& base, std::optional<JournalStamp>& stamp) {
    // Writes the changes as one entry and returns only once they are synced. Without a stamp it
    // makes a new journal that begins with `base`; with one it appends, provided the journal is
    // still the one the stamp names. On success the stamp is set to the journal's new state, ready
    // for the next call.
    const fs::path dir = DirOf(directory);
    const std::string path = JournalPath(dir);
    try {
        std::string frames;
        const bool create = !stamp.has_value();
        if (create)
            AppendFrame(frames, kBaseFrame, BasePayload(0, base));
        // In a new journal the base and the first entry leave in one buffer, since an entry is of
        // no use without the base that says which files it belongs to.
        AppendFrame(frames, kEntryFrame, EntryPayload(changes));

        std::lock_guard<std::mutex> appending(AppendMutex());
        // A checkpoint of this process may have replaced the journal this
        // writer left: it holds every entry, so appending goes on there.
        if (stamp)
            stamp = AfterCheckpoints(dir, stamp);
        StepOutcome step = create ? Ask(JournalStep::kCreate) : StepOutcome::kGo;
        if (step == StepOutcome::kStop)
            return Failed(0, "stopped");
        // O_EXCL makes creation fail when a journal has appeared meanwhile, and the lack of
        // O_CREAT makes appending fail when it has gone. Both cases are reported as a journal that
        // is not this writer's.
        const int flags = create ? O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW
                                 : O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW;
        FileDescriptor fd(step == StepOutcome::kFail ? -1 : ::open(path.c_str(), flags, 0644));
        if (fd.get() < 0)
            return errno == EEXIST || errno == ENOENT ? Failed(0, kJournalNotOurs) : Failed(errno);
        // The lock comes before the stamp is taken, so that no other writer using the lock can
        // append between the check and the write.
        if (!Flock(fd.get()))
            return Failed(errno);
        // Appending is only safe to the journal this writer left: another
        // one's (or one a checkpoint replaced) would not fit these changes.
        std::optional<JournalStamp> found = StampOf(fd.get());
        if (!found || (!create && found != stamp))
            return Failed(0, kJournalNotOurs);
        // The length to cut back to if the write or the sync fails.
        const auto before = static_cast<off_t>(found->size);
        auto undo = [&] {
            // A failed append must not stay in front of the next one.
            if (create) {
                ::unlink(path.c_str());
            } else if (::ftruncate(fd.get(), before) == 0) {
                ::fdatasync(fd.get());
            }
        };
        step = Ask(JournalStep::kWrite);
        if (step == StepOutcome::kStop)
            return Failed(0, "stopped");
        if (step == StepOutcome::kFail || !WriteAllTo(fd.get(), frames)) {
            // Saved first, because the calls in the undo may overwrite errno and the wrong cause
            // would be reported.
            const int error = errno;
            undo();
            return Failed(error);
        }
        step = Ask(JournalStep::kSync);
        if (step == StepOutcome::kStop)
            return Failed(0, "stopped");
        // A failed sync is undone as well: the caller is told that the change was not recorded, so
        // the entry must not turn up in a later read.
        if (step == StepOutcome::kFail || ::fdatasync(fd.get()) != 0) {
            const int error = errno;
            undo();
            return Failed(error);
        }
        // The name of a new file lasts through a crash only once its directory is synced. An
        // append changes no name and skips this.
        if (create) {
            step = Ask(JournalStep::kSyncDirectory);
            if (step == StepOutcome::kStop)
                return Failed(0, "stopped");
            if (step == StepOutcome::kFail || !SyncFolder(dir)) {
                const int error = errno;
                undo();
                return Failed(error);
            }
        }
        // Taken while the lock is still held, so it covers this append and no later one.
        stamp = StampOf(fd.get());
        return {};
    } catch (const std::bad_alloc&) {
        return Failed(ENOMEM);
    }
}

namespace {

// Appends the base that committing `files` makes, applying from
// `appliesFrom` (or from where the base frame lands), then commits. `made`
// gets that base.
SaveResult MarkAndCommit(const fs::path& dir, std::span<const FileToCommit> files,
                         std::optional<std::uint64_t> appliesFrom, BaseState& made) {
    // `files` holds what is to be written and `dir` is where the journal lies. A failure before
    // the commit leaves the data files untouched; a base already appended then does no harm, since
    // the old files still match an earlier one.
    const std::string path = JournalPath(dir);
    // The state the commit makes, recorded first: a crash at any point of
    // the commit then leaves files that one of the journal's bases names, so
    // its entries are applied to the old files and never to the new.
    // The files the commit replaces are checksummed from what it writes.
    std::array<bool, 4> unwritten = {true, true, true, true};
    for (const FileToCommit& file : files) {
        const int index = DataFileIndex(file.path);
        // A file that is not one of the four has no place in a base, so the set is committed
        // without a mark.
        if (index < 0)
            return CommitFiles(dir, files);
        // The old content of a file about to be replaced need not be checksummed.
        unwritten[static_cast<std::size_t>(index)] = false;
    }
    std::optional<BaseState> base = CurrentBase(dir, unwritten);
    if (!base)
        return CommitFiles(dir, files);  // no base can name them; the load tells
    std::vector<std::pair<int, FileState>> written;
    // Runs the producer once only for its size and checksum. The base describes the new file only
    // if the commit's own run gives the same bytes, so a producer must give the same output each
    // time.
    for (const FileToCommit& file : files) {
        CrcSink sink;
        if (!file.produce(sink))
            return SaveResult::Failed(file.path.filename().string(), ENOMEM);
        const int index = DataFileIndex(file.path);
        (*base)[static_cast<std::size_t>(index)] = {true, sink.size(), sink.crc(), std::nullopt};
        written.push_back({index, (*base)[static_cast<std::size_t>(index)]});
    }
    StepOutcome step = Ask(JournalStep::kWrite);
    if (step == StepOutcome::kStop)
        return Failed(0, "stopped");
    {
        std::lock_guard<std::mutex> appending(AppendMutex());
        FileDescriptor fd(step == StepOutcome::kFail
                              ? -1
                              : ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW));
        if (fd.get() < 0 || !Flock(fd.get()))
            return Failed(errno);
        // Taken under the lock, so the size is the offset at which the base frame will land. When
        // no offset was given it serves as one, which says that every entry so far is in the new
        // files.
        std::optional<JournalStamp> now = StampOf(fd.get());
        std::string frame;
        AppendFrame(frame, kBaseFrame,
                    BasePayload(appliesFrom ? *appliesFrom
                                : now       ? now->size
                                            : 0,
                                *base));
        if (!now || !WriteAllTo(fd.get(), frame))
            return Failed(errno);
        step = Ask(JournalStep::kSync);
        if (step == StepOutcome::kStop)
            return Failed(0, "stopped");
        // The base must be on the disk before the first data file is replaced; otherwise a crash
        // could leave new files that no base names, and their journal would not be applied.
        if (step == StepOutcome::kFail || ::fdatasync(fd.get()) != 0)
            return Failed(errno);
        // Our own appends since then were to this journal: the window's
        // stamp of it moves on with the base frame.
        std::optional<JournalStamp> after = StampOf(fd.get());
        if (now && after) {
            std::lock_guard<std::mutex> lock(TrailMutex());
            // The base frame changes the journal's size and time. This pair lets a writer holding
            // the stamp from before it go on appending.
            Trail(dir).journals.push_back({*now, *after});
        }
    }
    SaveResult saved = CommitFiles(dir, files);
    if (saved.state == SaveResult::State::kFailed)
        return saved;  // the old files and the whole journal still stand
    // Done only after the commit, since the checksums are tied to the identities of the files now
    // in place.
    for (const auto& [index, state] : written)
        RememberFileCrc(dir / kDataFiles[index], state.size, state.crc);
    made = *base;
    return saved;
}

// Gives the files a commit just wrote their identities, so that the
// journal that follows names them without a reader checksumming them. An
// identity is only relied on once the file clock has moved past the file's
// stamp: the run waits for that (a few milliseconds, on the checkpoint's
// thread), and leaves the checksum alone when the clock does not move.
void NameByIdentity(const fs::path& dir, BaseState& made) {
    // Only present files that still lack an identity are looked at, so files that the commit left
    // alone normally cost nothing here.
    for (std::size_t i = 0; i < made.size(); ++i) {
        if (!made[i].present || made[i].identity)
            continue;
        // At most 50 looks with a pause of a millisecond after each, so a file that never settles
        // holds the run up for about 50 ms.
        for (int attempt = 0; attempt < 50; ++attempt) {
            const auto before = FileClockNow();
            const std::optional<FileIdentity> id = IdentityOf(WriteTargetOf(dir / kDataFiles[i]));
            // Another size means that this is not the file the commit wrote, and its identity must
            // not be tied to that checksum.
            if (!id || id->size != made[i].size)
                break;
            if (Settled(*id, before)) {
                made[i].identity = id;
                break;
            }
            ::usleep(1000);
        }
    }
}

// The whole frames of the journal at `path` from `from` on whose type is
// an entry's, as they stand; `end` gets where the last whole frame ends.
std::string EntriesFrom(std::string_view bytes, std::uint64_t from, std::uint64_t& end) {
    std::string out;
    end = from;
    for (const Frame& frame : ParseFrames(bytes)) {
        const std::uint64_t frameEnd = frame.offset + kFrameHead + frame.payload.size();
        // Bases are left out because the offsets they hold belong to the old journal and mean
        // nothing in the new one.
        if (frame.offset >= from && frame.type == kEntryFrame)
            out.append(bytes.substr(frame.offset, kFrameHead + frame.payload.size()));
        // Base frames move the end on too, and it never falls below `from`, so a second call
        // starting there repeats no entry.
        end = std::max(end, frameEnd);
    }
    return out;
}

// Replaces the journal by one over the files `base` names holding the
// entries from `appliedTo` on. The new journal is written and synced while
// appends go on; only the entries appended meanwhile, the rename and the
// directory's sync hold them up.
void Compact(const fs::path& dir, std::uint64_t appliedTo, const BaseState& base) {
    // Built under a second name, so that a failure on the way leaves the old journal in use. That
    // one still gives the right result, because MarkAndCommit has already added the base for the
    // new files; it is only longer.
    const std::string path = JournalPath(dir);
    const std::string next = path + ".new";
    FileContents first = ReadFileContents(path);
    if (first.state != FileContents::State::kRead)
        return;
    // Gets the end of the first reading. If entries up to 500 are copied now and the journal has
    // grown to 620 by the time the lock is held, only those from 500 on are added.
    std::uint64_t seen = 0;
    std::string bytes;
    // The offset is 0 because the new journal holds only entries that the files lack; a reader
    // starts behind its first frame.
    AppendFrame(bytes, kBaseFrame, BasePayload(0, base));
    bytes += EntriesFrom(first.bytes, appliedTo, seen);
    // A journal that comes back after a crash here still names its files.
    if (Ask(JournalStep::kWrite) != StepOutcome::kGo)
        return;
    FileDescriptor out(
        ::open(next.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (out.get() < 0 || !WriteAllTo(out.get(), bytes) ||
        Ask(JournalStep::kSync) != StepOutcome::kGo || ::fdatasync(out.get()) != 0) {
        ::unlink(next.c_str());
        return;
    }
    // From here to the end appends of this process wait on the mutex, and other writers that use
    // the lock wait on the old journal's descriptor.
    std::lock_guard<std::mutex> appending(AppendMutex());
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (fd.get() < 0 || !Flock(fd.get())) {
        ::unlink(next.c_str());
        return;
    }
    const std::optional<JournalStamp> old = StampOf(fd.get());
    FileContents now = ReadFileContents(path);
    if (!old || now.state != FileContents::State::kRead) {
        ::unlink(next.c_str());
        return;
    }
    std::uint64_t end = 0;
    const std::string meanwhile = EntriesFrom(now.bytes, seen, end);
    // The late entries are synced before the rename; otherwise the journal's name could pass to a
    // file whose last entries are lost in a crash, though their writers were told they were
    // recorded.
    if (!meanwhile.empty() && (!WriteAllTo(out.get(), meanwhile) || ::fdatasync(out.get()) != 0)) {
        ::unlink(next.c_str());
        return;
    }
    // The rename swaps the journals in one step, so a reader opening the name finds the old one or
    // the new one, whole.
    if (Ask(JournalStep::kReplace) != StepOutcome::kGo || ::rename(next.c_str(), path.c_str()) != 0)
        return;
    if (Ask(JournalStep::kSyncDirectory) != StepOutcome::kGo)
        return;
    SyncFolder(dir);
    // `out` is still open on the file that now bears the journal's name, so this is the stamp that
    // a writer will find there.
    const std::optional<JournalStamp> replaced = StampOf(out.get());
    if (replaced) {
        std::lock_guard<std::mutex> lock(TrailMutex());
        Trail(dir).journals.push_back({*old, *replaced});
    }
}

}  // namespace

SaveResult CommitBesideJournal(const fs::path& directory, std::span<const FileToCommit> files) {
    const fs::path dir = DirOf(directory);
    const std::string path = JournalPath(dir);
    // Held to the end, so that another commit that takes this lock cannot come between the mark,
    // the files and the removal of the journal.
    std::unique_lock<std::recursive_mutex> turn = CommitLock();
    struct stat st;
    // Without a journal there are no entries to protect, and a plain commit is enough.
    if (::lstat(path.c_str(), &st) != 0)
        return CommitFiles(dir, files);
    try {
        BaseState made;
        // No offset is given, so the base covers every entry before it: `files` must already
        // contain all the journal's changes.
        SaveResult saved = MarkAndCommit(dir, files, std::nullopt, made);
        if (saved.state == SaveResult::State::kFailed)
            return saved;
        StepOutcome step = Ask(JournalStep::kRemove);
        if (step == StepOutcome::kStop)
            return Failed(0, "stopped");
        // A journal that cannot be removed does not make the save fail, since its last base
        // matches the new files and no entries follow it.
        if (step == StepOutcome::kGo && ::unlink(path.c_str()) == 0) {
            step = Ask(JournalStep::kSyncDirectory);
            if (step == StepOutcome::kStop)
                return Failed(0, "stopped");
            SyncFolder(dir);  // a journal that comes back applies nothing
        }
        return saved;
    } catch (const std::bad_alloc&) {
        return Failed(ENOMEM);
    }
}

SaveResult CommitJournalPrefix(const fs::path& directory, std::span<const FileToCommit> files,
                               std::uint64_t appliedTo) {
    // Commits files that contain the journal's entries up to `appliedTo`, while further entries
    // may be appended behind that offset. Those stay in the journal, which is then shortened to
    // them.
    const fs::path dir = DirOf(directory);
    try {
        std::array<std::optional<FileTime>, 4> before;
        // Read before the commit, which changes them; they become the starting halves of the pairs
        // recorded below.
        for (std::size_t i = 0; i < before.size(); ++i)
            before[i] = ModificationTime(dir / kDataFiles[i]);
        BaseState made;
        SaveResult saved = MarkAndCommit(dir, files, appliedTo, made);
        if (!saved.Saved())
            return saved;
        {
            std::lock_guard<std::mutex> lock(TrailMutex());
            CheckpointTrail& trail = Trail(dir);
            for (std::size_t i = 0; i < before.size(); ++i) {
                const std::optional<FileTime> after = ModificationTime(dir / kDataFiles[i]);
                // Lets AfterCheckpoints carry a file time seen before the commit on to the new
                // one, so the holder does not take this process's own write for a change from
                // outside.
                if (before[i] && after && before[i] != after)
                    trail.files[kDataFiles[i]].push_back({*before[i], *after});
            }
        }
        // Comes before Compact, which writes these identities into the new journal's base; in the
        // other order readers would have to checksum the files.
        NameByIdentity(dir, made);
        Compact(dir, appliedTo, made);
        return saved;
    } catch (const std::bad_alloc&) {
        return Failed(ENOMEM);
    }
}

// Also false when there was no journal to remove. Once the name is gone the result is true,
// whether or not the directory's sync is carried out.
bool RemoveJournal(const fs::path& directory) {
    const fs::path dir = DirOf(directory);
    if (Ask(JournalStep::kRemove) != StepOutcome::kGo || ::unlink(JournalPath(dir).c_str()) != 0)
        return false;
    if (Ask(JournalStep::kSyncDirectory) == StepOutcome::kGo)
        SyncFolder(dir);
    return true;
}

fs::path SetJournalAside(const fs::path& directory) {
    return SetAsideDamaged(DirOf(directory) / kJournalFile);
}

namespace {
std::uint64_t& Bound() {
    static std::uint64_t bound = 0;
    return bound;
}
}  // namespace

std::uint64_t JournalBound() {
    // Zero stands for "not set" and gives the default of 4 * 1,048,576 = 4,194,304 bytes, so
    // setting 0 brings the default back.
    return Bound() != 0 ? Bound() : std::uint64_t{4} << 20;
}

void SetJournalBoundForTesting(std::uint64_t bytes) {
    Bound() = bytes;
}

// An empty hook takes the old one out again: Ask then lets each step go ahead.
void SetJournalStepHookForTesting(JournalStepHook hook) {
    Hook() = std::move(hook);
}

}  // namespace tavrin
