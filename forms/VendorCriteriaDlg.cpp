/*
 * Moves sixteen criteria texts between one VendorTexts and the boxes of two dialogs that differ
 * only in their template. Both templates must therefore carry the same control ids. The calls set
 * no length limit and check no format, so the one thing they refuse is a character that records
 * cannot store.
 */
#include "forms/VendorCriteriaDlg.h"

#include "resources/VendorTemplates.h"

namespace tavrin {

CVendorCriteriaDlg::CVendorCriteriaDlg(const DialogTemplate& tmpl, QWidget* parent)
    : CFormDialog(tmpl, parent) {}

void CVendorCriteriaDlg::DoDataExchange(DataExchange& dx) {
    CFormDialog::DoDataExchange(dx);
    using namespace vendor_ids;
    // After a refusal the remaining calls do nothing, and their members keep the texts they had.
    dx.Text(kPrimaryAddress, vendor.primaryAddress);
    dx.Text(kSecondaryAddress, vendor.secondaryAddress);
    dx.Text(kPrimaryCity, vendor.primaryCity);
    dx.Text(kSecondaryCity, vendor.secondaryCity);
    dx.Text(kPrimaryContact, vendor.primaryContact);
    dx.Text(kSecondaryContact, vendor.secondaryContact);
    dx.Text(kPrimaryFax, vendor.primaryFax);
    dx.Text(kSecondaryFax, vendor.secondaryFax);
    dx.Text(kPrimaryPhone, vendor.primaryPhone);
    dx.Text(kSecondaryPhone, vendor.secondaryPhone);
    dx.Text(kPrimaryState, vendor.primaryState);
    dx.Text(kSecondaryState, vendor.secondaryState);
    dx.Text(kId, vendor.vendorId);
    dx.Text(kName, vendor.vendorName);
    dx.Text(kPrimaryZip, vendor.primaryZip);
    dx.Text(kSecondaryZip, vendor.secondaryZip);
}

CVendorQueryDlg::CVendorQueryDlg(QWidget* parent)
    : CVendorCriteriaDlg(VendorQueryDialogTemplate(), parent) {}

CVendorSearchDlg::CVendorSearchDlg(QWidget* parent)
    : CVendorCriteriaDlg(VendorSearchDialogTemplate(), parent) {}

}  // namespace tavrin
