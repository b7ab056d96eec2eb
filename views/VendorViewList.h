// CVendorViewList: the list of vendors, one row per vendor of the vendor
// table's shown list, with the Vendor menu's commands and the File menu's
// Print and Export List.
//
// The view borrows the tables and settings of its host. Every command that
// changes vendors writes Vendors.DDG at once (and the inventory files when a
// rename reached the items) and refills the list; the query, criteria and
// sort key live in the vendor table, so they outlast the view. The frame
// routes commands here first: CanHandle says which ids this view takes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/Records.h"
#include "platform/CommandMap.h"
#include "views/OwnerDrawListView.h"

namespace tavrin {

class CVendorViewList : public COwnerDrawListView {
    Q_OBJECT
public:
    explicit CVendorViewList(IListHost& host, QWidget* parent = nullptr);

    // True for the commands this view handles (menu and toolbar ids alike).
    bool CanHandle(int id) const;
    // Runs command `id`; false when it is not one of this view's.
    bool HandleCommand(int id);

    void OnVendorAdd();
    void OnVendorModify();
    void OnVendorRemove();
    void OnVendorDetails();
    void OnVendorSort();
    void OnVendorSearch();
    void OnVendorQuery();
    void OnVendorShowAll();

    int RowCount() const override;
    std::vector<std::string> RowCells(int row) const override;
    std::optional<ListKind> RecordKind() const override;
    void ForEachShownRecord(const ListRecordSink& row) const override;

protected:
    void RefillList() override;
    void OnDoubleClick() override;
    void OnRightDoubleClick() override;
    void OnColumnClick(int column) override;

private:
    // Selects the row of the first vendor, in table order, that `criteria`
    // matches; none when it is not in the shown list.
    void SelectVendorFound(const VendorRecord& criteria);
    // The whole vendor name row `row` shows; empty for no row.
    std::string RowVendorName(int row) const;
    // Sorts by `key`, refills and keeps the vendor of the selected row
    // selected (none when no row was selected).
    void SortKeepingSelection(int key, bool save);

    // The view's commands: menu and toolbar ids to their handlers.
    static const CommandMap<CVendorViewList>& Commands();

    std::vector<VendorRecord> rows_;  // the shown list at the last refill
};

}  // namespace tavrin
