// CReorderViewList: what to reorder now, one row per item at or below its
// reorder level or running short at its recent rate of sale, with Place Order
// and the File menu's Print and Export List.
//
// The view borrows the tables and settings of its host and keeps a copy of
// the rows of its last fill; a header click sorts them by that column for
// this view only. Place Order opens the order form with the suggestion
// filled in, records the order against the whole-table item, writes the
// inventory files and refills.
#pragma once

#include <string>
#include <vector>

#include "data/Records.h"
#include "data/Reorder.h"
#include "platform/CommandMap.h"
#include "views/OwnerDrawListView.h"

namespace tavrin {

class CReorderViewList : public COwnerDrawListView {
    Q_OBJECT
public:
    explicit CReorderViewList(IListHost& host, QWidget* parent = nullptr);

    bool CanHandle(int id) const;
    bool HandleCommand(int id);

    void OnPlaceOrder();

    // The column the rows are sorted by (0, the name, at first).
    int SortColumn() const { return sortColumn_; }
    const std::vector<ReorderRow>& Rows() const { return rows_; }

    int RowCount() const override;
    std::vector<std::string> RowCells(int row) const override;
    std::optional<ListKind> RecordKind() const override;
    void ForEachShownRecord(const ListRecordSink& row) const override;

protected:
    void RefillList() override;
    void OnDoubleClick() override;
    void OnColumnClick(int column) override;

private:
    static const CommandMap<CReorderViewList>& Commands();

    int sortColumn_ = 0;
    std::vector<ReorderRow> rows_;
    // Copies of the rows' items at the last fill, so a change the frame makes
    // while this list is shown cannot leave the rows pointing at freed storage.
    std::vector<ItemRecord> items_;
};

}  // namespace tavrin
