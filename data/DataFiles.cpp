#include "data/DataFiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <new>
#include <system_error>

#include "data/InventoryData.h"
#include "data/VendorData.h"

namespace tavrin {
namespace fs = std::filesystem;

namespace {

// Commits what `add` puts in the set, and then takes both tables for saved.
template <typename Add>
SaveResult CommitDataFiles(const CVendorData& vendors, const CInventoryData& inventory, Add add) {
    try {
        std::vector<FileToCommit> files;
        SaveResult refusal;
        if (!add(files, refusal))
            return refusal;
        if (files.empty())
            return SaveResult();
        SaveResult saved = CommitFiles(inventory.Directory(), files);
        if (saved.Saved()) {
            vendors.MarkWritten();
            inventory.MarkWritten();
        }
        return saved;
    } catch (const std::bad_alloc&) {
        return SaveResult::Failed(kVendorsFile, ENOMEM);
    }
}

}  // namespace

SaveResult WriteAllDataFiles(const CVendorData& vendors, const CInventoryData& inventory) {
    return CommitDataFiles(vendors, inventory,
                           [&](std::vector<FileToCommit>& files, SaveResult& refusal) {
                               return vendors.VendorFiles(files, refusal) &&
                                      inventory.InventoryFiles(files, refusal);
                           });
}

SaveResult WriteChangedDataFiles(const CVendorData& vendors, const CInventoryData& inventory) {
    return CommitDataFiles(vendors, inventory,
                           [&](std::vector<FileToCommit>& files, SaveResult& refusal) {
                               return vendors.ChangedVendorFiles(files, refusal) &&
                                      inventory.ChangedInventoryFiles(files, refusal);
                           });
}

bool IsDataFile(const fs::path& directory, const fs::path& path) {
    std::error_code ec;
    const fs::path dir = fs::weakly_canonical(directory.empty() ? "." : directory, ec);
    const fs::path file = fs::weakly_canonical(path, ec);
    struct stat chosen;
    const bool exists = ::stat(path.c_str(), &chosen) == 0;
    for (const char* name : kDataFiles) {
        if (file == dir / name)
            return true;
        struct stat data;
        const fs::path dataPath = dir / name;
        if (exists && ::stat(dataPath.c_str(), &data) == 0 && data.st_dev == chosen.st_dev &&
            data.st_ino == chosen.st_ino)
            return true;
    }
    return false;
}

}  // namespace tavrin
