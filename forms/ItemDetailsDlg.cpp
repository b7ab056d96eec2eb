/*
 * Ties each text of `item` to its control, so the exchange fills the form from the struct.
 */
#include "forms/ItemDetailsDlg.h"

#include "resources/ItemTemplates.h"

namespace tavrin {

CItemDetailsDlg::CItemDetailsDlg(QWidget* parent)
    : CFormDialog(ItemDetailsDialogTemplate(), parent) {}

void CItemDetailsDlg::DoDataExchange(DataExchange& dx) {
    CFormDialog::DoDataExchange(dx);
    using namespace item_ids;
    // The amounts arrive already formatted, so they pass as plain texts with no number check.
    dx.Text(kCost, item.cost);
    dx.Text(kDescription, item.description);
    dx.Text(kName, item.itemName);
    dx.Text(kNumber, item.itemNumber);
    dx.Text(kReorderLevel, item.reorderLevel);
    dx.Text(kDetailsReorderQuantity, item.reorderQuantity);
    dx.Text(kDetailsSellingPrice, item.sellingPrice);
    dx.Text(kDetailsInStock, item.quantityInStock);
    dx.Text(kPrimaryVendor, item.primaryVendor);
    dx.Text(kSecondaryVendor, item.secondaryVendor);
}

}  // namespace tavrin
