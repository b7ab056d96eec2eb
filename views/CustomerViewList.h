// CCustomerViewList: the customer table, one row per customer in table order,
// with the Customer menu's commands, Customer Purchases and the File menu's
// Print and Export List.
//
// The view borrows the tables and settings of its host. Each fill sorts the
// customer table itself by the view's key, which starts at last name with
// every new view; the table keeps the order it was last sorted in. Every
// change is written to the inventory files at once. Customer Purchases hands
// the selected customer to the opener the creator gives; the frame then
// replaces this view.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/Records.h"
#include "platform/CommandMap.h"
#include "views/OwnerDrawListView.h"

namespace tavrin {

class CCustomerViewList : public COwnerDrawListView {
    Q_OBJECT
public:
    using PurchasesOpener = std::function<void(const CustomerRecord&)>;

    CCustomerViewList(IListHost& host, PurchasesOpener showPurchases, QWidget* parent = nullptr);

    bool CanHandle(int id) const;
    bool HandleCommand(int id);

    // Also run by the frame, right after it switched here from another view.
    void AddCustomerCommand();
    void RebuildCustomersCommand();

    void OnCustomerModify();
    void OnCustomerSort();
    void OnCustomerPurchases();

    int SortKey() const { return sortKey_; }

    int RowCount() const override;
    std::vector<std::string> RowCells(int row) const override;
    std::optional<ListKind> RecordKind() const override;
    void ForEachShownRecord(const ListRecordSink& row) const override;

protected:
    void RefillList() override;
    void OnRightDoubleClick() override;
    void OnColumnClick(int column) override;

private:
    // Refills and selects the row at the position selected before (the same
    // place, not the same customer); none when none was selected.
    void RefillKeepingPosition(int position);

    static const CommandMap<CCustomerViewList>& Commands();

    PurchasesOpener showPurchases_;
    int sortKey_;
    // A copy of the table at the last fill: a change the frame makes while
    // this list is shown cannot leave the rows pointing at freed storage.
    std::vector<CustomerRecord> rows_;
};

}  // namespace tavrin
