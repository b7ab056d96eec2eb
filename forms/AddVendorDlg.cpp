/*
 * Moves the vendor's texts between `vendor` and the form's boxes through one table that pairs each
 * control with a member and its length limit. The same loop serves both directions: filling the
 * form when it opens and reading it at OK. Edit mode changes nothing but the title.
 */
#include "forms/AddVendorDlg.h"

#include "resources/VendorTemplates.h"

namespace tavrin {

CAddVendorDlg::CAddVendorDlg(QWidget* parent) : CFormDialog(AddVendorDialogTemplate(), parent) {}

void CAddVendorDlg::DoDataExchange(DataExchange& dx) {
    CFormDialog::DoDataExchange(dx);
    using namespace vendor_ids;
    // Declared order: the first box that refuses is the one reported.
    struct Box {
        int id;
        // A pointer to member lets one loop reach every text, so a new box needs only a new row.
        std::string VendorTexts::*text;
        int maxChars;
    };
    static constexpr Box kBoxes[] = {
        {kSecondaryFax, &VendorTexts::secondaryFax, 20},
        {kPrimaryFax, &VendorTexts::primaryFax, 20},
        {kPrimaryPhone, &VendorTexts::primaryPhone, 20},
        {kSecondaryPhone, &VendorTexts::secondaryPhone, 20},
        {kPrimaryState, &VendorTexts::primaryState, 2},
        {kSecondaryState, &VendorTexts::secondaryState, 2},
        {kId, &VendorTexts::vendorId, 30},
        {kName, &VendorTexts::vendorName, 45},
        {kPrimaryZip, &VendorTexts::primaryZip, 10},
        {kSecondaryZip, &VendorTexts::secondaryZip, 10},
        {kPrimaryAddress, &VendorTexts::primaryAddress, 24},
        {kSecondaryAddress, &VendorTexts::secondaryAddress, 24},
        {kPrimaryCity, &VendorTexts::primaryCity, 20},
        {kSecondaryCity, &VendorTexts::secondaryCity, 20},
        {kPrimaryContact, &VendorTexts::primaryContact, 20},
        {kSecondaryContact, &VendorTexts::secondaryContact, 20},
    };
    for (const Box& box : kBoxes) {
        // Stopping here keeps a later box from being exchanged after a refusal.
        if (dx.Failed()) {
            return;
        }
        dx.Text(box.id, vendor.*box.text);
        dx.MaxChars(vendor.*box.text, box.maxChars);
    }
}

void CAddVendorDlg::OnInitDialog() {
    CFormDialog::OnInitDialog();
    // Only the value 1 counts as edit mode; any other leaves the template's title.
    if (editFlag == 1) {
        setWindowTitle(QStringLiteral("Edit Vendor Information"));
    }
}

}  // namespace tavrin
