// The rows of every list as records, and their cells: what the tool's
// listings and the windows' CSV export both go through.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/Records.h"
#include "data/Reorder.h"
#include "views/text/ListColumns.h"
#include "views/text/RowCells.h"

namespace tavrin {

enum class ListKind { kVendors, kItems, kActivities, kCustomers, kPurchases, kReorder };

struct ListRecord;

// What each list is, one row per kind: the tool's name for it, its columns
// and its cells.
struct ListKindInfo {
    ListKind kind;
    // The tool's name for the list ("vendors").
    std::string_view name;
    const ListColumns& (*columns)();
    // The cells the list shows for one record.
    std::vector<std::string> (*cells)(const ListRecord& record);
    // The same cells formatted by `format` without a copy per cell; nullptr
    // where the strings are all there is.
    RowFormatter::Cells (*format)(RowFormatter& format, const ListRecord& record);
};

// Every kind of list, in the order the tool names them.
std::span<const ListKindInfo> ListKinds();
const ListKindInfo& InfoOf(ListKind kind);

const ListColumns& ColumnsOf(ListKind kind);

// One row of a list: the record it shows (exactly one of the pointers is set:
// `activity` for the activity and purchase lists; `reorder` with its `item`
// for the reorder list) and the whole item table, which names an activity's
// item.
struct ListRecord {
    const VendorRecord* vendor = nullptr;
    const ItemRecord* item = nullptr;
    const ActivityRecord* activity = nullptr;
    const CustomerRecord* customer = nullptr;
    std::span<const ItemRecord> allItems = {};
    const ReorderRow* reorder = nullptr;
};

// Takes one row; false stops the listing (the output has gone away).
using ListRecordSink = std::function<bool(const ListRecord&)>;

// The cells list `kind` shows for each record, as the list view shows them,
// formatted without a copy per cell; valid until the next call.
class ListRowFormatter {
public:
    explicit ListRowFormatter(ListKind kind) : list_(&InfoOf(kind)) {}
    RowFormatter::Cells Cells(const ListRecord& record);

private:
    const ListKindInfo* list_;
    RowFormatter format_;
    // The cells of a list with no formatter of its own, kept until the next
    // call.
    std::vector<std::string> strings_;
    std::vector<std::string_view> views_;
};

// The same cells as strings.
std::vector<std::string> ListRowCells(ListKind kind, const ListRecord& record);

}  // namespace tavrin
