// CCustomerSortDlg: picks the key the customer table is sorted by. `choice`
// is the number of the checked button in template order (-1 when none is
// checked); after OK `sortKey` is the customer sort key it stands for, 7 + the
// choice.
#pragma once

#include "forms/FormDialog.h"

namespace tavrin {

class CCustomerSortDlg : public CFormDialog {
    Q_OBJECT
public:
    explicit CCustomerSortDlg(QWidget* parent = nullptr);

    int choice = -1;
    int sortKey = 0;  // set only by OK with a button checked

protected:
    void DoDataExchange(DataExchange& dx) override;
};

}  // namespace tavrin
