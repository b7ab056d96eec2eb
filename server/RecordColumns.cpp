/*
 * Converts records between their fixed byte layout and the columns of the server's tables.
 * `RowValues` lifts each field that has a column out of a copy of the image and zeroes its bytes
 * there; what is left is the residue, stored beside the columns. `RecordFromRow` goes the other
 * way: it lays the residue down first and writes the cells over it, so bytes that no column can
 * express survive the round trip. Both depend on the field lists built once in `FieldTables`.
 */
#include "server/RecordColumns.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>

#include "data/ActivityList.h"
#include "data/FixedText.h"
#include "data/RecordFields.h"
#include "data/Records.h"
#include "data/Windows1252.h"
#include "reports/text/InventorySchema.h"

namespace tavrin {

namespace {

// The fields of each table's records, from the records' own field tables
// (a stored activity: the tag, the kind, the date, then the body).
constexpr std::size_t kBody = kActivityHeadBytes;

// `activities` is indexed by the kind itself, so `kSold` must stay the largest of the three kinds.
// Slots of other values remain empty.
struct Tables {
    std::vector<FieldSpec> vendors, items, customers;
    std::vector<FieldSpec> activities[kSold + 1];
};

// `base` moves the fields to where the record sits inside a larger one, and `prefix` keeps their
// names apart. A field `phone` at offset 10, with base 100 and prefix `customer`, becomes
// `customerPhone` at 110.
void AddFields(std::vector<FieldSpec>& out, std::span<const RecordField> fields,
               std::size_t base = 0, std::string_view prefix = {}) {
    for (const RecordField& f : fields) {
        std::string name = f.name;
        if (!prefix.empty()) {
            name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
            name.insert(0, prefix);
        }
        out.push_back({std::move(name), base + f.offset, f.width, f.kind != FieldKind::kText});
    }
}

const Tables& FieldTables() {
    // Built on the first call and never changed afterwards, so the spans that `RecordFields` gives
    // out stay valid.
    static const Tables tables = [] {
        Tables t;
        AddFields(t.vendors, kVendorRecordFields);
        AddFields(t.items, kItemRecordFields);
        AddFields(t.customers, kCustomerRecordFields);
        for (int kind : {kOrdered, kReceived, kSold}) {
            std::vector<FieldSpec>& fields = t.activities[kind];
            // The date text follows the tag and kind bytes, hence offset 2.
            fields.push_back({"dateText", 2, kDateCapacity, false});
            for (const ActivityBodyField& f : kActivityBodyFields)
                if (f.OffsetIn(kind) != kNotInBody)
                    fields.push_back(
                        {f.name, kBody + f.OffsetIn(kind), f.width, f.kind != FieldKind::kText});
            // A sale carries a customer record within its body, so the customer fields are used
            // again, shifted to that place.
            if (kind == kSold)
                AddFields(fields, kCustomerRecordFields, kBody + kSaleCustomerOffset, "customer");
        }
        return t;
    }();
    return tables;
}

std::string NumberText(double value) {
    char text[32];
    // Writes the shortest text that reads back as the same double, whatever the locale: 0.1 gives
    // "0.1". The longest such text has 24 characters, so the buffer is large enough.
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

}  // namespace

std::span<const FieldSpec> RecordFields(ServerTable table, int kind) {
    const Tables& t = FieldTables();
    switch (table) {
        case ServerTable::kVendors:
            return t.vendors;
        case ServerTable::kItems:
            return t.items;
        case ServerTable::kCustomers:
            return t.customers;
        case ServerTable::kActivities:
            break;
    }
    if (kind == kOrdered || kind == kReceived || kind == kSold)
        return t.activities[kind];
    // An unknown kind has no fields, so `RowValues` lifts nothing from its body and leaves those
    // bytes in the residue.
    return {};
}

std::vector<std::string_view> DataColumns(ServerTable table) {
    std::vector<std::string_view> names;
    // The enum's value is the index, so `ServerTable` must keep the order of `InventoryTables`.
    const TableSchema& schema = InventoryTables()[static_cast<std::size_t>(table)];
    // The schema's first column is left out, so name 0 here is schema column 1. `RowValues`
    // returns its values in this same order.
    for (std::size_t i = 1; i < schema.columns.size(); ++i)
        names.push_back(schema.columns[i].name);
    return names;
}

// `image` must reach to the end of the last field of its table and kind, as the fields are read at
// their offsets without a length check.
std::vector<PgParam> RowValues(ServerTable table, std::string_view image, long long itemId,
                               std::string& residue, DateReader* days) {
    const int kind = table == ServerTable::kActivities && image.size() > 1
                         ? static_cast<unsigned char>(image[1])
                         : 0;
    const std::span<const FieldSpec> fields = RecordFields(table, kind);
    const std::vector<std::string_view> columns = DataColumns(table);
    // Each value starts as NULL, and a column that no field fills stays so.
    std::vector<PgParam> values(columns.size());
    residue.assign(image);
    for (const FieldSpec& field : fields) {
        std::size_t column = 0;
        while (column < columns.size() && columns[column] != field.column)
            ++column;
        // A field without a column keeps its bytes in the residue.
        if (column == columns.size())
            continue;
        char* bytes = residue.data() + field.offset;
        if (field.number) {
            double value;
            // Copied because the offset need not be aligned for a double.
            std::memcpy(&value, bytes, sizeof value);
            // A NaN's bits stay in the residue; the column holds NULL.
            if (std::isnan(value))
                continue;
            values[column] = PgParam::Text(NumberText(value));
            std::memset(bytes, 0, sizeof value);
        } else {
            const std::string_view text = FieldText(bytes, field.width);
            values[column] = PgParam::Text(Cp1252ToUtf8(text));
            // `text` looks into these bytes, so they are cleared only after the conversion. The
            // terminator goes too: 5 characters in a field of 20 clear 6 bytes, and a full field
            // clears 20. Anything behind the terminator stays in the residue.
            std::memset(bytes, 0, std::min(text.size() + 1, field.width));
        }
    }
    if (table == ServerTable::kActivities) {
        // The tag and the kind are the kind column's; the ISO date is made
        // from the date text, as the dump makes it.
        residue[0] = 0;
        if (residue.size() > 1)
            residue[1] = 0;
        values[0] = PgParam::Text(std::to_string(itemId));
        values[1] = PgParam::Text(std::string(ActivityKindName(kind)));
        // Read from `image`, because the loop above has already cleared the date in the residue. A
        // date that gives no ISO form leaves the column NULL.
        const std::string iso = IsoDate(FieldText(image.data() + 2, kDateCapacity), days);
        if (!iso.empty())
            values[2] = PgParam::Text(iso);
    }
    // A residue of zeros alone is stored as empty; `RecordFromRow` fills with zeros and so gets
    // the same bytes.
    if (residue.find_first_not_of('\0') == std::string::npos)
        residue.clear();
    return values;
}

// `cell(i)` gives the value for `fields[i]`, or nothing for NULL. Every field must lie within
// `size`. After `false` the record is only partly filled and must not be used.
bool RecordFromRow(std::span<const FieldSpec> fields, std::string_view residue,
                   const std::function<std::optional<std::string_view>(std::size_t)>& cell,
                   std::string& record, std::size_t size) {
    record.assign(size, '\0');
    std::memcpy(record.data(), residue.data(), std::min(residue.size(), size));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::optional<std::string_view> value = cell(i);
        // A NULL leaves the residue's bytes in place, which is how a NaN comes back.
        if (!value)
            continue;
        const FieldSpec& field = fields[i];
        char* bytes = record.data() + field.offset;
        if (field.number) {
            double number = 0;
            const auto read = std::from_chars(value->data(), value->data() + value->size(), number);
            // The whole cell must be a number: "12x" and an empty text are both refused.
            if (read.ec != std::errc() || read.ptr != value->data() + value->size())
                return false;
            std::memcpy(bytes, &number, sizeof number);
        } else {
            // A text edited on the server past what the field holds is cut
            // to its width, as the forms would have cut it.
            std::string text = Utf8ToCp1252(*value);
            if (text.size() > field.width)
                text.resize(field.width);
            std::memcpy(bytes, text.data(), text.size());
            // With a width of 10, "abc" writes 4 bytes and a text of 12 is cut to 10 without a
            // terminator, so readers must stop at the width.
            if (text.size() < field.width)
                bytes[text.size()] = '\0';
        }
    }
    return true;
}

// The reverse of `ActivityKindName` for the three kinds; 0 means that no kind has this name.
int ActivityKindNamed(std::string_view name) {
    for (int kind : {kOrdered, kReceived, kSold})
        if (ActivityKindName(kind) == name)
            return kind;
    return 0;
}

}  // namespace tavrin
