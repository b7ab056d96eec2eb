#include "data/FileDamage.h"

#include <new>

namespace tavrin {

void SetAsideAndReport(const std::filesystem::path& path, std::string problem,
                       std::vector<FileDamage>& damage, bool& mustKeep) {
    std::filesystem::path aside = SetAsideDamaged(path);
    if (aside.empty())
        mustKeep = true;
    try {
        damage.push_back({path.filename().string(), std::move(problem), aside.string()});
    } catch (const std::bad_alloc&) {
        // The file is safe either way; only the report is lost.
    }
}

FileContents ReadDataFile(const std::filesystem::path& path, std::vector<FileDamage>& damage,
                          bool& mustKeep) {
    FileContents contents = ReadFileContents(path);
    if (contents.state == FileContents::State::kUnreadable)
        SetAsideAndReport(path, "cannot be read: " + contents.reason, damage, mustKeep);
    return contents;
}

OpenedFile OpenDataFile(const std::filesystem::path& path, std::vector<FileDamage>& damage,
                        bool& mustKeep) {
    OpenedFile file = OpenedFile::Open(path);
    if (file.State() == FileContents::State::kUnreadable)
        SetAsideAndReport(path, "cannot be read: " + file.Reason(), damage, mustKeep);
    return file;
}

}  // namespace tavrin
