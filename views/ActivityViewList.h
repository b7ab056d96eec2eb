// CActivityViewList: every activity of every item in one list, one row per
// activity (item name, date, type, description), with the Activities menu's
// Sort, Query, Show All, Remove and Purge and the File menu's Print and
// Export List. Activities are recorded elsewhere; this view never adds one.
//
// The sort key and the query belong to the view, not the table, so each new
// view starts with no query and sorted by item name. Every fill rebuilds the
// rows from the table. The view keeps copies of the activities it shows
// (those where the load put them are pinned there instead, which the table
// then leaves as they are): Remove hands the table exactly what its row
// shows, and a row stays safe to draw whatever the table does meanwhile.
// A new sort of a table that has not
// changed since the fill sorts those copies again, keeping each key's order
// for the next time, instead of taking them anew. It borrows its host's
// tables, which must outlive it.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "data/ActivityCopies.h"
#include "data/FileIO.h"
#include "data/Records.h"
#include "data/Sorting.h"
#include "platform/CommandMap.h"
#include "views/OwnerDrawListView.h"

namespace tavrin {

class CInventoryData;

class CActivityViewList : public COwnerDrawListView {
    Q_OBJECT
public:
    explicit CActivityViewList(IListHost& host, QWidget* parent = nullptr);

    // True for the commands this view handles (menu and toolbar ids alike).
    bool CanHandle(int id) const;
    // Runs command `id`; false when it is not one of this view's.
    bool HandleCommand(int id);

    void OnActivitySort();
    void OnActivityQuery();
    void OnActivityShowAll();
    void OnActivityRemove();
    void OnActivityPurge();

    int RowCount() const override;
    std::vector<std::string> RowCells(int row) const override;
    std::optional<ListKind> RecordKind() const override;
    void ForEachShownRecord(const ListRecordSink& row) const override;

    int SortKey() const { return sortKey_; }
    bool IsQueryActive() const { return queryActive_; }

protected:
    void RefillList() override;
    void OnColumnClick(int column) override;

private:
    // What of the table a fill's rows depend on, as far as it can be seen
    // without reading the activities: the files' times (a reload follows
    // them) and the sizes. Nothing while the table has changes the files do
    // not hold, since those could be any, or while a commit stands.
    struct TableState {
        std::optional<FileTime> items;
        std::optional<FileTime> activity;
        std::optional<FileTime> customers;
        std::size_t itemCount = 0;
        std::size_t activityCount = 0;
        friend bool operator==(const TableState&, const TableState&) = default;
    };
    static std::optional<TableState> StateOf(const CInventoryData& inventory);

    // Lets go of the rows and their orders; the list must be reset or filled
    // before it draws again.
    void DropRows();
    // Sets the key, sorts the rows as a fill would and selects row 0.
    void SortBy(int key);
    // Shows rows_ in the current key's order, finding it when not yet known.
    void SortRows();
    // The rows' order by the current key, computed once per key and fill.
    const ActivityPositions& Order() const { return orders_[OrderSlot(sortKey_)]; }
    static std::size_t OrderSlot(int key);
    // Which of an item's activities, `before` a removal, the table no longer
    // holds; nothing when not exactly one went.
    static std::optional<ActivityRecord> RemovedActivity(const std::vector<ActivityRecord>& before,
                                                         const CInventoryData& inventory);
    // The activity row `row` (a row of the list) shows.
    ActivityRecord RowActivity(int row) const;
    // Takes a row holding a copy of `activity` out of the list; false when no
    // row does.
    bool DropShownCopy(const std::optional<ActivityRecord>& activity);

    // The view's commands: menu and toolbar ids to their handlers.
    static const CommandMap<CActivityViewList>& Commands();

    int sortKey_;
    bool queryActive_ = false;
    ActivityQuery criteria_;  // criteria_.type is the query type
    ActivityCopies rows_;     // the activities shown, as the table gave them
    // Per key (OrderSlot): row k shows rows_[order[k]]; empty: rows_ in order.
    std::array<ActivityPositions, 3> orders_;
    // The table as it was when rows_ were taken; nothing when a sort must
    // take them anew.
    std::optional<TableState> rowsTaken_;
};

}  // namespace tavrin
