#include "data/SafetyBackup.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "data/Clock.h"
#include "data/DataFiles.h"
#include "data/FileIO.h"
#include "data/InventoryData.h"
#include "data/VendorData.h"

namespace tavrin {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t kStampLength = 19;  // "1997-03-07_14-05-09"

constexpr char kCopyExtension[] = ".inv";
// Where a copy by links is put together before it takes its name.
constexpr char kLinkingPrefix[] = ".tavrin-links-";

// A name this folder's keeper made, without the ".inv" of a backup file:
// the stamp, perhaps "_N".
bool IsSafetyCopyBase(std::string_view base) {
    if (base.size() < kStampLength)
        return false;
    for (std::size_t i = 0; i < kStampLength; ++i) {
        const char c = base[i];
        const bool separator = i == 4 || i == 7 || i == 13 || i == 16;
        if (i == 10 ? c != '_' : separator ? c != '-' : (c < '0' || c > '9'))
            return false;
    }
    return base.size() == kStampLength || base[kStampLength] == '_';
}

// The name without ".inv" when it is one of the copies (a backup file or a
// folder of links), else empty.
std::string SafetyCopyBase(const fs::directory_entry& entry) {
    std::error_code ec;
    std::string name = entry.path().filename().string();
    if (name.ends_with(kCopyExtension) && entry.is_regular_file(ec))
        name.resize(name.size() - std::strlen(kCopyExtension));
    else if (!entry.is_directory(ec))
        return {};
    return IsSafetyCopyBase(name) ? name : std::string();
}

// 1 for the first copy of a second, N for its "_N".
int CopyNumber(const std::string& base) {
    return base.size() == kStampLength ? 1 : std::atoi(base.c_str() + kStampLength + 1);
}

// The copies in `folder` by the name without ".inv", and each one's own
// name; false when the folder could not be read through.
bool ListCopies(const fs::path& folder, std::vector<std::pair<std::string, std::string>>& copies,
                std::error_code& ec) {
    // Stepped with an error code: a scan that fails part way must not throw
    // out of a change that is already committed.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (std::string base = SafetyCopyBase(*it); !base.empty())
            copies.emplace_back(std::move(base), it->path().filename().string());
    }
    return !ec;
}

void RemoveOldest(const fs::path& folder) {
    std::vector<std::pair<std::string, std::string>> copies;
    std::error_code ec;
    (void)ListCopies(folder, copies, ec);
    // By time, then by the number within the second.
    std::sort(copies.begin(), copies.end(), [](const auto& a, const auto& b) {
        const int byStamp = a.first.compare(0, kStampLength, b.first, 0, kStampLength);
        return byStamp != 0 ? byStamp < 0 : CopyNumber(a.first) < CopyNumber(b.first);
    });
    const std::size_t keep = static_cast<std::size_t>(kSafetyBackupsKept);
    for (std::size_t i = 0; i + keep < copies.size(); ++i)
        fs::remove_all(folder / copies[i].second, ec);
}

// The name of the next copy of this second, after every copy of the same
// second, even when the first of them has been removed already: the newest
// must sort last. Empty with `problem` when the folder cannot be read.
std::string NextCopyBase(const fs::path& folder, std::string& problem) {
    const std::time_t now = Clock::Now();
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    std::vector<std::pair<std::string, std::string>> copies;
    if (std::error_code ec; !ListCopies(folder, copies, ec)) {
        // The next number is not known: a copy might be written over.
        problem = ec.message();
        return {};
    }
    int last = 0;
    for (const auto& [base, name] : copies) {
        if (base.starts_with(stamp))
            last = std::max(last, CopyNumber(base));
    }
    return std::string(stamp) + (last == 0 ? "" : "_" + std::to_string(last + 1));
}

// Folders of links that a killed run left half made.
void RemoveUnfinishedLinks(const fs::path& folder) {
    std::error_code ec;
    std::vector<fs::path> unfinished;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().starts_with(kLinkingPrefix))
            unfinished.push_back(it->path());
    }
    for (const fs::path& path : unfinished)
        fs::remove_all(path, ec);
}

// Whether the data files themselves hold the inventory as the tables do:
// read unmended and unchanged since (in whatever order), with no journal
// beside them that they lack, and each a plain file (not a link to one
// elsewhere).
bool FilesAreTheTables(const CInventoryData& inventory, const CVendorData& vendors) {
    const fs::path& dir = inventory.Directory();
    if (CheckpointRunning(dir) || JournalStampOf(dir) || !inventory.Changes().Changes().empty() ||
        !vendors.Changes().Changes().empty() || inventory.HasUnsavedChanges() ||
        vendors.HasUnsavedChanges() || !inventory.FilesAsLeft() || !vendors.FileAsLeft())
        return false;
    std::error_code ec;
    for (const char* name : kDataFiles) {
        const fs::file_status status = fs::symlink_status(dir / name, ec);
        if (ec ||
            (status.type() != fs::file_type::not_found && status.type() != fs::file_type::regular))
            return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<StagedFile> StageSafetyBackup(const CInventoryData& inventory,
                                              const CVendorData& vendors, std::string& problem) {
    const fs::path folder = inventory.Directory() / kSafetyBackupFolder;
    std::error_code ec;
    fs::create_directory(folder, ec);
    if (ec) {
        problem = ec.message();
        return nullptr;
    }
    RemoveAbandonedTemporaries(folder);  // of copies whose writer was killed
    const std::string base = NextCopyBase(folder, problem);
    if (base.empty())
        return nullptr;
    const fs::path path = folder / (base + kCopyExtension);
    std::string own;  // a failure of the backup's own, not of the file
    auto copy = std::make_unique<StagedFile>(
        path, [&](FileSink& out) { return inventory.WriteBackup(out, vendors, &own) == kDone; });
    if (copy->Error() != 0) {
        problem = own.empty() ? std::generic_category().message(copy->Error()) : own;
        return nullptr;
    }
    return copy;
}

namespace {

bool PlaceSafetyBackup(StagedFile& copy, std::string& problem) {
    if (const int error = copy.Place(); error != 0) {
        problem = std::generic_category().message(error);
        return false;
    }
    return true;
}

}  // namespace

bool SettleSafetyBackup(StagedFile& copy, std::string& problem) {
    if (!PlaceSafetyBackup(copy, problem))
        return false;
    RemoveOldest(copy.Path().parent_path());
    return true;
}

fs::path LinkSafetyCopy(const CInventoryData& inventory, const CVendorData& vendors) {
    if (!FilesAreTheTables(inventory, vendors))
        return {};
    const fs::path dir = inventory.Directory().empty() ? fs::path(".") : inventory.Directory();
    const fs::path folder = dir / kSafetyBackupFolder;
    std::error_code ec;
    fs::create_directory(folder, ec);
    if (ec)
        return {};
    RemoveUnfinishedLinks(folder);
    std::string problem;
    const std::string base = NextCopyBase(folder, problem);
    if (base.empty())
        return {};
    std::string linking = (folder / (std::string(kLinkingPrefix) + "XXXXXX")).string();
    if (::mkdtemp(linking.data()) == nullptr)
        return {};
    // Each file the change replaces stays, as it is, under a second name.
    bool linked = true;
    for (const char* name : kDataFiles) {
        if (::link((dir / name).c_str(), (fs::path(linking) / name).c_str()) != 0 &&
            errno != ENOENT)
            linked = false;
    }
    const fs::path path = folder / base;
    if (!linked || !SyncFolder(linking) || ::rename(linking.c_str(), path.c_str()) != 0 ||
        !SyncFolder(folder)) {
        fs::remove_all(linking, ec);
        return {};
    }
    // Still the files the tables were read from: none was replaced meanwhile.
    if (!inventory.FilesAsLeft() || !vendors.FileAsLeft()) {
        fs::remove_all(path, ec);
        return {};
    }
    return path;
}

void PruneSafetyCopies(const fs::path& directory) {
    RemoveOldest((directory.empty() ? fs::path(".") : directory) / kSafetyBackupFolder);
}

fs::path WriteSafetyBackup(const CInventoryData& inventory, const CVendorData& vendors,
                           std::string& problem) {
    if (fs::path linked = LinkSafetyCopy(inventory, vendors); !linked.empty())
        return linked;
    std::unique_ptr<StagedFile> copy = StageSafetyBackup(inventory, vendors, problem);
    if (!copy || !PlaceSafetyBackup(*copy, problem))
        return {};
    return copy->Path();
}

}  // namespace tavrin
