// CActivityQueryDlg: takes the criteria of an activity query. The creator
// hands it the whole item table (SetItemList), so that entry i of the item
// list is the item at whole-table position i whatever item query is in
// force, sets `choice`, the two dates and the type text, runs it, and on OK
// reads them back with `selectedItem` (-1 when no entry is selected).
//
// The item table must stay unchanged while the form is open. A query by date
// range whose from- or to-date does not read is refused at OK, naming the
// text, and the form stays open; each date holds at most 19 characters.
#pragma once

#include <span>
#include <string>

#include "data/Records.h"
#include "forms/FormDialog.h"

namespace tavrin {

class CActivityQueryDlg : public CFormDialog {
    Q_OBJECT
public:
    // The choices, in the order of the radio group.
    static constexpr int kByItem = 0;
    static constexpr int kByType = 1;
    static constexpr int kByDate = 2;
    // What a query's date criteria hold.
    static constexpr int kMaxDate = 19;

    explicit CActivityQueryDlg(QWidget* parent = nullptr);

    void SetItemList(std::span<const ItemRecord> items);

    int choice = -1;
    int selectedItem = -1;
    std::string fromDate;
    std::string toDate;
    std::string activityType;

protected:
    void DoDataExchange(DataExchange& dx) override;
    void OnInitDialog() override;
    void accept() override;

private:
    std::span<const ItemRecord> items_;
};

// The type list's entries, in order; entry k is the activity kind k + 2.
inline constexpr const char* kActivityTypeTexts[] = {"ORDERED", "RECEIVED", "SOLD"};

}  // namespace tavrin
