#include "data/DataFiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <new>
#include <system_error>

#include "data/DataLock.h"
#include "data/FileCommit.h"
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
    return CommitDataFiles(
        vendors, inventory, [&](std::vector<FileToCommit>& files, SaveResult& refusal) {
            return vendors.VendorFiles(files, refusal) && inventory.InventoryFiles(files, refusal);
        });
}

SaveResult WriteChangedDataFiles(const CVendorData& vendors, const CInventoryData& inventory) {
    return CommitDataFiles(vendors, inventory,
                           [&](std::vector<FileToCommit>& files, SaveResult& refusal) {
                               return vendors.ChangedVendorFiles(files, refusal) &&
                                      inventory.ChangedInventoryFiles(files, refusal);
                           });
}

namespace {

struct NamedFile {
    const char* name;
    ProtectedFile kind;
};
constexpr NamedFile kProtectedFiles[] = {
    {kVendorsFile, ProtectedFile::kDataFile},
    {kItemsFile, ProtectedFile::kDataFile},
    {kActivityFile, ProtectedFile::kDataFile},
    {kCustomerFile, ProtectedFile::kDataFile},
    {kCommitRecordName, ProtectedFile::kControlFile},
    {RunLock::kFileName, ProtectedFile::kControlFile},
};

fs::path DirectoryOf(const fs::path& directory) {
    std::error_code ec;
    return fs::weakly_canonical(directory.empty() ? "." : directory, ec);
}

// The protected file that is the same file as `chosen`, by device and inode.
ProtectedFile SameFileAs(const fs::path& dir, const struct stat& chosen) {
    for (const NamedFile& file : kProtectedFiles) {
        struct stat held;
        const fs::path path = dir / file.name;
        if (::stat(path.c_str(), &held) == 0 && held.st_dev == chosen.st_dev &&
            held.st_ino == chosen.st_ino)
            return file.kind;
    }
    return ProtectedFile::kNone;
}

}  // namespace

ProtectedFile ProtectedFileAt(const fs::path& directory, const fs::path& path) {
    std::error_code ec;
    const fs::path dir = DirectoryOf(directory);
    // By name first: a missing data file is still a data file's name.
    const fs::path file = fs::weakly_canonical(path, ec);
    for (const NamedFile& named : kProtectedFiles)
        if (file == dir / named.name)
            return named.kind;
    struct stat chosen;
    if (::stat(path.c_str(), &chosen) != 0)
        return ProtectedFile::kNone;
    return SameFileAs(dir, chosen);
}

ProtectedFile ProtectedFileOpenAs(const fs::path& directory, int fd) {
    struct stat chosen;
    if (::fstat(fd, &chosen) != 0)
        return ProtectedFile::kNone;
    return SameFileAs(DirectoryOf(directory), chosen);
}

}  // namespace tavrin
