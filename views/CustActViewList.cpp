/*
 * Takes one customer's sales and the items they name out of the inventory at the first refill,
 * then answers for its rows from those copies alone. Each sale's itemIndex is rewritten from a
 * position in the table to one in items_, so RowCells and ForEachShownRecord must pair sales_ with
 * items_ and not with the table's own item list.
 */
#include "views/CustActViewList.h"

#include <unordered_map>

#include "data/InventoryData.h"
#include "resources/CommandIds.h"
#include "views/text/ListColumns.h"
#include "views/text/RowCells.h"

namespace tavrin {

CCustActViewList::CCustActViewList(IListHost& host, QWidget* parent)
    : COwnerDrawListView(PurchaseListColumns(), host, parent) {}

const CommandMap<CCustActViewList>& CCustActViewList::Commands() {
    using Map = CommandMap<CCustActViewList>;
    static const Map map{
        Map::On({ID_FILE_PRINT}, &CCustActViewList::OnFilePrint),
        Map::On({ID_FILE_EXPORT}, &CCustActViewList::OnExportList),
        Map::On({ID_FILE_EXPORT_CSV}, &CCustActViewList::OnExportCsv),
    };
    return map;
}

bool CCustActViewList::CanHandle(int id) const {
    return Commands().CanRun(*this, id);
}

bool CCustActViewList::HandleCommand(int id) {
    return Commands().Run(*this, id);
}

int CCustActViewList::RowCount() const {
    return static_cast<int>(sales_.size());
}

std::optional<ListKind> CCustActViewList::RecordKind() const {
    return ListKind::kPurchases;
}

void CCustActViewList::ForEachShownRecord(const ListRecordSink& row) const {
    for (const ActivityRecord& sale : sales_) {
        if (!row({.activity = &sale, .allItems = items_}))
            return;
    }
}

std::vector<std::string> CCustActViewList::RowCells(int row) const {
    if (row < 0 || row >= RowCount()) {
        return {};
    }
    return PurchaseRowCells(sales_[static_cast<std::size_t>(row)], items_);
}

void CCustActViewList::RefillList() {
    // Filled once; the list is not brought up to date while it is shown.
    if (!filled_) {
        // The flag marks the fill as done, not a filled sales_: a customer without purchases is
        // not looked up again at each refill.
        filled_ = true;
        const CInventoryData& inventory = Host().Inventory();
        const auto items = inventory.GetAllItems();
        sales_ = inventory.CustomerPurchases(customer_);
        std::unordered_map<int, int> kept;
        for (ActivityRecord& sale : sales_) {
            if (sale.itemIndex < 0 || static_cast<std::size_t>(sale.itemIndex) >= items.size()) {
                sale.itemIndex = -1;  // names no item, as before
                continue;
            }
            // The size is read before the push below, so it is the position the new copy gets.
            // Sales of items 7, 3 and 7 become 0, 1 and 0, with items_ holding items 7 and 3 once
            // each.
            const auto [at, added] =
                kept.try_emplace(sale.itemIndex, static_cast<int>(items_.size()));
            if (added) {
                items_.push_back(items[static_cast<std::size_t>(sale.itemIndex)]);
            }
            sale.itemIndex = at->second;
        }
    }
    ResetRows();
}

}  // namespace tavrin
