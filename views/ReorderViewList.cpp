/*
 * Shows computed reorder suggestions and turns a chosen one into an order. RefillList computes and
 * sorts rows_, then copies the matching items into items_, so one index serves both vectors when
 * cells are read, records are walked or an order is placed. Menu commands go through one command
 * table, and a double click leads to the same OnPlaceOrder. A refill can renumber the rows, so
 * ordering and header clicks remember the item's position in the whole table and look for it again
 * afterwards.
 */
#include "views/ReorderViewList.h"

#include <algorithm>

#include "data/Clock.h"
#include "data/InventoryData.h"
#include "data/VendorData.h"
#include "forms/BitmapDialog.h"
#include "forms/PlaceOrderDlg.h"
#include "platform/MessageBox.h"
#include "platform/settings/ProfileSettings.h"
#include "resources/CommandIds.h"
#include "views/Saving.h"
#include "views/text/ReorderCells.h"

namespace tavrin {
namespace {

// The row of the shown list that holds the whole-table item `position`, or
// -1 when a query in force leaves it out.
int ShownRowOf(const CInventoryData& inventory, int position) {
    // A plain search through the shown rows: if rows 0, 1 and 2 map to table positions 3, 5 and 8,
    // position 5 gives row 1 and position 4 gives -1.
    const int shown = static_cast<int>(inventory.GetItems().size());
    for (int row = 0; row < shown; ++row)
        if (inventory.ShownToTable(row) == position)
            return row;
    return -1;
}

}  // namespace

CReorderViewList::CReorderViewList(IListHost& host, QWidget* parent)
    : COwnerDrawListView(ReorderListColumns(), host, parent) {}

const CommandMap<CReorderViewList>& CReorderViewList::Commands() {
    using Map = CommandMap<CReorderViewList>;
    // Built on the first call and shared by every view of this class; the view to act on is passed
    // in with each CanRun or Run.
    static const Map map{
        Map::On({ID_ACTIVITY_PLACE_ORDER}, &CReorderViewList::OnPlaceOrder),
        Map::On({ID_FILE_PRINT}, &CReorderViewList::OnFilePrint),
        Map::On({ID_FILE_EXPORT}, &CReorderViewList::OnExportList),
        Map::On({ID_FILE_EXPORT_CSV}, &CReorderViewList::OnExportCsv),
    };
    return map;
}

bool CReorderViewList::CanHandle(int id) const {
    return Commands().CanRun(*this, id);
}

bool CReorderViewList::HandleCommand(int id) {
    return Commands().Run(*this, id);
}

int CReorderViewList::RowCount() const {
    return static_cast<int>(rows_.size());
}

std::optional<ListKind> CReorderViewList::RecordKind() const {
    return ListKind::kReorder;
}

void CReorderViewList::ForEachShownRecord(const ListRecordSink& row) const {
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        // The sink gets pointers into this view's own vectors, which the next refill replaces, so
        // they must not be kept.
        if (!row({.item = &items_[r], .reorder = &rows_[r]}))
            return;
    }
}

std::vector<std::string> CReorderViewList::RowCells(int row) const {
    if (row < 0 || row >= RowCount())
        return {};
    return ReorderRowCells(items_[static_cast<std::size_t>(row)],
                           rows_[static_cast<std::size_t>(row)]);
}

void CReorderViewList::RefillList() {
    CInventoryData& inventory = Host().Inventory();
    inventory.ReloadIfChanged();
    // Comes after the reload, because each row's item is an index into the table as it stands now.
    rows_ = ComputeReorder(inventory, Clock::Now(), ReadReorderSettings(Host().Settings()));
    const auto all = inventory.GetAllItems();
    // The sort must come before the copying below, or items_ would no longer line up with rows_.
    SortReorderRows(rows_, all, sortColumn_);
    items_.clear();
    items_.reserve(rows_.size());
    // With rows whose item values are 7 and 2, items_[0] becomes a copy of all[7] and items_[1] of
    // all[2].
    for (const ReorderRow& row : rows_)
        items_.push_back(all[static_cast<std::size_t>(row.item)]);
    ResetRows();
}

void CReorderViewList::OnPlaceOrder() {
    const int row = SelectedRow();
    if (row < 0 || row >= RowCount()) {
        MessageBox::Show(this, "You must first select an item.", "Place Order",
                         MsgStyle::Ok | MsgStyle::IconExclamation);
        return;
    }
    // A copy, not a reference: RefillList replaces rows_, and the item position is still needed
    // after it.
    const ReorderRow reorder = rows_[static_cast<std::size_t>(row)];
    CInventoryData& inventory = Host().Inventory();
    // AddOrdered is given a row of the shown list, while reorder.item counts in the whole table,
    // so the position is translated first.
    const int shownRow = ShownRowOf(inventory, reorder.item);
    if (shownRow < 0) {
        MessageBox::Show(this,
                         "This item is not among the items the item query shows.  Show all "
                         "items, then place the order.",
                         "Place Order", MsgStyle::Ok | MsgStyle::IconExclamation);
        return;
    }
    const std::vector<VendorRecord> vendors = Host().Vendors().GetVendors();
    CPlaceOrderDlg dlg(this);
    SetFamilyBackground(dlg, BitmapFamily::Activity);
    dlg.SetOrderItem(items_[static_cast<std::size_t>(row)], vendors);
    dlg.SetSuggestedQuantity(reorder.suggested);
    if (dlg.DoModal() != MsgResult::Ok)
        return;
    OrderedActivity body;
    std::string date;
    dlg.GetActivity(body, date);
    if (inventory.AddOrdered(body, shownRow, date, 1) == kNotDone) {
        MessageBox::Show(this, "The order could not be recorded.", "Place Order",
                         MsgStyle::Ok | MsgStyle::IconExclamation);
        return;
    }
    // The result is not checked, since SaveInventory tells the user of a failure itself; the
    // refill follows either way.
    SaveInventory(Host(), this);
    RefillList();
    // The same item again, if it still needs reordering.
    for (int r = 0; r < RowCount(); ++r) {
        if (rows_[static_cast<std::size_t>(r)].item == reorder.item) {
            SelectRow(r);
            return;
        }
    }
    // The item has left the list, so the selection stays at the same height: row 4 of 5 becomes
    // row 3 when four rows remain. An empty list gives -1, which selects nothing.
    SelectRow(std::min(row, RowCount() - 1));
}

void CReorderViewList::OnColumnClick(int column) {
    if (column < 0 || column >= ColumnCount())
        return;
    const int row = SelectedRow();
    // With nothing selected this is -1, which matches no row below, so the list stays without a
    // selection after the sort.
    const int item = row >= 0 && row < RowCount() ? rows_[static_cast<std::size_t>(row)].item : -1;
    sortColumn_ = column;
    RefillList();
    for (int r = 0; r < RowCount(); ++r)
        if (rows_[static_cast<std::size_t>(r)].item == item)
            SelectRow(r);
}

void CReorderViewList::OnDoubleClick() {
    // A double click with no row selected does nothing, instead of bringing up the message that
    // asks for a selection.
    if (SelectedRow() >= 0)
        OnPlaceOrder();
}

}  // namespace tavrin
