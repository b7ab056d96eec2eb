/*
 * Picks the directory the program works in and the path of a help document.
 * ProcessDataLocationInputs gathers the process state first, and ChooseDataDirectory then decides
 * from those inputs, looking at the disk only to spot existing data files. Nothing is created
 * here, so a returned path may not exist.
 */
#include "platform/DataLocation.h"

#include <cstdlib>
#include <system_error>

namespace tavrin {
namespace fs = std::filesystem;

namespace {

// The files a data directory holds; any one of them marks a directory in use.
constexpr const char* kDataFiles[] = {"Vendors.DDG", "Items.DDG", "Activity.DDG", "Customer.DDG"};

bool HoldsDataFiles(const fs::path& directory) {
    std::error_code ec;
    for (const char* name : kDataFiles) {
        // The link itself is examined, so a dangling link still counts as a data file; an entry
        // that cannot be queried counts as absent.
        if (fs::symlink_status(directory / name, ec).type() != fs::file_type::not_found && !ec) {
            return true;
        }
    }
    return false;
}

}  // namespace

fs::path ChooseDataDirectory(const DataLocationInputs& inputs) {
    if (inputs.argument) {
        return inputs.argument->is_absolute() ? *inputs.argument
                                              : inputs.workingDirectory / *inputs.argument;
    }
    if (HoldsDataFiles(inputs.workingDirectory)) {
        return inputs.workingDirectory;
    }
    // A relative $XDG_DATA_HOME is not to be used, by the desktop's own rules.
    const fs::path xdg(inputs.xdgDataHome);
    // Unset, empty and relative values all fail this test; with an empty home too, the result is
    // the relative .local/share/Tallyvane.
    const fs::path base = xdg.is_absolute() ? xdg : fs::path(inputs.home) / ".local" / "share";
    return base / "Tallyvane";
}

DataLocationInputs ProcessDataLocationInputs(std::optional<fs::path> argument) {
    DataLocationInputs inputs;
    inputs.argument = std::move(argument);
    std::error_code ec;
    // On failure this yields an empty path, leaving a relative argument relative.
    inputs.workingDirectory = fs::current_path(ec);
    if (const char* xdg = std::getenv("XDG_DATA_HOME")) {
        inputs.xdgDataHome = xdg;
    }
    if (const char* home = std::getenv("HOME")) {
        inputs.home = home;
    }
    return inputs;
}

fs::path HelpDocumentPath(const fs::path& dataDirectory, const fs::path& programDirectory,
                          const std::string& fileName) {
    std::error_code ec;
    const fs::path local = dataDirectory / fileName;
    if (fs::exists(local, ec)) {
        return local;
    }
    const fs::path installed = programDirectory / ".." / "share" / "tallyvane" / fileName;
    if (fs::exists(installed, ec)) {
        // Folds the dots textually: /usr/bin/../share becomes /usr/share.
        return installed.lexically_normal();
    }
    return local;
}

}  // namespace tavrin
