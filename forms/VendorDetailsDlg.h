// CVendorDetailsDlg: shows one vendor's sixteen texts; "Done" closes it. Its
// creator fills `vendor` before DoModal; nothing is read back.
#pragma once

#include "forms/FormDialog.h"
#include "forms/VendorTexts.h"

namespace tavrin {

class CVendorDetailsDlg : public CFormDialog {
    Q_OBJECT
public:
    explicit CVendorDetailsDlg(QWidget* parent = nullptr);

    VendorTexts vendor;

protected:
    void DoDataExchange(DataExchange& dx) override;
};

}  // namespace tavrin
