// The one place where a command writes the data files after a change. When a
// write fails the user is told which file could not be saved and the
// system's reason; the tables stay as they are in memory, so the change is
// written with the next save.
#pragma once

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
// Before a command that replaces data wholesale: writes the safety copy into
// the data directory's Backups folder. false, after telling the user under
// `title`, when it could not: the command must then change nothing.
bool KeepSafetyCopy(IListHost& host, QWidget* parent, const std::string& title);

}  // namespace tavrin
