#include "data/DataFiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <new>
#include <system_error>

#include "data/DataLock.h"
#include "data/FileCommit.h"
#include "data/InventoryData.h"
#include "data/Journal.h"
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
        SaveResult saved = CommitBesideJournal(inventory.Directory(), files);
        if (saved.Saved()) {
            vendors.MarkWritten();
            inventory.MarkWritten();
        }
        return saved;
    } catch (const std::bad_alloc&) {
        return SaveResult::Failed(kVendorsFile, ENOMEM);
    }
}

bool AllDataFilesStand(const fs::path& directory) {
    for (const char* name : kDataFiles) {
        if (!ModificationTime(directory / name))
            return false;
    }
    return true;
}

}  // namespace

SaveResult WriteAllDataFiles(const CVendorData& vendors, const CInventoryData& inventory) {
    return CommitDataFiles(
        vendors, inventory, [&](std::vector<FileToCommit>& files, SaveResult& refusal) {
            return vendors.VendorFiles(files, refusal) && inventory.InventoryFiles(files, refusal);
        });
}

SaveResult WriteChangedDataFiles(const CVendorData& vendors, const CInventoryData& inventory) {
    // Every change in the journal, and a checkpoint brought the files up to
    // it: they already hold the tables, and only the journal goes.
    if (vendors.Changes().Tracked() && inventory.Changes().Tracked() &&
        vendors.Changes().Changes().empty() && inventory.Changes().Changes().empty() &&
        inventory.JournalSeen()) {
        std::unique_lock<std::recursive_mutex> turn = CommitLock();
        const JournalRead journal = ReadJournal(inventory.Directory());
        if (journal.baseMatches && journal.entries == 0 && journal.problem.empty() &&
            RemoveJournal(inventory.Directory())) {
            vendors.MarkWritten();
            inventory.MarkWritten();
            return SaveResult();
        }
    }
    return CommitDataFiles(vendors, inventory,
                           [&](std::vector<FileToCommit>& files, SaveResult& refusal) {
                               return vendors.ChangedVendorFiles(files, refusal) &&
                                      inventory.ChangedInventoryFiles(files, refusal);
                           });
}

SaveResult RecordChanges(const CVendorData& vendors, const CInventoryData& inventory) {
    if (vendors.Changes().Tracked() && inventory.Changes().Tracked()) {
        try {
            std::vector<RecordChange> changes(vendors.Changes().Changes().begin(),
                                              vendors.Changes().Changes().end());
            changes.insert(changes.end(), inventory.Changes().Changes().begin(),
                           inventory.Changes().Changes().end());
            // Entries only apply to the files the tables read or left: a
            // file changed or removed behind the program's back is written
            // whole instead.
            const bool filesAsLeft = vendors.FileAsLeft() && inventory.FilesAsLeft();
            if (changes.empty() && filesAsLeft && AllDataFilesStand(inventory.Directory()))
                return SaveResult();
            std::optional<JournalStamp> stamp = inventory.JournalSeen();
            std::optional<BaseState> base;
            if (filesAsLeft && !changes.empty())
                base = stamp ? BaseState{} : CurrentBase(inventory.Directory());
            if (base) {
                SaveResult appended =
                    AppendJournalEntry(inventory.Directory(), changes, *base, stamp);
                if (appended.Saved()) {
                    vendors.ChangesJournaled(stamp);
                    inventory.ChangesJournaled(stamp);
                    // Past the bound the files catch up; when they cannot
                    // yet, the change is still safe in the journal and the
                    // next change tries again.
                    if (stamp && stamp->size > JournalBound())
                        (void)WriteChangedDataFiles(vendors, inventory);
                    return appended;
                }
                if (appended.detail != kJournalNotOurs)
                    return appended;
            }
        } catch (const std::bad_alloc&) {
            return SaveResult::Failed(kJournalFile, ENOMEM);
        }
    }
    // The files take the changes whole (and a journal that stands goes).
    return WriteChangedDataFiles(vendors, inventory);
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
    // The journal holds changes the four files do not have yet.
    {kJournalFile, ProtectedFile::kDataFile},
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

std::string PartialRecordProblem(const std::filesystem::path& directory, std::string_view file) {
    const std::size_t size = file == kVendorsFile    ? sizeof(VendorRecord)
                             : file == kItemsFile    ? sizeof(ItemRecord)
                             : file == kCustomerFile ? sizeof(CustomerRecord)
                                                     : 0;
    std::error_code ec;
    const auto bytes = size == 0 ? 0 : std::filesystem::file_size(directory / file, ec);
    if (size == 0 || ec || bytes % size == 0)
        return {};
    return std::to_string(bytes % size) + " bytes at the end do not make a whole record";
}

}  // namespace tavrin
