/*
 * Turns the checked button into a customer sort key when the form is saved.
 */
#include "forms/CustomerSortDlg.h"

#include "data/CustomerSorting.h"
#include "resources/CustomerTemplates.h"

namespace tavrin {

CCustomerSortDlg::CCustomerSortDlg(QWidget* parent)
    : CFormDialog(CustomerSortDialogTemplate(), parent) {}

void CCustomerSortDlg::DoDataExchange(DataExchange& dx) {
    CFormDialog::DoDataExchange(dx);
    dx.Radio(customer_ids::kSortByLastName, choice);
    // Choice 0 gives key 7; with no button checked, -1 gives 6 and `sortKey` stays unchanged.
    if (dx.SaveAndValidate() && IsCustomerSortKey(kCustomerByLastName + choice)) {
        sortKey = kCustomerByLastName + choice;
    }
}

}  // namespace tavrin
