// CItemSearchDlg: the criteria of an item search or, with `queryFlag` set, of
// an item query. The creator gives it the vendors (SetVendorList) before
// DoModal and reads Criteria() after OK. A vendor is a criterion only when
// its box is ticked; an empty text is no criterion.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "data/Records.h"
#include "forms/FormDialog.h"

namespace tavrin {

class CItemSearchDlg : public CFormDialog {
    Q_OBJECT
public:
    explicit CItemSearchDlg(QWidget* parent = nullptr);

    // Takes a copy of the vendors whose names the two lists offer; 0, or 1
    // without copying when given no vendor array.
    int SetVendorList(std::span<const VendorRecord> vendors);

    // The criteria record: name, number and the ticked vendors, each cut to
    // its field (19, 19, 31 and 31 characters).
    ItemRecord Criteria() const;

    int queryFlag = 0;  // 1: a query; the title says so
    std::string itemName;
    std::string itemNumber;
    std::string primaryVendor;
    std::string secondaryVendor;
    bool usePrimaryVendor = false;
    bool useSecondaryVendor = false;

protected:
    void DoDataExchange(DataExchange& dx) override;
    void OnInitDialog() override;

private:
    std::vector<VendorRecord> vendors_;
};

}  // namespace tavrin
