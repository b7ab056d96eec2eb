// The two customer entry forms: CAddCustomerDlg takes a new customer and
// CModifyCustomerDlg shows one for change. Their creator fills `customer`
// (left empty to add) before DoModal and reads it after OK; every text then
// fits the limit of its box, which for the street is shorter than its field.
#pragma once

#include "forms/CustomerTexts.h"
#include "forms/FormDialog.h"

namespace tavrin {

class CCustomerEntryDlg : public CFormDialog {
    Q_OBJECT
public:
    CustomerTexts customer;

protected:
    CCustomerEntryDlg(const DialogTemplate& tmpl, QWidget* parent);
    void DoDataExchange(DataExchange& dx) override;
};

class CAddCustomerDlg : public CCustomerEntryDlg {
    Q_OBJECT
public:
    explicit CAddCustomerDlg(QWidget* parent = nullptr);
};

class CModifyCustomerDlg : public CCustomerEntryDlg {
    Q_OBJECT
public:
    explicit CModifyCustomerDlg(QWidget* parent = nullptr);
};

}  // namespace tavrin
