#include "data/DataFiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <new>
#include <system_error>

#include "data/InventoryData.h"
#include "data/VendorData.h"

namespace tavrin {
namespace fs = std::filesystem;

SaveResult WriteAllDataFiles(const CVendorData& vendors, const CInventoryData& inventory) {
    try {
        std::vector<FileToCommit> files;
        SaveResult refusal;
        if (!vendors.VendorFiles(files, refusal) || !inventory.InventoryFiles(files, refusal))
            return refusal;
        return CommitFiles(inventory.Directory(), files);
    } catch (const std::bad_alloc&) {
        return SaveResult::Failed(kVendorsFile, ENOMEM);
    }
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
