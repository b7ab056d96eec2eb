/*
 * Loads one vendor's texts into the boxes of a details form through the usual two-way exchange.
 */
#include "forms/VendorDetailsDlg.h"

#include "resources/VendorTemplates.h"

namespace tavrin {

CVendorDetailsDlg::CVendorDetailsDlg(QWidget* parent)
    : CFormDialog(VendorDetailsDialogTemplate(), parent) {}

void CVendorDetailsDlg::DoDataExchange(DataExchange& dx) {
    CFormDialog::DoDataExchange(dx);
    using namespace vendor_ids;
    dx.Text(kPrimaryAddress, vendor.primaryAddress);
    dx.Text(kSecondaryAddress, vendor.secondaryAddress);
    dx.Text(kPrimaryCity, vendor.primaryCity);
    dx.Text(kSecondaryCity, vendor.secondaryCity);
    dx.Text(kPrimaryContact, vendor.primaryContact);
    dx.Text(kSecondaryContact, vendor.secondaryContact);
    dx.Text(kPrimaryFax, vendor.primaryFax);
    dx.Text(kSecondaryFax, vendor.secondaryFax);
    // Id, name, secondary state and secondary zip have ids of their own on this form, where the
    // criteria forms use kId, kName, kSecondaryState and kSecondaryZip. The two lists look alike
    // but cannot be swapped or merged as they stand.
    dx.Text(kDetailsId, vendor.vendorId);
    dx.Text(kDetailsName, vendor.vendorName);
    dx.Text(kPrimaryPhone, vendor.primaryPhone);
    dx.Text(kSecondaryPhone, vendor.secondaryPhone);
    dx.Text(kPrimaryState, vendor.primaryState);
    dx.Text(kDetailsSecondaryState, vendor.secondaryState);
    dx.Text(kPrimaryZip, vendor.primaryZip);
    dx.Text(kDetailsSecondaryZip, vendor.secondaryZip);
}

}  // namespace tavrin
