// What a table's load found wrong with its data files, and the one way both
// tables treat a data file that is there but cannot be read: it is moved
// aside unread, so that the next write makes a fresh file instead of
// replacing the only copy of the data.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "data/FileIO.h"
#include "data/SaveResult.h"

namespace tavrin {

// A data file found damaged at the last load: which file, what was wrong and
// where an untouched copy of it was kept (empty when none could be made).
struct FileDamage {
    std::string file;
    std::string problem;
    std::string keptCopy;
};

// How a load treats the files it finds damaged: the program sets them aside
// (or keeps a copy of them) before anything can replace them; a reader that
// never writes, like the command-line tool's reports, only reports them and
// leaves the directory as it is.
enum class LoadMode { kSetAside, kReadOnly };

// Moves `path` aside unread (SetAsideDamaged) and adds a report of it with
// `problem` to `damage`. When it cannot be moved, the report has no kept copy
// and `mustKeep` becomes true: the caller must then never replace the file.
// kReadOnly reports it and moves nothing.
void SetAsideAndReport(const std::filesystem::path& path, std::string problem,
                       std::vector<FileDamage>& damage, bool& mustKeep,
                       LoadMode mode = LoadMode::kSetAside);

// Reads a data file for a load. One that is there but cannot be read is set
// aside and reported as "cannot be read: <reason>" (see SetAsideAndReport);
// a missing one is not reported.
[[nodiscard]] FileContents ReadDataFile(const std::filesystem::path& path,
                                        std::vector<FileDamage>& damage, bool& mustKeep,
                                        LoadMode mode = LoadMode::kSetAside);

// The most records a fixed-record data file may hold. A longer file is no
// inventory of a shop (a sparse file of zeros would pass as empty records):
// it is refused before its records are copied, in the time its size takes to
// look up.
inline constexpr std::size_t kMaxFileRecords = 10'000'000;

// Reads a fixed-record data file (records of `recordSize` bytes) for a load,
// as ReadDataFile does; one of more than kMaxFileRecords whole records is set
// aside and reported, and comes back unread as kUnreadable.
[[nodiscard]] FileContents ReadRecordFile(const std::filesystem::path& path, std::size_t recordSize,
                                          std::vector<FileDamage>& damage, bool& mustKeep,
                                          LoadMode mode = LoadMode::kSetAside);

// After the bytes of `contents` have been used: when another program cut the
// file short meanwhile (FileContents::Shortened), sets it aside, reports it as
// "cannot be read: ..." and returns true; the caller must then drop what it
// read.
bool ReportIfShortened(const FileContents& contents, const std::filesystem::path& path,
                       std::vector<FileDamage>& damage, bool& mustKeep,
                       LoadMode mode = LoadMode::kSetAside);

// The problem text of a read that another program cut short.
inline constexpr char kShortenedWhileRead[] =
    "cannot be read: another program shortened it while it was read";

// Why a write is refused while `path` is a file a load could neither read
// nor set aside.
SaveResult KeptFileRefusal(const std::filesystem::path& path);

}  // namespace tavrin
