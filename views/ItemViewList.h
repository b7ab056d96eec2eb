// CItemViewList: the list of inventory items, one row per item of the
// inventory table's shown list, with the Item menu's commands, the Activities
// menu's recording commands and the File menu's Print and Export List.
//
// Rows are read from the table itself when they are painted or printed, so a
// list of any length fills at once. An item with stock on order shows its
// name in green; one whose stock is at or below its reorder level shows its
// stock in red. Every command that changes items or activities writes the
// inventory files and refills the list; the query, criteria and sort key live
// in the table and outlast the view.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/Records.h"
#include "platform/CommandMap.h"
#include "views/OwnerDrawListView.h"

namespace tavrin {

class CInventoryData;

class CItemViewList : public COwnerDrawListView {
    Q_OBJECT
public:
    explicit CItemViewList(IListHost& host, QWidget* parent = nullptr);

    // True for the commands this view handles (menu and toolbar ids alike).
    bool CanHandle(int id) const;
    // Runs command `id`; false when it is not one of this view's.
    bool HandleCommand(int id);

    void OnItemAdd();
    void OnItemModify();
    void OnItemRemove();
    void OnItemRemoveAll();
    void OnItemDetails();
    void OnItemSort();
    void OnItemSearch();
    void OnItemQuery();
    void OnItemShowAll();
    void OnSoldItems();
    void OnPlaceOrder();
    void OnReceiveOrder();
    void OnPlaceAutoOrder();
    void OnReceiveAutoOrder();

    int RowCount() const override;
    std::vector<std::string> RowCells(int row) const override;
    std::optional<ListKind> RecordKind() const override;
    void ForEachShownRecord(const ListRecordSink& row) const override;

    // Every selected row, from the top.
    std::vector<int> SelectedRows() const;

    // The marks' colours: a name with stock on order, a stock at or below the
    // reorder level, each on an unselected and on a selected row.
    static const QColor kOnOrder;
    static const QColor kOnOrderSelected;
    static const QColor kReorder;
    static const QColor kReorderSelected;

protected:
    void RefillList() override;
    std::optional<QColor> CellTextColor(int row, int column, bool selected) const override;
    void OnDoubleClick() override;
    void OnRightDoubleClick() override;
    void OnColumnClick(int column) override;

private:
    // The item row `row` shows now, or nullptr.
    const ItemRecord* ItemAt(int row) const;
    // Selects the row of the first item, in table order, that `criteria`
    // finds; none when it is not in the shown list.
    void SelectItemFound(const ItemRecord& criteria);
    // The same for the first item whose name begins with `name`.
    void SelectItemNamed(std::string_view name);
    // The name row `row` shows as the list reads it back; empty for no row.
    std::string RowItemName(int row) const;
    // Sorts by `key`, writes the files when `save`, refills and keeps the
    // item of the selected row selected (none when no row was selected).
    void SortKeepingSelection(int key, bool save);
    // Runs one recording form over the selected row's item and records what
    // it hands back with `add`; nothing at all without a selection.
    template <typename Form, typename Body, typename Prepare>
    void RecordWithForm(Prepare prepare,
                        DoneResult (CInventoryData::*add)(Body, int, std::string_view, int));

    static const CommandMap<CItemViewList>& Commands();
};

}  // namespace tavrin
