// CAddVendorDlg: the form that enters a new vendor or, in edit mode, changes
// one. Its creator fills `vendor` (and sets `editFlag` to 1 to change a
// vendor) before DoModal and reads `vendor` after OK; every text then fits
// its field.
#pragma once

#include "forms/FormDialog.h"
#include "forms/VendorTexts.h"

namespace tavrin {

class CAddVendorDlg : public CFormDialog {
    Q_OBJECT
public:
    explicit CAddVendorDlg(QWidget* parent = nullptr);

    int editFlag = 0;  // 1: change a vendor; the form then says so in its title
    VendorTexts vendor;

protected:
    void DoDataExchange(DataExchange& dx) override;
    void OnInitDialog() override;
};

}  // namespace tavrin
