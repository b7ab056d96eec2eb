#include "forms/VendorChoice.h"

#include <QComboBox>

#include "data/FixedText.h"
#include "platform/DialogBuilder.h"

namespace tavrin {

void AddVendorNames(QComboBox* primary, QComboBox* secondary,
                    std::span<const VendorRecord> vendors) {
    for (const VendorRecord& vendor : vendors) {
        ComboAddString(primary, FieldText(vendor.vendorName));
        ComboAddString(secondary, FieldText(vendor.vendorName));
    }
    primary->setCurrentIndex(-1);
    secondary->setCurrentIndex(-1);
}

void FillVendorList(QComboBox* list, std::span<const VendorRecord> vendors,
                    std::string_view prefix) {
    for (const VendorRecord& vendor : vendors) {
        ComboInsertString(list, -1, FieldText(vendor.vendorName));
    }
    SelectByPrefix(list, prefix);
}

void SelectByPrefix(QComboBox* list, std::string_view prefix) {
    // A list takes its first entry as soon as it has one; the choice must
    // come from the prefix alone.
    list->setCurrentIndex(-1);
    ComboSelectString(list, -1, prefix);
}

}  // namespace tavrin
