// The fields of each record, one table per record, in record order: the name
// the tool, the JSON lists, the dumps and the CSV import use, the caption of
// the list column that shows the field (where one does), where it lies in
// the record, how it reads, and what it serves as. The query criteria, the
// --where and --sort fields, the dump's columns and values, the import's
// fields and the forms' copies are all read from these tables, so a new
// field is one new row (and its member in the record).
//
// Each table is written once, as a list of rows for a macro to expand: the
// tables below expand it into RecordField values; code that needs the
// field's member itself (the forms' texts) expands it into member accesses.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "data/CustomerSorting.h"
#include "data/Matching.h"
#include "data/Records.h"
#include "data/Sorting.h"

namespace tavrin {

enum class FieldKind : std::uint8_t { kText, kMoney, kQuantity };

inline constexpr int kNoSortKey = -1;

struct RecordField {
    const char* name;  // the member's own name
    std::size_t offset;
    std::size_t width;  // bytes; a text's last one is for its terminator
    // The list column's caption, "" when no column shows it: an import takes
    // it for the field too, so that the tool's own CSV of a list reads back.
    const char* caption = "";
    FieldKind kind = FieldKind::kText;
    bool criterion = false;    // a query and search criterion
    bool imported = true;      // a CSV import may fill it
    int sortKey = kNoSortKey;  // the list's sort key on it
};

// X(Record, member, attributes...): the attributes are designated
// initializers of RecordField after `width`.
#define TAVRIN_VENDOR_FIELDS(X)                                                                  \
    X(VendorRecord, vendorName, .caption = "Vendor Name", .criterion = true,                     \
      .sortKey = kVendorByName)                                                                  \
    X(VendorRecord, vendorId, .caption = "Vendor ID", .criterion = true, .sortKey = kVendorById) \
    X(VendorRecord, primaryContact, .caption = "Primary Contact", .criterion = true,             \
      .sortKey = kVendorByContact)                                                               \
    X(VendorRecord, primaryPhone, .caption = "Phone", .criterion = true)                         \
    X(VendorRecord, primaryAddress, .criterion = true)                                           \
    X(VendorRecord, primaryCity, .caption = "City", .criterion = true, .sortKey = kVendorByCity) \
    X(VendorRecord, primaryState, .caption = "State", .criterion = true,                         \
      .sortKey = kVendorByState)                                                                 \
    X(VendorRecord, primaryZip, .caption = "Zip", .criterion = true, .sortKey = kVendorByZip)    \
    X(VendorRecord, primaryFax, .criterion = true)                                               \
    X(VendorRecord, secondaryContact, .criterion = true)                                         \
    X(VendorRecord, secondaryPhone, .criterion = true)                                           \
    X(VendorRecord, secondaryAddress, .criterion = true)                                         \
    X(VendorRecord, secondaryCity, .criterion = true)                                            \
    X(VendorRecord, secondaryState, .criterion = true)                                           \
    X(VendorRecord, secondaryZip, .criterion = true)                                             \
    X(VendorRecord, secondaryFax, .criterion = true)

// The reserved bytes are no field. The sales figures follow from the
// activities and are not imported; "Stocked" sets the stock the item has
// now, "Ordered" what is on order for an item without activities (with
// activities, both follow from them).
#define TAVRIN_ITEM_FIELDS(X)                                                                   \
    X(ItemRecord, itemName, .caption = "Item Name", .criterion = true, .sortKey = kItemByName)  \
    X(ItemRecord, itemNumber, .caption = "Number", .criterion = true, .sortKey = kItemByNumber) \
    X(ItemRecord, description)                                                                  \
    X(ItemRecord, primaryVendor, .caption = "Primary Vendor", .criterion = true,                \
      .sortKey = kItemByPrimaryVendor)                                                          \
    X(ItemRecord, secondaryVendor, .criterion = true, .sortKey = kItemBySecondaryVendor)        \
    X(ItemRecord, cost, .caption = "Cost", .kind = FieldKind::kMoney)                           \
    X(ItemRecord, sellingPrice, .caption = "Selling Price", .kind = FieldKind::kMoney)          \
    X(ItemRecord, reorderQuantity, .kind = FieldKind::kQuantity)                                \
    X(ItemRecord, reorderLevel, .kind = FieldKind::kQuantity)                                   \
    X(ItemRecord, quantityOrdered, .caption = "Ordered", .kind = FieldKind::kQuantity)          \
    X(ItemRecord, quantityInStock, .caption = "Stocked", .kind = FieldKind::kQuantity,          \
      .sortKey = kItemByQuantityInStock)                                                        \
    X(ItemRecord, baseQuantity, .kind = FieldKind::kQuantity)                                   \
    X(ItemRecord, soldToDate, .kind = FieldKind::kQuantity, .imported = false)                  \
    X(ItemRecord, soldThisCycle, .kind = FieldKind::kQuantity, .imported = false)               \
    X(ItemRecord, grossToDate, .kind = FieldKind::kMoney, .imported = false)                    \
    X(ItemRecord, grossThisCycle, .kind = FieldKind::kMoney, .imported = false)                 \
    X(ItemRecord, netToDate, .kind = FieldKind::kMoney, .imported = false)                      \
    X(ItemRecord, netThisCycle, .kind = FieldKind::kMoney, .imported = false)

#define TAVRIN_CUSTOMER_FIELDS(X)                                                          \
    X(CustomerRecord, lastName, .caption = "Last Name", .sortKey = kCustomerByLastName)    \
    X(CustomerRecord, firstName, .caption = "First Name", .sortKey = kCustomerByFirstName) \
    X(CustomerRecord, street, .caption = "Street", .sortKey = kCustomerByStreet)           \
    X(CustomerRecord, city, .caption = "City", .sortKey = kCustomerByCity)                 \
    X(CustomerRecord, state, .caption = "State", .sortKey = kCustomerByState)              \
    X(CustomerRecord, zip, .caption = "Zip", .sortKey = kCustomerByZip)                    \
    X(CustomerRecord, phone, .caption = "Phone", .sortKey = kCustomerByPhone)

#define TAVRIN_RECORD_FIELD(Record, member, ...)    \
    RecordField{.name = #member,                    \
                .offset = offsetof(Record, member), \
                .width = sizeof(Record::member) __VA_OPT__(, ) __VA_ARGS__},

inline constexpr RecordField kVendorRecordFields[] = {TAVRIN_VENDOR_FIELDS(TAVRIN_RECORD_FIELD)};
inline constexpr RecordField kItemRecordFields[] = {TAVRIN_ITEM_FIELDS(TAVRIN_RECORD_FIELD)};
inline constexpr RecordField kCustomerRecordFields[] = {
    TAVRIN_CUSTOMER_FIELDS(TAVRIN_RECORD_FIELD)};

#undef TAVRIN_RECORD_FIELD

// true when `fields` lie in record order, one after another, and with the
// `reserved` spans (offset, width) fill the whole record, numbers as
// doubles and only texts as criteria: a member added to the record without
// its row does not compile.
struct ReservedBytes {
    std::size_t offset;
    std::size_t width;
};
template <std::size_t N>
consteval bool FillsRecord(const RecordField (&fields)[N], std::size_t recordSize,
                           std::initializer_list<ReservedBytes> reserved = {}) {
    std::size_t end = 0;
    auto gap = reserved.begin();
    for (const RecordField& field : fields) {
        for (; gap != reserved.end() && gap->offset == end; ++gap)
            end += gap->width;
        if (field.offset != end || field.width == 0)
            return false;
        if (field.kind != FieldKind::kText && (field.width != sizeof(double) || field.criterion))
            return false;
        end += field.width;
    }
    for (; gap != reserved.end() && gap->offset == end; ++gap)
        end += gap->width;
    return end == recordSize && gap == reserved.end();
}

static_assert(FillsRecord(kVendorRecordFields, sizeof(VendorRecord)));
static_assert(FillsRecord(kItemRecordFields, sizeof(ItemRecord),
                          {{offsetof(ItemRecord, reserved1), sizeof(ItemRecord::reserved1)},
                           {offsetof(ItemRecord, reserved2), sizeof(ItemRecord::reserved2)}}));
static_assert(FillsRecord(kCustomerRecordFields, sizeof(CustomerRecord)));

constexpr bool IsTextField(const RecordField& field) {
    return field.kind == FieldKind::kText;
}
constexpr bool IsCriterionField(const RecordField& field) {
    return field.criterion;
}
constexpr bool IsImportedField(const RecordField& field) {
    return field.imported;
}
constexpr bool IsSortField(const RecordField& field) {
    return field.sortKey != kNoSortKey;
}

// The rows of `Fields` that `Keep` takes, in order.
template <const auto& Fields, bool (*Keep)(const RecordField&)>
consteval auto FieldsWhere() {
    std::array<RecordField, std::ranges::count_if(Fields, Keep)> kept{};
    std::ranges::copy_if(Fields, kept.begin(), Keep);
    return kept;
}

template <std::size_t N>
consteval std::array<TextFieldRef, N> TextFieldRefs(const std::array<RecordField, N>& fields) {
    std::array<TextFieldRef, N> refs{};
    for (std::size_t i = 0; i < N; ++i)
        refs[i] = {fields[i].offset, fields[i].width};
    return refs;
}

// The position in `fields` of the field at `offset`; a wrong offset does not
// compile where this is a constant.
template <std::size_t N>
consteval std::size_t FieldIndex(const std::array<RecordField, N>& fields, std::size_t offset) {
    for (std::size_t i = 0; i < N; ++i)
        if (fields[i].offset == offset)
            return i;
    throw "no field at this offset";
}

// The text fields that a record from a caller must have terminated, and
// those the queries and searches compare.
inline constexpr auto kVendorTextFields =
    TextFieldRefs(FieldsWhere<kVendorRecordFields, IsTextField>());
inline constexpr auto kVendorCriteriaFields =
    TextFieldRefs(FieldsWhere<kVendorRecordFields, IsCriterionField>());
inline constexpr auto kItemTextFields =
    TextFieldRefs(FieldsWhere<kItemRecordFields, IsTextField>());
inline constexpr auto kItemCriteriaFields =
    TextFieldRefs(FieldsWhere<kItemRecordFields, IsCriterionField>());
inline constexpr auto kCustomerTextFields =
    TextFieldRefs(FieldsWhere<kCustomerRecordFields, IsTextField>());

// The fields of an activity's body, each where the kind's body has it.
inline constexpr std::size_t kNotInBody = SIZE_MAX;

struct ActivityBodyField {
    const char* name;
    FieldKind kind;
    std::size_t width;
    std::size_t orderedOffset;
    std::size_t receivedOffset;
    std::size_t soldOffset;  // also of a body of an unknown kind

    constexpr std::size_t OffsetIn(int activityKind) const {
        switch (activityKind) {
            case kOrdered:
                return orderedOffset;
            case kReceived:
                return receivedOffset;
            default:
                return soldOffset;
        }
    }
};

static_assert(sizeof(OrderedActivity::vendor) == sizeof(ReceivedActivity::vendor));

// A sale's customer follows them: the customer record's fields, named with
// the prefix "customer" ("customerLastName"), and only a sale has them.
inline constexpr ActivityBodyField kActivityBodyFields[] = {
    {"quantity", FieldKind::kQuantity, sizeof(double), offsetof(OrderedActivity, quantity),
     offsetof(ReceivedActivity, quantity), offsetof(SoldActivity, quantity)},
    {"price", FieldKind::kMoney, sizeof(double), kNotInBody, kNotInBody,
     offsetof(SoldActivity, price)},
    {"cost", FieldKind::kMoney, sizeof(double), kNotInBody, offsetof(ReceivedActivity, cost),
     offsetof(SoldActivity, cost)},
    {"vendor", FieldKind::kText, sizeof(OrderedActivity::vendor), offsetof(OrderedActivity, vendor),
     offsetof(ReceivedActivity, vendor), kNotInBody},
};
inline constexpr std::size_t kSaleCustomerOffset = offsetof(SoldActivity, customer);

}  // namespace tavrin
