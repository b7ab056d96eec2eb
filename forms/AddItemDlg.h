// CAddItemDlg: the form that enters a new item or, in modify mode, changes
// one. Its creator gives it the vendors (SetVendorList) and, to change an
// item, fills `item` and sets `modifyFlag` to 1 before DoModal; after OK
// `item` holds texts that fit their limits and numbers that read as numbers.
// "&Next" closes the form as OK does and sets `nextFlag`, so the creator
// opens a fresh one for the next item.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "data/Records.h"
#include "forms/FormDialog.h"
#include "forms/ItemTexts.h"

namespace tavrin {

class CAddItemDlg : public CFormDialog {
    Q_OBJECT
public:
    explicit CAddItemDlg(QWidget* parent = nullptr);

    // Takes the vendor names the two lists offer (a copy of `vendors`) and
    // the vendor names to select; 0, or 1 without copying when given no
    // vendor array.
    int SetVendorList(std::span<const VendorRecord> vendors, std::string_view primaryVendor,
                      std::string_view secondaryVendor);

    int modifyFlag = 0;  // 1: change an item; the title says so and "&Next" is off
    int nextFlag = 0;    // set when the form was closed with "&Next"
    ItemTexts item;

protected:
    void DoDataExchange(DataExchange& dx) override;
    void OnInitDialog() override;

private:
    void OnNext();

    std::vector<VendorRecord> vendors_;
};

}  // namespace tavrin
