// The Purge Activities command, shared by the activity list and the main
// frame: the purge form offering "01/01/1996", a date that does not read
// refused with a message, the confirmation naming the date as typed, the
// safety copy, then the purge and the write of the inventory files (a failed
// copy or write is told).
#pragma once

#include <functional>

class QWidget;

namespace tavrin {

class IListHost;

// True when activities were purged (the files written or the failure told);
// false when the user cancelled, the date was refused or the safety copy
// could not be made: nothing changed. `beforePurge`, when given, runs once
// the purge is confirmed and its safety copy made, just before the table
// changes.
bool PurgeActivitiesCommand(IListHost& host, QWidget* parent,
                            const std::function<void()>& beforePurge = {});

}  // namespace tavrin
