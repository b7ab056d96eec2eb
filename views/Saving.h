// The one place where a command writes the data files after a change. When a
// write fails the user is told which data could not be saved; the tables stay
// as they are in memory, so the change is written with the next save.
#pragma once

class QWidget;

namespace tavrin {

class IListHost;

// Writes the inventory files (items, activities, customers); false, after
// telling the user, when they could not be written.
bool SaveInventory(IListHost& host, QWidget* parent);
// Writes the vendor file; false, after telling the user, when it could not be
// written.
bool SaveVendors(IListHost& host, QWidget* parent);

}  // namespace tavrin
