// The integer results of the tables' operations. The values are fixed by what
// each operation promises its callers (the tool and the views compare them,
// tests pin them); the names only say which way round an operation counts.
// Both enums convert to int, so a result may still be stored, printed or
// compared as the number it is. Being [[nodiscard]] types, a result that a
// caller drops is a warning (an error in the -Werror build); a caller that
// means to drop one says so with (void) and a reason.
#pragma once

namespace tavrin {

// Changing operations (AddItem, ReplaceVendor, RebuildCustomers...): 0 when
// the change was made, 1 when it was refused and the tables are as they were.
enum [[nodiscard]] ChangeResult : int{
    kChangeMade = 0,
    kChangeFailed = 1,
};

// File operations (LoadVendors, WriteInventory, ReadBackup...) and the few
// others that count the same way (recording an activity, reading a date):
// 1 when done, 0 when not.
enum [[nodiscard]] DoneResult : int{
    kNotDone = 0,
    kDone = 1,
};

// What a search (FindItem, ShownToTable...) gives for "no such position".
inline constexpr int kNotFound = -1;

}  // namespace tavrin
