#include "forms/VendorChoice.h"

#include <QComboBox>
#include <QStringList>

#include <algorithm>
#include <string_view>
#include <vector>

#include "data/FixedText.h"
#include "platform/DialogBuilder.h"
#include "platform/QtText.h"

namespace tavrin {

void AddVendorNames(QComboBox* primary, QComboBox* secondary,
                    std::span<const VendorRecord> vendors) {
    // The order adding them one by one to a sorted list gives (equal names
    // in the order given), sorted once instead of searched for at each add.
    std::vector<std::string_view> names;
    names.reserve(vendors.size());
    for (const VendorRecord& vendor : vendors) {
        names.push_back(FieldText(vendor.vendorName));
    }
    std::stable_sort(names.begin(), names.end(), [](std::string_view a, std::string_view b) {
        return CompareNoCase(a, b) < 0;
    });
    QStringList entries;
    entries.reserve(static_cast<qsizetype>(names.size()));
    for (std::string_view name : names) {
        entries << ToQString(name);
    }
    for (QComboBox* list : {primary, secondary}) {
        list->addItems(entries);
        list->setCurrentIndex(-1);
    }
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
