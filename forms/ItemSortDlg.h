// CItemSortDlg: chooses the key the item list is sorted by. The creator sets
// `index` (0 to 4, the item sort keys) before DoModal and reads it after OK.
#pragma once

#include "forms/FormDialog.h"

namespace tavrin {

class CItemSortDlg : public CFormDialog {
    Q_OBJECT
public:
    explicit CItemSortDlg(QWidget* parent = nullptr);

    int index = -1;  // the radio checked, in template order; -1 for none

protected:
    void DoDataExchange(DataExchange& dx) override;
};

}  // namespace tavrin
