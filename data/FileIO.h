// The file services the tables stand on: one-pass reads, replacing a file
// without ever leaving it half written, and the modification time that the
// change checks compare.
//
// Writes go to a temporary of a unique name in the same directory, are
// flushed and fsync'ed, and then renamed over the old file, so a failed write
// leaves the old file as it was. Reads map the file instead of copying it, so
// a huge file costs address space, not memory; a file cut short while it is
// mapped reads as zeros past its end and says so (FileContents::Shortened),
// instead of ending the process with SIGBUS. None of these functions throws.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "data/FileDescriptor.h"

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
// A symbolic link whose target is missing is kUnreadable too: the data it
// stands for is not there, which is not the same as a file never made.
class FileContents {
public:
    enum class State { kRead, kMissing, kUnreadable, kNoMemory };
    State state = State::kMissing;
    std::string_view bytes;  // kRead: all of them, valid while this object lives
    std::string reason;      // kUnreadable: for instance "Permission denied"

    FileContents() = default;
    FileContents(FileContents&& other) noexcept;
    FileContents& operator=(FileContents&& other) noexcept;
    FileContents(const FileContents&) = delete;
    FileContents& operator=(const FileContents&) = delete;
    ~FileContents();

    // Says that the bytes before `offset` will not be read again: a mapped
    // file gives their pages back, so that a load that turns the file into
    // tables does not hold both whole at once. The bytes stay valid to read.
    void ReleaseBefore(std::size_t offset);

    // Whether the file was shortened by another program while it was read:
    // the bytes past its new end read as zeros, and the read must count as
    // failed. Asked once the bytes have been used.
    [[nodiscard]] bool Shortened() const;

private:
    friend FileContents ReadFileContents(const std::filesystem::path& path);
    void Release() noexcept;
    void* map_ = nullptr;
    std::size_t mapLength_ = 0;
    std::string copy_;  // where a file that cannot be mapped is read into
    std::size_t released_ = 0;
    int mapSlot_ = -1;        // the mapping's place among those guarded
    bool readShort_ = false;  // a read ended before the size the file had
};

// The whole file in one read. Never blocks on a FIFO in the file's place.
[[nodiscard]] FileContents ReadFileContents(const std::filesystem::path& path);

// Runs `hook` with the path of each file ReadFileContents maps, before its
// bytes are used, so that a test can cut the file short as another program
// might; empty turns it off.
void SetMappedHookForTesting(std::function<void(const std::filesystem::path&)> hook);

// The whole file in one read; std::nullopt when it cannot be opened or read,
// or when another program cut it short meanwhile.
[[nodiscard]] std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Where a write of `path` must land: a symbolic link is written at the file
// it points to, so that the link stays a link.
std::filesystem::path WriteTargetOf(const std::filesystem::path& path);

// 0 when `target` is missing or a regular file, which a write may replace;
// else EISDIR for a folder and EPERM for anything else (a device, a pipe),
// which a write must not put a file in place of, and NotWritable's EACCES.
int NotReplaceable(const std::filesystem::path& target);

// EACCES when `target` is a file the user made read-only (or one this process
// may not write): a replacing rename would get round that, so it is refused;
// else 0.
int NotWritable(const std::filesystem::path& target);

// The permissions a file written at `target` is given: those of the file it
// replaces, else 0666 less the process's umask, as for any new file.
unsigned ModeForFileAt(const std::filesystem::path& target);

// Replaces `path` with `bytes` through a temporary of a unique, short name
// beside it (so a name as long as the file system allows still works). 0 on
// success, else the errno of the step that failed; the old file is then
// untouched and no temporary is left behind. A target that is not a regular
// file is refused (NotReplaceable).
[[nodiscard]] int WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes);

// Removes the temporaries that writes like the above left in `folder` when
// their process was killed; one whose writer is still at work stays.
void RemoveAbandonedTemporaries(const std::filesystem::path& folder);

class FileSink;
// The same for bytes that `produce` writes to the temporary in pieces (a
// large text never held whole); its false fails the write with EIO.
[[nodiscard]] int WriteFileReplacing(const std::filesystem::path& path,
                                     const std::function<bool(FileSink&)>& produce);

// A file written to a temporary beside its place, as WriteFileReplacing
// writes one (locked while its writer lives, so that RemoveAbandonedTemporaries
// leaves it), but neither synced nor in place yet: whoever puts it there may
// sync it in the same round as files of its own. The temporary goes with the
// object unless it was put in place.
class StagedFile {
public:
    // Writes the temporary; Error() tells why it could not (the path is then
    // untouched and nothing is left behind).
    StagedFile(const std::filesystem::path& path, const std::function<bool(FileSink&)>& produce);
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    int Error() const { return error_; }
    // Where it goes (the target of a link).
    const std::filesystem::path& Path() const { return target_; }
    bool Placed() const { return placed_; }

    // Makes its bytes durable: 0 or the errno.
    [[nodiscard]] int Sync();
    // Renames the synced file into place, the folder not yet synced: 0 or
    // the errno (the temporary then stays for the object to remove).
    [[nodiscard]] int Rename();
    // All of it: synced, renamed, the folder synced (a failure of that last
    // step loses nothing and is not reported).
    [[nodiscard]] int Place();

private:
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    FileDescriptor fd_;     // the temporary, open until synced
    FileDescriptor guard_;  // holds the temporary's lock until it is placed or gone
    int error_ = 0;
    bool synced_ = false;
    bool placed_ = false;
};

// Keeps an untouched copy of a damaged file's bytes beside it, as
// "<name>.damaged", or "<name>.damaged.1", ".2"... when earlier copies exist;
// an earlier copy is never overwritten. The copy is a second link to the file
// where the file system allows it (writes replace files, never change them
// in place, so it stays as it is), else a copy of `bytes`. The copy's path,
// or empty on failure with the system's reason in errno.
std::filesystem::path KeepDamagedCopy(const std::filesystem::path& path, std::string_view bytes);

// Moves a file that cannot be read out of the way without reading it: renames
// it (a link itself, not what it points to) to the first free name of those
// KeepDamagedCopy uses, never replacing an earlier copy. The new path, or
// empty when it could not be moved (it then stays where it was).
std::filesystem::path SetAsideDamaged(const std::filesystem::path& path);

// Writes all of `bytes` to `fd`, through interruptions and short writes;
// false with errno set (EIO when the file took nothing).
[[nodiscard]] bool WriteAllTo(int fd, std::string_view bytes);
// Makes the names in folder `dir` ("" for the working folder) durable: the
// renames and removals done there. false when it could not be synced.
bool SyncFolder(const std::filesystem::path& dir);

}  // namespace tavrin
