// A list as the tool names it on the command line (which list, its sort key,
// its query) and the rows it yields, in the order the list view would show
// them. `list` prints the rows; `export` lays them out as page text.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/Arguments.h"
#include "data/Records.h"
#include "data/Reorder.h"
#include "views/text/ListColumns.h"
#include "views/text/RowCells.h"

namespace tavrin {

class DataSession;
class Reporter;

enum class ListKind { kVendors, kItems, kActivities, kCustomers, kPurchases, kReorder };

struct ListRequest {
    ListKind kind = ListKind::kVendors;
    std::optional<int> sortKey;

    // --where criteria, by list.
    bool hasCriteria = false;
    VendorRecord vendorCriteria;
    ItemRecord itemCriteria;

    // The activity query: type 0 (by item), 5 (by kind) or 6 (date range).
    std::optional<int> activityQueryType;
    std::string activityItem;
    int activityKind = 0;
    std::optional<std::string> fromDate;
    std::optional<std::string> toDate;

    CustomerRecord customer;  // whose purchases
};

// The options that `list` takes (and `export` with its own beside them).
std::span<const OptionSpec> ListOptions();

// Reads the list name and the list's options. kExitOk, or the usage error
// reported.
int ParseListRequest(const std::string& listName, const ParsedArguments& args, ListRequest& request,
                     Reporter& report);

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
    std::span<const ItemRecord> allItems;
    const ReorderRow* reorder = nullptr;
};

// Takes one row; false stops the listing (the output has gone away).
using ListRecordSink = std::function<bool(const ListRecord&)>;

// Calls `row` with each row's record in order, straight from the tables (no
// copy of them). kExitOk, or kExitFailed with the failure reported (an
// --item that names no item).
int ForEachListRecord(const ListRequest& request, DataSession& session, Reporter& report,
                      const ListRecordSink& row);

// The cells list `kind` shows for each record, as the list view shows them,
// formatted without a copy per cell; valid until the next call.
class ListRowFormatter {
public:
    explicit ListRowFormatter(ListKind kind) : kind_(kind) {}
    RowFormatter::Cells Cells(const ListRecord& record);

private:
    ListKind kind_;
    RowFormatter format_;
    // The reorder list's cells, kept until the next call.
    std::vector<std::string> reorderCells_;
    std::vector<std::string_view> reorderViews_;
};

// The same cells as strings.
std::vector<std::string> ListRowCells(ListKind kind, const ListRecord& record);

// Calls `row` with each row's cells in order; false from it stops the
// listing. Fails as ForEachListRecord.
int ForEachListRow(const ListRequest& request, DataSession& session, Reporter& report,
                   const std::function<bool(RowFormatter::Cells)>& row);

}  // namespace tavrin
