// Filling the vendor lists of the item and order forms from vendor records.
#pragma once

#include <span>
#include <string_view>

#include "data/Records.h"

class QComboBox;

namespace tavrin {

// Adds every vendor's name, in the order given, to `primary` and then to
// `secondary` (a sorted list puts each at its place); nothing selected.
void AddVendorNames(QComboBox* primary, QComboBox* secondary,
                    std::span<const VendorRecord> vendors);

// Appends every vendor's name in the order given and selects the first entry
// that begins with `prefix`, ignoring case; none when no entry does.
void FillVendorList(QComboBox* list, std::span<const VendorRecord> vendors,
                    std::string_view prefix);

// Selects the first entry that begins with `prefix`, ignoring case, or none.
void SelectByPrefix(QComboBox* list, std::string_view prefix);

}  // namespace tavrin
