#include "views/ActivityViewList.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <new>
#include <span>
#include <string_view>

#include "data/Clock.h"
#include "data/DataFiles.h"
#include "data/Dates.h"
#include "data/FileCommit.h"
#include "data/FixedText.h"
#include "data/InventoryData.h"
#include "data/Sorting.h"
#include "forms/ActivityQueryDlg.h"
#include "forms/ActivitySortDlg.h"
#include "forms/BitmapDialog.h"
#include "platform/MessageBox.h"
#include "resources/CommandIds.h"
#include "views/ActivityPurge.h"
#include "views/Saving.h"
#include "views/text/ListColumns.h"
#include "views/text/RowCells.h"

namespace tavrin {

namespace {

// The sort keys of the sort form's choices, and the query types of the query
// form's, in the order of their radio groups.
constexpr int kSortKeyOfChoice[] = {kActivityByItemName, kActivityByKind, kActivityByDate};
constexpr int kQueryTypeOfChoice[] = {0, 5, 6};

// The kind a type text names exactly (case counts), or 0 for none.
int KindOfTypeText(std::string_view text) {
    for (int k = 0; k < 3; ++k) {
        if (text == kActivityTypeTexts[k]) {
            return kOrdered + k;
        }
    }
    return 0;
}

// Copies of one stored activity: equal in every byte that the record keeps.
bool SameCopy(const ActivityRecord& a, const ActivityRecord& b) {
    return a.kind == b.kind && a.itemIndex == b.itemIndex &&
           std::memcmp(a.date, b.date, sizeof a.date) == 0 &&
           std::memcmp(a.body, b.body, sizeof a.body) == 0;
}

// The block the loaded lists share, if any holds its activities there: the
// rows read those where they lie instead of copying a shop's history.
std::shared_ptr<const ActivityArena> LoadedStorage(const CInventoryData& inventory) {
    const std::size_t items = inventory.GetAllItems().size();
    for (std::size_t i = 0; i < items; ++i) {
        if (auto storage = inventory.ActivitiesOf(static_cast<int>(i)).Storage()) {
            return storage;
        }
    }
    return nullptr;
}

// Copies of every activity, in the order AllActivityRefs gives, taken from
// the lists themselves: an index of a million views would be one more
// large block while the copies are made.
ActivityCopies CopiesOfAll(const CInventoryData& inventory) {
    ActivityCopies copies(LoadedStorage(inventory));
    const std::size_t items = inventory.GetAllItems().size();
    std::size_t copied = 0;
    for (std::size_t i = 0; i < items; ++i) {
        const ActivityList& list = inventory.ActivitiesOf(static_cast<int>(i));
        if (!list.empty() && !copies.Holds(*list.begin())) {
            copied += list.StreamBytes().size();
        }
    }
    copies.Reserve(inventory.ActivityCount(), copied);
    for (std::size_t i = 0; i < items; ++i) {
        for (ActivityView a : inventory.ActivitiesOf(static_cast<int>(i))) {
            copies.Append(a);
        }
    }
    return copies;
}

}  // namespace

CActivityViewList::CActivityViewList(IListHost& host, QWidget* parent)
    : COwnerDrawListView(ActivityListColumns(), host, parent),
      sortKey_(kActivityByItemName),
      criteria_(ZeroRecord<ActivityQuery>()) {}

const CommandMap<CActivityViewList>& CActivityViewList::Commands() {
    using Map = CommandMap<CActivityViewList>;
    static const Map map{
        Map::On({ID_ACTIVITY_SORT, ID_ACTIVITY_SORT_TB}, &CActivityViewList::OnActivitySort),
        Map::On({ID_ACTIVITY_QUERY}, &CActivityViewList::OnActivityQuery),
        Map::On({ID_ACTIVITY_SHOW_ALL}, &CActivityViewList::OnActivityShowAll),
        Map::On({ID_ACTIVITY_REMOVE}, &CActivityViewList::OnActivityRemove),
        // Ahead of the frame's own purge while this list is shown, so the
        // list shows what is left.
        Map::On({ID_ACTIVITY_PURGE}, &CActivityViewList::OnActivityPurge),
        Map::On({ID_FILE_PRINT}, &CActivityViewList::OnFilePrint),
        Map::On({ID_FILE_EXPORT}, &CActivityViewList::OnExportList),
        Map::On({ID_FILE_EXPORT_CSV}, &CActivityViewList::OnExportCsv),
    };
    return map;
}

bool CActivityViewList::CanHandle(int id) const {
    return Commands().CanRun(*this, id);
}

bool CActivityViewList::HandleCommand(int id) {
    return Commands().Run(*this, id);
}

int CActivityViewList::RowCount() const {
    return static_cast<int>(rows_.size());
}

std::optional<ListKind> CActivityViewList::RecordKind() const {
    return ListKind::kActivities;
}

void CActivityViewList::ForEachShownRecord(const ListRecordSink& row) const {
    const auto allItems = Host().Inventory().GetAllItems();
    for (int r = 0; r < RowCount() && rows_.Intact(); ++r) {
        const ActivityRecord activity = RowActivity(r);
        if (!row({.activity = &activity, .allItems = allItems}))
            return;
    }
}

std::vector<std::string> CActivityViewList::RowCells(int row) const {
    // Rows read in the table's storage that a change under memory shortage
    // overwrote are not drawn; the change's command fills the list anew.
    if (row < 0 || row >= RowCount() || !rows_.Intact()) {
        return {};
    }
    return ActivityRowCells(RowActivity(row), Host().Inventory().GetAllItems());
}

ActivityRecord CActivityViewList::RowActivity(int row) const {
    const auto r = static_cast<std::size_t>(row);
    const ActivityPositions& order = Order();
    return rows_[order.empty() ? r : order[r]].Record();
}

std::size_t CActivityViewList::OrderSlot(int key) {
    switch (key) {
        case kActivityByKind:
            return 1;
        case kActivityByDate:
            return 2;
        default:
            return 0;
    }
}

std::optional<CActivityViewList::TableState> CActivityViewList::StateOf(
    const CInventoryData& inventory) {
    const std::filesystem::path& dir = inventory.Directory();
    // While a commit stands the table does not follow the files' times.
    if (inventory.HasUnsavedChanges() || CommitRecordStands(dir)) {
        return std::nullopt;
    }
    return TableState{ModificationTime(dir / kItemsFile), ModificationTime(dir / kActivityFile),
                      ModificationTime(dir / kCustomerFile), inventory.GetAllItems().size(),
                      inventory.ActivityCount()};
}

void CActivityViewList::RefillList() {
    CInventoryData& inventory = Host().Inventory();
    // Before any reload: files that change after this look changed to the
    // next sort, and it takes the rows anew.
    const std::optional<TableState> state = StateOf(inventory);
    // The old rows go first, before a reload too: a shop's history is large,
    // and they may hold the old table's storage.
    DropRows();
    inventory.ReloadIfChanged();
    try {
        rows_ = queryActive_
                    ? ActivityCopies(inventory.QueryActivityRefs(criteria_.type, criteria_),
                                     LoadedStorage(inventory))
                    : CopiesOfAll(inventory);
        rowsTaken_ = state;
    } catch (const std::bad_alloc&) {
        // No rows, as when the table hands out no copies.
    }
    SortRows();
}

void CActivityViewList::DropRows() {
    rows_ = ActivityCopies();
    for (ActivityPositions& order : orders_) {
        ActivityPositions().swap(order);
    }
    rowsTaken_.reset();
}

void CActivityViewList::SortRows() {
    ActivityPositions& order = orders_[OrderSlot(sortKey_)];
    if (order.empty() && !rows_.empty()) {
        // The order SortActivities gives, kept as an index: rearranging a
        // million records as well would cost as much as finding their order.
        try {
            order = ActivityOrder(rows_, sortKey_, Host().Inventory().GetAllItems());
        } catch (const std::bad_alloc&) {
            // The rows keep the order they came in, as SortActivities leaves them.
        }
        if (order.size() != rows_.size()) {
            order.clear();
        }
    }
    ResetRows();
}

void CActivityViewList::SortBy(int key) {
    sortKey_ = key;
    CInventoryData& inventory = Host().Inventory();
    const std::optional<TableState> state = StateOf(inventory);
    if (rowsTaken_ && state == rowsTaken_ && rows_.Intact()) {
        inventory.ReloadIfChanged();
        // The copies are what a fill would take: only their order is new.
        SortRows();
    } else {
        // The fill lets go of the rows before it reloads: they may hold the
        // old table's storage.
        RefillList();
    }
    SelectRow(0);
}

void CActivityViewList::OnColumnClick(int column) {
    switch (column) {
        case 0:
            SortBy(kActivityByItemName);
            break;
        case 1:
            SortBy(kActivityByDate);
            break;
        case 2:
            SortBy(kActivityByKind);
            break;
        case 3:
            // The description is no key: the same order again.
            SortBy(sortKey_);
            break;
        default:
            break;
    }
}

void CActivityViewList::OnActivitySort() {
    CActivitySortDlg dlg(this);
    dlg.choice = 0;
    SetFamilyBackground(dlg, BitmapFamily::Activity);
    if (dlg.DoModal() != MsgResult::Ok || dlg.choice < 0 || dlg.choice > 2) {
        return;
    }
    SortBy(kSortKeyOfChoice[dlg.choice]);
}

void CActivityViewList::OnActivityQuery() {
    CInventoryData& inventory = Host().Inventory();
    CActivityQueryDlg dlg(this);
    dlg.choice = CActivityQueryDlg::kByItem;
    dlg.SetItemList(inventory.GetAllItems());
    std::time_t earliest = 0;
    inventory.GetEarliestActivityDate(earliest);
    dlg.fromDate = FormatListDate(earliest);
    dlg.toDate = FormatListDate(Clock::Now());
    dlg.activityType = kActivityTypeTexts[0];
    SetFamilyBackground(dlg, BitmapFamily::Activity);
    if (dlg.DoModal() == MsgResult::Ok && dlg.choice >= 0 && dlg.choice <= 2) {
        queryActive_ = true;
        criteria_.type = kQueryTypeOfChoice[dlg.choice];
        criteria_.item = dlg.selectedItem;
        if (const int kind = KindOfTypeText(dlg.activityType); kind != 0) {
            criteria_.kind = kind;
        }
        SetField(criteria_.fromDate, dlg.fromDate);
        SetField(criteria_.toDate, dlg.toDate);
    }
    // Cancel refills too: the list then shows the files as they are now.
    RefillList();
}

void CActivityViewList::OnActivityShowAll() {
    queryActive_ = false;
    RefillList();
}

void CActivityViewList::OnActivityRemove() {
    if (MessageBox::Show(this, "Are you sure you wish to remove this activity?", "Remove Activity",
                         MsgStyle::YesNo) != MsgResult::Yes) {
        return;
    }
    const int row = SelectedRow();
    if (row < 0 || row >= RowCount()) {
        return;
    }
    // The row's own copy: the activity the user saw there.
    const ActivityRecord activity = RowActivity(row);
    CInventoryData& inventory = Host().Inventory();
    const ActivityList& stored = inventory.ActivitiesOf(activity.itemIndex);
    const std::vector<ActivityRecord> before(stored.begin(), stored.end());
    const bool removed = inventory.RemoveActivity(activity);
    const bool saved = SaveInventory(Host(), this);
    // The table removes the first stored activity equal to the row's, which
    // may be another row's copy. Taking that one out of the rows gives what a
    // fill would show, since a fill's order ranks the remaining activities as
    // before, without a million-row query and sort.
    if (removed && saved && rows_.Intact() && DropShownCopy(RemovedActivity(before, inventory))) {
        // The files now hold the table the rows show.
        rowsTaken_ = StateOf(inventory);
        ResetRows();
    } else {
        RefillList();
    }
    SelectRow(row);
}

std::optional<ActivityRecord> CActivityViewList::RemovedActivity(
    const std::vector<ActivityRecord>& before, const CInventoryData& inventory) {
    if (before.empty()) {
        return std::nullopt;
    }
    const ActivityList& after = inventory.ActivitiesOf(before.front().itemIndex);
    if (after.size() + 1 != before.size()) {
        return std::nullopt;
    }
    std::size_t k = 0;
    for (auto it = after.begin(); it != after.end() && SameCopy((*it).Record(), before[k]); ++it) {
        ++k;
    }
    return before[k];
}

bool CActivityViewList::DropShownCopy(const std::optional<ActivityRecord>& activity) {
    if (!activity) {
        return false;
    }
    // Any row holding a copy will do: copies show the same texts.
    const std::size_t position = rows_.Find(*activity);
    if (position == rows_.size()) {
        return false;
    }
    rows_.Erase(position);
    for (ActivityPositions& order : orders_) {
        if (order.empty()) {
            continue;
        }
        order.erase(std::find(order.begin(), order.end(), position));
        for (std::uint32_t& p : order) {
            if (p > position) {
                --p;
            }
        }
    }
    return true;
}

void CActivityViewList::OnActivityPurge() {
    // The list is filled anew after a purge: its rows go before the table
    // changes, or they would keep the loaded storage beside every list the
    // purge moves out of it.
    bool dropped = false;
    const bool purged = PurgeActivitiesCommand(Host(), this, [&] {
        DropRows();
        ResetRows();
        dropped = true;
    });
    if (purged || dropped) {
        RefillList();
    }
}

}  // namespace tavrin
