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
#include "views/text/ListRecord.h"
#include "views/text/RowCells.h"

namespace tavrin {

class DataSession;
class Reporter;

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

// Calls `row` with each row's record in order, straight from the tables (no
// copy of them). kExitOk, or kExitFailed with the failure reported (an
// --item that names no item).
int ForEachListRecord(const ListRequest& request, DataSession& session, Reporter& report,
                      const ListRecordSink& row);

// Calls `row` with each row's cells in order; false from it stops the
// listing. Fails as ForEachListRecord.
int ForEachListRow(const ListRequest& request, DataSession& session, Reporter& report,
                   const std::function<bool(RowFormatter::Cells)>& row);

}  // namespace tavrin
