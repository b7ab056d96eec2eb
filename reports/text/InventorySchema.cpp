/*
 * Describes the vendor, item, activity and customer tables and turns the loaded records into rows
 * of typed values for them. Vendors, items and customers take both their columns and their values
 * from one list of record fields, so the two agree in order by construction. Activities are put
 * together by hand: ActivitySchema and ActivityValues must add the same columns in the same order.
 * ForEachTableRow numbers the rows and hands them to the caller one at a time, while the schema is
 * built once, on first use, and shared from then on.
 */
#include "reports/text/InventorySchema.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "data/FixedText.h"
#include "data/InventoryData.h"
#include "data/RecordFields.h"
#include "data/VendorData.h"
#include "data/Windows1252.h"

namespace tavrin {

namespace {

using enum ColumnType;

Column Key() {
    return {"rowId", kInteger, true};
}

// A kind other than text becomes a real, in step with ValueAt, which reads such a field as a
// double.
ColumnType TypeOf(FieldKind kind) {
    return kind == FieldKind::kText ? kText : kReal;
}

// The row id, then one column per field.
std::vector<Column> ColumnsOf(std::span<const RecordField> fields) {
    std::vector<Column> columns{Key()};
    for (const RecordField& field : fields)
        columns.push_back({field.name, TypeOf(field.kind)});
    return columns;
}

// The columns the lists sort by.
std::vector<std::string_view> SortedColumns(std::span<const RecordField> fields) {
    std::vector<std::string_view> names;
    for (const RecordField& field : fields)
        if (IsSortField(field))
            names.push_back(field.name);
    return names;
}

// A sale's customer fields as activity columns: "lastName" as
// "customerLastName".
const std::vector<std::string>& SaleCustomerColumns() {
    // Column names are string views, so the joined names need an owner that outlives the schema.
    // This static list is that owner, and changing it later would leave the views dangling.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> prefixed;
        for (const RecordField& field : kCustomerRecordFields) {
            std::string name = std::string("customer") + field.name;
            // Index 8 is the first letter after the eight of "customer": "customerlastName" has
            // 'l' there, which becomes 'L'. The arithmetic holds only for a field name that begins
            // with a lower-case ASCII letter.
            name[8] = static_cast<char>(name[8] - 'a' + 'A');
            prefixed.push_back(std::move(name));
        }
        return prefixed;
    }();
    return names;
}

TableSchema ActivitySchema() {
    // The date may be NULL because a stored date need not read as one; dateText keeps the stored
    // text either way.
    TableSchema table{"activities",
                      {Key(),
                       {"itemRowId", kInteger, true},
                       {"kind", kText, true},
                       {"date", kText},
                       {"dateText", kText}},
                      "itemRowId",
                      "items",
                      {"itemRowId", "kind", "date"}};
    for (const ActivityBodyField& field : kActivityBodyFields)
        table.columns.push_back({field.name, TypeOf(field.kind)});
    for (const std::string& name : SaleCustomerColumns())
        table.columns.push_back({name, kText});
    return table;
}

const std::vector<TableSchema>& Tables() {
    // The order must match the InventoryTable enumerators, which serve as indexes into this list.
    static const std::vector<TableSchema> tables{
        {"vendors", ColumnsOf(kVendorRecordFields), {}, {}, SortedColumns(kVendorRecordFields)},
        {"items", ColumnsOf(kItemRecordFields), {}, {}, SortedColumns(kItemRecordFields)},
        ActivitySchema(),
        {"customers",
         ColumnsOf(kCustomerRecordFields),
         {},
         {},
         SortedColumns(kCustomerRecordFields)},
    };
    return tables;
}

FieldValue Text(const char* field, std::size_t width) {
    return Cp1252ToUtf8(FieldText(field, width));
}

// Takes the width from the array type, so it cannot be called with a plain pointer into a record.
template <std::size_t N>
FieldValue Text(const char (&field)[N]) {
    return Text(field, N);
}

FieldValue ValueAt(const char* record, std::size_t offset, std::size_t width, FieldKind kind) {
    if (kind == FieldKind::kText)
        return Text(record + offset, width);
    double value;
    // Copied bytewise because the address is only a byte offset into the record and need not be
    // aligned for a double.
    std::memcpy(&value, record + offset, sizeof value);
    return value;
}

// The row id, then the value of each field of `record`.
std::vector<FieldValue> RecordValues(std::int64_t id, const void* record,
                                     std::span<const RecordField> fields) {
    const char* bytes = static_cast<const char*>(record);
    std::vector<FieldValue> row;
    row.reserve(fields.size() + 1);
    row.emplace_back(id);
    for (const RecordField& field : fields)
        row.push_back(ValueAt(bytes, field.offset, field.width, field.kind));
    return row;
}

}  // namespace

std::vector<FieldValue> VendorValues(std::int64_t id, const VendorRecord& v) {
    return RecordValues(id, &v, kVendorRecordFields);
}

std::vector<FieldValue> ItemValues(std::int64_t id, const ItemRecord& i) {
    return RecordValues(id, &i, kItemRecordFields);
}

std::vector<FieldValue> ActivityValues(std::int64_t id, const ActivityRecord& a, DateReader* days) {
    // A default FieldValue holds the monostate, which stands for NULL.
    const FieldValue none;
    const std::string iso = IsoDate(FieldText(a.date), days);
    std::vector<FieldValue> row{id, static_cast<std::int64_t>(a.itemIndex),
                                std::string(ActivityKindName(a.kind)),
                                iso.empty() ? none : FieldValue(iso), Text(a.date)};
    const char* body = reinterpret_cast<const char*>(a.body);
    for (const ActivityBodyField& field : kActivityBodyFields) {
        // Where a body field lies depends on the activity's kind. One that the kind lacks still
        // gets a NULL, so that later values stay under their columns.
        const std::size_t offset = field.OffsetIn(a.kind);
        row.push_back(offset == kNotInBody ? none : ValueAt(body, offset, field.width, field.kind));
    }
    if (a.kind == kSold) {
        const char* customer = body + kSaleCustomerOffset;
        for (const RecordField& field : kCustomerRecordFields)
            row.push_back(ValueAt(customer, field.offset, field.width, field.kind));
    } else {
        // The added elements are default values, hence NULLs, and the row keeps its full width
        // without a customer.
        row.resize(row.size() + std::size(kCustomerRecordFields));
    }
    return row;
}

std::vector<FieldValue> CustomerValues(std::int64_t id, const CustomerRecord& c) {
    return RecordValues(id, &c, kCustomerRecordFields);
}

std::span<const TableSchema> InventoryTables() {
    return Tables();
}

void ForEachTableRow(std::size_t table, const CVendorData& vendors, const CInventoryData& inventory,
                     const std::function<void(const std::vector<FieldValue>&)>& row) {
    std::int64_t id = 0;
    switch (table) {
        case kVendorTable:
            for (const VendorRecord& v : vendors.AllVendors())
                row(VendorValues(id++, v));
            break;
        case kItemTable:
            for (const ItemRecord& i : inventory.GetAllItems())
                row(ItemValues(id++, i));
            break;
        case kActivityTable: {
            // One reader serves the whole pass, so days repeated across items are shared. The row
            // id does not restart with each item: if the first has three activities, they get 0 to
            // 2 and the next item's begin at 3.
            DateReader days;
            for (std::size_t item = 0; item < inventory.GetAllItems().size(); ++item)
                for (const ActivityRecord& a : inventory.ActivitiesOf(static_cast<int>(item)))
                    row(ActivityValues(id++, a, &days));
            break;
        }
        case kCustomerTable:
            for (const CustomerRecord& c : inventory.GetCustomers())
                row(CustomerValues(id++, c));
            break;
        default:
            break;
    }
}

std::string IsoDate(std::string_view storedDate, DateReader* days) {
    std::time_t when = 0;
    if (days != nullptr) {
        const DateReader::Day* day = days->Read(storedDate);
        if (day == nullptr)
            return {};
        when = day->time;
    } else if (CInventoryData::ParseDate(storedDate, when) == kNotDone) {
        return {};
    }
    return IsoDay(when);
}

std::string IsoDay(std::time_t when) {
    std::tm local{};
    if (localtime_r(&when, &local) == nullptr)
        return {};
    char text[32];
    // tm_year counts from 1900 and tm_mon from 0, so 96, 0 and 31 give "1996-01-31".
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday);
    return text;
}

std::string_view ActivityKindName(int kind) {
    switch (kind) {
        case kOrdered:
            return "ORDERED";
        case kReceived:
            return "RECEIVED";
        default:
            return "SOLD";
    }
}

}  // namespace tavrin
