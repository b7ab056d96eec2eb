/*
 * Keeps the ordered quantity as text through the exchange and turns it into an OrderedActivity at
 * the end, with vendor and date handled by the base form.
 */
#include "forms/PlaceOrderDlg.h"

#include "data/FixedText.h"
#include "resources/ItemTemplates.h"

namespace tavrin {

CPlaceOrderDlg::CPlaceOrderDlg(QWidget* parent)
    : COrderFormDlg(PlaceOrderDialogTemplate(), parent) {}

void CPlaceOrderDlg::SetDefaults() {
    // A suggested quantity wins, even 0; 12 is shown as "12.0".
    quantity_ = FormatC("%.1lf", suggested_.value_or(item_.reorderQuantity));
}

void CPlaceOrderDlg::DoDataExchange(DataExchange& dx) {
    COrderFormDlg::DoDataExchange(dx);
    dx.Text(recording_ids::kQuantity, quantity_);
    dx.Number(quantity_);
    ExchangeVendor(dx);
    ExchangeDate(dx);
}

void CPlaceOrderDlg::GetActivity(OrderedActivity& body, std::string& date) const {
    body = ZeroRecord<OrderedActivity>();
    body.quantity = ParseDouble(quantity_);
    SetField(body.vendor, vendor_);
    date = StoredDate();
}

}  // namespace tavrin
