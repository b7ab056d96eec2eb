/*
 * Serves both customer forms with one exchange: the add and modify classes differ only in the
 * template they pass to the shared base. A table pairs each box with a member of `customer` and a
 * length limit, and its row order decides which refusal the user sees.
 */
#include "forms/CustomerEntryDlg.h"

#include "resources/CustomerTemplates.h"

namespace tavrin {

CCustomerEntryDlg::CCustomerEntryDlg(const DialogTemplate& tmpl, QWidget* parent)
    : CFormDialog(tmpl, parent) {}

void CCustomerEntryDlg::DoDataExchange(DataExchange& dx) {
    CFormDialog::DoDataExchange(dx);
    using namespace customer_ids;
    // Exchange order: the first box that refuses is the one reported, so a
    // too-long city is told before a too-long street.
    struct Box {
        int id;
        std::string CustomerTexts::*text;
        int maxChars;
    };
    static constexpr Box kBoxes[] = {
        {kCity, &CustomerTexts::city, 19},         {kFirstName, &CustomerTexts::firstName, 19},
        {kLastName, &CustomerTexts::lastName, 19}, {kPhone, &CustomerTexts::phone, 19},
        {kState, &CustomerTexts::state, 2},        {kStreet, &CustomerTexts::street, 19},
        {kZip, &CustomerTexts::zip, 11},
    };
    for (const Box& box : kBoxes) {
        // Once a box has refused, the rows after it are left alone, so their members keep the
        // texts they had before OK.
        if (dx.Failed()) {
            return;
        }
        dx.Text(box.id, customer.*box.text);
        dx.MaxChars(customer.*box.text, box.maxChars);
    }
}

CAddCustomerDlg::CAddCustomerDlg(QWidget* parent)
    : CCustomerEntryDlg(AddCustomerDialogTemplate(), parent) {}

CModifyCustomerDlg::CModifyCustomerDlg(QWidget* parent)
    : CCustomerEntryDlg(ModifyCustomerDialogTemplate(), parent) {}

}  // namespace tavrin
