// CActivityViewList: every activity of every item in one list, one row per
// activity (item name, date, type, description), with the Activities menu's
// Sort, Query, Show All, Remove and Purge and the File menu's Print and
// Export List. Activities are recorded elsewhere; this view never adds one.
//
// The sort key and the query belong to the view, not the table, so each new
// view starts with no query and sorted by item name. Every fill rebuilds the
// rows from the table. The view keeps copies of the activities it shows:
// Remove hands the table exactly what its row shows, and a row stays safe to
// draw whatever the table does meanwhile. It borrows its host's tables, which
// must outlive it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "data/ActivityCopies.h"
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
    // Sets the key, refills and selects row 0.
    void SortBy(int key);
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
    ActivityQuery criteria_;   // criteria_.type is the query type
    ActivityCopies rows_;      // the activities shown, as the table gave them
    ActivityPositions order_;  // row k shows rows_[order_[k]]; empty: rows_ in order
};

}  // namespace tavrin
