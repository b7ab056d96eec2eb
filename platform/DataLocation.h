// Where the program keeps its data files and finds its help documents.
//
// The program works in one data directory: the one named on its command line;
// else the working directory when the data files are there (a shop that keeps
// them in a folder of its own and starts the program from it); else the
// user's data directory, `$XDG_DATA_HOME/Tallyvane` (by default
// `~/.local/share/Tallyvane`), which is where a program started from the
// desktop's menu keeps them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tavrin {

struct DataLocationInputs {
    std::optional<std::filesystem::path> argument;  // the command line's directory
    std::filesystem::path workingDirectory;
    std::string xdgDataHome;  // $XDG_DATA_HOME, empty when unset
    std::string home;         // $HOME
};

// The data directory for these inputs (not created).
std::filesystem::path ChooseDataDirectory(const DataLocationInputs& inputs);

// The inputs of this process: `argument` from its command line, the rest from
// its working directory and environment.
DataLocationInputs ProcessDataLocationInputs(std::optional<std::filesystem::path> argument);

// Help document `fileName`: the copy in `dataDirectory` when there is one,
// else the one installed with the program (`../share/tallyvane` from the
// directory of the program's binary, `programDirectory`), else the name in
// the data directory, so that opening it fails as a missing document does.
std::filesystem::path HelpDocumentPath(const std::filesystem::path& dataDirectory,
                                       const std::filesystem::path& programDirectory,
                                       const std::string& fileName);

}  // namespace tavrin
