// The Remove All command, shared by the item list and the main frame: the
// question, the safety copy, then the removal and the write of the inventory
// files, and the closing message once the caller has shown the empty list.
#pragma once

#include <functional>

class QWidget;

namespace tavrin {

class IListHost;

// True when the items were removed (the files written or the failure told);
// false when the user said no or the safety copy could not be made: nothing
// changed. `refresh` runs after the write, before the closing message.
bool RemoveAllItemsCommand(IListHost& host, QWidget* parent, const std::function<void()>& refresh);

}  // namespace tavrin
