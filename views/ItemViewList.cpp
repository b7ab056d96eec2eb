/*
 * Shows the inventory table's shown list and carries out the commands that edit, sort, filter and
 * record against its items. A command id goes through the command map to a handler, which
 * typically reads the selected row, runs a form, calls the inventory table and refills, saving
 * first where files must change. A row number is just an index into the shown list, so after a
 * sort, a removal or a new query the same number can mean another item. Handlers therefore note a
 * name, a place or a position before the change and select again after the refill, which resets
 * the model and with it the selection.
 */
#include "views/ItemViewList.h"

#include <algorithm>

#include <QItemSelectionModel>

#include "data/Clock.h"
#include "data/Dates.h"
#include "data/FixedText.h"
#include "data/InventoryData.h"
#include "data/Sorting.h"
#include "data/VendorData.h"
#include "forms/AddItemDlg.h"
#include "forms/ItemDetailsDlg.h"
#include "forms/ItemSearchDlg.h"
#include "forms/ItemSortDlg.h"
#include "forms/ItemsSoldDlg.h"
#include "forms/PlaceOrderDlg.h"
#include "forms/ReceiveOrderDlg.h"
#include "platform/MessageBox.h"
#include "resources/CommandIds.h"
#include "views/RecordPlace.h"
#include "views/RemoveAllItems.h"
#include "views/Saving.h"
#include "views/text/ListColumns.h"
#include "views/text/RowCells.h"

namespace tavrin {

namespace {

constexpr unsigned kExclamation = MsgStyle::Ok | MsgStyle::IconExclamation;
constexpr char kSelectFirst[] = "You must first select an item.";
// The list reads a name back into a buffer that holds this many characters.
constexpr std::size_t kNameReadBack = 18;

// Positions in the column set of ItemListColumns. CellTextColor marks these two columns, so they
// must move along with that column set.
constexpr int kNameColumn = 0;
constexpr int kStockColumn = 4;

// Fills in the name alone; the other fields stay as ZeroRecord leaves them.
ItemRecord NameCriteria(std::string_view name) {
    ItemRecord criteria = ZeroRecord<ItemRecord>();
    SetField(criteria.itemName, name);
    return criteria;
}

// Item forms show the item family's picture, the recording forms the
// activity family's, each asked of the library when the form is made.
void PrepareItemForm(CBitmapDialog& form) {
    SetFamilyBackground(form, BitmapFamily::Item);
}
void PrepareActivityForm(CBitmapDialog& form) {
    SetFamilyBackground(form, BitmapFamily::Activity);
}

// The sort key a column click sorts by, or -1 for a column that has none.
int ColumnSortKey(int column) {
    // The cases go by column position: a click on column 4 sorts by quantity in stock, while
    // column 3 gives -1 and OnColumnClick then does nothing. A change to the order of the columns
    // needs a change here too.
    switch (column) {
        case 0:
            return kItemByName;
        case 1:
            return kItemByNumber;
        case 2:
            return kItemByPrimaryVendor;
        case 4:
            return kItemByQuantityInStock;
        default:
            return -1;
    }
}

}  // namespace

// Each selected colour is its unselected one with every channel taken from 255: (0, 155, 0)
// becomes (255, 100, 255), and (155, 0, 0) becomes (100, 255, 255).
const QColor CItemViewList::kOnOrder = QColor(0, 155, 0);
const QColor CItemViewList::kOnOrderSelected = QColor(255, 100, 255);
const QColor CItemViewList::kReorder = QColor(155, 0, 0);
const QColor CItemViewList::kReorderSelected = QColor(100, 255, 255);

// Nothing is filled here. The rows arrive with OnInitialUpdate, once the object is complete and
// its overrides can be reached.
CItemViewList::CItemViewList(IListHost& host, QWidget* parent)
    : COwnerDrawListView(ItemListColumns(), host, parent) {}

const CommandMap<CItemViewList>& CItemViewList::Commands() {
    using Map = CommandMap<CItemViewList>;
    // Built on the first call and shared by every view of this class. It holds member pointers,
    // not a view, which is why CanRun and Run are given the view to act on. A menu id and its
    // toolbar id share one entry and so one handler.
    static const Map map{
        Map::On({ID_ITEM_ADD, ID_ITEM_ADD_TB}, &CItemViewList::OnItemAdd),
        Map::On({ID_ITEM_MODIFY, ID_ITEM_MODIFY_TB}, &CItemViewList::OnItemModify),
        Map::On({ID_ITEM_REMOVE, ID_ITEM_REMOVE_TB}, &CItemViewList::OnItemRemove),
        Map::On({ID_ITEM_REMOVE_ALL}, &CItemViewList::OnItemRemoveAll),
        Map::On({ID_ITEM_DETAILS, ID_ITEM_DETAILS_TB}, &CItemViewList::OnItemDetails),
        Map::On({ID_ITEM_SORT, ID_ITEM_SORT_TB}, &CItemViewList::OnItemSort),
        Map::On({ID_ITEM_SEARCH, ID_ITEM_SEARCH_TB}, &CItemViewList::OnItemSearch),
        Map::On({ID_ITEM_QUERY, ID_ITEM_QUERY_TB}, &CItemViewList::OnItemQuery),
        Map::On({ID_ITEM_SHOW_ALL}, &CItemViewList::OnItemShowAll),
        Map::On({ID_ACTIVITY_SOLD}, &CItemViewList::OnSoldItems),
        Map::On({ID_ACTIVITY_PLACE_ORDER}, &CItemViewList::OnPlaceOrder),
        Map::On({ID_ACTIVITY_RECEIVE_ORDER}, &CItemViewList::OnReceiveOrder),
        Map::On({ID_ACTIVITY_PLACE_AUTO_ORDER}, &CItemViewList::OnPlaceAutoOrder),
        Map::On({ID_ACTIVITY_RECEIVE_AUTO_ORDER}, &CItemViewList::OnReceiveAutoOrder),
        Map::On({ID_FILE_PRINT}, &CItemViewList::OnFilePrint),
        Map::On({ID_FILE_EXPORT}, &CItemViewList::OnExportList),
        Map::On({ID_FILE_EXPORT_CSV}, &CItemViewList::OnExportCsv),
    };
    return map;
}

bool CItemViewList::CanHandle(int id) const {
    return Commands().CanRun(*this, id);
}

bool CItemViewList::HandleCommand(int id) {
    return Commands().Run(*this, id);
}

// --- Rows -------------------------------------------------------------------

const ItemRecord* CItemViewList::ItemAt(int row) const {
    // SelectedRow's -1 for no selection ends as nullptr here, so handlers test for a missing
    // selection and for a row out of range with one check. The pointer leads into the storage
    // behind the span, not to a copy, so it must not be kept across a change to the table.
    const std::span<const ItemRecord> shown = Host().Inventory().GetItems();
    if (row < 0 || static_cast<std::size_t>(row) >= shown.size()) {
        return nullptr;
    }
    return &shown[static_cast<std::size_t>(row)];
}

int CItemViewList::RowCount() const {
    return static_cast<int>(Host().Inventory().GetItems().size());
}

std::optional<ListKind> CItemViewList::RecordKind() const {
    return ListKind::kItems;
}

void CItemViewList::ForEachShownRecord(const ListRecordSink& row) const {
    // Goes down the shown list from the top and stops as soon as the sink answers false.
    for (int r = 0; r < RowCount(); ++r) {
        if (!row({.item = ItemAt(r)}))
            return;
    }
}

std::vector<std::string> CItemViewList::RowCells(int row) const {
    const ItemRecord* item = ItemAt(row);
    return item != nullptr ? ItemRowCells(*item) : std::vector<std::string>{};
}

std::optional<QColor> CItemViewList::CellTextColor(int row, int column, bool selected) const {
    // Only the name and stock columns are ever marked, so the others leave before a record is
    // looked up.
    if (column != kNameColumn && column != kStockColumn) {
        return std::nullopt;
    }
    const ItemRecord* item = ItemAt(row);
    if (item == nullptr) {
        return std::nullopt;
    }
    // The two marks do not exclude each other: an item that is low and already on order shows a
    // green name and a red stock, since each column tests only its own condition.
    if (column == kNameColumn && ItemHasStockOnOrder(*item)) {
        return selected ? kOnOrderSelected : kOnOrder;
    }
    if (column == kStockColumn && ItemNeedsReorder(*item)) {
        return selected ? kReorderSelected : kReorder;
    }
    return std::nullopt;
}

void CItemViewList::RefillList() {
    // The reload has to come before ResetRows, which counts the rows. The other way round, the
    // model could go on with the length of the list before the reload.
    Host().Inventory().ReloadIfChanged();
    ResetRows();
}

std::vector<int> CItemViewList::SelectedRows() const {
    std::vector<int> rows;
    // Qt gives the selection as ranges in no promised order, and a row may lie in more than one.
    // Sorting comes first because std::unique drops only equal neighbours. Ranges 5 to 6 and 2 to
    // 3 give 2, 3, 5, 6. The automatic order and receipt runs rely on each row coming once, or an
    // item would be recorded twice.
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            rows.push_back(row);
        }
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

std::string CItemViewList::RowItemName(int row) const {
    const ItemRecord* item = ItemAt(row);
    if (item == nullptr) {
        return {};
    }
    // Returned as a string of its own, so it outlives the sort or query that follows. A name of 25
    // characters comes back as its first 18, which is enough for SelectItemNamed, as that looks
    // for a name beginning this way.
    return std::string(FieldText(item->itemName).substr(0, kNameReadBack));
}

void CItemViewList::SelectItemNamed(std::string_view name) {
    SelectItemFound(NameCriteria(name));
}

void CItemViewList::SelectItemFound(const ItemRecord& criteria) {
    const CInventoryData& inventory = Host().Inventory();
    // FindItem answers with a position in the whole table, not with a row. Without a query the two
    // are equal and the position is selected directly. With one, the rows are tried until one maps
    // to that position: if rows 0, 1 and 2 stand for positions 3, 7 and 9, a find at 7 selects row
    // 1 and a find at 4 selects nothing.
    const int position = inventory.FindItem(criteria);
    if (position == kNotFound) {
        return;
    }
    if (!inventory.IsItemQueryActive()) {
        SelectRow(position);
        return;
    }
    for (int row = 0; row < RowCount(); ++row) {
        if (inventory.ShownToTable(row) == position) {
            SelectRow(row);
            return;
        }
    }
}

// --- Item commands ------------------------------------------------------------

void CItemViewList::OnItemAdd() {
    // Copied once, so every form of the loop below offers the same vendors.
    const std::vector<VendorRecord> vendors = Host().Vendors().GetVendors();
    if (vendors.empty()) {
        MessageBox::Show(this, "You must add vendors before you can add inventory items.",
                         "Add Inventory Item", kExclamation);
        return;
    }
    CInventoryData& inventory = Host().Inventory();
    bool next = true;
    // Each turn makes a new form, so no entry carries over from the item before. Cancel ends the
    // loop but keeps the items added in earlier turns, as each turn saves its own. A set nextFlag
    // asks for one more turn.
    while (next) {
        CAddItemDlg dlg;
        PrepareItemForm(dlg);
        dlg.SetVendorList(vendors, {}, {});
        if (dlg.DoModal() != MsgResult::Ok) {
            return;
        }
        const ItemRecord item = ItemRecordFromTexts(dlg.item);
        if (inventory.AddItem(item) == kChangeFailed) {
            MessageBox::Show(this, "Memory Error", "Add Inventory Item", kExclamation);
        }
        // Saved before the refill, because on a server the refill shows what the server holds, and
        // the new item must be there by then.
        SaveInventory(Host(), this);
        RefillList();
        SelectItemNamed(FieldText(item.itemName));
        next = dlg.nextFlag != 0;
    }
}

void CItemViewList::OnItemModify() {
    CAddItemDlg dlg(this);
    const std::vector<VendorRecord> vendors = Host().Vendors().GetVendors();
    const int row = SelectedRow();
    const ItemRecord* old = ItemAt(row);
    // The record is looked up before the form is filled, since both the vendor choice and the
    // texts to edit come from it.
    if (old == nullptr) {
        MessageBox::Show(this, kSelectFirst, "Edit Item", kExclamation);
        return;
    }
    dlg.SetVendorList(vendors, FieldText(old->primaryVendor), FieldText(old->secondaryVendor));
    dlg.item = ItemTextsForChange(*old);
    dlg.modifyFlag = 1;
    PrepareItemForm(dlg);
    if (dlg.DoModal() != MsgResult::Ok) {
        return;
    }
    CInventoryData& inventory = Host().Inventory();
    // The row counts within the shown list, while PlaceOf below works on the whole table. It is
    // translated before the replacement, while the row still stands for this item: with a query
    // showing positions 3, 7 and 9, row 1 becomes 7.
    const int position = inventory.ShownToTable(row);
    // A refused replacement leaves before the sort and the save, so nothing is written for it.
    if (inventory.ReplaceItem(ItemRecordFromTexts(dlg.item), row) == kChangeFailed) {
        return;
    }
    // Taken after the replacement, so that it describes the record with its new values, and before
    // the sort, which may move it. FindPlace uses it at the end to find the row again.
    const RecordPlace<ItemRecord> changed =
        PlaceOf(inventory.GetAllItems(), static_cast<std::size_t>(position));
    // The list stays in its order as a load would sort it; a change that
    // moves nothing is saved as just that change.
    inventory.SortItems(inventory.ItemSortKey());
    SaveInventory(Host(), this);
    RefillList();
    // The next Sold or Remove acts on the row selected: it must be the item
    // just changed, wherever the sort put it.
    SelectRow(FindPlace(inventory.GetItems(), changed));
}

void CItemViewList::OnItemRemove() {
    int row = SelectedRow();
    if (ItemAt(row) == nullptr) {
        MessageBox::Show(this, kSelectFirst, "Remove Item", kExclamation);
        return;
    }
    const int answer = MessageBox::Show(
        this, "You are about to permanately remove this item. Are you sure you wish to contine?",
        "Remove Inventory Item", MsgStyle::YesNo | MsgStyle::IconExclamation);
    if (answer != MsgResult::Yes) {
        return;
    }
    CInventoryData& inventory = Host().Inventory();
    // ItemAt found the row in the shown list, which a removal never refuses.
    (void)inventory.RemoveItem(row);
    const int count = static_cast<int>(inventory.GetItems().size());
    SaveInventory(Host(), this);
    RefillList();
    // The count was taken after the removal, so the two are equal only when the last row went. Of
    // 5 rows, removing row 4 leaves 4 and the selection moves up to row 3; removing row 1 keeps
    // row 1, now the next item. Removing the only item gives -1, which SelectRow ignores.
    if (row == count) {
        --row;
    }
    SelectRow(row);
}

void CItemViewList::OnItemRemoveAll() {
    // RefillList is protected, so the command gets it wrapped in a callback.
    RemoveAllItemsCommand(Host(), this, [this] { RefillList(); });
}

void CItemViewList::OnItemDetails() {
    CItemDetailsDlg dlg(this);
    const ItemRecord* item = ItemAt(SelectedRow());
    if (item == nullptr) {
        MessageBox::Show(this, kSelectFirst, "Item Details", kExclamation);
        return;
    }
    // The form gets texts made from the record and its answer is not used, so nothing is saved or
    // refilled afterwards.
    dlg.item = ItemDetailTextsFromRecord(*item);
    PrepareItemForm(dlg);
    dlg.DoModal();
}

// The name must be read before SortItems, after which the old row number can stand for another
// item. When several rows are selected, SelectedRow gives the topmost and only that item is
// selected again.
void CItemViewList::SortKeepingSelection(int key, bool save) {
    const int selected = SelectedRow();
    const std::string name = RowItemName(selected);
    Host().Inventory().SortItems(key);
    // The Sort command passes true; a column click passes false, so its order is shown without
    // being written here.
    if (save) {
        SaveInventory(Host(), this);
    }
    RefillList();
    if (selected >= 0) {
        SelectItemNamed(name);
    }
}

void CItemViewList::OnItemSort() {
    CItemSortDlg dlg(this);
    // The same field carries the form's first choice in and the user's key out. It starts at name
    // order, whatever key the table is sorted by.
    dlg.index = kItemByName;
    PrepareItemForm(dlg);
    if (dlg.DoModal() != MsgResult::Ok) {
        return;
    }
    SortKeepingSelection(dlg.index, true);
}

void CItemViewList::OnColumnClick(int column) {
    const int key = ColumnSortKey(column);
    if (key >= 0) {
        SortKeepingSelection(key, false);
    }
}

void CItemViewList::OnItemSearch() {
    CItemSearchDlg dlg(this);
    dlg.SetVendorList(Host().Vendors().GetVendors());
    PrepareItemForm(dlg);
    if (dlg.DoModal() != MsgResult::Ok) {
        return;
    }
    const ItemRecord criteria = dlg.Criteria();
    const CInventoryData& inventory = Host().Inventory();
    // The search covers the whole table, so a match that an active query hides brings no message,
    // yet SelectItemFound selects no row for it. The search runs again after the refill, because
    // the refill may reload the table and so move the match.
    if (inventory.FindItem(criteria) == kNotFound) {
        MessageBox::Show(this, "No Items match the supplied criteria.", "Search Items",
                         kExclamation);
    }
    RefillList();
    SelectItemFound(criteria);
}

void CItemViewList::OnItemQuery() {
    CItemSearchDlg dlg(this);
    // The search form also serves the query; this flag tells it which of the two it is opened for.
    dlg.queryFlag = 1;
    dlg.SetVendorList(Host().Vendors().GetVendors());
    const int selected = SelectedRow();
    // Read before QueryItems changes what the rows stand for. If the item does not meet the new
    // criteria, it is still found in the table but has no row, and nothing is selected.
    const std::string name = RowItemName(selected);
    PrepareItemForm(dlg);
    if (dlg.DoModal() != MsgResult::Ok) {
        return;
    }
    if (Host().Inventory().QueryItems(dlg.Criteria()) == kChangeFailed) {
        MessageBox::Show(this, "Memory Error", "Query Inventory Items", kExclamation);
    }
    RefillList();
    if (selected >= 0) {
        SelectItemNamed(name);
    }
}

// Only the choice of shown items changes, so nothing is saved. The selected item's name is read
// first, as its row number generally differs once the hidden items are back.
void CItemViewList::OnItemShowAll() {
    const int selected = SelectedRow();
    const std::string name = RowItemName(selected);
    Host().Inventory().ClearItemQuery();
    RefillList();
    if (selected >= 0) {
        SelectItemNamed(name);
    }
}

// --- Recording --------------------------------------------------------------

template <typename Form, typename Body, typename Prepare>
void CItemViewList::RecordWithForm(Prepare prepare,
                                   DoneResult (CInventoryData::*add)(Body, int, std::string_view,
                                                                     int)) {
    // A caller names only Form; Body follows from the signature of the table method passed as
    // `add`, so the form's GetActivity must fill exactly the record that method takes.
    Form dlg;
    PrepareActivityForm(dlg);
    const int row = SelectedRow();
    const ItemRecord* item = ItemAt(row);
    if (item == nullptr) {
        return;
    }
    // Gives the form its item and its customers or vendors, which has to happen before it is
    // shown.
    prepare(dlg, *item);
    if (dlg.DoModal() != MsgResult::Ok) {
        return;
    }
    Body body;
    std::string date;
    dlg.GetActivity(body, date);
    // ItemAt found the row, so only a want of memory refuses the activity;
    // nothing changed then, and nothing is written.
    if ((Host().Inventory().*add)(body, row, date, 1) == kNotDone) {
        MessageBox::Show(this, "Memory Error", "Record Activity", kExclamation);
        return;
    }
    SaveInventory(Host(), this);
    RefillList();
    // No sort runs in this method, so the item is selected again by its row number.
    SelectRow(row);
}

void CItemViewList::OnSoldItems() {
    const std::span<const CustomerRecord> customers = Host().Inventory().GetCustomers();
    // The lambda holds the customers by reference; that works because RecordWithForm calls it
    // before it returns and does not keep it.
    RecordWithForm<CItemsSoldDlg>(
        [&](CItemsSoldDlg& dlg, const ItemRecord& item) { dlg.SetSaleItem(item, customers); },
        &CInventoryData::AddSold);
}

void CItemViewList::OnPlaceOrder() {
    const std::vector<VendorRecord> vendors = Host().Vendors().GetVendors();
    RecordWithForm<CPlaceOrderDlg>(
        [&](CPlaceOrderDlg& dlg, const ItemRecord& item) { dlg.SetOrderItem(item, vendors); },
        &CInventoryData::AddOrdered);
}

void CItemViewList::OnReceiveOrder() {
    const std::vector<VendorRecord> vendors = Host().Vendors().GetVendors();
    RecordWithForm<CReceiveOrderDlg>(
        [&](CReceiveOrderDlg& dlg, const ItemRecord& item) { dlg.SetOrderItem(item, vendors); },
        &CInventoryData::AddReceived);
}

void CItemViewList::OnPlaceAutoOrder() {
    const char* title = "Automatically Place Orders";
    // Taken once, ahead of the question, so every order of the run bears the same date even if
    // midnight passes meanwhile.
    const std::string date = FormatListDate(Clock::Now());
    if (MessageBox::Show(this,
                         "You are about to automatically order all of the currently selected "
                         "inventory items. Order quantities are based on each items specific "
                         "information.  Do you wish to continue?",
                         title, MsgStyle::YesNo | MsgStyle::IconQuestion) != MsgResult::Yes) {
        return;
    }
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) {
        MessageBox::Show(this, kSelectFirst, title, kExclamation);
    }
    CInventoryData& inventory = Host().Inventory();
    for (int row : rows) {
        const ItemRecord* item = ItemAt(row);
        if (item == nullptr) {
            continue;
        }
        OrderedActivity order = ZeroRecord<OrderedActivity>();
        // Quantity and vendor come from the item's own record: its reorder quantity, from its
        // primary vendor.
        order.quantity = item->reorderQuantity;
        SetField(order.vendor, FieldText(item->primaryVendor));
        // Asks only when the stock is strictly above the level. With a level of 10, a stock of 10
        // is ordered without a question and a stock of 11 asks first. A No skips this item and the
        // run goes on with the next.
        if (item->quantityInStock > item->reorderLevel) {
            const std::string question = "The quantity of item '" +
                                         std::string(FieldText(item->itemName)) +
                                         "' stocked is above the reorder level.  Do you wish to "
                                         "order this item anyway?";
            if (MessageBox::Show(this, question, "Auto Order", MsgStyle::YesNo) == MsgResult::No) {
                continue;
            }
        }
        // ItemAt found the row, so only a want of memory refuses the order:
        // the orders placed so far are saved, and the run stops there.
        if (inventory.AddOrdered(order, row, date, 1) == kNotDone) {
            MessageBox::Show(this, "The order could not be recorded.", title, kExclamation);
            break;
        }
    }
    SaveInventory(Host(), this);
    RefillList();
}

void CItemViewList::OnReceiveAutoOrder() {
    const char* title = "Automatically Receive Items";
    const std::string date = FormatListDate(Clock::Now());
    if (MessageBox::Show(this,
                         "You are about to automatically receive the entire ordered quantity of "
                         "all of the currently selected inventory items. Do you wish to continue?",
                         title, MsgStyle::YesNo | MsgStyle::IconQuestion) != MsgResult::Yes) {
        return;
    }
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) {
        MessageBox::Show(this, kSelectFirst, title, kExclamation);
    }
    CInventoryData& inventory = Host().Inventory();
    bool recorded = false;
    for (int row : rows) {
        const ItemRecord* item = ItemAt(row);
        if (item == nullptr) {
            continue;
        }
        ReceivedActivity receipt = ZeroRecord<ReceivedActivity>();
        // The whole quantity on order counts as received, at the item's own cost and from its
        // primary vendor.
        receipt.quantity = item->quantityOrdered;
        receipt.cost = item->cost;
        SetField(receipt.vendor, FieldText(item->primaryVendor));
        // The call must stand left of the ||. With `recorded` first, the short circuit would skip
        // AddReceived for every item after the first success. A refusal does not stop this run,
        // and one success is enough to keep the flag set.
        recorded = inventory.AddReceived(receipt, row, date, 1) == kDone || recorded;
    }
    // One write for the whole run: the files end as a write per item leaves
    // them, without rewriting a large inventory once for every item.
    if (recorded) {
        SaveInventory(Host(), this);
    }
    RefillList();
}

// --- Mouse ------------------------------------------------------------------

void CItemViewList::OnDoubleClick() {
    // Without a selection the double click does nothing; calling the handler anyway would bring up
    // its message to select an item first.
    if (SelectedRow() >= 0) {
        OnItemDetails();
    }
}

// The right button's double click edits the selected item, where the left one only shows it.
void CItemViewList::OnRightDoubleClick() {
    if (SelectedRow() >= 0) {
        OnItemModify();
    }
}

}  // namespace tavrin
