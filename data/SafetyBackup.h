// The copy of the whole inventory taken before a command replaces data
// wholesale (a restore, a purge, removing every item, rebuilding the
// customers), so that a wrong answer to its question can be undone.
//
// The copies are kept in the "Backups" folder of the data directory, named by
// the date and time they were taken; the newest five are kept. Where the data
// files themselves are the inventory as it stands (read unmended, unchanged
// since, no journal beside them), the copy is a folder of hard links to them
// ("1997-03-07_14-05-09"), made without writing a byte: every change replaces
// the files and never writes into them, so the links keep them as they were.
// Otherwise it is an ordinary backup file ("1997-03-07_14-05-09.inv").
// A restore takes either.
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

// Makes the copy (by links where it can). The copy's path, or empty with
// `problem` (the system's reason) when it could not be written. The oldest
// copies stay until PruneSafetyCopies: the change it was taken for may be
// the restore of one of them.
[[nodiscard]] std::filesystem::path WriteSafetyBackup(const CInventoryData& inventory,
                                                      const CVendorData& vendors,
                                                      std::string& problem);

// Removes the copies in the Backups folder of `directory` beyond the newest
// five, once the change they were taken for is over.
void PruneSafetyCopies(const std::filesystem::path& directory);

// The copy by links, made durable, when the files are the inventory as the
// tables hold it and the file system allows it; else empty (nothing made).
[[nodiscard]] std::filesystem::path LinkSafetyCopy(const CInventoryData& inventory,
                                                   const CVendorData& vendors);

// The copy written as a backup file but left staged beside its place in the folder, so that
// the change's commit can make it durable with its own files
// (CommitCompanion); nullptr with `problem` when it could not be written.
[[nodiscard]] std::unique_ptr<StagedFile> StageSafetyBackup(const CInventoryData& inventory,
                                                            const CVendorData& vendors,
                                                            std::string& problem);

// Puts a staged copy in place unless a commit did, and removes the oldest
// beyond the newest five. false with `problem` when it could not be placed.
[[nodiscard]] bool SettleSafetyBackup(StagedFile& copy, std::string& problem);

// What a restore reads for the path a user chose: the folder holding it when
// it is one of the data files (the way to pick a safety copy by links in a
// file dialog), else the path itself (a backup file, or a folder).
[[nodiscard]] std::filesystem::path RestoreSource(const std::filesystem::path& chosen);

// Whether `path` holds a backup that a restore would take (a backup file, or
// a folder of sound data files), checked whole
// without touching any table; false with `problem` saying why not.
[[nodiscard]] bool IsSoundBackup(const std::filesystem::path& path, std::string& problem);

}  // namespace tavrin
