// CPlaceOrderDlg: records an order of one item from a vendor. Opens with the
// item's reorder quantity and today's date; after OK GetActivity hands back
// the order and its date.
#pragma once

#include <optional>

#include "forms/RecordingDlg.h"

namespace tavrin {

class CPlaceOrderDlg : public COrderFormDlg {
    Q_OBJECT
public:
    explicit CPlaceOrderDlg(QWidget* parent = nullptr);

    // Opens with `quantity` in place of the item's reorder quantity.
    void SetSuggestedQuantity(double quantity) { suggested_ = quantity; }

    // The order as entered, its vendor cut to the order's field, and the date
    // text (at most 19 characters).
    void GetActivity(OrderedActivity& body, std::string& date) const;

protected:
    void SetDefaults() override;
    void DoDataExchange(DataExchange& dx) override;

private:
    std::optional<double> suggested_;
};

}  // namespace tavrin
