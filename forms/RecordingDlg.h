// What the three forms that record an activity against one item share: the
// item, shown as the form's title line, and the date text, today's date when
// the form opens. At OK the date must read as a date (month first), since an
// activity whose date does not read escapes every date query and purge.
//
// The order and receipt forms also share the vendor list, filled in the
// order the records are given, with the first vendor whose name begins with
// the item's primary vendor preselected.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "data/Records.h"
#include "forms/FormDialog.h"

namespace tavrin {

class CRecordingDlg : public CFormDialog {
    Q_OBJECT
public:
    const ItemRecord& Item() const { return item_; }

protected:
    CRecordingDlg(const DialogTemplate& tmpl, QWidget* parent);

    // Puts today's date into the date text, the item's name into the title
    // line and the form's own defaults into its members (SetDefaults), then
    // fills the controls.
    void OnInitDialog() override;
    virtual void SetDefaults() = 0;

    // The date box, refused at OK unless it reads as a date.
    void ExchangeDate(DataExchange& dx);
    // The date text as stored: at most 19 characters.
    std::string StoredDate() const;

    ItemRecord item_;
    std::string date_;
};

class COrderFormDlg : public CRecordingDlg {
    Q_OBJECT
public:
    // The item to record against and the vendors the list offers (copied).
    void SetOrderItem(const ItemRecord& item, std::span<const VendorRecord> vendors);

protected:
    using CRecordingDlg::CRecordingDlg;

    void OnInitDialog() override;
    // The vendor list's text (empty with none selected).
    void ExchangeVendor(DataExchange& dx);

    std::vector<VendorRecord> vendors_;
    std::string quantity_;
    std::string vendor_;
};

}  // namespace tavrin
