/*
 * Exchanges one group of radio buttons with choice, the position of the checked button counted
 * from zero.
 */
#include "forms/VendorSortDlg.h"

#include "resources/VendorTemplates.h"

namespace tavrin {

CVendorSortDlg::CVendorSortDlg(QWidget* parent) : CFormDialog(VendorSortDialogTemplate(), parent) {}

void CVendorSortDlg::DoDataExchange(DataExchange& dx) {
    CFormDialog::DoDataExchange(dx);
    dx.Radio(vendor_ids::kSortByName, choice);
}

}  // namespace tavrin
