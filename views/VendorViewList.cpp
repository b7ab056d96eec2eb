/*
 * Lists the vendors and runs the vendor commands on them. HandleCommand looks an id up in the
 * command map and calls its handler, which typically shows a form, works on the vendor table of
 * the host, saves if the files are affected and then calls RefillList. rows_ is a copy taken at
 * that refill, so a handler reads the selected row and its name before the refill and sets the
 * selection after it. Row numbers and table positions are separate numberings that can differ
 * while a query is active, and SelectVendorFound translates between them.
 */
#include "views/VendorViewList.h"

#include "data/FixedText.h"
#include "data/InventoryData.h"
#include "data/VendorData.h"
#include "forms/AddVendorDlg.h"
#include "forms/VendorCriteriaDlg.h"
#include "forms/VendorDetailsDlg.h"
#include "forms/VendorSortDlg.h"
#include "platform/MessageBox.h"
#include "resources/CommandIds.h"
#include "views/RecordPlace.h"
#include "views/Saving.h"
#include "views/text/ListColumns.h"
#include "views/text/RowCells.h"

namespace tavrin {

namespace {

constexpr unsigned kExclamation = MsgStyle::Ok | MsgStyle::IconExclamation;
constexpr char kSelectFirst[] = "You must first select a vendor.";

// Criteria that match the first vendor of this name, ignoring case.
VendorRecord NameCriteria(std::string_view name) {
    // The other fields stay zeroed, so the name is the only thing the search has to go by. When
    // two vendors share a name, the first in table order is the one found.
    VendorRecord criteria = ZeroRecord<VendorRecord>();
    SetField(criteria.vendorName, name);
    return criteria;
}

// Forms of the vendor family get their picture from the library anew each
// time one is made.
template <typename Form>
void PrepareForm(Form& form) {
    SetFamilyBackground(form, BitmapFamily::Vendor);
}

}  // namespace

CVendorViewList::CVendorViewList(IListHost& host, QWidget* parent)
    : COwnerDrawListView(VendorListColumns(), host, parent) {}

const CommandMap<CVendorViewList>& CVendorViewList::Commands() {
    using Map = CommandMap<CVendorViewList>;
    // Built on the first call and shared by every view of this class, which works because it holds
    // member pointers and no view. A menu id and its toolbar twin sit in one entry so that both
    // reach the same handler. The print and export handlers are not declared in this class but
    // inherited.
    static const Map map{
        Map::On({ID_VENDOR_ADD, ID_VENDOR_ADD_TB}, &CVendorViewList::OnVendorAdd),
        Map::On({ID_VENDOR_MODIFY, ID_VENDOR_MODIFY_TB}, &CVendorViewList::OnVendorModify),
        Map::On({ID_VENDOR_REMOVE, ID_VENDOR_REMOVE_TB}, &CVendorViewList::OnVendorRemove),
        Map::On({ID_VENDOR_DETAILS, ID_VENDOR_DETAILS_TB}, &CVendorViewList::OnVendorDetails),
        Map::On({ID_VENDOR_SORT, ID_VENDOR_SORT_TB}, &CVendorViewList::OnVendorSort),
        Map::On({ID_VENDOR_SEARCH, ID_VENDOR_SEARCH_TB}, &CVendorViewList::OnVendorSearch),
        Map::On({ID_VENDOR_QUERY, ID_VENDOR_QUERY_TB}, &CVendorViewList::OnVendorQuery),
        Map::On({ID_VENDOR_SHOW_ALL}, &CVendorViewList::OnVendorShowAll),
        Map::On({ID_FILE_PRINT}, &CVendorViewList::OnFilePrint),
        Map::On({ID_FILE_EXPORT}, &CVendorViewList::OnExportList),
        Map::On({ID_FILE_EXPORT_CSV}, &CVendorViewList::OnExportCsv),
    };
    return map;
}

// Asks the same map that HandleCommand runs from, so a command added there is known to both.
bool CVendorViewList::CanHandle(int id) const {
    return Commands().CanRun(*this, id);
}

bool CVendorViewList::HandleCommand(int id) {
    return Commands().Run(*this, id);
}

// Counts the copy in rows_, not the table, so the count agrees with what RowCells returns until
// the next refill.
int CVendorViewList::RowCount() const {
    return static_cast<int>(rows_.size());
}

std::optional<ListKind> CVendorViewList::RecordKind() const {
    return ListKind::kVendors;
}

// Only the vendor pointer of each record is set, and it points into rows_. The sink must not keep
// it past a refill, which replaces the rows.
void CVendorViewList::ForEachShownRecord(const ListRecordSink& row) const {
    for (const VendorRecord& vendor : rows_) {
        if (!row({.vendor = &vendor}))
            return;
    }
}

std::vector<std::string> CVendorViewList::RowCells(int row) const {
    if (row < 0 || row >= RowCount()) {
        return {};
    }
    return VendorRowCells(rows_[static_cast<std::size_t>(row)]);
}

// Reloads first, so that the copy is taken from current data, and resets the rows last, once rows_
// has its new size. Handlers call this after their change and before they select a row.
void CVendorViewList::RefillList() {
    CVendorData& vendors = Host().Vendors();
    vendors.ReloadIfChanged();
    rows_ = vendors.GetVendors();
    ResetRows();
}

std::string CVendorViewList::RowVendorName(int row) const {
    if (row < 0 || row >= RowCount()) {
        return {};
    }
    return std::string(FieldText(rows_[static_cast<std::size_t>(row)].vendorName));
}

// FindVendor answers with a position in the whole table, which is not yet a row of the list.
void CVendorViewList::SelectVendorFound(const VendorRecord& criteria) {
    const CVendorData& vendors = Host().Vendors();
    const int position = vendors.FindVendor(criteria);
    if (position == kNotFound) {
        return;
    }
    // Without a query the list shows the whole table, so the position is the row.
    if (!vendors.IsQueryActive()) {
        SelectRow(position);
        return;
    }
    // With a query the row is found by mapping each one back to the table. If rows 0, 1 and 2 show
    // positions 2, 5 and 7, a vendor at position 5 is row 1; one at position 4 is not shown and
    // the loop ends without selecting.
    for (int row = 0; row < RowCount(); ++row) {
        if (vendors.ShownToTable(row) == position) {
            SelectRow(row);
            return;
        }
    }
}

void CVendorViewList::OnVendorAdd() {
    CAddVendorDlg dlg(this);
    PrepareForm(dlg);
    if (dlg.DoModal() != MsgResult::Ok) {
        return;
    }
    // The record is made once and used twice: it is what the table gets, and its name finds the
    // new row after the refill, wherever the sort order has put it.
    const VendorRecord vendor = VendorRecordFromTexts(dlg.vendor);
    CVendorData& vendors = Host().Vendors();
    if (vendors.AddVendor(vendor) == kChangeFailed) {
        MessageBox::Show(this, "Memory Error", "Add Vendor", kExclamation);
    }
    SaveVendors(Host(), this);
    RefillList();
    SelectVendorFound(NameCriteria(FieldText(vendor.vendorName)));
}

void CVendorViewList::OnVendorModify() {
    CAddVendorDlg dlg(this);
    CVendorData& vendors = Host().Vendors();
    // A copy, which matters below: `old` and the view `oldName` point into it and must still hold
    // the old values after the table has been changed.
    const std::vector<VendorRecord> shown = vendors.GetVendors();
    const int row = SelectedRow();
    // The row is checked against the table's present list rather than rows_, because this list is
    // the one it indexes. The test also catches -1, which stands for no selection.
    if (row < 0 || row >= static_cast<int>(shown.size())) {
        MessageBox::Show(this, kSelectFirst, "Edit Vendor", kExclamation);
        return;
    }
    const VendorRecord& old = shown[static_cast<std::size_t>(row)];
    dlg.vendor = VendorTextsFromRecord(old);
    dlg.editFlag = 1;
    PrepareForm(dlg);
    if (dlg.DoModal() != MsgResult::Ok) {
        return;
    }
    const VendorRecord vendor = VendorRecordFromTexts(dlg.vendor);
    const std::string_view oldName = FieldText(old.vendorName);
    const std::string_view newName = FieldText(vendor.vendorName);
    CInventoryData& inventory = Host().Inventory();
    (void)inventory.RenameVendor(oldName, newName);  // it cannot fail
    // The row was checked against the shown list, so the replace cannot fail.
    const int position = vendors.ShownToTable(row);
    (void)vendors.ReplaceVendor(vendor, row);
    // Taken from the table after the replace and before the refill, so it describes the vendor as
    // changed. A search by name could land on another vendor with the same name.
    const RecordPlace<VendorRecord> changed =
        PlaceOf(vendors.AllVendors(), static_cast<std::size_t>(position));
    // Items, orders and receipts now name the new vendor name; all four files
    // go as one set so that they never disagree about a vendor's name.
    if (oldName != newName) {
        SaveAllData(Host(), this);
    } else {
        SaveVendors(Host(), this);
    }
    RefillList();
    // The refill re-sorts: the vendor just changed stays the one selected.
    SelectRow(FindPlace(std::span<const VendorRecord>(rows_), changed));
}

void CVendorViewList::OnVendorRemove() {
    int row = SelectedRow();
    if (row < 0) {
        MessageBox::Show(this, kSelectFirst, "Remove Vendor", kExclamation);
        return;
    }
    const int answer = MessageBox::Show(
        this, "You are about to permanately remove this vendor. Are you sure you wish to contine?",
        "Remove a vendor", MsgStyle::YesNo | MsgStyle::IconExclamation);
    if (answer != MsgResult::Yes) {
        return;
    }
    CVendorData& vendors = Host().Vendors();
    // A selected row is a row of the shown list, which a removal never refuses.
    (void)vendors.RemoveVendor(row);
    // Counted after the removal, so it is one past the last row that remains.
    const int count = static_cast<int>(vendors.ShownVendors().size());
    SaveVendors(Host(), this);
    RefillList();
    // The selection stays on the same row number, which now shows the next vendor. Removing row 4
    // of five leaves a count of 4, so the row steps back to 3; removing the only row gives -1, no
    // selection.
    if (row == count) {
        --row;
    }
    SelectRow(row);
}

void CVendorViewList::OnVendorDetails() {
    CVendorDetailsDlg dlg(this);
    const std::vector<VendorRecord> shown = Host().Vendors().GetVendors();
    const int row = SelectedRow();
    if (row < 0 || row >= static_cast<int>(shown.size())) {
        MessageBox::Show(this, kSelectFirst, "View Vendor Details", kExclamation);
        return;
    }
    // The form gets texts copied from the record, and nothing is read back from it, so viewing the
    // details changes no data and needs no save or refill.
    dlg.vendor = VendorTextsFromRecord(shown[static_cast<std::size_t>(row)]);
    PrepareForm(dlg);
    dlg.DoModal();
}

// The name is read before anything else because the sort and the refill move the rows and the old
// row number then means another vendor. Among vendors of the same name the first in the new order
// becomes selected, which need not be the one selected before.
void CVendorViewList::SortKeepingSelection(int key, bool save) {
    const int selected = SelectedRow();
    const std::string name = RowVendorName(selected);
    CVendorData& vendors = Host().Vendors();
    vendors.SortVendors(key);
    if (save) {
        SaveVendors(Host(), this);
    }
    RefillList();
    if (selected >= 0) {
        SelectVendorFound(NameCriteria(name));
    }
}

void CVendorViewList::OnVendorSort() {
    CVendorSortDlg dlg(this);
    dlg.choice = 0;
    PrepareForm(dlg);
    if (dlg.DoModal() != MsgResult::Ok) {
        return;
    }
    // A sort chosen in the form is written to the vendor file, while a click on a column heading
    // passes false and skips that write.
    SortKeepingSelection(dlg.choice, true);
}

void CVendorViewList::OnColumnClick(int column) {
    // Columns 0 to 5 are the sort keys of the same numbers; "Phone" is none.
    if (column < 0 || column > 5) {
        return;
    }
    SortKeepingSelection(column, false);
}

void CVendorViewList::OnVendorSearch() {
    CVendorSearchDlg dlg(this);
    PrepareForm(dlg);
    if (dlg.DoModal() != MsgResult::Ok) {
        return;
    }
    const VendorRecord criteria = VendorRecordFromTexts(dlg.vendor);
    if (Host().Vendors().FindVendor(criteria) == kNotFound) {
        MessageBox::Show(this, "No vendors match the supplied criteria.", "Search Vendors",
                         kExclamation);
    }
    // Refilled whether or not there was a match. The row is looked up afterwards, since the refill
    // may have reloaded the table and moved the vendor.
    RefillList();
    SelectVendorFound(criteria);
}

void CVendorViewList::OnVendorQuery() {
    const int selected = SelectedRow();
    CVendorQueryDlg dlg(this);
    PrepareForm(dlg);
    if (dlg.DoModal() != MsgResult::Ok) {
        return;
    }
    const VendorRecord criteria = VendorRecordFromTexts(dlg.vendor);
    CVendorData& vendors = Host().Vendors();
    if (vendors.QueryVendors(criteria) == kChangeFailed) {
        MessageBox::Show(this, "Memory Error", "Query Vendor", kExclamation);
    }
    // Must come before the refill, as RowVendorName reads the old rows_. A selected vendor stays
    // selected if it passes the query; with no selection the criteria themselves pick the first
    // match.
    const VendorRecord lookFor = selected >= 0 ? NameCriteria(RowVendorName(selected)) : criteria;
    RefillList();
    SelectVendorFound(lookFor);
}

void CVendorViewList::OnVendorShowAll() {
    const int selected = SelectedRow();
    // The row number is useless once the query is cleared, because the full list numbers its rows
    // differently, so the vendor is remembered by name.
    const std::string name = RowVendorName(selected);
    Host().Vendors().ClearQuery();
    RefillList();
    if (selected >= 0) {
        SelectVendorFound(NameCriteria(name));
    }
}

void CVendorViewList::OnDoubleClick() {
    // Without this test a double click with nothing selected would bring up the "You must first
    // select a vendor." message.
    if (SelectedRow() >= 0) {
        OnVendorDetails();
    }
}

void CVendorViewList::OnRightDoubleClick() {
    if (SelectedRow() >= 0) {
        OnVendorModify();
    }
}

}  // namespace tavrin
