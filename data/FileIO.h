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
#include <optional>
#include <span>
#include <string>
#include <string_view>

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

// The whole file in one read; std::nullopt when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// The temporary a write of `path` goes through.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path);

// One file of a group write: where it goes and all of its bytes.
struct PendingFile {
    std::filesystem::path path;
    std::string bytes;
};

// Replaces `path` with `bytes` through its temporary. true on success; on
// failure the old file is untouched and no temporary is left behind.
bool WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes);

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
