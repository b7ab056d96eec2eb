/*
 * Shows the customer table through rows_, a copy taken at each refill in the table's own order. A
 * row number therefore also serves as a position in the table, which Modify relies on. Add, Modify
 * and Sort change the table, save it, refill the rows and then select a row again, while Rebuild
 * goes through a safety copy first. A click on a column only changes the view's key and refills.
 */
#include "views/CustomerViewList.h"

#include "data/CustomerSorting.h"
#include "data/InventoryData.h"
#include "forms/CustomerEntryDlg.h"
#include "forms/CustomerSortDlg.h"
#include "platform/MessageBox.h"
#include "resources/CommandIds.h"
#include "views/RecordPlace.h"
#include "views/Saving.h"
#include "views/text/ListColumns.h"
#include "views/text/RowCells.h"

namespace tavrin {

CCustomerViewList::CCustomerViewList(IListHost& host, PurchasesOpener showPurchases,
                                     QWidget* parent)
    : COwnerDrawListView(CustomerListColumns(), host, parent),
      showPurchases_(std::move(showPurchases)),
      sortKey_(kCustomerByLastName) {}

const CommandMap<CCustomerViewList>& CCustomerViewList::Commands() {
    using Map = CommandMap<CCustomerViewList>;
    static const Map map{
        Map::On({ID_CUSTOMER_ADD}, &CCustomerViewList::AddCustomerCommand),
        Map::On({ID_CUSTOMER_MODIFY}, &CCustomerViewList::OnCustomerModify),
        Map::On({ID_CUSTOMER_SORT}, &CCustomerViewList::OnCustomerSort),
        Map::On({ID_CUSTOMER_REBUILD}, &CCustomerViewList::RebuildCustomersCommand),
        Map::On({ID_CUSTOMER_PURCHASES}, &CCustomerViewList::OnCustomerPurchases),
        Map::On({ID_FILE_PRINT}, &CCustomerViewList::OnFilePrint),
        Map::On({ID_FILE_EXPORT}, &CCustomerViewList::OnExportList),
        Map::On({ID_FILE_EXPORT_CSV}, &CCustomerViewList::OnExportCsv),
    };
    return map;
}

bool CCustomerViewList::CanHandle(int id) const {
    return Commands().CanRun(*this, id);
}

bool CCustomerViewList::HandleCommand(int id) {
    return Commands().Run(*this, id);
}

int CCustomerViewList::RowCount() const {
    return static_cast<int>(rows_.size());
}

std::optional<ListKind> CCustomerViewList::RecordKind() const {
    return ListKind::kCustomers;
}

void CCustomerViewList::ForEachShownRecord(const ListRecordSink& row) const {
    for (const CustomerRecord& customer : rows_) {
        if (!row({.customer = &customer}))
            return;
    }
}

std::vector<std::string> CCustomerViewList::RowCells(int row) const {
    if (row < 0 || row >= RowCount()) {
        return {};
    }
    return CustomerRowCells(rows_[static_cast<std::size_t>(row)]);
}

// The reload comes before the sort, since customers read anew need not be in this view's order.
// The sort rearranges the shared table itself, and the copy comes last so that rows_ has the same
// order.
void CCustomerViewList::RefillList() {
    CInventoryData& inventory = Host().Inventory();
    inventory.ReloadIfChanged();
    inventory.SortCustomers(sortKey_);
    const auto customers = inventory.GetCustomers();
    rows_.assign(customers.begin(), customers.end());
    ResetRows();
}

// Selects by number, not by customer: if row 4 was selected, row 4 is selected again, whoever the
// sort has put there.
void CCustomerViewList::RefillKeepingPosition(int position) {
    RefillList();
    SelectRow(position);
}

void CCustomerViewList::AddCustomerCommand() {
    CAddCustomerDlg dlg(this);
    SetFamilyBackground(dlg, BitmapFamily::Customer);
    const int position = SelectedRow();
    if (dlg.DoModal() != MsgResult::Ok) {
        return;
    }
    CInventoryData& inventory = Host().Inventory();
    if (inventory.AddCustomer(CustomerRecordFromTexts(dlg.customer)) ==
        CInventoryData::kCustomerExists) {
        MessageBox::Show(this, "Customer already exists in list.", "Add Customer",
                         MsgStyle::Ok | MsgStyle::IconExclamation);
    }
    // Written and refilled either way, as after every command of this list.
    SaveInventory(Host(), this);
    RefillKeepingPosition(position);
}

void CCustomerViewList::OnCustomerModify() {
    CModifyCustomerDlg dlg(this);
    SetFamilyBackground(dlg, BitmapFamily::Customer);
    const int position = SelectedRow();
    // Without a selected row the command ends before the form opens; the index into rows_ below
    // needs this check.
    if (position < 0 || position >= RowCount()) {
        return;
    }
    dlg.customer = CustomerTextsFromRecord(rows_[static_cast<std::size_t>(position)]);
    if (dlg.DoModal() != MsgResult::Ok) {
        return;
    }
    // Carries the change into the sales that carry this customer.
    CInventoryData& inventory = Host().Inventory();
    // The row number is passed as the table position. A failed change returns before the save and
    // the refill, so the rows stay as they are shown.
    if (inventory.ModifyCustomer(CustomerRecordFromTexts(dlg.customer), position) ==
        kChangeFailed) {
        return;
    }
    // Noted while position still names the changed customer. If row 5 is renamed from Young to
    // Adams, the refill by last name may move it to row 0, and row 5 would then select somebody
    // else.
    const RecordPlace<CustomerRecord> changed =
        PlaceOf(inventory.GetCustomers(), static_cast<std::size_t>(position));
    SaveInventory(Host(), this);
    RefillList();
    // The refill re-sorts: the customer just changed stays the one selected.
    SelectRow(FindPlace(std::span<const CustomerRecord>(rows_), changed));
}

void CCustomerViewList::OnCustomerSort() {
    CCustomerSortDlg dlg(this);
    SetFamilyBackground(dlg, BitmapFamily::Customer);
    const int position = SelectedRow();
    dlg.choice = 0;
    // A key that is no customer sort key counts as a cancel. OnColumnClick makes the same check,
    // so neither can hand RefillList an unknown key.
    if (dlg.DoModal() != MsgResult::Ok || !IsCustomerSortKey(dlg.sortKey)) {
        return;
    }
    // Sorted before the save so that the new order is what gets written. The refill then sorts by
    // the same key, as sortKey_ is set to match.
    Host().Inventory().SortCustomers(dlg.sortKey);
    sortKey_ = dlg.sortKey;
    SaveInventory(Host(), this);  // the new order is kept in Customer.DDG
    RefillKeepingPosition(position);
}

void CCustomerViewList::RebuildCustomersCommand() {
    // Customers added by hand who never bought anything are dropped, so the
    // question is the one safeguard.
    const int answer =
        MessageBox::Show(this,
                         "This will rebuild your customer list from all the "
                         "current activities.  Are you sure you wish to continue?",
                         "Rebuild Customer List", MsgStyle::YesNo | MsgStyle::IconQuestion);
    if (answer != MsgResult::Yes) {
        return;
    }
    // The hand-added customers it drops can be had back from this copy.
    if (ChangeWithSafetyCopy(Host(), this, "Rebuild Customer List", SavedFiles::kInventory, [this] {
            // Any result other than kChangeMade is told as a memory shortage and returned as
            // false.
            if (Host().Inventory().RebuildCustomers() == kChangeMade) {
                return true;
            }
            MessageBox::Show(this,
                             "There is not enough memory to rebuild the "
                             "customer list. Nothing was changed.",
                             "Rebuild Customer List", MsgStyle::Ok | MsgStyle::IconExclamation);
            return false;
        })) {
        RefillList();
    }
}

void CCustomerViewList::OnCustomerPurchases() {
    const int position = SelectedRow();
    // The opener is optional: without one, or with no row selected, the command does nothing.
    if (position < 0 || position >= RowCount() || !showPurchases_) {
        return;
    }
    // A copy: the opener replaces this view.
    const CustomerRecord customer = rows_[static_cast<std::size_t>(position)];
    // Nothing may use a member after this call, since the view may be gone when it returns.
    showPurchases_(customer);
}

void CCustomerViewList::OnColumnClick(int column) {
    // Column 0 stands for kCustomerByLastName and column 2 for that key plus 2, so the keys must
    // stay consecutive and in column order. A column whose sum is no key is ignored and keeps the
    // present order.
    if (!IsCustomerSortKey(kCustomerByLastName + column)) {
        return;
    }
    const int position = SelectedRow();
    sortKey_ = kCustomerByLastName + column;  // for this view only: nothing is written
    RefillKeepingPosition(position);
}

void CCustomerViewList::OnRightDoubleClick() {
    if (SelectedRow() >= 0) {
        OnCustomerModify();
    }
}

}  // namespace tavrin
