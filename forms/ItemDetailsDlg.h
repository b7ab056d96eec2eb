// CItemDetailsDlg: shows one item's ten texts; "Done" closes it. The creator
// fills `item` before DoModal; nothing comes back.
#pragma once

#include "forms/FormDialog.h"
#include "forms/ItemTexts.h"

namespace tavrin {

class CItemDetailsDlg : public CFormDialog {
    Q_OBJECT
public:
    explicit CItemDetailsDlg(QWidget* parent = nullptr);

    ItemDetailTexts item;

protected:
    void DoDataExchange(DataExchange& dx) override;
};

}  // namespace tavrin
