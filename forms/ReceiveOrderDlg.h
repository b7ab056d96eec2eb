// CReceiveOrderDlg: records the receipt of one item from a vendor. Opens with
// the item's quantity on order, its cost and today's date; after OK
// GetActivity hands back the receipt and its date.
#pragma once

#include "forms/RecordingDlg.h"

namespace tavrin {

class CReceiveOrderDlg : public COrderFormDlg {
    Q_OBJECT
public:
    explicit CReceiveOrderDlg(QWidget* parent = nullptr);

    // The receipt as entered, its vendor cut to the receipt's field, and the
    // date text (at most 19 characters).
    void GetActivity(ReceivedActivity& body, std::string& date) const;

protected:
    void SetDefaults() override;
    void DoDataExchange(DataExchange& dx) override;

private:
    std::string cost_;
};

}  // namespace tavrin
