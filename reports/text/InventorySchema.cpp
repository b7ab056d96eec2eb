#include "reports/text/InventorySchema.h"

#include <cstdio>
#include <ctime>

#include "data/FixedText.h"
#include "data/InventoryData.h"
#include "data/VendorData.h"
#include "data/Windows1252.h"

namespace tavrin {

namespace {

using enum ColumnType;

Column Key() {
    return {"rowId", kInteger, true};
}

const std::vector<TableSchema>& Tables() {
    static const std::vector<TableSchema> tables{
        {"vendors",
         {Key(),
          {"vendorName", kText},
          {"vendorId", kText},
          {"primaryContact", kText},
          {"primaryPhone", kText},
          {"primaryAddress", kText},
          {"primaryCity", kText},
          {"primaryState", kText},
          {"primaryZip", kText},
          {"primaryFax", kText},
          {"secondaryContact", kText},
          {"secondaryPhone", kText},
          {"secondaryAddress", kText},
          {"secondaryCity", kText},
          {"secondaryState", kText},
          {"secondaryZip", kText},
          {"secondaryFax", kText}},
         {},
         {},
         {"vendorName", "vendorId", "primaryContact", "primaryCity", "primaryState", "primaryZip"}},
        {"items",
         {Key(),
          {"itemName", kText},
          {"itemNumber", kText},
          {"description", kText},
          {"primaryVendor", kText},
          {"secondaryVendor", kText},
          {"cost", kReal},
          {"sellingPrice", kReal},
          {"reorderQuantity", kReal},
          {"reorderLevel", kReal},
          {"quantityOrdered", kReal},
          {"quantityInStock", kReal},
          {"baseQuantity", kReal},
          {"soldToDate", kReal},
          {"soldThisCycle", kReal},
          {"grossToDate", kReal},
          {"grossThisCycle", kReal},
          {"netToDate", kReal},
          {"netThisCycle", kReal}},
         {},
         {},
         {"itemName", "itemNumber", "primaryVendor", "secondaryVendor", "quantityInStock"}},
        {"activities",
         {Key(),
          {"itemRowId", kInteger, true},
          {"kind", kText, true},
          {"date", kText},
          {"dateText", kText},
          {"quantity", kReal},
          {"price", kReal},
          {"cost", kReal},
          {"vendor", kText},
          {"customerLastName", kText},
          {"customerFirstName", kText},
          {"customerStreet", kText},
          {"customerCity", kText},
          {"customerState", kText},
          {"customerZip", kText},
          {"customerPhone", kText}},
         "itemRowId",
         "items",
         {"itemRowId", "kind", "date"}},
        {"customers",
         {Key(),
          {"lastName", kText},
          {"firstName", kText},
          {"street", kText},
          {"city", kText},
          {"state", kText},
          {"zip", kText},
          {"phone", kText}},
         {},
         {},
         {"lastName", "firstName", "street", "city", "state", "zip", "phone"}},
    };
    return tables;
}

template <std::size_t N>
FieldValue Text(const char (&field)[N]) {
    return Cp1252ToUtf8(FieldText(field));
}

}  // namespace

std::vector<FieldValue> VendorValues(std::int64_t id, const VendorRecord& v) {
    return {id,
            Text(v.vendorName),
            Text(v.vendorId),
            Text(v.primaryContact),
            Text(v.primaryPhone),
            Text(v.primaryAddress),
            Text(v.primaryCity),
            Text(v.primaryState),
            Text(v.primaryZip),
            Text(v.primaryFax),
            Text(v.secondaryContact),
            Text(v.secondaryPhone),
            Text(v.secondaryAddress),
            Text(v.secondaryCity),
            Text(v.secondaryState),
            Text(v.secondaryZip),
            Text(v.secondaryFax)};
}

std::vector<FieldValue> ItemValues(std::int64_t id, const ItemRecord& i) {
    return {id,
            Text(i.itemName),
            Text(i.itemNumber),
            Text(i.description),
            Text(i.primaryVendor),
            Text(i.secondaryVendor),
            i.cost,
            i.sellingPrice,
            i.reorderQuantity,
            i.reorderLevel,
            i.quantityOrdered,
            i.quantityInStock,
            i.baseQuantity,
            i.soldToDate,
            i.soldThisCycle,
            i.grossToDate,
            i.grossThisCycle,
            i.netToDate,
            i.netThisCycle};
}

std::vector<FieldValue> ActivityValues(std::int64_t id, const ActivityRecord& a, DateReader* days) {
    const FieldValue none;
    const std::string iso = IsoDate(FieldText(a.date), days);
    std::vector<FieldValue> row{id, static_cast<std::int64_t>(a.itemIndex),
                                std::string(ActivityKindName(a.kind)),
                                iso.empty() ? none : FieldValue(iso), Text(a.date)};
    switch (a.kind) {
        case kOrdered:
            row.insert(row.end(), {a.ordered.quantity, none, none, Text(a.ordered.vendor)});
            break;
        case kReceived:
            row.insert(row.end(),
                       {a.received.quantity, none, a.received.cost, Text(a.received.vendor)});
            break;
        default:
            row.insert(row.end(), {a.sold.quantity, a.sold.price, a.sold.cost, none});
            break;
    }
    if (a.kind == kSold) {
        const CustomerRecord& c = a.sold.customer;
        row.insert(row.end(), {Text(c.lastName), Text(c.firstName), Text(c.street), Text(c.city),
                               Text(c.state), Text(c.zip), Text(c.phone)});
    } else {
        row.resize(row.size() + 7);
    }
    return row;
}

std::vector<FieldValue> CustomerValues(std::int64_t id, const CustomerRecord& c) {
    return {id,           Text(c.lastName), Text(c.firstName), Text(c.street),
            Text(c.city), Text(c.state),    Text(c.zip),       Text(c.phone)};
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
