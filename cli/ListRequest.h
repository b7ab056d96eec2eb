// A list as the tool names it on the command line (which list, its sort key,
// its query) and the rows it yields, in the order the list view would show
// them. `list` prints the rows; `export` lays them out as page text.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Arguments.h"
#include "data/Records.h"
#include "views/text/ListColumns.h"

namespace tavrin {

class DataSession;
class Reporter;

enum class ListKind { kVendors, kItems, kActivities, kCustomers, kPurchases };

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

// One row's cells, valid only during the call that hands them over.
using ListRowCells = std::span<const std::string_view>;
// Takes one row; false stops the listing (the output has gone away).
using ListRowSink = std::function<bool(ListRowCells)>;

// Hands each row's cells to `row` in order, straight from the tables: how
// they are laid out is the sink's business. kExitOk, or kExitFailed with the
// failure reported (an --item that names no item).
int ForEachListRow(const ListRequest& request, DataSession& session, Reporter& report,
                   const ListRowSink& row);

}  // namespace tavrin
