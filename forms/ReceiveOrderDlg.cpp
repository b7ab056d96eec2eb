/*
 * Prefills a receipt form from the item record and turns the edited texts back into numbers, a
 * vendor and a date.
 */
#include "forms/ReceiveOrderDlg.h"

#include "data/FixedText.h"
#include "resources/ItemTemplates.h"

namespace tavrin {

CReceiveOrderDlg::CReceiveOrderDlg(QWidget* parent)
    : COrderFormDlg(ReceiveOrderDialogTemplate(), parent) {}

void CReceiveOrderDlg::SetDefaults() {
    // A quantity of 12 opens as 12.0.
    quantity_ = FormatC("%.1lf", item_.quantityOrdered);
    cost_ = FormatC("%.2lf", item_.cost);
}

void CReceiveOrderDlg::DoDataExchange(DataExchange& dx) {
    COrderFormDlg::DoDataExchange(dx);
    using namespace recording_ids;
    // Number judges the control that the last Text call touched, so each pair must stay together.
    dx.Text(kQuantity, quantity_);
    dx.Number(quantity_);
    dx.Text(kReceiptCost, cost_);
    dx.Number(cost_);
    ExchangeVendor(dx);
    ExchangeDate(dx);
}

void CReceiveOrderDlg::GetActivity(ReceivedActivity& body, std::string& date) const {
    body = ZeroRecord<ReceivedActivity>();
    body.quantity = ParseDouble(quantity_);
    body.cost = ParseDouble(cost_);
    SetField(body.vendor, vendor_);
    date = StoredDate();
}

}  // namespace tavrin
