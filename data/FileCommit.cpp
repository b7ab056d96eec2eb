#include "data/FileCommit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <new>
#include <set>
#include <system_error>

#include "data/FileIO.h"

namespace tavrin {
namespace fs = std::filesystem;
namespace {

CommitStepHook& Hook() {
    static CommitStepHook hook;
    return hook;
}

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

bool SyncDirectory(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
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

// A path as the record holds it: a bare name for a file of the directory
// (so the directory may move), else the whole path.
std::string RecordPath(const fs::path& path, const fs::path& dir) {
    std::error_code ec;
    std::string text =
        path.parent_path() == dir ? path.filename().string() : fs::absolute(path, ec).string();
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
    bool Path(fs::path& out, const fs::path& dir) {
        std::size_t length = 0;
        if (!Read(length) || !Literal(":") || length == 0 || length > rest_.size())
            return false;
        fs::path path(std::string(rest_.substr(0, length)));
        rest_.remove_prefix(length);
        out = path.is_absolute() ? path : dir / path;
        return true;
    }
    std::size_t Remaining() const { return rest_.size(); }

private:
    std::string_view rest_;
};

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
    RecordParser in(text.substr(0, end));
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

// Removes every commit temporary of the directory: called only while no
// complete record names any. A scan that fails part way stops there (a
// range-for would throw from the iterator's step); a later one finds the rest.
void DiscardTemporaries(const fs::path& dir) {
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        if (IsCommitTemporary(path.filename().string()))
            ::unlink(path.c_str());
    }
}

// A scan that fails part way may have missed some: the caller then looks
// with the recovery, which reads the record itself.
bool HasTemporaries(const fs::path& dir) {
    std::error_code ec;
    fs::directory_iterator it(dir, ec), end;
    if (ec)
        return false;  // not to be opened: nothing can be finished there either
    for (; !ec && it != end; it.increment(ec)) {
        if (IsCommitTemporary(it->path().filename().string()))
            return true;
    }
    return static_cast<bool>(ec);
}

SaveResult Pending(const fs::path& file, int error, std::string detail = {}) {
    SaveResult result = SaveResult::Failed(file.filename().string(), error, std::move(detail));
    result.state = SaveResult::State::kPending;
    return result;
}

// Recovery with the exclusive lock held.
SaveResult RecoverLocked(const fs::path& dir) {
    const fs::path record = dir / kCommitRecordName;
    FileContents contents = ReadFileContents(record);
    std::vector<RecordEntry> entries;
    if (contents.state == FileContents::State::kMissing) {
        DiscardTemporaries(dir);
        return {};
    }
    if (contents.state != FileContents::State::kRead)
        return Pending(record, 0, "cannot be read: " + contents.reason);
    if (!ParseRecord(contents.bytes, dir, entries)) {
        // Torn: the commit stopped before its set was complete, so no file was
        // replaced yet and its temporaries are of no use.
        ::unlink(record.c_str());
        SyncDirectory(dir);
        DiscardTemporaries(dir);
        return {};
    }
    std::set<fs::path> dirs{dir};
    for (const RecordEntry& e : entries) {
        dirs.insert(DirectoryOf(e.target));
        if (Exists(e.temporary)) {
            if (!Holds(e.temporary, e))
                return Pending(e.target, 0, "the saved copy of it is damaged");
            if (::rename(e.temporary.c_str(), e.target.c_str()) != 0)
                return Pending(e.target, errno);
        } else if (!Holds(e.target, e)) {
            return Pending(e.target, 0, "neither it nor a saved copy of it holds the saved change");
        }
    }
    for (const fs::path& d : dirs)
        SyncDirectory(d);
    ::unlink(record.c_str());
    SyncDirectory(dir);
    DiscardTemporaries(dir);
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
            ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                error_ = n < 0 ? errno : EIO;
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    int fd_;
    fs::path path_;
    std::string buffer_;
    std::uint64_t size_ = 0;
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
    Commit(const fs::path& dir, std::span<const FileToCommit> files) : dir_(dir), files_(files) {}

    SaveResult Run(bool replacesRecord) {
        if (SaveResult r = WriteTemporaries(); !r.Saved())
            return r;
        const bool withRecord = files_.size() > 1 || replacesRecord;
        if (withRecord) {
            if (SaveResult r = WriteRecord(); !r.Saved())
                return r;
        }
        std::set<fs::path> dirs{dir_};
        for (const RecordEntry& e : entries_) {
            StepOutcome step = Ask(CommitStep::kRename, e.target);
            if (step == StepOutcome::kStop)
                return Stopped();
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
            SyncDirectory(d);  // the files are in place; a failure here loses nothing
        }
        if (withRecord) {
            switch (Ask(CommitStep::kRemoveRecord, record_)) {
                case StepOutcome::kStop:
                    return Stopped();
                case StepOutcome::kFail:
                    // Every file is new: the next load removes the record.
                    return {};
                case StepOutcome::kGo:
                    ::unlink(record_.c_str());
                    SyncDirectory(dir_);
                    break;
            }
        }
        DiscardTemporaries(dir_);  // those of a record this one replaced
        return {};
    }

private:
    SaveResult WriteTemporaries() {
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
            int fd = step == StepOutcome::kFail ? -1 : ::mkostemps(pattern.data(), 4, O_CLOEXEC);
            if (fd < 0)
                return fail(errno);
            e.temporary = pattern;
            entries_.push_back(e);
            // The new file keeps the old one's permissions; a first one is
            // made as any new file, under the umask.
            ::fchmod(fd, ModeForFileAt(e.target));
            TemporarySink sink(fd, e.target);
            bool ok = false;
            try {
                ok = file.produce(sink) && sink.Flush();
            } catch (const std::bad_alloc&) {
                ok = false;
            }
            if (sink.stopped()) {
                ::close(fd);
                return Stopped();
            }
            int error = sink.error() != 0 ? sink.error() : ENOMEM;
            if (ok) {
                step = Ask(CommitStep::kSyncTemporary, e.target);
                if (step == StepOutcome::kStop) {
                    ::close(fd);
                    return Stopped();
                }
                ok = step == StepOutcome::kGo && ::fsync(fd) == 0;
                error = errno;
            }
            if (::close(fd) != 0 && ok) {
                ok = false;
                error = errno;
            }
            if (!ok)
                return fail(error);
            entries_.back().size = sink.size();
            entries_.back().crc = sink.crc();
        }
        return {};
    }

    SaveResult WriteRecord() {
        record_ = dir_ / kCommitRecordName;
        auto fail = [&](int error, const fs::path& temporary) {
            if (!temporary.empty())
                ::unlink(temporary.c_str());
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
            if (step == StepOutcome::kFail || !SyncDirectory(d))
                return fail(errno, {});
        }
        const std::string text = RecordText(entries_, dir_);
        StepOutcome step = Ask(CommitStep::kWriteRecord, record_);
        if (step == StepOutcome::kStop)
            return Stopped();
        std::string pattern = record_.string() + ".XXXXXX.tmp";
        int fd = step == StepOutcome::kFail ? -1 : ::mkostemps(pattern.data(), 4, O_CLOEXEC);
        if (fd < 0)
            return fail(errno, {});
        const fs::path temporary = pattern;
        ssize_t n = ::write(fd, text.data(), text.size());
        if (n != static_cast<ssize_t>(text.size())) {
            const int error = n < 0 ? errno : ENOSPC;
            ::close(fd);
            return fail(error, temporary);
        }
        step = Ask(CommitStep::kSyncRecord, record_);
        if (step == StepOutcome::kStop) {
            ::close(fd);
            return Stopped();
        }
        if (step == StepOutcome::kFail || ::fsync(fd) != 0) {
            const int error = errno;
            ::close(fd);
            return fail(error, temporary);
        }
        if (::close(fd) != 0)
            return fail(errno, temporary);
        step = Ask(CommitStep::kPlaceRecord, record_);
        if (step == StepOutcome::kStop)
            return Stopped();
        if (step == StepOutcome::kFail || ::rename(temporary.c_str(), record_.c_str()) != 0)
            return fail(errno, temporary);
        step = Ask(CommitStep::kSyncDirectory, dir_);
        if (step == StepOutcome::kStop)
            return Stopped();
        if (step == StepOutcome::kFail || !SyncDirectory(dir_)) {
            // The record may not last: nothing may be replaced on its word.
            const int error = errno;
            ::unlink(record_.c_str());
            return fail(error, {});
        }
        return {};
    }

    void RemoveTemporaries() {
        for (const RecordEntry& e : entries_)
            ::unlink(e.temporary.c_str());
        entries_.clear();
    }

    fs::path dir_;
    std::span<const FileToCommit> files_;
    std::vector<RecordEntry> entries_;
    fs::path record_;
};

// The targets of the standing record, for a commit that may replace it.
std::set<fs::path> StandingTargets(const fs::path& dir) {
    std::set<fs::path> targets;
    FileContents contents = ReadFileContents(dir / kCommitRecordName);
    std::vector<RecordEntry> entries;
    if (contents.state == FileContents::State::kRead && ParseRecord(contents.bytes, dir, entries)) {
        for (const RecordEntry& e : entries)
            targets.insert(e.target);
    }
    return targets;
}

}  // namespace

std::string SaveResult::Reason() const {
    if (error != 0)
        return std::generic_category().message(error);
    return detail;
}

SaveResult SaveResult::Failed(std::string file, int error, std::string detail) {
    SaveResult result;
    result.state = State::kFailed;
    result.file = std::move(file);
    result.error = error;
    result.detail = std::move(detail);
    return result;
}

SaveResult CommitFiles(const fs::path& directory, std::span<const FileToCommit> files) {
    const fs::path dir = directory.empty() ? fs::path(".") : directory;
    try {
        int error = 0;
        HeldLock lock = FilesLock::Exclusive(dir, &error);
        if (!lock.IsHeld())
            return SaveResult::Failed(
                files.empty() ? std::string() : files[0].path.filename().string(), error);
        SaveResult recovery = RecoverLocked(dir);
        bool replacesRecord = false;
        if (!recovery.Saved()) {
            // A set that could not be finished is only replaced by one that
            // rewrites every file of it; else this change would mix with it.
            std::set<fs::path> mine;
            for (const FileToCommit& f : files)
                mine.insert(WriteTargetOf(f.path));
            for (const fs::path& target : StandingTargets(dir)) {
                if (!mine.contains(target)) {
                    recovery.state = SaveResult::State::kFailed;
                    return recovery;
                }
            }
            replacesRecord = true;
        }
        return Commit(dir, files).Run(replacesRecord);
    } catch (const std::bad_alloc&) {
        return SaveResult::Failed(files.empty() ? std::string() : files[0].path.filename().string(),
                                  ENOMEM);
    }
}

SaveResult FinishInterruptedCommit(const fs::path& directory) {
    const fs::path dir = directory.empty() ? fs::path(".") : directory;
    try {
        HeldLock lock = FilesLock::Exclusive(dir);
        return RecoverLocked(dir);
    } catch (const std::bad_alloc&) {
        return Pending(kCommitRecordName, ENOMEM);
    }
}

bool CommitRecordStands(const fs::path& directory) {
    return Exists((directory.empty() ? fs::path(".") : directory) / kCommitRecordName);
}

ConsistentRead::ConsistentRead(const fs::path& directory) {
    const fs::path dir = directory.empty() ? fs::path(".") : directory;
    // A commit that dies between the recovery and the shared lock leaves a
    // record again: look once more under the lock.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (CommitRecordStands(dir) || HasTemporaries(dir)) {
            recovery_ = FinishInterruptedCommit(dir);
            if (!recovery_.Saved())
                return;
        }
        lock_ = FilesLock::Shared(dir);
        if (!CommitRecordStands(dir))
            return;
        lock_.Release();
    }
    recovery_ = Pending(kCommitRecordName, EBUSY);
}

void SetCommitStepHookForTesting(CommitStepHook hook) {
    Hook() = std::move(hook);
}

std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc) {
    // Eight bytes a step ("slicing by 8"): a save checksums the whole
    // inventory, and a byte at a time took a third of its time.
    using Tables = std::array<std::array<std::uint32_t, 256>, 8>;
    static const Tables tables = [] {
        Tables t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][n] = c;
        }
        for (std::size_t k = 1; k < 8; ++k)
            for (std::size_t n = 0; n < 256; ++n)
                t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFFu];
        return t;
    }();
    crc = ~crc;
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    if constexpr (std::endian::native == std::endian::little) {
        for (; left >= 8; p += 8, left -= 8) {
            std::uint32_t one, two;
            std::memcpy(&one, p, 4);
            std::memcpy(&two, p + 4, 4);
            one ^= crc;
            crc = tables[7][one & 0xFFu] ^ tables[6][(one >> 8) & 0xFFu] ^
                  tables[5][(one >> 16) & 0xFFu] ^ tables[4][one >> 24] ^ tables[3][two & 0xFFu] ^
                  tables[2][(two >> 8) & 0xFFu] ^ tables[1][(two >> 16) & 0xFFu] ^
                  tables[0][two >> 24];
        }
    }
    for (; left > 0; ++p, --left)
        crc = tables[0][(crc ^ static_cast<unsigned char>(*p)) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

}  // namespace tavrin
