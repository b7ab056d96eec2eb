// The item table: adding, changing, removing, sorting, querying, searching.
#include <algorithm>
#include <new>

#include "data/ByteStream.h"
#include "data/FixedText.h"
#include "data/InventoryData.h"
#include "data/Matching.h"
#include "data/RecordFields.h"
#include "data/Sorting.h"

namespace tavrin {
// The paths are built from directory_, not from the parameter, which has been moved from by then.
// Members are initialised in the order the class declares them, so directory_ must be declared
// before the paths, and the paths before the times read from them. No table is filled here.
CInventoryData::CInventoryData(std::filesystem::path directory)
    : directory_(std::move(directory)),
      itemsPath_(directory_ / "Items.DDG"),
      activityPath_(directory_ / "Activity.DDG"),
      customerPath_(directory_ / "Customer.DDG"),
      itemsTime_(ModificationTime(itemsPath_)),
      activityTime_(ModificationTime(activityPath_)),
      query_(kItemCriteriaFields) {}

// Every activity's itemIndex is its item's position: fixes the lists from
// `position` on, whose item may have moved.
void CInventoryData::RenumberFrom(std::size_t position) {
    // A position equal to the size, as after removing the last item, leaves nothing to do.
    for (std::size_t i = position; i < activities_.size(); ++i)
        activities_[i].SetItemIndex(static_cast<int>(i));
}

// Flags are only raised here; a load or a write settles them again. `tracked` says that the caller
// has already put this change into changes_.
void CInventoryData::MarkChanged(bool items, bool activities, bool customers, bool tracked) const {
    itemsDirty_ = itemsDirty_ || items;
    activityDirty_ = activityDirty_ || activities;
    customersDirty_ = customersDirty_ || customers;
    if (activities)
        earliestLoaded_.known = false;
    // One change that changes_ lacks makes the positions and records in it unreliable as a whole,
    // so it is given up rather than left with a gap.
    if (!tracked && (items || activities || customers))
        changes_.Untrack();
}

bool CInventoryData::SortWholeTable() {
    // Files are written sorted, so a load usually finds the order in place;
    // the order then comes back as the identity and nothing moves.
    std::vector<std::size_t> order = ItemOrder(items_, itemSortKey_);
    // Each entry of the order is the old position of the item that goes there: {2, 0, 1} puts the
    // third item first, while {0, 1, 2} moves nothing and marks nothing changed.
    if (order.size() != items_.size() || IsIdentity(order))
        return false;
    std::vector<ItemRecord> items;
    // Both reserves come before the first list is moved out of activities_. Running out of memory
    // here therefore leaves both tables as they were, which the callers' rollbacks depend on.
    items.reserve(items_.size());
    std::vector<ActivityList> lists;
    lists.reserve(items_.size());
    // Nothing below can fail: items move together with their lists.
    for (std::size_t from : order) {
        items.push_back(items_[from]);
        lists.push_back(std::move(activities_[from]));
    }
    items_.swap(items);
    activities_.swap(lists);
    RenumberFrom(0);
    // The same activities in another order: their earliest date stands.
    const EarliestDate earliest = earliestLoaded_;
    // Reported as untracked because changes_ names items by position, and a sort changes those.
    // The call also drops the earliest date, hence the copy put back after it.
    MarkChanged(true, true, false);
    earliestLoaded_ = earliest;
    return true;
}

int CInventoryData::ShownToTable(int row) const {
    return query_.ShownToTable(row, items_.size());
}

// The span owns nothing, so it must not be kept across a call that changes the table or the query.
std::span<const ItemRecord> CInventoryData::GetItems() const {
    return query_.Shown(items_);
}

ChangeResult CInventoryData::AddItem(ItemRecord item) {
    try {
        TerminateFields(&item, kItemTextFields);
        std::size_t n = items_.size();
        // Room for an eighth more at a time: reserving exactly one more
        // copied the whole table at every new item.
        auto room = [n](auto& table) {
            // With 800 items and no room left this reserves 801 + 100 = 901, so after this item
            // the next 100 move no table.
            if (table.capacity() < n + 1)
                table.reserve(n + 1 + n / 8);
        };
        room(items_);
        room(activities_);
        // Reserved before the tables change, so that the rebuild at the end finds its room.
        query_.Reserve(n + 1);
        auto less = [key = itemSortKey_](const ItemRecord& a, const ItemRecord& b) {
            return CompareItemKey(a, b, key) < 0;
        };
        bool tracked = false;
        // The table can be out of order for the current key: SortItems sorts only the result while
        // a query is active, and ReplaceItem leaves an item in place even if its key changed. The
        // binary search below needs a sorted table.
        if (std::is_sorted(items_.begin(), items_.end(), less)) {
            // Appending and sorting stably puts it after every item it does
            // not come before; with room reserved nothing here can fail.
            auto place = std::upper_bound(items_.begin(), items_.end(), item, less);
            // Taken before the insert, which invalidates the iterator. With keys 10, 20, 20, 30 a
            // new 20 gets position 3, after its equals.
            std::size_t at = static_cast<std::size_t>(place - items_.begin());
            items_.insert(place, item);
            activities_.insert(activities_.begin() + static_cast<std::ptrdiff_t>(at),
                               ActivityList());
            RenumberFrom(at);
            changes_.Add(ChangeKind::kItemInsert, at, RecordBytes(&item, 1));
            tracked = true;
        } else {
            items_.push_back(item);
            activities_.emplace_back();
            activities_.back().SetItemIndex(static_cast<int>(n));
            try {
                SortWholeTable();
            } catch (const std::bad_alloc&) {
                // A sort that throws has moved nothing yet, so the new item is still the last one
                // and dropping it restores both tables.
                items_.pop_back();
                activities_.pop_back();
                throw;
            }
        }
        query_.Rebuild(items_);
        MarkChanged(true, true, false, tracked);
        return kChangeMade;
    } catch (const std::bad_alloc&) {
        return kChangeFailed;
    }
}

// Adds all the items or none. The span must not view this table's own items, because the reserve
// may move them.
ChangeResult CInventoryData::AddItems(std::span<const ItemRecord> items) {
    const std::size_t n = items_.size();
    try {
        items_.reserve(n + items.size());
        activities_.reserve(n + items.size());
        query_.Reserve(n + items.size());
        for (ItemRecord item : items) {
            TerminateFields(&item, kItemTextFields);
            items_.push_back(item);
            activities_.emplace_back();
            activities_.back().SetItemIndex(static_cast<int>(items_.size() - 1));
        }
        // A stable sort of the appended table, as AddItem gives one by one.
        SortWholeTable();
    } catch (const std::bad_alloc&) {
        // Only appended entries lie from n on, since a failed sort moves nothing. If a reserve
        // failed, both ranges are empty.
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(n), items_.end());
        activities_.erase(activities_.begin() + static_cast<std::ptrdiff_t>(n), activities_.end());
        return kChangeFailed;
    }
    query_.Rebuild(items_);
    MarkChanged(true, true, false);
    return kChangeMade;
}

// Takes over the caller's buffer instead of copying it, which works only while both tables are
// empty; otherwise the items are appended by the overload above.
ChangeResult CInventoryData::AddItems(std::vector<ItemRecord>&& items) {
    if (!items_.empty() || !activities_.empty())
        return AddItems(std::span<const ItemRecord>(items));
    try {
        activities_.reserve(items.size());
        query_.Reserve(items.size());
    } catch (const std::bad_alloc&) {
        return kChangeFailed;
    }
    items_.swap(items);
    // Nothing below can fail: every list has its room.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        TerminateFields(&items_[i], kItemTextFields);
        activities_.emplace_back();
        activities_.back().SetItemIndex(static_cast<int>(i));
    }
    try {
        SortWholeTable();  // as AddItem gives them one by one
    } catch (const std::bad_alloc&) {
        // Hands the items back to the caller, with their text fields terminated, and leaves this
        // table empty again.
        items_.swap(items);
        activities_.clear();
        return kChangeFailed;
    }
    query_.Rebuild(items_);
    MarkChanged(true, true, false);
    return kChangeMade;
}

ChangeResult CInventoryData::ReplaceItem(ItemRecord item, int row) {
    int position = ShownToTable(row);
    if (position < 0)
        return kChangeFailed;
    TerminateFields(&item, kItemTextFields);
    items_[static_cast<std::size_t>(position)] = item;
    // Done before the change is recorded, so that the entry holds the record as the table now has
    // it.
    RecomputeItem(position);
    changes_.Add(ChangeKind::kItemReplace, static_cast<std::size_t>(position),
                 RecordBytes(&items_[static_cast<std::size_t>(position)], 1));
    query_.Rebuild(items_);  // the result can only shrink: no allocation
    MarkChanged(true, false, false, true);
    return kChangeMade;
}

ChangeResult CInventoryData::RemoveItem(int row) {
    int position = ShownToTable(row);
    if (position < 0)
        return kChangeFailed;
    items_.erase(items_.begin() + position);
    // Item and list share a position, so both go together. Removing position 2 of 5 turns lists 3
    // and 4 into 2 and 3.
    activities_.erase(activities_.begin() + position);
    RenumberFrom(static_cast<std::size_t>(position));
    changes_.Add(ChangeKind::kItemRemove, static_cast<std::size_t>(position));
    query_.Rebuild(items_);
    MarkChanged(true, true, false, true);
    return kChangeMade;
}

void CInventoryData::RemoveAllItems() {
    // Swapping with an empty vector also releases the memory, which clear() would keep;
    // ReloadIfChanged calls this just before reading the files again.
    std::vector<ItemRecord>().swap(items_);
    std::vector<ActivityList>().swap(activities_);
    query_.Forget();
    MarkChanged(true, true, false);
}

void CInventoryData::SortItems(int key) {
    if (!IsItemSortKey(key))
        return;
    try {
        itemSortKey_ = key;
        // With a query active only its result is reordered. The table keeps its old order, so
        // nothing is marked changed and tracking goes on.
        if (query_.IsActive()) {
            query_.Reorder(ItemOrder(query_.Records(), key));
        } else {
            SortWholeTable();
        }
    } catch (const std::bad_alloc&) {
        // The list keeps its order.
    }
}

ChangeResult CInventoryData::QueryItems(ItemRecord criteria) {
    // With no items the query is not run, and one already set stays as it is.
    if (items_.empty())
        return kChangeMade;
    try {
        TerminateFields(&criteria, kItemTextFields);
        query_.Run(items_, criteria);
        return kChangeMade;
    } catch (const std::bad_alloc&) {
        return kChangeFailed;
    }
}

void CInventoryData::ClearItemQuery() {
    query_.End();
}

// Searches the whole table even while a query is active, and returns the table position of the
// first match, not a row of the shown list.
int CInventoryData::FindItem(ItemRecord criteria) const {
    TerminateFields(&criteria, kItemTextFields);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (MatchesCriteria(&items_[i], &criteria, kItemCriteriaFields, MatchRule::kPrefix)) {
            return static_cast<int>(i);
        }
    }
    return kNotFound;
}

DoneResult CInventoryData::RenameVendor(std::string_view oldName, std::string_view newName) {
    bool itemsRenamed = false;
    bool activitiesRenamed = false;
    for (ItemRecord& item : items_) {
        if (EqualNoCase(FieldText(item.primaryVendor), oldName)) {
            SetField(item.primaryVendor, newName);
            itemsRenamed = true;
        }
        if (EqualNoCase(FieldText(item.secondaryVendor), oldName)) {
            SetField(item.secondaryVendor, newName);
            itemsRenamed = true;
        }
    }
    for (ActivityList& list : activities_) {
        // The |= evaluates its right side every time, so each list is updated even after an
        // earlier one had a match; || would stop there.
        activitiesRenamed |= list.Update([&](ActivityRecord& a) {
            char* vendor = a.kind == kOrdered    ? a.ordered.vendor
                           : a.kind == kReceived ? a.received.vendor
                                                 : nullptr;
            // The pointer no longer carries the array's size, so the size of the ordered field
            // serves both kinds; the two vendor fields must stay equally long.
            if (vendor == nullptr ||
                !EqualNoCase(FieldText(vendor, sizeof a.ordered.vendor), oldName)) {
                return false;
            }
            SetField(vendor, sizeof a.ordered.vendor, newName);
            return true;
        });
    }
    // The shown list shows the new names; which items it holds changes at
    // the next query run, as with any other change.
    query_.Refresh(items_);
    // If no name matched, all arguments are false and neither the flags nor the tracking change.
    MarkChanged(itemsRenamed, activitiesRenamed, false);
    return kDone;
}

// Sums the whole table, whatever a query shows; an empty table gives zeros.
InventoryTotals CInventoryData::ComputeInventoryTotals() const {
    InventoryTotals t{};
    for (const ItemRecord& item : items_) {
        t.grossThisCycle += item.grossThisCycle;
        t.grossToDate += item.grossToDate;
        t.netThisCycle += item.netThisCycle;
        t.netToDate += item.netToDate;
        t.soldThisCycle += item.soldThisCycle;
        t.soldToDate += item.soldToDate;
        // Stock valued at cost: 12 in stock at a cost of 250 add 3000.
        t.inventoryCost += item.quantityInStock * item.cost;
        t.quantityOrdered += item.quantityOrdered;
        t.quantityInStock += item.quantityInStock;
    }
    return t;
}

}  // namespace tavrin
