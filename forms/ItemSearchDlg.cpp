/*
 * Collects item criteria in public members that the exchange ties to the controls, and turns them
 * into an ItemRecord on request. The vendor copy must be in place before OnInitDialog, which is
 * where both lists are filled from it.
 */
#include "forms/ItemSearchDlg.h"

#include <QComboBox>

#include "data/FixedText.h"
#include "forms/VendorChoice.h"
#include "resources/ItemTemplates.h"

namespace tavrin {

CItemSearchDlg::CItemSearchDlg(QWidget* parent) : CFormDialog(ItemSearchDialogTemplate(), parent) {}

int CItemSearchDlg::SetVendorList(std::span<const VendorRecord> vendors) {
    // Tests the pointer, not the length: an empty span over a real array is accepted and empties
    // the list, while a null one leaves the earlier vendors.
    if (vendors.data() == nullptr) {
        return 1;
    }
    vendors_.assign(vendors.begin(), vendors.end());
    return 0;
}

ItemRecord CItemSearchDlg::Criteria() const {
    ItemRecord criteria = ZeroRecord<ItemRecord>();
    SetField(criteria.itemName, itemName);
    SetField(criteria.itemNumber, itemNumber);
    // An unticked vendor keeps its text in the member but goes into the record empty.
    SetField(criteria.primaryVendor, usePrimaryVendor ? primaryVendor : std::string());
    SetField(criteria.secondaryVendor, useSecondaryVendor ? secondaryVendor : std::string());
    return criteria;
}

void CItemSearchDlg::DoDataExchange(DataExchange& dx) {
    CFormDialog::DoDataExchange(dx);
    using namespace item_ids;
    dx.Text(kName, itemName);
    dx.Text(kNumber, itemNumber);
    dx.Check(kUsePrimaryVendor, usePrimaryVendor);
    dx.Check(kUseSecondaryVendor, useSecondaryVendor);
    dx.ComboText(kPrimaryVendor, primaryVendor);
    dx.ComboText(kSecondaryVendor, secondaryVendor);
}

void CItemSearchDlg::OnInitDialog() {
    CFormDialog::OnInitDialog();
    if (queryFlag) {
        setWindowTitle(QStringLiteral("Query Inventory Items"));
    }
    using namespace item_ids;
    auto* primary = ControlAs<QComboBox>(kPrimaryVendor);
    auto* secondary = ControlAs<QComboBox>(kSecondaryVendor);
    AddVendorNames(primary, secondary, vendors_);
    // Starts on the first vendor, or on none when the list is empty.
    primary->setCurrentIndex(primary->count() > 0 ? 0 : -1);
    secondary->setCurrentIndex(secondary->count() > 0 ? 0 : -1);
}

}  // namespace tavrin
