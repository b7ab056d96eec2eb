// The copy of the whole inventory taken before a command replaces data
// wholesale (a restore, a purge, removing every item, rebuilding the
// customers), so that a wrong answer to its question can be undone.
//
// The copies are ordinary backup files in the "Backups" folder of the data
// directory, named by the date and time they were taken
// ("1997-03-07_14-05-09.inv"); the newest five are kept.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "data/FileIO.h"

namespace tavrin {

class CVendorData;
class CInventoryData;

inline constexpr char kSafetyBackupFolder[] = "Backups";
inline constexpr int kSafetyBackupsKept = 5;

// Writes the copy and removes the oldest beyond the newest five. The copy's
// path, or empty with `problem` (the system's reason) when it could not be
// written.
[[nodiscard]] std::filesystem::path WriteSafetyBackup(const CInventoryData& inventory,
                                                      const CVendorData& vendors,
                                                      std::string& problem);

// The copy written but left staged beside its place in the folder, so that
// the change's commit can make it durable with its own files
// (CommitCompanion); nullptr with `problem` when it could not be written.
[[nodiscard]] std::unique_ptr<StagedFile> StageSafetyBackup(const CInventoryData& inventory,
                                                            const CVendorData& vendors,
                                                            std::string& problem);

// Puts a staged copy in place unless a commit did, and removes the oldest
// beyond the newest five. false with `problem` when it could not be placed.
[[nodiscard]] bool SettleSafetyBackup(StagedFile& copy, std::string& problem);

// Whether `path` holds a backup that a restore would take, checked whole
// without touching any table; false with `problem` saying why not.
[[nodiscard]] bool IsSoundBackup(const std::filesystem::path& path, std::string& problem);

}  // namespace tavrin
