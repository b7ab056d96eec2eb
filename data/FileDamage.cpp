#include "data/FileDamage.h"

#include <new>

namespace tavrin {

void SetAsideAndReport(const std::filesystem::path& path, std::string problem,
                       std::vector<FileDamage>& damage, bool& mustKeep, LoadMode mode) {
    std::filesystem::path aside;
    if (mode == LoadMode::kSetAside)
        aside = SetAsideDamaged(path);
    if (aside.empty() && mode == LoadMode::kSetAside)
        mustKeep = true;
    try {
        damage.push_back({path.filename().string(), std::move(problem), aside.string()});
    } catch (const std::bad_alloc&) {
        // The file is safe either way; only the report is lost.
    }
}

FileContents ReadDataFile(const std::filesystem::path& path, std::vector<FileDamage>& damage,
                          bool& mustKeep, LoadMode mode) {
    FileContents contents = ReadFileContents(path);
    if (contents.state == FileContents::State::kUnreadable)
        SetAsideAndReport(path, "cannot be read: " + contents.reason, damage, mustKeep, mode);
    return contents;
}

SaveResult KeptFileRefusal(const std::filesystem::path& path) {
    return SaveResult::Failed(path.filename().string(), 0,
                              "it could not be read when the data was loaded, and it is kept as "
                              "it is");
}

}  // namespace tavrin
