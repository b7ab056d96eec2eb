// The tables the dumps and the JSON lists are written from: their columns in
// order, and each record's values in those columns.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/FixedText.h"
#include "reports/text/InventorySchema.h"

namespace tavrin {
namespace {

// "name" for a text column, "name:R" for a real, "name:I" for an integer,
// with "!" when it may not be NULL.
std::vector<std::string> ColumnsOf(const TableSchema& table) {
    std::vector<std::string> out;
    for (const Column& c : table.columns) {
        std::string column(c.name);
        // A text column gets no type mark, and "!" comes last: a required integer reads
        // "rowId:I!", a required text "kind!".
        if (c.type == ColumnType::kReal)
            column += ":R";
        if (c.type == ColumnType::kInteger)
            column += ":I";
        if (c.notNull)
            column += "!";
        out.push_back(column);
    }
    return out;
}

// Turns a row of variant values into plain strings, so that a whole row is compared at once and a
// failure prints it readably. An empty text stays "" and so differs from a missing value, which
// reads "NULL"; a record text that is itself "NULL" could not be told apart, so the tests should
// not use one.
std::vector<std::string> Texts(const std::vector<FieldValue>& values) {
    std::vector<std::string> out;
    for (const FieldValue& value : values) {
        if (std::holds_alternative<std::monostate>(value)) {
            out.push_back("NULL");
        } else if (const auto* i = std::get_if<std::int64_t>(&value)) {
            out.push_back(std::to_string(*i));
        } else if (const auto* d = std::get_if<double>(&value)) {
            char text[32];
            // %g drops trailing zeros and keeps six significant digits: 13.5 gives "13.5" and 1.0
            // gives "1". A real 1 therefore looks like an integer 1 here; it is the ":R" and ":I"
            // marks of ColumnsOf that tell the types apart. Test figures need to stay within six
            // digits to compare exactly.
            std::snprintf(text, sizeof text, "%g", *d);
            out.push_back(text);
        } else {
            out.push_back(std::get<std::string>(value));
        }
    }
    return out;
}

using Names = std::vector<std::string>;

TEST(InventorySchema, TablesHaveTheirColumnsInRecordOrder) {
    const auto tables = InventoryTables();
    // Fatal on purpose: the table constants index this list below, and a shorter list would be
    // read past its end.
    ASSERT_EQ(tables.size(), 4u);
    EXPECT_EQ(tables[kVendorTable].name, "vendors");
    // The comparison is by position. Row values carry no column names, so a column added or moved
    // here needs the same change in the expected rows of the value tests below.
    EXPECT_EQ(ColumnsOf(tables[kVendorTable]),
              (Names{"rowId:I!", "vendorName", "vendorId", "primaryContact", "primaryPhone",
                     "primaryAddress", "primaryCity", "primaryState", "primaryZip", "primaryFax",
                     "secondaryContact", "secondaryPhone", "secondaryAddress", "secondaryCity",
                     "secondaryState", "secondaryZip", "secondaryFax"}));
    EXPECT_EQ(tables[kItemTable].name, "items");
    EXPECT_EQ(ColumnsOf(tables[kItemTable]),
              (Names{"rowId:I!", "itemName", "itemNumber", "description", "primaryVendor",
                     "secondaryVendor", "cost:R", "sellingPrice:R", "reorderQuantity:R",
                     "reorderLevel:R", "quantityOrdered:R", "quantityInStock:R", "baseQuantity:R",
                     "soldToDate:R", "soldThisCycle:R", "grossToDate:R", "grossThisCycle:R",
                     "netToDate:R", "netThisCycle:R"}));
    EXPECT_EQ(tables[kActivityTable].name, "activities");
    EXPECT_EQ(
        ColumnsOf(tables[kActivityTable]),
        (Names{"rowId:I!", "itemRowId:I!", "kind!", "date", "dateText", "quantity:R", "price:R",
               "cost:R", "vendor", "customerLastName", "customerFirstName", "customerStreet",
               "customerCity", "customerState", "customerZip", "customerPhone"}));
    // An activity row refers to its item by row id, which is the second value in the activity rows
    // expected further down.
    EXPECT_EQ(tables[kActivityTable].foreignKey, "itemRowId");
    EXPECT_EQ(tables[kActivityTable].referencedTable, "items");
    EXPECT_EQ(tables[kCustomerTable].name, "customers");
    EXPECT_EQ(
        ColumnsOf(tables[kCustomerTable]),
        (Names{"rowId:I!", "lastName", "firstName", "street", "city", "state", "zip", "phone"}));

    // The columns the lists sort by.
    using Views = std::vector<std::string_view>;
    // The order of the indexed names is compared too, not just which names are present.
    EXPECT_EQ(tables[kVendorTable].indexed, (Views{"vendorName", "vendorId", "primaryContact",
                                                   "primaryCity", "primaryState", "primaryZip"}));
    EXPECT_EQ(tables[kItemTable].indexed, (Views{"itemName", "itemNumber", "primaryVendor",
                                                 "secondaryVendor", "quantityInStock"}));
    EXPECT_EQ(tables[kActivityTable].indexed, (Views{"itemRowId", "kind", "date"}));
    EXPECT_EQ(tables[kCustomerTable].indexed,
              (Views{"lastName", "firstName", "street", "city", "state", "zip", "phone"}));
}

TEST(InventorySchema, RecordValuesFillTheirColumns) {
    // Each field gets a text of its own, so two swapped columns or a skipped one change the
    // expected row. Equal texts in two fields would hide such a mistake.
    VendorRecord v = ZeroRecord<VendorRecord>();
    SetField(v.vendorName, "Name");
    SetField(v.vendorId, "Id");
    SetField(v.primaryContact, "Contact");
    SetField(v.primaryPhone, "Phone");
    SetField(v.primaryAddress, "Address");
    SetField(v.primaryCity, "City");
    SetField(v.primaryState, "St");
    SetField(v.primaryZip, "Zip");
    SetField(v.primaryFax, "Fax");
    SetField(v.secondaryContact, "Contact2");
    SetField(v.secondaryPhone, "Phone2");
    SetField(v.secondaryAddress, "Address2");
    SetField(v.secondaryCity, "City2");
    SetField(v.secondaryState, "S2");
    SetField(v.secondaryZip, "Zip2");
    SetField(v.secondaryFax, "Fax\x80");  // Windows-1252 euro sign
    // The row id comes from the caller, not the record, and leads the row. The fax byte 0x80 has
    // to come back as the euro sign, which shows that the texts are converted and not copied byte
    // for byte.
    EXPECT_EQ(Texts(VendorValues(7, v)),
              (Names{"7", "Name", "Id", "Contact", "Phone", "Address", "City", "St", "Zip", "Fax",
                     "Contact2", "Phone2", "Address2", "City2", "S2", "Zip2", "Fax\u20ac"}));

    ItemRecord i = ZeroRecord<ItemRecord>();
    SetField(i.itemName, "Bolt");
    SetField(i.itemNumber, "B1");
    SetField(i.description, "Steel");
    SetField(i.primaryVendor, "Acme");
    SetField(i.secondaryVendor, "Zeta");
    SetField(i.reserved1, "xxxxx");  // reserved bytes are no column
    // The figures count up in column order, so each one shows which field it came from; 13.5 at
    // the end also shows that a fraction survives.
    i.cost = 1;
    i.sellingPrice = 2;
    i.reorderQuantity = 3;
    i.reorderLevel = 4;
    i.quantityOrdered = 5;
    i.quantityInStock = 6;
    i.baseQuantity = 7;
    i.soldToDate = 8;
    i.soldThisCycle = 9;
    i.grossToDate = 10;
    i.grossThisCycle = 11;
    i.netToDate = 12;
    i.netThisCycle = 13.5;
    // Row id 0 is an ordinary id and reads "0", not NULL. The row has 19 values: the id, five
    // texts and thirteen figures, with nothing from the reserved bytes between them.
    EXPECT_EQ(Texts(ItemValues(0, i)),
              (Names{"0", "Bolt", "B1", "Steel", "Acme", "Zeta", "1", "2", "3", "4", "5", "6", "7",
                     "8", "9", "10", "11", "12", "13.5"}));

    CustomerRecord c = ZeroRecord<CustomerRecord>();
    SetField(c.lastName, "Doe");
    SetField(c.firstName, "Jo");
    SetField(c.street, "1 Main");
    SetField(c.city, "Reno");
    SetField(c.state, "NV");
    SetField(c.zip, "89501");
    SetField(c.phone, "555");
    // The zip is a text column, so its digits come through as the string they were stored as.
    EXPECT_EQ(Texts(CustomerValues(2, c)),
              (Names{"2", "Doe", "Jo", "1 Main", "Reno", "NV", "89501", "555"}));
}

// Each kind fills the columns its body has; the others are NULL.
TEST(InventorySchema, ActivityValuesFollowTheKind) {
    ActivityRecord ordered = ZeroRecord<ActivityRecord>();
    ordered.kind = kOrdered;
    ordered.itemIndex = 4;
    // A date that can be read fills two columns: "1997-01-31" in date and the text as typed,
    // "1/31/1997", in dateText.
    SetField(ordered.date, "1/31/1997");
    ordered.ordered.quantity = 5;
    SetField(ordered.ordered.vendor, "Acme");

    // The copy brings over the item index and the date. Quantity, vendor and cost are then written
    // through the received body, so 3, Zeta and 1.25 must appear and not the order's 5 and Acme.
    ActivityRecord received = ordered;
    received.kind = kReceived;
    received.received.quantity = 3;
    SetField(received.received.vendor, "Zeta");
    received.received.cost = 1.25;

    ActivityRecord sold = ZeroRecord<ActivityRecord>();
    sold.kind = kSold;
    sold.itemIndex = 1;
    // Not a date: the date column must be NULL while dateText still keeps "someday", so the typed
    // text is not lost.
    SetField(sold.date, "someday");
    sold.sold.price = 9.5;
    sold.sold.cost = 4;
    sold.sold.quantity = 2;
    SetField(sold.sold.customer.lastName, "Doe");
    SetField(sold.sold.customer.firstName, "Jo");
    SetField(sold.sold.customer.street, "1 Main");
    SetField(sold.sold.customer.city, "Reno");
    SetField(sold.sold.customer.state, "NV");
    SetField(sold.sold.customer.zip, "89501");
    SetField(sold.sold.customer.phone, "555");

    // A kind no stream writes reads as a sale's figures, without a customer.
    ActivityRecord unknown = sold;
    // The copy still holds Doe's name and address. Their columns are expected to be NULL all the
    // same, so it is the kind, not the presence of the texts, that decides whether a customer is
    // given.
    unknown.kind = 9;

    // The cases point at the records above, which must outlive the loop.
    const struct {
        const ActivityRecord* activity;
        Names values;
    } cases[] = {
        {&ordered,
         {"0", "4", "ORDERED", "1997-01-31", "1/31/1997", "5", "NULL", "NULL", "Acme", "NULL",
          "NULL", "NULL", "NULL", "NULL", "NULL", "NULL"}},
        {&received,
         {"0", "4", "RECEIVED", "1997-01-31", "1/31/1997", "3", "NULL", "1.25", "Zeta", "NULL",
          "NULL", "NULL", "NULL", "NULL", "NULL", "NULL"}},
        {&sold,
         {"0", "1", "SOLD", "NULL", "someday", "2", "9.5", "4", "NULL", "Doe", "Jo", "1 Main",
          "Reno", "NV", "89501", "555"}},
        {&unknown,
         {"0", "1", "SOLD", "NULL", "someday", "2", "9.5", "4", "NULL", "NULL", "NULL", "NULL",
          "NULL", "NULL", "NULL", "NULL"}},
    };
    // The message is the kind's text. The sale and the unknown kind both print SOLD, so a failure
    // in one of them is told apart by its customer columns.
    for (const auto& c : cases)
        EXPECT_EQ(Texts(ActivityValues(0, *c.activity)), c.values) << c.values[2];
}

}  // namespace
}  // namespace tavrin
