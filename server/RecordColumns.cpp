#include "server/RecordColumns.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>

#include "data/ActivityList.h"
#include "data/FixedText.h"
#include "data/Records.h"
#include "data/Windows1252.h"
#include "reports/text/InventorySchema.h"

namespace tavrin {

namespace {

#define TEXT(Record, field)                                           \
    FieldSpec {                                                       \
#field, offsetof(Record, field), sizeof(Record::field), false \
    }
#define NUMBER(Record, field)                                 \
    FieldSpec {                                               \
#field, offsetof(Record, field), sizeof(double), true \
    }

constexpr FieldSpec kVendorFields[] = {
    TEXT(VendorRecord, vendorName),     TEXT(VendorRecord, vendorId),
    TEXT(VendorRecord, primaryContact), TEXT(VendorRecord, primaryPhone),
    TEXT(VendorRecord, primaryAddress), TEXT(VendorRecord, primaryCity),
    TEXT(VendorRecord, primaryState),   TEXT(VendorRecord, primaryZip),
    TEXT(VendorRecord, primaryFax),     TEXT(VendorRecord, secondaryContact),
    TEXT(VendorRecord, secondaryPhone), TEXT(VendorRecord, secondaryAddress),
    TEXT(VendorRecord, secondaryCity),  TEXT(VendorRecord, secondaryState),
    TEXT(VendorRecord, secondaryZip),   TEXT(VendorRecord, secondaryFax),
};

constexpr FieldSpec kItemFields[] = {
    TEXT(ItemRecord, itemName),          TEXT(ItemRecord, itemNumber),
    TEXT(ItemRecord, description),       TEXT(ItemRecord, primaryVendor),
    TEXT(ItemRecord, secondaryVendor),   NUMBER(ItemRecord, cost),
    NUMBER(ItemRecord, sellingPrice),    NUMBER(ItemRecord, reorderQuantity),
    NUMBER(ItemRecord, reorderLevel),    NUMBER(ItemRecord, quantityOrdered),
    NUMBER(ItemRecord, quantityInStock), NUMBER(ItemRecord, baseQuantity),
    NUMBER(ItemRecord, soldToDate),      NUMBER(ItemRecord, soldThisCycle),
    NUMBER(ItemRecord, grossToDate),     NUMBER(ItemRecord, grossThisCycle),
    NUMBER(ItemRecord, netToDate),       NUMBER(ItemRecord, netThisCycle),
};

constexpr FieldSpec kCustomerFields[] = {
    TEXT(CustomerRecord, lastName), TEXT(CustomerRecord, firstName), TEXT(CustomerRecord, street),
    TEXT(CustomerRecord, city),     TEXT(CustomerRecord, state),     TEXT(CustomerRecord, zip),
    TEXT(CustomerRecord, phone),
};

#undef TEXT
#undef NUMBER

// In a stored activity: the tag, the kind, the date, then the body.
constexpr std::size_t kBody = kActivityHeadBytes;
constexpr FieldSpec kDateField{"dateText", 2, kDateCapacity, false};

constexpr FieldSpec kOrderedFields[] = {
    kDateField,
    {"quantity", kBody + offsetof(OrderedActivity, quantity), 8, true},
    {"vendor", kBody + offsetof(OrderedActivity, vendor), sizeof(OrderedActivity::vendor), false},
};
constexpr FieldSpec kReceivedFields[] = {
    kDateField,
    {"quantity", kBody + offsetof(ReceivedActivity, quantity), 8, true},
    {"cost", kBody + offsetof(ReceivedActivity, cost), 8, true},
    {"vendor", kBody + offsetof(ReceivedActivity, vendor), sizeof(ReceivedActivity::vendor), false},
};
constexpr std::size_t kSoldCustomer = kBody + offsetof(SoldActivity, customer);
#define CUSTOMER(name, field)                                                                 \
    FieldSpec {                                                                               \
        name, kSoldCustomer + offsetof(CustomerRecord, field), sizeof(CustomerRecord::field), \
            false                                                                             \
    }
constexpr FieldSpec kSoldFields[] = {
    kDateField,
    {"quantity", kBody + offsetof(SoldActivity, quantity), 8, true},
    {"price", kBody + offsetof(SoldActivity, price), 8, true},
    {"cost", kBody + offsetof(SoldActivity, cost), 8, true},
    CUSTOMER("customerLastName", lastName),
    CUSTOMER("customerFirstName", firstName),
    CUSTOMER("customerStreet", street),
    CUSTOMER("customerCity", city),
    CUSTOMER("customerState", state),
    CUSTOMER("customerZip", zip),
    CUSTOMER("customerPhone", phone),
};
#undef CUSTOMER

std::string NumberText(double value) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

}  // namespace

std::span<const FieldSpec> RecordFields(ServerTable table, int kind) {
    switch (table) {
        case ServerTable::kVendors:
            return kVendorFields;
        case ServerTable::kItems:
            return kItemFields;
        case ServerTable::kCustomers:
            return kCustomerFields;
        case ServerTable::kActivities:
            break;
    }
    switch (kind) {
        case kOrdered:
            return kOrderedFields;
        case kReceived:
            return kReceivedFields;
        case kSold:
            return kSoldFields;
        default:
            return {};
    }
}

std::vector<std::string_view> DataColumns(ServerTable table) {
    std::vector<std::string_view> names;
    const TableSchema& schema = InventoryTables()[static_cast<std::size_t>(table)];
    for (std::size_t i = 1; i < schema.columns.size(); ++i)
        names.push_back(schema.columns[i].name);
    return names;
}

std::vector<PgParam> RowValues(ServerTable table, std::string_view image, long long itemId,
                               std::string& residue, DateReader* days) {
    const int kind = table == ServerTable::kActivities && image.size() > 1
                         ? static_cast<unsigned char>(image[1])
                         : 0;
    const std::span<const FieldSpec> fields = RecordFields(table, kind);
    const std::vector<std::string_view> columns = DataColumns(table);
    std::vector<PgParam> values(columns.size());
    residue.assign(image);
    for (const FieldSpec& field : fields) {
        std::size_t column = 0;
        while (column < columns.size() && columns[column] != field.column)
            ++column;
        if (column == columns.size())
            continue;
        char* bytes = residue.data() + field.offset;
        if (field.number) {
            double value;
            std::memcpy(&value, bytes, sizeof value);
            // A NaN's bits stay in the residue; the column holds NULL.
            if (std::isnan(value))
                continue;
            values[column] = PgParam::Text(NumberText(value));
            std::memset(bytes, 0, sizeof value);
        } else {
            const std::string_view text = FieldText(bytes, field.width);
            values[column] = PgParam::Text(Cp1252ToUtf8(text));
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
        const std::string iso = IsoDate(FieldText(image.data() + 2, kDateCapacity), days);
        if (!iso.empty())
            values[2] = PgParam::Text(iso);
    }
    if (residue.find_first_not_of('\0') == std::string::npos)
        residue.clear();
    return values;
}

bool RecordFromRow(std::span<const FieldSpec> fields, std::string_view residue,
                   const std::function<std::optional<std::string_view>(std::size_t)>& cell,
                   std::string& record, std::size_t size) {
    record.assign(size, '\0');
    std::memcpy(record.data(), residue.data(), std::min(residue.size(), size));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::optional<std::string_view> value = cell(i);
        if (!value)
            continue;
        const FieldSpec& field = fields[i];
        char* bytes = record.data() + field.offset;
        if (field.number) {
            double number = 0;
            const auto read = std::from_chars(value->data(), value->data() + value->size(), number);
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
            if (text.size() < field.width)
                bytes[text.size()] = '\0';
        }
    }
    return true;
}

int ActivityKindNamed(std::string_view name) {
    for (int kind : {kOrdered, kReceived, kSold})
        if (ActivityKindName(kind) == name)
            return kind;
    return 0;
}

}  // namespace tavrin
