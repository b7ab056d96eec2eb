// CVendorSortDlg: picks the key the vendor list is sorted by. `choice` is the
// number of the checked button in template order, which is the vendor sort
// key of the same number (0 name ... 5 primary zip); -1 when none is checked.
#pragma once

#include "forms/FormDialog.h"

namespace tavrin {

class CVendorSortDlg : public CFormDialog {
    Q_OBJECT
public:
    explicit CVendorSortDlg(QWidget* parent = nullptr);

    int choice = -1;

protected:
    void DoDataExchange(DataExchange& dx) override;
};

}  // namespace tavrin
