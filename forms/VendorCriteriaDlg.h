// The vendor query and search forms: sixteen boxes of criteria, none of them
// limited. Their creator reads `vendor` after OK; VendorRecordFromTexts cuts
// each text to its field. An empty box is no criterion.
#pragma once

#include "forms/FormDialog.h"
#include "forms/VendorTexts.h"

namespace tavrin {

class CVendorCriteriaDlg : public CFormDialog {
    Q_OBJECT
public:
    VendorTexts vendor;

protected:
    CVendorCriteriaDlg(const DialogTemplate& tmpl, QWidget* parent);
    void DoDataExchange(DataExchange& dx) override;
};

// "Vendor Query": the criteria of a query that narrows the list.
class CVendorQueryDlg : public CVendorCriteriaDlg {
    Q_OBJECT
public:
    explicit CVendorQueryDlg(QWidget* parent = nullptr);
};

// "Vendor Search": the criteria of the vendor to select.
class CVendorSearchDlg : public CVendorCriteriaDlg {
    Q_OBJECT
public:
    explicit CVendorSearchDlg(QWidget* parent = nullptr);
};

}  // namespace tavrin
