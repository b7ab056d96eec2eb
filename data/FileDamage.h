// What a table's load found wrong with its data files, and the one way both
// tables treat a data file that is there but cannot be read: it is moved
// aside unread, so that the next write makes a fresh file instead of
// replacing the only copy of the data.
#pragma once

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
FileContents ReadDataFile(const std::filesystem::path& path, std::vector<FileDamage>& damage,
                          bool& mustKeep, LoadMode mode = LoadMode::kSetAside);

// Why a write is refused while `path` is a file a load could neither read
// nor set aside.
SaveResult KeptFileRefusal(const std::filesystem::path& path);

}  // namespace tavrin
