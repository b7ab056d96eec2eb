// CActivitySortDlg: picks the key the activity list is sorted by. `choice` is
// the number of the checked button in template order: 0 item name, 1 type of
// activity, 2 date of activity; -1 when none is checked.
#pragma once

#include "forms/FormDialog.h"

namespace tavrin {

class CActivitySortDlg : public CFormDialog {
    Q_OBJECT
public:
    explicit CActivitySortDlg(QWidget* parent = nullptr);

    int choice = -1;

protected:
    void DoDataExchange(DataExchange& dx) override;
};

}  // namespace tavrin
