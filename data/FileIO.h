// The file services the tables stand on: one-pass reads, replacing a file
// without ever leaving it half written, and the modification time that the
// change checks compare.
//
// Writes go to "<name>.tmp" in the same directory, are flushed and fsync'ed,
// and then renamed over the old file, so a failed write leaves the old file
// as it was. None of these functions throws.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

// A file's last-modification time at full resolution.
struct FileTime {
    std::int64_t seconds = 0;
    long nanoseconds = 0;
    friend bool operator==(const FileTime&, const FileTime&) = default;
};

// std::nullopt when the file does not exist (or cannot be examined); a
// missing file is a state of its own, compared like any other time.
std::optional<FileTime> ModificationTime(const std::filesystem::path& path);

// What reading a whole file found. A file that is not there is kMissing; one
// that is there but cannot be opened or read (no access, an I/O error, a
// directory or anything but a regular file in its place) is kUnreadable, with
// the system's reason; kNoMemory says nothing about the file.
struct FileContents {
    enum class State { kRead, kMissing, kUnreadable, kNoMemory };
    State state = State::kMissing;
    std::string bytes;   // kRead: all of them
    std::string reason;  // kUnreadable: for instance "Permission denied"
};

// The whole file in one read. Never blocks on a FIFO in the file's place.
FileContents ReadFileContents(const std::filesystem::path& path);

// A file open for reading in pieces, for the loads that put a file's bytes
// straight into their final storage. Opening sorts it out as ReadFileContents
// does: kRead means open (and then Size() is its size as opened), kMissing
// and kUnreadable (with Reason()) mean not open. Closed when it goes.
class OpenedFile {
public:
    static OpenedFile Open(const std::filesystem::path& path);
    OpenedFile(OpenedFile&& other) noexcept;
    OpenedFile& operator=(OpenedFile&&) = delete;
    OpenedFile(const OpenedFile&) = delete;
    ~OpenedFile();

    FileContents::State State() const { return state_; }
    const std::string& Reason() const { return reason_; }
    std::size_t Size() const { return size_; }

    // Reads into `into` from `offset` until it is full or the file ends; the
    // bytes read, or std::nullopt when reading fails (Reason() then says why).
    std::optional<std::size_t> ReadAt(std::size_t offset, char* into, std::size_t size);

private:
    OpenedFile() = default;

    FileContents::State state_ = FileContents::State::kMissing;
    std::string reason_;
    int fd_ = -1;
    std::size_t size_ = 0;
};

// The whole records of an open file read straight into `records`, sized once
// (a partial last record is not read). false when reading fails; may throw
// std::bad_alloc.
template <typename Record>
bool ReadWholeRecords(OpenedFile& file, std::vector<Record>& records) {
    std::vector<Record> read(file.Size() / sizeof(Record));
    std::optional<std::size_t> got =
        file.ReadAt(0, reinterpret_cast<char*>(read.data()), read.size() * sizeof(Record));
    if (!got)
        return false;
    read.resize(*got / sizeof(Record));  // shorter than it was a moment ago
    records.swap(read);
    return true;
}

// The whole file in one read; std::nullopt when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// The temporary a write of `path` goes through.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path);

// Takes a file's bytes piece by piece; false when it can take no more.
using ByteSink = std::function<bool(std::string_view)>;
// Hands a file's bytes to a sink piece by piece, so that a large file is
// never built whole in memory; false when the sink refused a piece (or the
// producer could not make one).
using ByteProducer = std::function<bool(const ByteSink&)>;

// One file of a group write: where it goes and all of its bytes, or the
// producer of them.
struct PendingFile {
    std::filesystem::path path;
    std::string bytes;
    ByteProducer produce = {};  // when set, the bytes come from it instead
};

// Replaces `path` with `bytes` through its temporary. true on success; on
// failure the old file is untouched and no temporary is left behind.
bool WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes);
bool WriteFileReplacing(const std::filesystem::path& path, const ByteProducer& produce);

// All or nothing: every temporary is written and synced first; if any of them
// fails, all are removed, no file is replaced and the result is false. Only
// then are they renamed over the old files, in the order given.
bool WriteFilesReplacing(std::span<const PendingFile> files);

// Keeps an untouched copy of a damaged file's bytes beside it, as
// "<name>.damaged", or "<name>.damaged.1", ".2"... when earlier copies exist;
// an earlier copy is never overwritten. The copy's path, or empty on failure.
std::filesystem::path KeepDamagedCopy(const std::filesystem::path& path, std::string_view bytes);

// Moves a file that cannot be read out of the way without reading it: renames
// it (a link itself, not what it points to) to the first free name of those
// KeepDamagedCopy uses, never replacing an earlier copy. The new path, or
// empty when it could not be moved (it then stays where it was).
std::filesystem::path SetAsideDamaged(const std::filesystem::path& path);

}  // namespace tavrin
