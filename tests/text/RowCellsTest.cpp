/*
 * Turns zeroed records with a few chosen fields into list rows and compares the cells with literal
 * text. Activity and purchase rows also take the item table, because an activity names its item
 * only by index, so the tests cover indexes outside that table as well. The last two tests tie the
 * rows to the column lists: as many cells as columns, captions and widths, and text cut at each
 * column's character limit.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "data/Dates.h"
#include "data/FixedText.h"
#include "views/text/ListColumns.h"
#include "views/text/RowCells.h"

namespace tavrin {
namespace {

using Cells = std::vector<std::string>;

// Whatever is not set here stays zero, so a test sets only the figures it checks.
ItemRecord Item(const char* name) {
    auto item = ZeroRecord<ItemRecord>();
    SetField(item.itemName, name);
    return item;
}

// The kind is a plain int so that a test can also store a value that is none of the known kinds.
// The details of the kind stay zero until the caller fills them in.
ActivityRecord Activity(int kind, int itemIndex, const char* date) {
    auto a = ZeroRecord<ActivityRecord>();
    a.kind = static_cast<std::uint8_t>(kind);
    a.itemIndex = itemIndex;
    SetField(a.date, kDateCapacity, date);
    return a;
}

TEST(RowCells, VendorShowsItsSevenFieldsInColumnOrder) {
    auto v = ZeroRecord<VendorRecord>();
    SetField(v.vendorName, "Acme Tools");
    SetField(v.vendorId, "AC-1");
    SetField(v.primaryContact, "Jo Bell");
    SetField(v.primaryPhone, "555-0100");
    SetField(v.primaryAddress, "1 Mill Lane");
    SetField(v.primaryCity, "Dover");
    SetField(v.primaryState, "DE");
    SetField(v.primaryZip, "19901");
    // Neither this city nor the street address above is among the expected cells; a row that took
    // the wrong city would show "Elsewhere" instead of "Dover".
    SetField(v.secondaryCity, "Elsewhere");
    EXPECT_EQ(VendorRowCells(v),
              (Cells{"Acme Tools", "AC-1", "Jo Bell", "Dover", "DE", "19901", "555-0100"}));

    // A name from a file that fills its field without a terminator stops at the field's end.
    std::memset(v.vendorName, 'N', sizeof v.vendorName);
    EXPECT_EQ(VendorRowCells(v)[0], std::string(49, 'N'));
}

TEST(RowCells, ItemFormatsMoneyAndQuantities) {
    ItemRecord item = Item("Bolt");
    SetField(item.itemNumber, "B-7");
    SetField(item.primaryVendor, "Acme Tools");
    item.cost = 2.5;
    item.quantityInStock = 3;
    item.quantityOrdered = 12;
    // The minus sign belongs after the dollar sign, so -1.5 reads "$-1.50". Money takes two
    // decimals and quantities one.
    item.sellingPrice = -1.5;
    EXPECT_EQ(ItemRowCells(item),
              (Cells{"Bolt", "B-7", "Acme Tools", "$2.50", "3.0", "12.0", "$-1.50"}));
}

TEST(RowCells, ItemColourMarks) {
    ItemRecord item = Item("Bolt");
    // The level itself already counts as low: 3 in stock at level 3 is marked, 4 is not.
    item.reorderLevel = 3;
    item.quantityInStock = 3;
    EXPECT_TRUE(ItemNeedsReorder(item));
    item.quantityInStock = 4;
    EXPECT_FALSE(ItemNeedsReorder(item));

    EXPECT_FALSE(ItemHasStockOnOrder(item));
    item.quantityOrdered = 5;
    EXPECT_TRUE(ItemHasStockOnOrder(item));
}

TEST(RowCells, ActivityByKind) {
    const std::vector<ItemRecord> items{Item("Bolt"), Item("Nut")};

    ActivityRecord ordered = Activity(kOrdered, 1, "3/7/97");
    ordered.ordered.quantity = 10;
    SetField(ordered.ordered.vendor, "Acme Tools");

    ActivityRecord received = Activity(kReceived, 0, "12-25-1996");
    received.received.quantity = 4.5;
    SetField(received.received.vendor, "Acme Tools");
    // A cost with more than two decimals is rounded, not cut: 7.999 becomes "$8.00".
    received.received.cost = 7.999;

    ActivityRecord sold = Activity(kSold, 0, "1/2/2003");
    sold.sold.quantity = 3;
    sold.sold.price = 4.5;
    sold.sold.cost = 2;

    // Kind 9 is not a known one. Its row still has four cells with the item and the date filled
    // in, and only the type and the description are empty.
    ActivityRecord unknown = Activity(9, 1, "1/1/2000");

    // Holds a reference, so the activities have to outlive the table of cases.
    struct Case {
        const ActivityRecord& activity;
        Cells cells;
    } cases[] = {
        {ordered, {"Nut", "03/07/1997", "ORDERED", "10.0 items from Acme Tools"}},
        {received,
         {"Bolt", "12/25/1996", "RECEIVED", "4.5 items from Acme Tools : Cost/Item $8.00"}},
        {sold, {"Bolt", "01/02/2003", "SOLD", "3.0 items @ $4.50 : Cost/Item $2.00"}},
        {unknown, {"Nut", "01/01/2000", "", ""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ActivityRowCells(c.activity, items), c.cells) << c.cells[3];
    }
}

TEST(RowCells, ActivityDateThatDoesNotReadIsShownAsTyped) {
    const std::vector<ItemRecord> items{Item("Bolt")};
    // Month 13, a date without a year and an empty text each fail to read in a different way.
    for (const char* typed : {"next tuesday", "13/1/2000", "3/7", ""}) {
        EXPECT_EQ(ActivityRowCells(Activity(kSold, 0, typed), items)[1], typed);
        EXPECT_EQ(PurchaseRowCells(Activity(kSold, 0, typed), items)[1], typed);
    }
    // Only the 19 characters the file keeps are the date, whatever follows.
    ActivityRecord long_date = Activity(kSold, 0, "");
    std::memset(long_date.date, 'x', sizeof long_date.date);
    EXPECT_EQ(ActivityDateText(long_date), std::string(19, 'x'));
}

TEST(RowCells, ItemIndexOutsideTheTableGivesAnEmptyName) {
    const std::vector<ItemRecord> items{Item("Bolt"), Item("Nut")};
    // One below the first index, one past the last of two items, and one far outside.
    for (int index : {-1, 2, 1000000}) {
        EXPECT_EQ(ActivityRowCells(Activity(kSold, index, "1/1/2000"), items)[0], "") << index;
        EXPECT_EQ(PurchaseRowCells(Activity(kSold, index, "1/1/2000"), items)[0], "") << index;
    }
    // With no items at all, even index 0 is out of range.
    EXPECT_EQ(ActivityRowCells(Activity(kSold, 0, "1/1/2000"), {})[0], "");
}

TEST(RowCells, CustomerAndPurchase) {
    auto c = ZeroRecord<CustomerRecord>();
    SetField(c.lastName, "Smith");
    SetField(c.firstName, "Ann");
    SetField(c.street, "2 High St");
    SetField(c.city, "Leeds");
    SetField(c.state, "WY");
    SetField(c.zip, "82001");
    SetField(c.phone, "555-0199");
    EXPECT_EQ(CustomerRowCells(c),
              (Cells{"Smith", "Ann", "2 High St", "Leeds", "WY", "82001", "555-0199"}));

    const std::vector<ItemRecord> items{Item("Bolt")};
    ActivityRecord sale = Activity(kSold, 0, "3/7/1997");
    sale.sold.quantity = 2;
    sale.sold.price = 10;
    sale.sold.cost = 6;
    sale.sold.customer = c;
    // A sale that the activity list calls SOLD reads PURCHASED here, and the customer stored in it
    // does not appear in the row.
    EXPECT_EQ(PurchaseRowCells(sale, items),
              (Cells{"Bolt", "03/07/1997", "PURCHASED", "2.0 items @ $10.00 : Cost/Item $6.00"}));
}

TEST(ListColumns, EveryListHasACellPerColumn) {
    const std::vector<ItemRecord> items{Item("Bolt")};
    // An order serves for the purchase row too, since only the number of cells is compared here.
    const ActivityRecord a = Activity(kOrdered, 0, "1/1/2000");
    struct Case {
        const ListColumns& list;
        std::size_t cells;
    } cases[] = {
        {VendorListColumns(), VendorRowCells(ZeroRecord<VendorRecord>()).size()},
        {ItemListColumns(), ItemRowCells(items[0]).size()},
        {ActivityListColumns(), ActivityRowCells(a, items).size()},
        {CustomerListColumns(), CustomerRowCells(ZeroRecord<CustomerRecord>()).size()},
        {PurchaseListColumns(), PurchaseRowCells(a, items).size()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.list.columns.size(), c.cells) << c.list.printTitle;
        EXPECT_EQ(c.list.Captions().size(), c.cells);
        EXPECT_EQ(c.list.DefaultWidths().size(), c.cells);
    }
    EXPECT_EQ(PurchaseListColumns().DefaultWidths(), (std::vector<int>{192, 90, 90, 300}));
    EXPECT_STREQ(PurchaseListColumns().settingsSection, "");
}

TEST(ListColumns, PainterDrawsAtMostTheColumnsCharacters) {
    // Longer than the street column's limit of 19. Below, "Wyoming" fits the state column's limit
    // of 9 and comes back whole, while 12 characters are cut to 9.
    const std::string street(30, 's');
    EXPECT_EQ(DrawnCellText(street, CustomerListColumns().columns[2].drawnChars),
              std::string(19, 's'));
    EXPECT_EQ(DrawnCellText("Wyoming", CustomerListColumns().columns[4].drawnChars), "Wyoming");
    EXPECT_EQ(DrawnCellText(std::string(12, 'w'), CustomerListColumns().columns[4].drawnChars),
              std::string(9, 'w'));
    EXPECT_EQ(DrawnCellText(std::string(100, 'd'), ActivityListColumns().columns[3].drawnChars),
              std::string(79, 'd'));
}

}  // namespace
}  // namespace tavrin
