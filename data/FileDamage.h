// What a table's load found wrong with its data files, and the one way both
// tables treat a data file that is there but cannot be read: it is moved
// aside unread, so that the next write makes a fresh file instead of
// replacing the only copy of the data.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "data/FileIO.h"

namespace tavrin {

// A data file found damaged at the last load: which file, what was wrong and
// where an untouched copy of it was kept (empty when none could be made).
struct FileDamage {
    std::string file;
    std::string problem;
    std::string keptCopy;
};

// Moves `path` aside unread (SetAsideDamaged) and adds a report of it with
// `problem` to `damage`. When it cannot be moved, the report has no kept copy
// and `mustKeep` becomes true: the caller must then never replace the file.
void SetAsideAndReport(const std::filesystem::path& path, std::string problem,
                       std::vector<FileDamage>& damage, bool& mustKeep);

// Reads a data file for a load. One that is there but cannot be read is set
// aside and reported as "cannot be read: <reason>" (see SetAsideAndReport);
// a missing one is not reported.
FileContents ReadDataFile(const std::filesystem::path& path, std::vector<FileDamage>& damage,
                          bool& mustKeep);
// Opens a data file for a load that reads it in pieces, treating one that
// cannot be opened as ReadDataFile does.
OpenedFile OpenDataFile(const std::filesystem::path& path, std::vector<FileDamage>& damage,
                        bool& mustKeep);

}  // namespace tavrin
