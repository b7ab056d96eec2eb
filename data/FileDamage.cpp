/*
 * Turns a data file that a load cannot use into a damage report and, unless the load is read-only,
 * a rename out of the way. The two readers check a file before its bytes are used;
 * ReportIfShortened checks again afterwards, because a mapped file can still shrink in between.
 * The caller's damage list and mustKeep flag collect the outcome across calls.
 */
#include "data/FileDamage.h"

#include <new>

#include "data/FixedText.h"

namespace tavrin {

void SetAsideAndReport(const std::filesystem::path& path, std::string problem,
                       std::vector<FileDamage>& damage, bool& mustKeep, LoadMode mode) {
    std::filesystem::path aside;
    if (mode == LoadMode::kSetAside)
        aside = SetAsideDamaged(path);
    // Only ever raised here, never cleared, so one flag can serve several files; it is set before
    // the report, which may run out of memory.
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
    // A missing file or a lack of memory passes through unreported, and the file stays in place.
    if (contents.state == FileContents::State::kUnreadable)
        SetAsideAndReport(path, "cannot be read: " + contents.reason, damage, mustKeep, mode);
    return contents;
}

FileContents ReadRecordFile(const std::filesystem::path& path, std::size_t recordSize,
                            std::vector<FileDamage>& damage, bool& mustKeep, LoadMode mode) {
    FileContents contents = ReadDataFile(path, damage, mustKeep, mode);
    // Dividing ignores a partial last record: with records of 100 bytes, 1,000,000,099 bytes pass
    // and 1,000,000,100 are refused. recordSize must not be zero.
    if (contents.state != FileContents::State::kRead ||
        contents.bytes.size() / recordSize <= kMaxFileRecords)
        return contents;
    const std::size_t size = contents.bytes.size();
    contents = FileContents();  // unmapped before it is moved aside
    contents.state = FileContents::State::kUnreadable;
    SetAsideAndReport(path,
                      FormatC("it is %zu bytes long, more than the %zu records of %zu bytes a "
                              "data file may hold",
                              size, kMaxFileRecords, recordSize),
                      damage, mustKeep, mode);
    return contents;
}

bool ReportIfShortened(const FileContents& contents, const std::filesystem::path& path,
                       std::vector<FileDamage>& damage, bool& mustKeep, LoadMode mode) {
    // Pages lost to the cut read as zeros, so the bytes already used may be false.
    if (!contents.Shortened())
        return false;
    SetAsideAndReport(path, kShortenedWhileRead, damage, mustKeep, mode);
    return true;
}

SaveResult KeptFileRefusal(const std::filesystem::path& path) {
    return SaveResult::Failed(path.filename().string(), 0,
                              "it could not be read when the data was loaded, and it is kept as "
                              "it is");
}

}  // namespace tavrin
