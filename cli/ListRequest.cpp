/*
 * Turns the arguments of a list command into a ListRequest, then runs that request against the
 * session's tables one record at a time. ParseListRequest settles the kind first, because that
 * kind's row in kToolLists says which sort keys and options the other arguments are checked
 * against. ForEachListRecord finds the same row and calls its walk, which queries or sorts where
 * the list has such a step and hands records to the caller's sink until the sink returns false.
 * ForEachListRow wraps that sink so the caller gets formatted cells instead of records. Parsing
 * needs no session, so an item name is looked up only during the walk.
 */
#include "cli/ListRequest.h"

#include <array>
#include <cstddef>
#include <ctime>

#include "cli/Command.h"
#include "cli/DataSession.h"
#include "cli/ToolSettings.h"
#include "data/Clock.h"
#include "data/CustomerSorting.h"
#include "data/Dates.h"
#include "data/FixedText.h"
#include "data/RecordFields.h"
#include "data/Sorting.h"
#include "data/Windows1252.h"
#include "views/text/ReorderCells.h"
#include "views/text/RowCells.h"

namespace tavrin {
namespace {

// The options of all the lists together, so ParseListRequest can tell another list's option from
// one that belongs to the calling command. A new list option goes here and in the accepted options
// of its list: missing here, it is not refused for the other lists; missing there, it is refused
// for its own.
constexpr OptionSpec kListOptions[] = {
    {"--sort"}, {"--where", true}, {"--item"},  {"--kind"},   {"--from"},
    {"--to"},   {"--last"},        {"--first"}, {"--street"}, {"--city"},
};

struct NamedKey {
    std::string_view name;
    int key;
};

// A table's sort keys, named by the fields they sort on.
template <const auto& Fields>
consteval auto SortKeysOf() {
    // Has to be constexpr itself, since its size becomes the length of the returned array.
    constexpr auto sorted = FieldsWhere<Fields, IsSortField>();
    std::array<NamedKey, sorted.size()> keys{};
    for (std::size_t i = 0; i < sorted.size(); ++i)
        keys[i] = {sorted[i].name, sorted[i].sortKey};
    return keys;
}

// The key tables live at namespace scope because the spans in kToolLists point into them.
constexpr auto kVendorKeys = SortKeysOf<kVendorRecordFields>();
constexpr auto kItemKeys = SortKeysOf<kItemRecordFields>();
// Written out by hand, not derived from a field table; the numbers are the ones SortActivityRefs
// takes.
constexpr NamedKey kActivityKeys[] = {
    {"itemName", kActivityByItemName}, {"kind", kActivityByKind}, {"date", kActivityByDate}};
constexpr auto kCustomerKeys = SortKeysOf<kCustomerRecordFields>();

// The fields a --where may name.
constexpr auto kVendorWhereFields = FieldsWhere<kVendorRecordFields, IsCriterionField>();
constexpr auto kItemWhereFields = FieldsWhere<kItemRecordFields, IsCriterionField>();

// Joins the names for the unknown sort key message; the activity keys give "itemName|kind|date".
std::string Choices(std::span<const NamedKey> keys) {
    std::string text;
    for (const NamedKey& k : keys) {
        if (!text.empty())
            text += '|';
        text += k.name;
    }
    return text;
}

// Fills one criteria record from FIELD=TEXT clauses. `criteria` is untyped so that vendors and
// items can share the code: `fields` must describe the very record type it points to, and the
// caller zeroes the record first, because fields no clause names are left untouched. Stops at the
// first bad clause, when earlier ones may already be stored.
int ParseWhere(const std::vector<std::string>& clauses, std::span<const RecordField> fields,
               void* criteria, const std::string& context, Reporter& report) {
    std::vector<std::string_view> seen;
    for (const std::string& clause : clauses) {
        // The first '=' splits the clause, so the text may hold more of them: "name=a=b" asks for
        // "a=b" in the field "name".
        auto eq = clause.find('=');
        if (eq == std::string::npos)
            return report.UsageError(context + ": --where '" + clause + "' is not FIELD=TEXT");
        // A view into the clause, which the caller's vector keeps alive, so the views gathered in
        // `seen` stay valid through the loop.
        std::string_view name = std::string_view(clause).substr(0, eq);
        std::string text;
        // Runs before the field lookup, so a text that fails here is reported ahead of an unknown
        // field name.
        if (int s = RecordTextArgument(std::string_view(clause).substr(eq + 1),
                                       context + ": --where " + std::string(name), text, report))
            return s;
        const RecordField* field = nullptr;
        for (const RecordField& f : fields)
            if (f.name == name)
                field = &f;
        if (!field) {
            std::string known;
            for (const RecordField& f : fields)
                known += (known.empty() ? "" : ", ") + std::string(f.name);
            return report.UsageError(context + ": --where: unknown field '" + std::string(name) +
                                     "' (fields: " + known + ")");
        }
        // A second clause for the same field would overwrite the text of the first, so it is
        // refused instead.
        for (std::string_view s : seen)
            if (s == name)
                return report.UsageError(context + ": --where: field " + std::string(name) +
                                         " given twice");
        seen.push_back(name);
        // A longer text could only be cut, and the cut text would match
        // records the full text does not.
        if (!FitsField(text, field->width))
            return report.UsageError(context + ": --where " + std::string(name) +
                                     ": text longer than " + std::to_string(field->width - 1) +
                                     " characters");
        // The offset counts bytes from the start of the record, hence the cast to char*. The width
        // includes one place beyond the text: a field of width 21 takes up to 20 characters.
        SetField(static_cast<char*>(criteria) + field->offset, field->width, text);
    }
    return kExitOk;
}

// An ISO 8601 date ("1997-01-31") as the month/day/year text the query
// reads, std::nullopt for one that names no day ("1997-02-30"); any other
// text as it is.
std::optional<std::string> QueryDateText(const std::string& text) {
    // Reads a run of digits as a number, or gives -1 if another character is among them. It does
    // not check the length of the text, so it may be called only after the test for ten characters
    // below.
    const auto digits = [&](std::size_t from, std::size_t count) {
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    // Only the shape NNNN-NN-NN is treated as ISO. "1/31/1997" has nine characters and goes back
    // unchanged, for ParseDate to judge.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return text;
    const int year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
    if (year < 0 || month < 0 || day < 0)
        return text;
    // February counts 29 days here; the leap year test takes the last one away in other years. The
    // month is checked before it is used as an index, so month 0 or 13 never reaches the table.
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The century rule: 2000 is a leap year and 1900 is not, so "2000-02-29" becomes "2/29/2000"
    // while "1900-02-29" gives std::nullopt.
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1] ||
        (month == 2 && day == 29 && !leap))
        return std::nullopt;
    return std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(year);
}

// Leaves `out` empty and succeeds when the option is absent; WalkActivities later puts a default
// date in its place.
int ParseDateOption(const ParsedArguments& args, std::string_view option,
                    std::optional<std::string>& out, const std::string& context, Reporter& report) {
    auto value = args.Value(option);
    if (!value)
        return kExitOk;
    // A date that names no day turns into empty text here, so the test below refuses it together
    // with an empty argument.
    const std::string text = QueryDateText(*value).value_or(std::string());
    // Parsing serves only as a check. The request keeps the text, because the activity query takes
    // its dates as text.
    std::time_t ignored;
    // The length is checked too, since WalkActivities copies this text into a date field of the
    // query. The message quotes what the user typed, not the converted form.
    if (text.empty() || !FitsField(text, kDateCapacity) || ParseDate(text, ignored) == kNotDone)
        return report.UsageError(context + ": " + std::string(option) + " '" + *value +
                                 "' is not a date (month/day/year or YYYY-MM-DD)");
    out = text;
    return kExitOk;
}

using RecordWalk = int (*)(const ListRequest&, DataSession&, Reporter&, const ListRecordSink&);
// Declared ahead so that kToolLists can hold their addresses; the definitions follow in the second
// unnamed namespace, which is the same one within this source file.
int WalkVendors(const ListRequest&, DataSession&, Reporter&, const ListRecordSink&);
int WalkItems(const ListRequest&, DataSession&, Reporter&, const ListRecordSink&);
int WalkActivities(const ListRequest&, DataSession&, Reporter&, const ListRecordSink&);
int WalkCustomers(const ListRequest&, DataSession&, Reporter&, const ListRecordSink&);
int WalkPurchases(const ListRequest&, DataSession&, Reporter&, const ListRecordSink&);
int WalkReorder(const ListRequest&, DataSession&, Reporter&, const ListRecordSink&);

constexpr std::string_view kSortAndWhere[] = {"--sort", "--where"};
constexpr std::string_view kActivityOptions[] = {"--sort", "--item", "--kind", "--from", "--to"};
constexpr std::string_view kSortOnly[] = {"--sort"};
constexpr std::string_view kPurchaseOptions[] = {"--last", "--first", "--street", "--city"};

// How the tool lists each kind: its sort keys, which of the list options it
// takes, and the walk over the tables that yields its rows.
struct ToolList {
    ListKind kind;
    std::span<const NamedKey> sortKeys;
    std::span<const std::string_view> options;
    RecordWalk walk;
};
// Rows are found by kind, not by position, so apart from the first their order is free. Purchases
// and reorder have no sort keys and do not accept --sort, so their empty key lists are never
// searched.
constexpr ToolList kToolLists[] = {
    {ListKind::kVendors, kVendorKeys, kSortAndWhere, &WalkVendors},
    {ListKind::kItems, kItemKeys, kSortAndWhere, &WalkItems},
    {ListKind::kActivities, kActivityKeys, kActivityOptions, &WalkActivities},
    {ListKind::kCustomers, kCustomerKeys, kSortOnly, &WalkCustomers},
    {ListKind::kPurchases, {}, kPurchaseOptions, &WalkPurchases},
    {ListKind::kReorder, {}, {}, &WalkReorder},
};

// A kind without a row gets the vendors row, so a new ListKind needs its own entry in the table.
// The reference is to static data and stays valid.
const ToolList& ToolListOf(ListKind kind) {
    for (const ToolList& list : kToolLists)
        if (list.kind == kind)
            return list;
    return kToolLists[0];
}

}  // namespace

std::span<const OptionSpec> ListOptions() {
    return kListOptions;
}

// Expects a freshly constructed request: only what the arguments set is written, and a sort key
// left from earlier use would hide an unknown one. After an error the request may be half filled
// and is not fit for a walk.
int ParseListRequest(const std::string& listName, const ParsedArguments& args, ListRequest& request,
                     Reporter& report) {
    std::string names;
    bool known = false;
    // Goes on after a match because the error message needs the full set of names, which is
    // complete only at the end.
    for (const ListKindInfo& list : ListKinds()) {
        names += (names.empty() ? "" : ", ") + std::string(list.name);
        if (list.name == listName) {
            request.kind = list.kind;
            known = true;
        }
    }
    if (!known)
        return report.UsageError("unknown list '" + listName + "' (" + names + ")");
    const std::string context = "list " + listName;

    const std::span<const NamedKey> keys = ToolListOf(request.kind).sortKeys;
    const std::span<const std::string_view> accepted = ToolListOf(request.kind).options;
    // Options of other lists are refused; export's own pass through.
    for (const auto& option : args.options) {
        const std::string& name = option.first;
        bool ok = false;
        for (std::string_view a : accepted)
            ok = ok || a == name;
        bool listOption = false;
        for (const OptionSpec& option : kListOptions)
            listOption = listOption || option.name == name;
        // For `list vendors --city X`, --city is in kListOptions but not in kSortAndWhere, so it
        // is refused. A name missing from kListOptions passes without a word.
        if (listOption && !ok)
            return report.UsageError(context + ": option " + name + " does not apply");
    }

    if (auto sort = args.Value("--sort")) {
        for (const NamedKey& k : keys)
            if (k.name == *sort)
                request.sortKey = k.key;
        // Tests whether a key was found, not its value, so a key numbered 0 would count as found.
        // Without --sort the key stays empty, and each walk decides what that means.
        if (!request.sortKey)
            return report.UsageError(context + ": unknown sort key '" + *sort + "' (" +
                                     Choices(keys) + ")");
    }

    const auto where = args.Values("--where");
    if (!where.empty()) {
        // Set only when a clause was given; without it the vendor and item walks skip their query
        // altogether.
        request.hasCriteria = true;
        int status = kExitOk;
        if (request.kind == ListKind::kVendors) {
            request.vendorCriteria = ZeroRecord<VendorRecord>();
            status =
                ParseWhere(where, kVendorWhereFields, &request.vendorCriteria, context, report);
        } else {
            // This branch can only be items: of the kinds in kToolLists, just vendors and items
            // accept --where, and others were refused above.
            request.itemCriteria = ZeroRecord<ItemRecord>();
            status = ParseWhere(where, kItemWhereFields, &request.itemCriteria, context, report);
        }
        if (status != kExitOk)
            return status;
    }

    if (request.kind == ListKind::kActivities) {
        // --from and --to count as one query between them. Both together give 1 and pass; --item
        // with --to gives 2 and is refused, since the request holds a single query type.
        const int queries = (args.Has("--item") ? 1 : 0) + (args.Has("--kind") ? 1 : 0) +
                            (args.Has("--from") || args.Has("--to") ? 1 : 0);
        if (queries > 1)
            return report.UsageError(context +
                                     ": give one of --item, --kind or --from/--to, not several");
        if (auto item = args.Value("--item")) {
            request.activityQueryType = 0;
            // Only the text is converted and kept here. Whether an item has that name is found out
            // in WalkActivities, which has the tables.
            if (int s =
                    RecordTextArgument(*item, context + ": --item", request.activityItem, report))
                return s;
        } else if (auto kind = args.Value("--kind")) {
            request.activityQueryType = 5;
            if (EqualNoCase(*kind, "ORDERED"))
                request.activityKind = kOrdered;
            else if (EqualNoCase(*kind, "RECEIVED"))
                request.activityKind = kReceived;
            else if (EqualNoCase(*kind, "SOLD"))
                request.activityKind = kSold;
            else
                return report.UsageError(context + ": unknown kind '" + *kind +
                                         "' (ORDERED|RECEIVED|SOLD)");
        } else if (args.Has("--from") || args.Has("--to")) {
            // One end of the range is enough; the other stays empty until the walk.
            request.activityQueryType = 6;
            if (int s = ParseDateOption(args, "--from", request.fromDate, context, report))
                return s;
            if (int s = ParseDateOption(args, "--to", request.toDate, context, report))
                return s;
        }
    }

    if (request.kind == ListKind::kPurchases) {
        request.customer = ZeroRecord<CustomerRecord>();
        // Pairs an option with the place in request.customer that it fills, so all four go through
        // the same checks.
        struct Part {
            std::string_view option;
            char* field;
            std::size_t width;
        };
        CustomerRecord& c = request.customer;
        const Part parts[] = {{"--last", c.lastName, sizeof c.lastName},
                              {"--first", c.firstName, sizeof c.firstName},
                              {"--street", c.street, sizeof c.street},
                              {"--city", c.city, sizeof c.city}};
        // Unlike the other list options, these are all required. With several missing, the first
        // in the order of `parts` is reported.
        for (const Part& part : parts) {
            auto given = args.Value(part.option);
            if (!given)
                return report.UsageError(context + ": missing " + std::string(part.option));
            std::string text;
            if (int s = RecordTextArgument(*given, context + ": " + std::string(part.option), text,
                                           report))
                return s;
            if (!FitsField(text, part.width))
                return report.UsageError(context + ": " + std::string(part.option) +
                                         ": text longer than " + std::to_string(part.width - 1) +
                                         " characters");
            SetField(part.field, part.width, text);
        }
    }
    return kExitOk;
}

// A sink that returns false ends the walk early, and that still counts as kExitOk. The sink should
// use a record before returning: the activity walk refills the same one for the next row.
int ForEachListRecord(const ListRequest& request, DataSession& session, Reporter& report,
                      const ListRecordSink& row) {
    return ToolListOf(request.kind).walk(request, session, report, row);
}

namespace {

int WalkVendors(const ListRequest& request, DataSession& session, Reporter& report,
                const ListRecordSink& row) {
    CVendorData& vendors = session.Vendors();
    // The query and the sort act on the session's own vendor table, so both must come before
    // ShownVendors is read.
    if (request.hasCriteria && vendors.QueryVendors(request.vendorCriteria) == kChangeFailed)
        return report.Failure("out of memory");
    if (request.sortKey)
        vendors.SortVendors(*request.sortKey);
    for (const VendorRecord& v : vendors.ShownVendors())
        if (!row({.vendor = &v, .allItems = {}}))
            break;
    return kExitOk;
}

int WalkItems(const ListRequest& request, DataSession& session, Reporter& report,
              const ListRecordSink& row) {
    CInventoryData& inventory = session.Inventory();
    if (request.hasCriteria && inventory.QueryItems(request.itemCriteria) == kChangeFailed)
        return report.Failure("out of memory");
    if (request.sortKey)
        inventory.SortItems(*request.sortKey);
    // Reads GetItems, which the query and sort above have worked on. The walks that look items up
    // by index take GetAllItems instead.
    for (const ItemRecord& item : inventory.GetItems())
        if (!row({.item = &item, .allItems = {}}))
            break;
    return kExitOk;
}

// Queries and sorts light references to the activities and decodes a full record only when its row
// is due. Without a query type it starts from all activities.
int WalkActivities(const ListRequest& request, DataSession& session, Reporter& report,
                   const ListRecordSink& row) {
    CInventoryData& inventory = session.Inventory();
    const auto allItems = inventory.GetAllItems();
    CInventoryData::ActivityRefs activities;
    if (request.activityQueryType) {
        ActivityQuery query{};
        query.type = *request.activityQueryType;
        query.kind = request.activityKind;
        // Means not found yet, and stops the search below at the first match. Queries by kind or
        // date keep it at -1.
        query.item = -1;
        if (query.type == 0) {
            // Case is ignored, and if several items share the name the lowest index wins.
            for (std::size_t i = 0; i < allItems.size() && query.item < 0; ++i)
                if (EqualNoCase(FieldText(allItems[i].itemName), request.activityItem))
                    query.item = static_cast<int>(i);
            if (query.item < 0)
                return report.Failure("no item named '" + Cp1252ToUtf8(request.activityItem) +
                                      "' in " + session.Where(kItemsFile));
        }
        if (query.type == 6) {
            // The query form's defaults: from the earliest activity to today.
            std::time_t earliest = 0;
            inventory.GetEarliestActivityDate(earliest);
            // Each end falls back on its own: with only --to 2/1/1997, the range runs from the
            // earliest activity to that day.
            SetField(query.fromDate, request.fromDate.value_or(FormatListDate(earliest)));
            SetField(query.toDate, request.toDate.value_or(FormatListDate(Clock::Now())));
        }
        activities = inventory.QueryActivityRefs(query.type, query);
    } else {
        activities = inventory.AllActivityRefs();
    }
    // This list is always sorted, by item name when no key was given.
    inventory.SortActivityRefs(activities, request.sortKey.value_or(kActivityByItemName));
    // A sorted index visits the records, and their items, all over
    // memory: fetch them a few rows ahead so the misses overlap.
    constexpr std::size_t kAhead = 32;
    const std::size_t n = activities.size();
    // One record, refilled row by row; the formatter reads only the
    // body of the row's own kind.
    ActivityRecord current = ZeroRecord<ActivityRecord>();
    for (std::size_t k = 0; k < n; ++k) {
        // The bound keeps the look-ahead inside the list; the last 32 rows start no record fetch,
        // having been fetched earlier. The three addresses cover the record's start at steps of 64
        // bytes.
        if (k + kAhead < n) {
            const char* record = activities[k + kAhead].Address();
            __builtin_prefetch(record);
            __builtin_prefetch(record + 64);
            __builtin_prefetch(record + 128);
        }
        if (k + kAhead / 2 < n) {
            // ItemIndex reads the record itself, so this runs at half the distance: the record of
            // row 40 is fetched at row 8 and its item at row 24, when the record has had time to
            // arrive.
            const int item = activities[k + kAhead / 2].ItemIndex();
            // An activity's index may lie outside the item table, and then there is nothing to
            // fetch.
            if (item >= 0 && static_cast<std::size_t>(item) < allItems.size())
                __builtin_prefetch(&allItems[static_cast<std::size_t>(item)]);
        }
        activities[k].DecodeInto(current);
        if (!row({.activity = &current, .allItems = allItems}))
            break;
    }
    return kExitOk;
}

int WalkCustomers(const ListRequest& request, DataSession& session, Reporter&,
                  const ListRecordSink& row) {
    CInventoryData& inventory = session.Inventory();
    // Customers are sorted on every listing, by last name when no key was given.
    inventory.SortCustomers(request.sortKey.value_or(kCustomerByLastName));
    for (const CustomerRecord& c : inventory.GetCustomers())
        if (!row({.customer = &c, .allItems = {}}))
            break;
    return kExitOk;
}

int WalkPurchases(const ListRequest& request, DataSession& session, Reporter&,
                  const ListRecordSink& row) {
    CInventoryData& inventory = session.Inventory();
    const auto allItems = inventory.GetAllItems();
    // Needs the customer record with all four parts filled by ParseListRequest. The rows keep the
    // order CustomerPurchases gives them.
    for (const ActivityRecord& sale : inventory.CustomerPurchases(request.customer))
        if (!row({.activity = &sale, .allItems = allItems}))
            break;
    return kExitOk;
}

int WalkReorder(const ListRequest&, DataSession& session, Reporter& report,
                const ListRecordSink& row) {
    CInventoryData& inventory = session.Inventory();
    // The program's own settings, and the order the list first shows.
    ReorderSettings settings;
    // Stops before any row is computed if the settings cannot be read, so no list is shown on the
    // strength of default settings.
    if (std::string problem; !ReadToolReorderSettings(settings, problem))
        return report.Failure("list reorder: cannot read the reorder settings: " + problem);
    const auto allItems = inventory.GetAllItems();
    std::vector<ReorderRow> rows = ComputeReorder(inventory, Clock::Now(), settings);
    SortReorderRows(rows, allItems, 0);
    // A row names its item by index into allItems, so the same span serves the sort, the lookup
    // here and the sink.
    for (const ReorderRow& reorder : rows)
        if (!row({.item = &allItems[static_cast<std::size_t>(reorder.item)],
                  .allItems = allItems,
                  .reorder = &reorder}))
            break;
    return kExitOk;
}

}  // namespace

// One formatter, made for the request's kind, serves all the rows. The lambda passes the caller's
// answer back, so false stops the walk underneath.
int ForEachListRow(const ListRequest& request, DataSession& session, Reporter& report,
                   const std::function<bool(RowFormatter::Cells)>& row) {
    ListRowFormatter format(request.kind);
    return ForEachListRecord(request, session, report,
                             [&](const ListRecord& record) { return row(format.Cells(record)); });
}

}  // namespace tavrin
