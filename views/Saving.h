// The one place where a command writes the data files after a change. When a
// write fails the user is told which file could not be saved and the
// system's reason; the tables stay as they are in memory, so the change is
// written with the next save.
#pragma once

#include <functional>
#include <string>

class QWidget;

namespace tavrin {

class IListHost;

// Writes the inventory files (items, activities, customers); false, after
// telling the user, when they could not be written.
bool SaveInventory(IListHost& host, QWidget* parent);
// Writes the vendor file; false, after telling the user, when it could not be
// written.
bool SaveVendors(IListHost& host, QWidget* parent);
// Writes all four files as one set, for a change that reaches both tables
// (a restore, a vendor renamed in the items); false after telling the user.
bool SaveAllData(IListHost& host, QWidget* parent);
// At close: writes those of the four files that changed or are missing
// (see WriteChangedDataFiles). When they could not be saved, says why
// and asks whether to close anyway; true when the window may close.
bool SaveBeforeClose(IListHost& host, QWidget* parent);
// What a change writes when it is made.
enum class SavedFiles { kVendors, kInventory, kAll };
// The one way a command that replaces data wholesale (a restore, a purge,
// removing every item, rebuilding the customers, an import) changes it, once
// the user has agreed: the safety copy into the data directory's Backups
// folder, then `change`, then the write of `files`. false, with nothing
// changed, when the copy could not be written (told under `title`) or when
// `change` returns false (it tells why itself). true once the change is made,
// even when the write failed (that is told, and the change is kept for the
// next save).
bool ChangeWithSafetyCopy(IListHost& host, QWidget* parent, const std::string& title,
                          SavedFiles files, const std::function<bool()>& change);

}  // namespace tavrin
