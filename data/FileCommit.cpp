#include "data/FileCommit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>
#include <set>
#include <system_error>

#include "data/Clock.h"
#include "data/DataFiles.h"
#include "data/FileDescriptor.h"
#include "data/FileIO.h"
#include "data/SafetyBackup.h"

namespace tavrin {
namespace fs = std::filesystem;
namespace {

CommitStepHook& Hook() {
    static CommitStepHook hook;
    return hook;
}

// The file the next commit of this thread carries along (CommitCompanion).
thread_local StagedFile* t_companion = nullptr;

}  // namespace

StepOutcome AskCommitStep(CommitStep step, const fs::path& path) {
    const CommitStepHook& hook = Hook();
    if (!hook)
        return StepOutcome::kGo;
    StepOutcome outcome = hook(step, path);
    if (outcome == StepOutcome::kFail)
        errno = EIO;
    return outcome;
}

namespace {

StepOutcome Ask(CommitStep step, const fs::path& path) {
    return AskCommitStep(step, path);
}

fs::path DirectoryOf(const fs::path& file) {
    fs::path dir = file.parent_path();
    return dir.empty() ? fs::path(".") : dir;
}

// "Items.DDG.Ab12Cd.tmp" and "Tavrin.commit.Ab12Cd.tmp": what a commit leaves
// when it is stopped before its end.
bool IsCommitTemporary(std::string_view name) {
    constexpr std::string_view kTail = ".tmp";
    constexpr std::size_t kUnique = 7;  // ".Ab12Cd"
    if (name.size() <= kTail.size() + kUnique || !name.ends_with(kTail))
        return false;
    std::string_view stem = name.substr(0, name.size() - kTail.size() - kUnique);
    if (name[stem.size()] != '.')
        return false;
    return stem.ends_with(".DDG") || stem == kCommitRecordName;
}

// Exactly the name mkostemps makes of "<of>.XXXXXX.tmp".
bool IsTemporaryNameOf(std::string_view name, std::string_view of) {
    constexpr std::size_t kUnique = 6;
    if (name.size() != of.size() + 1 + kUnique + 4 || !name.starts_with(of) ||
        name[of.size()] != '.' || !name.ends_with(".tmp"))
        return false;
    const std::string_view unique = name.substr(of.size() + 1, kUnique);
    return std::all_of(unique.begin(), unique.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

fs::path Normal(const fs::path& path) {
    std::error_code ec;
    return fs::absolute(path, ec).lexically_normal();
}

// The data files of the directory where a commit writes them: each one
// itself, and the current target of one that is a symbolic link.
struct DataTarget {
    fs::path file;  // in the directory
    fs::path target;
};

std::vector<DataTarget> DataTargets(const fs::path& dir) {
    std::vector<DataTarget> targets;
    for (const char* name : kDataFiles)
        targets.push_back({dir / name, WriteTargetOf(dir / name)});
    return targets;
}

// --- The record ----------------------------------------------------------------

struct RecordEntry {
    fs::path temporary;
    fs::path target;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
};

constexpr std::string_view kRecordHead = "tavrin commit 1\n";

std::string Hex(std::uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

bool InDirectory(const fs::path& path, const fs::path& dir) {
    return Normal(path).parent_path() == Normal(dir / "x").parent_path();
}

// A path as the record holds it: a bare name for a file of the directory
// (so the directory may move), else the whole path.
std::string RecordPath(const fs::path& path, const fs::path& dir) {
    const std::string text =
        InDirectory(path, dir) ? path.filename().string() : Normal(path).string();
    return std::to_string(text.size()) + ":" + text;
}

std::string RecordText(const std::vector<RecordEntry>& entries, const fs::path& dir) {
    std::string text(kRecordHead);
    for (const RecordEntry& e : entries) {
        text += "F " + std::to_string(e.size) + " " + Hex(e.crc) + " " +
                RecordPath(e.temporary, dir) + " " + RecordPath(e.target, dir) + "\n";
    }
    text += "E " + Hex(Crc32(text)) + "\n";
    return text;
}

class RecordParser {
public:
    explicit RecordParser(std::string_view text) : rest_(text) {}

    bool Literal(std::string_view s) {
        if (!rest_.starts_with(s))
            return false;
        rest_.remove_prefix(s.size());
        return true;
    }
    template <typename Number>
    bool Read(Number& value, int base = 10) {
        auto [end, ec] = std::from_chars(rest_.data(), rest_.data() + rest_.size(), value, base);
        if (ec != std::errc() || end == rest_.data())
            return false;
        rest_.remove_prefix(static_cast<std::size_t>(end - rest_.data()));
        return true;
    }
    // A bare name of the directory, or a whole path in normal form: nothing
    // that climbs out through "..", a folder or a link on the way.
    bool Path(fs::path& out, const fs::path& dir) {
        std::size_t length = 0;
        if (!Read(length) || !Literal(":") || length == 0 || length > rest_.size())
            return false;
        const std::string text(rest_.substr(0, length));
        rest_.remove_prefix(length);
        const fs::path path(text);
        if (path.is_absolute()) {
            out = path;
            return path == path.lexically_normal() && text.find('\0') == std::string::npos;
        }
        out = dir / path;
        return text.find_first_of(std::string_view("/\0", 2)) == std::string::npos && text != "." &&
               text != "..";
    }
    std::size_t Remaining() const { return rest_.size(); }

private:
    std::string_view rest_;
};

// The entries of a record's body, as far as they read; true when all did.
bool ParseEntries(std::string_view body, const fs::path& dir, std::vector<RecordEntry>& entries) {
    RecordParser in(body);
    if (!in.Literal(kRecordHead))
        return false;
    while (in.Remaining() > 0) {
        RecordEntry e;
        if (!in.Literal("F ") || !in.Read(e.size) || !in.Literal(" ") || !in.Read(e.crc, 16) ||
            !in.Literal(" ") || !in.Path(e.temporary, dir) || !in.Literal(" ") ||
            !in.Path(e.target, dir) || !in.Literal("\n"))
            return false;
        entries.push_back(std::move(e));
    }
    return !entries.empty();
}

// The entries of a complete record; false for a torn or foreign one.
bool ParseRecord(std::string_view text, const fs::path& dir, std::vector<RecordEntry>& entries) {
    const std::size_t end = text.rfind("E ");
    if (end == std::string_view::npos)
        return false;
    RecordParser tail(text.substr(end));
    std::uint32_t crc = 0;
    if (!tail.Literal("E ") || !tail.Read(crc, 16) || !tail.Literal("\n") ||
        tail.Remaining() != 0 || crc != Crc32(text.substr(0, end)))
        return false;
    return ParseEntries(text.substr(0, end), dir, entries);
}

// Why the entry is not one a commit of `dir` makes (empty when it is one):
// its file is a data file there or a linked data file's current target, its
// temporary has the commit's name beside that file and is a plain file.
std::string ForeignEntry(const RecordEntry& e, const std::vector<DataTarget>& allowed) {
    const fs::path target = Normal(e.target);
    const bool ours = std::any_of(allowed.begin(), allowed.end(), [&](const DataTarget& t) {
        return Normal(t.file) == target || Normal(t.target) == target;
    });
    if (!ours)
        return "it names " + e.target.string() + ", which is not a data file of this folder";
    const fs::path temporary = Normal(e.temporary);
    if (temporary.parent_path() != target.parent_path() ||
        !IsTemporaryNameOf(temporary.filename().string(), target.filename().string()))
        return "it names " + e.temporary.string() + " as the new data of " +
               e.target.filename().string() + ", which no change writes";
    struct stat st;
    if (::lstat(e.temporary.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return e.temporary.string() + " is not a plain file";
    return {};
}

std::string ForeignRecord(const std::vector<RecordEntry>& entries, const fs::path& dir) {
    const std::vector<DataTarget> allowed = DataTargets(dir);
    std::set<fs::path> seen;
    for (const RecordEntry& e : entries) {
        if (std::string why = ForeignEntry(e, allowed); !why.empty())
            return why;
        if (!seen.insert(Normal(e.target)).second)
            return "it names " + e.target.string() + " twice";
    }
    return {};
}

// Whether the file holds exactly the recorded bytes.
bool Holds(const fs::path& path, const RecordEntry& e) {
    FileContents contents = ReadFileContents(path);
    return contents.state == FileContents::State::kRead && contents.bytes.size() == e.size &&
           Crc32(contents.bytes) == e.crc;
}

bool Exists(const fs::path& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

CommitFileState StateOf(const RecordEntry& e) {
    CommitFileState state;
    state.file = e.target;
    if (Exists(e.temporary)) {
        state.temporary = e.temporary;
        if (Holds(e.temporary, e))
            return state;  // kOld: whatever the file holds, it was not replaced
    }
    state.state =
        Holds(e.target, e) ? CommitFileState::State::kNew : CommitFileState::State::kNeither;
    return state;
}

std::vector<CommitFileState> StatesOf(const std::vector<RecordEntry>& entries) {
    std::vector<CommitFileState> states;
    for (const RecordEntry& e : entries)
        states.push_back(StateOf(e));
    return states;
}

// Every commit temporary and record copy of the directory, and the
// temporaries beside the current target of each linked data file.
std::vector<fs::path> CommitLeftovers(const fs::path& dir) {
    std::vector<fs::path> found;
    std::set<fs::path> seen;
    auto add = [&](const fs::path& path) {
        if (seen.insert(Normal(path)).second)
            found.push_back(path);
    };
    // A scan that fails part way stops there (a range-for would throw from
    // the iterator's step); a later one finds the rest.
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (IsCommitTemporary(it->path().filename().string()))
            add(it->path());
    }
    std::set<fs::path> targets;
    for (const DataTarget& t : DataTargets(dir)) {
        if (t.target == t.file || !targets.insert(Normal(t.target)).second)
            continue;
        const std::string of = t.target.filename().string();
        ec.clear();
        for (fs::directory_iterator it(DirectoryOf(t.target), ec), end; !ec && it != end;
             it.increment(ec)) {
            if (IsTemporaryNameOf(it->path().filename().string(), of))
                add(it->path());
        }
    }
    return found;
}

bool IsRecordCopy(const fs::path& path) {
    const std::string name = path.filename().string();
    return name.starts_with(std::string(kCommitRecordName) + ".") && IsCommitTemporary(name);
}

// Looks at the directory with a files lock held.
CommitInspection InspectLocked(const fs::path& dir) {
    CommitInspection in;
    in.leftovers = CommitLeftovers(dir);
    const fs::path record = dir / kCommitRecordName;
    FileContents contents = ReadFileContents(record);
    std::vector<RecordEntry> entries;
    if (contents.state == FileContents::State::kMissing) {
        // A copy that is whole outlives its record only when the record was
        // removed at the end of the commit, or by hand half-way.
        for (const fs::path& path : in.leftovers) {
            if (!IsRecordCopy(path))
                continue;
            FileContents copy = ReadFileContents(path);
            std::vector<RecordEntry> copied;
            if (copy.state != FileContents::State::kRead || !ParseRecord(copy.bytes, dir, copied) ||
                !ForeignRecord(copied, dir).empty())
                continue;
            in.record = CommitInspection::Record::kLost;
            in.problem = std::string(kCommitRecordName) + " is missing";
            in.files = StatesOf(copied);
            if (!in.OneSet())
                break;  // the copy that shows the mix is the one to tell
        }
        return in;
    }
    if (contents.state != FileContents::State::kRead) {
        in.record = CommitInspection::Record::kDamaged;
        in.problem = "it cannot be read: " + contents.reason;
        return in;
    }
    if (!ParseRecord(contents.bytes, dir, entries)) {
        in.record = CommitInspection::Record::kDamaged;
        in.problem = "it is damaged (cut short or changed)";
        // What still reads of it, from its copy where one is whole.
        entries.clear();
        for (const fs::path& path : in.leftovers) {
            if (!IsRecordCopy(path))
                continue;
            FileContents copy = ReadFileContents(path);
            if (copy.state == FileContents::State::kRead && ParseRecord(copy.bytes, dir, entries))
                break;
            entries.clear();
        }
        if (entries.empty())
            ParseEntries(contents.bytes, dir, entries);
        const std::vector<DataTarget> allowed = DataTargets(dir);
        std::erase_if(entries,
                      [&](const RecordEntry& e) { return !ForeignEntry(e, allowed).empty(); });
        in.files = StatesOf(entries);
        return in;
    }
    if (std::string why = ForeignRecord(entries, dir); !why.empty()) {
        in.record = CommitInspection::Record::kForeign;
        in.problem = why;
        return in;
    }
    in.record = CommitInspection::Record::kComplete;
    in.files = StatesOf(entries);
    return in;
}

void RemoveAll(const std::vector<fs::path>& paths) {
    for (const fs::path& path : paths)
        ::unlink(path.c_str());
}

SaveResult Pending(const fs::path& file, int error, std::string detail = {}) {
    SaveResult result = SaveResult::Failed(file.filename().string(), error, std::move(detail));
    result.state = SaveResult::State::kPending;
    return result;
}

// 0 when a rename may put a new file in place of `target`; else the errno the
// rename would fail with, so that no file of a set is replaced before one
// that cannot be.
int CannotReplace(const fs::path& target) {
    if (int refusal = NotReplaceable(target))
        return refusal;
    struct stat file, dir;
    if (::lstat(target.c_str(), &file) != 0 || ::stat(DirectoryOf(target).c_str(), &dir) != 0)
        return 0;
    // In a sticky folder only the file's or the folder's owner may replace it.
    const uid_t me = ::geteuid();
    if ((dir.st_mode & S_ISVTX) != 0 && me != 0 && file.st_uid != me && dir.st_uid != me)
        return EPERM;
    return 0;
}

// The files a commit replaces, held open across their renames so that their
// blocks are freed here in steps instead of all at once by the rename: the
// file system frees (and, mounted with discard, trims) a whole 100 MB file
// in one journal commit, and every fsync in the meantime, such as the
// window's append to the change journal, waits for that commit.
class ReplacedFiles {
public:
    void Keep(const fs::path& file) {
        FileDescriptor fd(::open(file.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        if (!fd.IsOpen())
            return;
        try {
            fds_.push_back(std::move(fd));
        } catch (const std::bad_alloc&) {
            // Closed: freed at once by the rename, as without this.
        }
    }

    // Shrinks each replaced file that nothing else can reach any more, then
    // lets it go. A file with another link, or open anywhere else (a reader
    // of the old set, here or in another process), is left whole: its
    // blocks go when the last holder lets go, as they always did.
    void Release() {
        for (const FileDescriptor& held : fds_) {
            const int fd = held.get();
            struct stat st;
            if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 0)
                continue;
            for (off_t size = st.st_size; size > 0 && SoleHolder(fd);) {
                size = size > kStep ? size - kStep : 0;
                if (::ftruncate(fd, size) != 0)
                    break;
            }
        }
    }

private:
    static constexpr off_t kStep = off_t{1} << 20;

    // A write lease is granted only while no other descriptor, of any
    // process, has the file open; it is let go at once, so that no one's
    // open has to break it.
    static bool SoleHolder(int fd) {
        if (::fcntl(fd, F_SETLEASE, F_WRLCK) != 0)
            return false;
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
        return true;
    }

    std::vector<FileDescriptor> fds_;
};

// Recovery with the exclusive lock held. `replaceable` says whether a commit
// that rewrites every file of a set that could not be finished may take its
// place: only of a sound record, never of a damaged or foreign one.
SaveResult RecoverLocked(const fs::path& dir, bool* replaceable = nullptr) {
    CommitInspection in = InspectLocked(dir);
    if (replaceable != nullptr)
        *replaceable = in.record == CommitInspection::Record::kComplete;
    switch (in.record) {
        case CommitInspection::Record::kNone:
            // The commit stopped before its set was complete: no file was
            // replaced, and its temporaries are of no use.
            RemoveAll(in.leftovers);
            return {};
        case CommitInspection::Record::kLost:
            if (!in.OneSet())
                return Pending(kCommitRecordName, 0, in.problem);
            RemoveAll(in.leftovers);
            return {};
        case CommitInspection::Record::kDamaged:
        case CommitInspection::Record::kForeign:
            return Pending(kCommitRecordName, 0, in.problem);
        case CommitInspection::Record::kComplete:
            break;
    }
    for (const CommitFileState& f : in.files) {
        if (f.state != CommitFileState::State::kNeither)
            continue;
        return Pending(f.file, 0,
                       f.temporary.empty()
                           ? "neither it nor a saved copy of it holds the saved change"
                           : "the saved copy of it is damaged");
    }
    for (const CommitFileState& f : in.files) {
        if (f.state != CommitFileState::State::kOld)
            continue;
        if (int error = CannotReplace(f.file))
            return Pending(f.file, error);
    }
    std::set<fs::path> dirs{dir};
    ReplacedFiles replaced;
    for (const CommitFileState& f : in.files) {
        dirs.insert(DirectoryOf(f.file));
        if (f.state != CommitFileState::State::kOld)
            continue;
        replaced.Keep(f.file);
        if (::rename(f.temporary.c_str(), f.file.c_str()) != 0)
            return Pending(f.file, errno);
    }
    for (const fs::path& d : dirs)
        SyncFolder(d);
    const fs::path record = dir / kCommitRecordName;
    ::unlink(record.c_str());
    SyncFolder(dir);
    RemoveAll(CommitLeftovers(dir));
    replaced.Release();
    return {};
}

// Writes into an open temporary through a buffer, keeping its size and CRC.
class TemporarySink final : public FileSink {
public:
    TemporarySink(int fd, fs::path path) : fd_(fd), path_(std::move(path)) {}

    bool Write(std::string_view bytes) override {
        if (error_ != 0 || stopped_)
            return false;
        size_ += bytes.size();
        crc_ = Crc32(bytes, crc_);
        if (buffer_.size() + bytes.size() > kBuffer && !Flush())
            return false;
        if (bytes.size() >= kBuffer)
            return WriteOut(bytes);
        buffer_.append(bytes);
        return true;
    }
    bool Flush() {
        if (error_ != 0 || stopped_)
            return false;
        const bool ok = buffer_.empty() || WriteOut(buffer_);
        buffer_.clear();
        return ok;
    }

    int error() const { return error_; }
    bool stopped() const { return stopped_; }
    std::uint64_t size() const { return size_; }
    std::uint32_t crc() const { return crc_; }

private:
    static constexpr std::size_t kBuffer = 1 << 16;
    static constexpr std::size_t kWriteBackStep = std::size_t{512} << 10;
    static constexpr std::uint64_t kSyncStep = std::uint64_t{2} << 20;

    bool WriteOut(std::string_view bytes) {
        switch (Ask(CommitStep::kWriteTemporary, path_)) {
            case StepOutcome::kStop:
                stopped_ = true;
                return false;
            case StepOutcome::kFail:
                error_ = errno;
                return false;
            case StepOutcome::kGo:
                break;
        }
        std::size_t done = 0;
        while (done < bytes.size()) {
            const std::size_t piece = std::min(bytes.size() - done, kWriteBackStep);
            ssize_t n = ::write(fd_, bytes.data() + done, piece);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                error_ = n < 0 ? errno : EIO;
                return false;
            }
            done += static_cast<std::size_t>(n);
            written_ += static_cast<std::uint64_t>(n);
            if (!PaceWriteBack())
                return false;
        }
        return true;
    }

    // A large file left dirty until its fsync makes that fsync write it all
    // at once, and every other fsync of the file system meanwhile (the
    // window's append to the change journal) waits behind it: for the file
    // system's journal commit that carries it, and for the disk's cache
    // flush, which makes durable everything written since the last one (on
    // a virtual disk, the host's fsync of its image). So the file is
    // written back in small steps as it is written, at most two in flight,
    // and synced every few steps: no other writer's sync waits for more
    // than those. The fsync at the end still makes the file durable; an
    // error here is the write's.
    bool PaceWriteBack() {
        while (written_ - startedTo_ >= kWriteBackStep) {
            const auto step = static_cast<off_t>(kWriteBackStep);
            const auto from = static_cast<off_t>(startedTo_);
            ::sync_file_range(fd_, from, step, SYNC_FILE_RANGE_WRITE);
            if (from >= step)
                ::sync_file_range(fd_, from - step, step,
                                  SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE |
                                      SYNC_FILE_RANGE_WAIT_AFTER);
            startedTo_ += kWriteBackStep;
        }
        if (written_ - syncedTo_ < kSyncStep)
            return true;
        // Reported once only: the final fsync would not see it again.
        if (::fdatasync(fd_) != 0) {
            error_ = errno;
            return false;
        }
        syncedTo_ = written_;
        return true;
    }

    int fd_;
    fs::path path_;
    std::string buffer_;
    std::uint64_t size_ = 0;
    std::uint64_t written_ = 0;
    std::uint64_t startedTo_ = 0;  // write-back started up to here
    std::uint64_t syncedTo_ = 0;   // durable up to here
    std::uint32_t crc_ = 0;
    int error_ = 0;
    bool stopped_ = false;
};

// A commit stopped by the test seam: nothing after the step ran.
SaveResult Stopped() {
    return SaveResult::Failed({}, 0, "stopped");
}

class Commit {
public:
    Commit(const fs::path& dir, std::span<const FileToCommit> files, StagedFile* companion)
        : dir_(dir), files_(files), companion_(companion) {}

    SaveResult Run(bool replacesRecord) {
        if (SaveResult r = WriteTemporaries(); !r.Saved())
            return r;
        // A rename refused half-way would leave a set that no load can finish.
        for (const RecordEntry& e : entries_) {
            if (int error = CannotReplace(e.target)) {
                SaveResult refused = SaveResult::Failed(e.target.filename().string(), error);
                RemoveTemporaries();
                return refused;
            }
        }
        const bool withRecord = files_.size() > 1 || replacesRecord;
        if (withRecord) {
            if (SaveResult r = WriteRecord(); !r.Saved())
                return r;
        } else if (companion_ != nullptr) {
            // Its own round: the file it goes with is replaced next.
            if (SaveResult r = RenameCompanion(); !r.Saved())
                return r;
            SyncFolder(DirectoryOf(companion_->Path()));
        }
        std::set<fs::path> dirs{dir_};
        ReplacedFiles replaced;
        for (const RecordEntry& e : entries_) {
            StepOutcome step = Ask(CommitStep::kRename, e.target);
            if (step == StepOutcome::kStop)
                return Stopped();
            if (step == StepOutcome::kGo)
                replaced.Keep(e.target);
            if (step == StepOutcome::kFail ||
                ::rename(e.temporary.c_str(), e.target.c_str()) != 0) {
                if (withRecord)
                    return Pending(e.target, errno);  // the next load finishes it
                const int error = errno;
                ::unlink(e.temporary.c_str());
                return SaveResult::Failed(e.target.filename().string(), error);
            }
            dirs.insert(DirectoryOf(e.target));
        }
        for (const fs::path& d : dirs) {
            if (Ask(CommitStep::kSyncDirectory, d) == StepOutcome::kStop)
                return Stopped();
            SyncFolder(d);  // the files are in place; a failure here loses nothing
        }
        if (withRecord) {
            switch (Ask(CommitStep::kRemoveRecord, record_)) {
                case StepOutcome::kStop:
                    return Stopped();
                case StepOutcome::kFail:
                    // Every file is new: the next load removes the record.
                    return {};
                case StepOutcome::kGo:
                    // Not synced: every file is new and durable already, so a
                    // record that comes back after a crash names only files
                    // that hold its set, and the next load just removes it;
                    // the next commit's own syncs make the removal last.
                    ::unlink(record_.c_str());
                    break;
            }
        }
        RemoveAll(CommitLeftovers(dir_));  // the record's copy, and what a replaced record left
        replaced.Release();
        return {};
    }

private:
    SaveResult WriteTemporaries() {
        // Every temporary is written and its write-back started before the
        // first is synced: the file system then makes them durable in one
        // journal commit where a sync after each one waited for a commit of
        // its own (long, while others write too). Each is still synced.
        std::vector<FileDescriptor> open;
        open.reserve(files_.size());
        for (const FileToCommit& file : files_) {
            RecordEntry e;
            e.target = WriteTargetOf(file.path);
            const std::string name = file.path.filename().string();
            auto fail = [&](int error) {
                RemoveTemporaries();
                return SaveResult::Failed(name, error);
            };
            // A file the user made read-only is not replaced behind their back.
            if (const int refusal = NotWritable(e.target))
                return fail(refusal);
            StepOutcome step = Ask(CommitStep::kCreateTemporary, e.target);
            if (step == StepOutcome::kStop)
                return Stopped();
            std::string pattern = e.target.string() + ".XXXXXX.tmp";
            FileDescriptor fd(
                step == StepOutcome::kFail ? -1 : ::mkostemps(pattern.data(), 4, O_CLOEXEC));
            if (!fd.IsOpen())
                return fail(errno);
            e.temporary = pattern;
            entries_.push_back(e);
            // The new file keeps the old one's permissions; a first one is
            // made as any new file, under the umask.
            ::fchmod(fd.get(), ModeForFileAt(e.target));
            TemporarySink sink(fd.get(), e.target);
            bool ok = false;
            try {
                ok = file.produce(sink) && sink.Flush();
            } catch (const std::bad_alloc&) {
                ok = false;
            }
            if (sink.stopped())
                return Stopped();
            if (!ok)
                return fail(sink.error() != 0 ? sink.error() : ENOMEM);
            ::sync_file_range(fd.get(), 0, 0, SYNC_FILE_RANGE_WRITE);  // only a hint
            entries_.back().size = sink.size();
            entries_.back().crc = sink.crc();
            open.push_back(std::move(fd));
        }
        if (companion_ != nullptr) {
            const StepOutcome step = Ask(CommitStep::kSyncTemporary, companion_->Path());
            if (step == StepOutcome::kStop)
                return Stopped();
            const int error = step == StepOutcome::kGo ? companion_->Sync() : errno;
            if (error != 0) {
                RemoveTemporaries();
                return SaveResult::Failed(CompanionName(), error);
            }
        }
        for (std::size_t i = 0; i < open.size(); ++i) {
            const fs::path& target = entries_[i].target;
            const StepOutcome step = Ask(CommitStep::kSyncTemporary, target);
            if (step == StepOutcome::kStop)
                return Stopped();
            bool ok = step == StepOutcome::kGo && ::fsync(open[i].get()) == 0;
            int error = errno;
            if (!open[i].Close() && ok) {
                ok = false;
                error = errno;
            }
            if (!ok) {
                std::string name = target.filename().string();
                RemoveTemporaries();  // `target` goes with it
                return SaveResult::Failed(std::move(name), error);
            }
        }
        return {};
    }

    SaveResult WriteRecord() {
        record_ = dir_ / kCommitRecordName;
        auto fail = [&](int error) {
            RemoveTemporaries();
            return SaveResult::Failed(kCommitRecordName, error);
        };
        // The temporaries' names must be durable before the record that
        // names them.
        std::set<fs::path> dirs;
        for (const RecordEntry& e : entries_)
            dirs.insert(DirectoryOf(e.target));
        for (const fs::path& d : dirs) {
            StepOutcome step = Ask(CommitStep::kSyncDirectory, d);
            if (step == StepOutcome::kStop)
                return Stopped();
            if (step == StepOutcome::kFail || !SyncFolder(d))
                return fail(errno);
        }
        // Renamed before the record's files are synced, so that their round
        // makes its name durable too.
        if (companion_ != nullptr) {
            if (SaveResult r = RenameCompanion(); !r.Saved())
                return r;
        }
        const std::string text = RecordText(entries_, dir_);
        // The copy first: it stays until the end, and tells which file holds
        // which set should the record be lost half-way.
        fs::path placing;
        fs::path* const written[2] = {&copy_, &placing};
        FileDescriptor held[2];
        for (std::size_t k = 0; k < 2; ++k) {
            if (SaveResult r = WriteRecordFile(text, *written[k], held[k]); !r.Saved())
                return r.detail == "stopped" ? r : fail(r.error);
        }
        // Both written before either is synced, as the temporaries are.
        for (FileDescriptor& fd : held) {
            const StepOutcome step = Ask(CommitStep::kSyncRecord, record_);
            if (step == StepOutcome::kStop)
                return Stopped();
            if (step == StepOutcome::kFail || ::fsync(fd.get()) != 0 || !fd.Close()) {
                const int error = errno;
                ::unlink(placing.c_str());
                return fail(error);  // the copy and the temporaries go too
            }
        }
        // In place for good before the record is: a failure here loses
        // nothing, as for any file replaced alone.
        if (companion_ != nullptr)
            SyncFolder(DirectoryOf(companion_->Path()));
        StepOutcome step = Ask(CommitStep::kPlaceRecord, record_);
        if (step == StepOutcome::kStop)
            return Stopped();
        if (step == StepOutcome::kFail || ::rename(placing.c_str(), record_.c_str()) != 0) {
            const int error = errno;
            ::unlink(placing.c_str());
            return fail(error);
        }
        step = Ask(CommitStep::kSyncDirectory, dir_);
        if (step == StepOutcome::kStop)
            return Stopped();
        if (step == StepOutcome::kFail || !SyncFolder(dir_)) {
            // The record may not last: nothing may be replaced on its word.
            const int error = errno;
            ::unlink(record_.c_str());
            return fail(error);
        }
        return {};
    }

    // Writes one "Tavrin.commit.XXXXXX.tmp" holding `text` and starts its
    // write-back; `held` keeps it open for the caller's sync.
    SaveResult WriteRecordFile(const std::string& text, fs::path& written, FileDescriptor& held) {
        StepOutcome step = Ask(CommitStep::kWriteRecord, record_);
        if (step == StepOutcome::kStop)
            return Stopped();
        std::string pattern = record_.string() + ".XXXXXX.tmp";
        FileDescriptor fd(step == StepOutcome::kFail ? -1
                                                     : ::mkostemps(pattern.data(), 4, O_CLOEXEC));
        if (!fd.IsOpen())
            return SaveResult::Failed(kCommitRecordName, errno);
        const fs::path temporary = pattern;
        auto fail = [&](int error) {
            fd.Close();
            ::unlink(temporary.c_str());
            return SaveResult::Failed(kCommitRecordName, error);
        };
        ssize_t n = ::write(fd.get(), text.data(), text.size());
        if (n != static_cast<ssize_t>(text.size()))
            return fail(n < 0 ? errno : ENOSPC);
        ::sync_file_range(fd.get(), 0, 0, SYNC_FILE_RANGE_WRITE);  // only a hint
        written = temporary;
        held = std::move(fd);
        return {};
    }

    // The synced companion renamed into place (its folder not yet synced).
    SaveResult RenameCompanion() {
        if (const int error = companion_->Rename(); error != 0) {
            RemoveTemporaries();
            return SaveResult::Failed(CompanionName(), error);
        }
        return {};
    }

    // The companion as a message names it: from the directory when it lies
    // in it ("Backups/1997-03-07_14-05-09.inv").
    std::string CompanionName() const {
        const fs::path relative = Normal(companion_->Path()).lexically_relative(Normal(dir_));
        return !relative.empty() && *relative.begin() != ".." ? relative.string()
                                                              : companion_->Path().string();
    }

    void RemoveTemporaries() {
        for (const RecordEntry& e : entries_)
            ::unlink(e.temporary.c_str());
        entries_.clear();
        if (!copy_.empty())
            ::unlink(copy_.c_str());
        copy_.clear();
    }

    fs::path dir_;
    std::span<const FileToCommit> files_;
    std::vector<RecordEntry> entries_;
    fs::path record_;
    fs::path copy_;
    StagedFile* companion_;
};

// The targets of the standing record, for a commit that may replace it.
std::set<fs::path> StandingTargets(const fs::path& dir) {
    std::set<fs::path> targets;
    FileContents contents = ReadFileContents(dir / kCommitRecordName);
    std::vector<RecordEntry> entries;
    if (contents.state == FileContents::State::kRead && ParseRecord(contents.bytes, dir, entries)) {
        for (const RecordEntry& e : entries)
            targets.insert(Normal(e.target));
    }
    return targets;
}

}  // namespace

SaveResult CommitFiles(const fs::path& directory, std::span<const FileToCommit> files) {
    const fs::path dir = directory.empty() ? fs::path(".") : directory;
    try {
        int error = 0;
        HeldLock lock = FilesLock::Exclusive(dir, &error);
        if (!lock.IsHeld())
            return SaveResult::Failed(
                files.empty() ? std::string() : files[0].path.filename().string(), error);
        bool replaceable = false;
        SaveResult recovery = RecoverLocked(dir, &replaceable);
        bool replacesRecord = false;
        if (!recovery.Saved()) {
            // A set that could not be finished is only replaced by one that
            // rewrites every file of it; else this change would mix with it.
            // A damaged or foreign record is left for the user to look at.
            if (!replaceable) {
                recovery.state = SaveResult::State::kFailed;
                return recovery;
            }
            std::set<fs::path> mine;
            for (const FileToCommit& f : files)
                mine.insert(Normal(WriteTargetOf(f.path)));
            for (const fs::path& target : StandingTargets(dir)) {
                if (!mine.contains(target)) {
                    recovery.state = SaveResult::State::kFailed;
                    return recovery;
                }
            }
            replacesRecord = true;
        }
        StagedFile* companion =
            t_companion != nullptr && !t_companion->Placed() ? t_companion : nullptr;
        return Commit(dir, files, companion).Run(replacesRecord);
    } catch (const std::bad_alloc&) {
        return SaveResult::Failed(files.empty() ? std::string() : files[0].path.filename().string(),
                                  ENOMEM);
    }
}

CommitCompanion::CommitCompanion(StagedFile& file) : previous_(t_companion) {
    t_companion = &file;
}

CommitCompanion::~CommitCompanion() {
    t_companion = previous_;
}

SaveResult FinishInterruptedCommit(const fs::path& directory, ReaderWait* wait) {
    const fs::path dir = directory.empty() ? fs::path(".") : directory;
    try {
        int error = 0;
        HeldLock lock =
            wait != nullptr ? FilesLock::Exclusive(dir, *wait, &error) : FilesLock::Exclusive(dir);
        if (!lock.IsHeld() && error == FilesLock::kTimedOut)
            return SaveResult::Failed({}, error);
        return RecoverLocked(dir);
    } catch (const std::bad_alloc&) {
        return Pending(kCommitRecordName, ENOMEM);
    }
}

bool CommitRecordStands(const fs::path& directory) {
    return Exists((directory.empty() ? fs::path(".") : directory) / kCommitRecordName);
}

ConsistentRead::ConsistentRead(const fs::path& directory, std::function<void()> onWaiting) {
    const fs::path dir = directory.empty() ? fs::path(".") : directory;
    // Copies and backups whose writer was killed would stay for ever.
    RemoveAbandonedTemporaries(dir);
    RemoveAbandonedTemporaries(dir / kSafetyBackupFolder);
    ReaderWait wait(std::move(onWaiting));
    // A commit that dies between the recovery and the shared lock leaves a
    // record again: look once more under the lock.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (CommitRecordStands(dir) || !CommitLeftovers(dir).empty()) {
            recovery_ = FinishInterruptedCommit(dir, &wait);
            inUse_ = recovery_.state == SaveResult::State::kFailed &&
                     recovery_.error == FilesLock::kTimedOut;
            if (!recovery_.Saved())
                return;
        }
        int error = 0;
        lock_ = FilesLock::Shared(dir, wait, &error);
        if (!lock_.IsHeld() && error == FilesLock::kTimedOut) {
            recovery_ = SaveResult::Failed({}, error);
            inUse_ = true;
            return;
        }
        if (!CommitRecordStands(dir))
            return;
        lock_.Release();
    }
    recovery_ = Pending(kCommitRecordName, EBUSY);
}

bool CommitInspection::Any(CommitFileState::State state) const {
    return std::any_of(files.begin(), files.end(),
                       [state](const CommitFileState& f) { return f.state == state; });
}

bool CommitInspection::OneSet() const {
    using State = CommitFileState::State;
    return !Any(State::kNeither) && !(Any(State::kOld) && Any(State::kNew));
}

CommitInspection InspectCommit(const fs::path& directory) {
    const fs::path dir = directory.empty() ? fs::path(".") : directory;
    try {
        HeldLock lock = FilesLock::Shared(dir);
        return InspectLocked(dir);
    } catch (const std::bad_alloc&) {
        CommitInspection in;
        in.record = CommitInspection::Record::kDamaged;
        in.problem = "there is not enough memory to read it";
        return in;
    }
}

std::vector<std::string> DescribeCommit(const CommitInspection& in, const fs::path& directory) {
    const fs::path dir = directory.empty() ? fs::path(".") : directory;
    auto shown = [&](const fs::path& path) {
        return InDirectory(path, dir) ? path.filename().string() : path.string();
    };
    std::vector<std::string> lines;
    switch (in.record) {
        case CommitInspection::Record::kNone:
            if (!in.leftovers.empty())
                lines.push_back(
                    "no unfinished change; temporaries of a change that never got "
                    "its record: " +
                    std::to_string(in.leftovers.size()));
            return lines;
        case CommitInspection::Record::kComplete:
            lines.push_back(std::string(kCommitRecordName) + ": complete; " +
                            (in.Any(CommitFileState::State::kNeither)
                                 ? "the change cannot be finished"
                                 : "the next load finishes the change"));
            break;
        case CommitInspection::Record::kLost:
            lines.push_back(std::string(kCommitRecordName) +
                            ": missing; a copy of it was left, and tells what it held");
            break;
        case CommitInspection::Record::kDamaged:
        case CommitInspection::Record::kForeign:
            lines.push_back(std::string(kCommitRecordName) + ": " + in.problem +
                            "; no file is replaced on its word");
            break;
    }
    for (const CommitFileState& f : in.files) {
        std::string line = shown(f.file) + ": ";
        switch (f.state) {
            case CommitFileState::State::kOld:
                line += "old; its new data is kept in " + shown(f.temporary);
                break;
            case CommitFileState::State::kNew:
                line += "new";
                break;
            case CommitFileState::State::kNeither:
                line += "neither old nor new: it was changed since";
                if (!f.temporary.empty())
                    line += ", and " + shown(f.temporary) + " is damaged";
                break;
        }
        lines.push_back(std::move(line));
    }
    if (in.record != CommitInspection::Record::kComplete && in.files.empty())
        lines.push_back("which data file is old and which new cannot be told");
    return lines;
}

namespace {

// Moves `path` into `folder` under its own name, never over anything there;
// across file systems by a copy.
int MoveInto(const fs::path& path, const fs::path& folder) {
    const fs::path moved = folder / path.filename();
    if (::link(path.c_str(), moved.c_str()) != 0) {
        if (errno != EXDEV && errno != EPERM)
            return errno;
        FileContents bytes = ReadFileContents(path);
        if (bytes.state != FileContents::State::kRead)
            return EIO;
        if (Exists(moved))
            return EEXIST;
        if (int error = WriteFileReplacing(moved, bytes.bytes))
            return error;
    }
    if (::unlink(path.c_str()) != 0)
        return errno;
    SyncFolder(folder);
    SyncFolder(DirectoryOf(path));
    return 0;
}

// "commit-1997-03-07_14-05-09", or with "_2" and on when that is taken.
fs::path MakeDiscardFolder(const fs::path& backups, int& error) {
    std::error_code ec;
    fs::create_directory(backups, ec);
    const std::time_t now = Clock::Now();
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "commit-%Y-%m-%d_%H-%M-%S", &local);
    for (int n = 1; n < 1000; ++n) {
        const fs::path folder =
            backups / (std::string(stamp) + (n == 1 ? "" : "_" + std::to_string(n)));
        if (::mkdir(folder.c_str(), 0755) == 0)
            return folder;
        if (errno != EEXIST) {
            error = errno;
            return {};
        }
    }
    error = EEXIST;
    return {};
}

}  // namespace

SaveResult DiscardCommit(const fs::path& directory, const fs::path& backups, fs::path& folder) {
    const fs::path dir = directory.empty() ? fs::path(".") : directory;
    folder.clear();
    try {
        int error = 0;
        HeldLock lock = FilesLock::Exclusive(dir, &error);
        if (!lock.IsHeld())
            return SaveResult::Failed(kCommitRecordName, error);
        // Only what a commit of this directory makes is moved: never a file a
        // foreign record names.
        // The record goes last: a discard stopped half-way still leaves it to
        // tell the next load that the set is not whole.
        std::vector<fs::path> moving = CommitLeftovers(dir);
        if (Exists(dir / kCommitRecordName))
            moving.push_back(dir / kCommitRecordName);
        if (moving.empty())
            return {};
        folder = MakeDiscardFolder(backups, error);
        if (folder.empty())
            return SaveResult::Failed(kSafetyBackupFolder, error);
        for (const fs::path& path : moving) {
            if (int failed = MoveInto(path, folder))
                return SaveResult::Failed(path.filename().string(), failed);
        }
        return {};
    } catch (const std::bad_alloc&) {
        return SaveResult::Failed(kCommitRecordName, ENOMEM);
    }
}

void SetCommitStepHookForTesting(CommitStepHook hook) {
    Hook() = std::move(hook);
}

}  // namespace tavrin
