// The four data files of a directory, taken together: their names, writing
// all of them at once, and telling whether a path is one of them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "data/SaveResult.h"

namespace tavrin {

class CVendorData;
class CInventoryData;

inline constexpr char kVendorsFile[] = "Vendors.DDG";
inline constexpr char kItemsFile[] = "Items.DDG";
inline constexpr char kActivityFile[] = "Activity.DDG";
inline constexpr char kCustomerFile[] = "Customer.DDG";
inline constexpr const char* kDataFiles[] = {kVendorsFile, kItemsFile, kActivityFile,
                                             kCustomerFile};

// Writes Vendors.DDG and the three inventory files as one commit: after a
// restore, or a change that reaches both tables, none of them may be new
// beside an old other. The tables must share their directory.
SaveResult WriteAllDataFiles(const CVendorData& vendors, const CInventoryData& inventory);

// What closing writes: only the files whose table changed since they were
// last read or written, or that are missing, as one commit; nothing at all
// (and kSaved) when nothing needs it.
SaveResult WriteChangedDataFiles(const CVendorData& vendors, const CInventoryData& inventory);

// What a command that changed the tables writes: its changes as one entry of
// the journal beside the files (see Journal.h) when both tables can say what
// they changed record by record and the journal is the one they left; else
// every changed file, as closing does. Past the journal's bound the files are
// brought up to date and the journal goes.
SaveResult RecordChanges(const CVendorData& vendors, const CInventoryData& inventory);

// What a file of bare records named `file` (Vendors.DDG, Items.DDG,
// Customer.DDG) in `directory` lost when it ends inside a record, as "N
// bytes at the end do not make a whole record"; empty when it does not (or
// is another file, or cannot be examined). A load drops such a tail.
std::string PartialRecordProblem(const std::filesystem::path& directory, std::string_view file);

// What an output must never be written over: a data file, or one of the
// files that keep the data files whole (the commit record, the run lock, the
// journal of changes the files do not have yet).
enum class ProtectedFile { kNone, kDataFile, kControlFile };

// Which of those writing `path` would replace in `directory`: it names one
// of them there, or is the same file under another name (a symbolic or a
// hard link).
ProtectedFile ProtectedFileAt(const std::filesystem::path& directory,
                              const std::filesystem::path& path);
// The same for a file already open as `fd` (standard output redirected into
// one of them).
ProtectedFile ProtectedFileOpenAs(const std::filesystem::path& directory, int fd);

// Whether writing `path` would replace any of them.
inline bool IsDataFile(const std::filesystem::path& directory, const std::filesystem::path& path) {
    return ProtectedFileAt(directory, path) != ProtectedFile::kNone;
}

}  // namespace tavrin
