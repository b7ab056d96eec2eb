// Templates of the item and recording forms. Positions and sizes are dialog
// units; the controls are listed in tab order, labels after the controls.
#include "resources/ItemTemplates.h"

namespace tavrin {

namespace {

using namespace ctl;

// With Sort, an entry's place in the list follows its text and not the order of insertion, so a
// list index cannot be taken for a record's position.
constexpr unsigned kSortedList = CtlStyle::TabStop | CtlStyle::DropDownList | CtlStyle::Sort;
// The item's name heading a recording form, with room for a whole name; a
// name's '&' is shown as it stands.
constexpr unsigned kTitleLine = CtlStyle::Center | CtlStyle::Sunken | CtlStyle::NoPrefix;
// Length handed to RecordText for the title line of the three recording forms. The details form
// gives the same 19 for its Item Name row as a plain number, so change both together.
constexpr int kNameChars = 19;

}  // namespace

// Tab follows the list below: both vendors, name, number, description, cost, selling price, the
// three quantities, then the buttons. Because the captions come last, a caption is tied to its
// field by position alone, nine or ten units above it; move the two together. A combo's height
// includes its opened list, which is why 65 + 50 = 115 may run past the name row at 95.
const DialogTemplate& AddItemDialogTemplate() {
    using namespace item_ids;
    static const DialogTemplate t{
        kAddItemDialogId,
        "Add Inventory Item",
        262,
        281,
        {},
        DlgStyle::Modal,
        {
            Frame(5, 45, 250, 205, CtlStyle::Sunken | CtlStyle::ClientEdge, kFrame),
            Label("Fill in the item form below. Note that you must fill in for both primary and "
                  "secondary vendor.  If there is only one vendor, use the same vendor for both "
                  "fields.",
                  17, 5, 227, 32, CtlStyle::Sunken),
            Combo(kPrimaryVendor, 15, 65, 99, 50, kSortedList),
            Combo(kSecondaryVendor, 145, 65, 99, 50, kSortedList),
            Edit(kName, 15, 95, 100, 14),
            Edit(kNumber, 145, 95, 100, 14),
            Edit(kDescription, 15, 129, 230, 14),
            Edit(kCost, 15, 159, 100, 14),
            Edit(kSellingPrice, 145, 159, 100, 14),
            Edit(kBaseQuantity, 15, 190, 100, 14),
            Edit(kReorderQuantity, 15, 219, 100, 14),
            Edit(kReorderLevel, 145, 220, 100, 14),
            DefaultButton(kIdOk, "OK", 47, 260, 50, 14),
            Button(kNext, "&Next", 104, 260, 50, 14),
            Button(kIdCancel, "Cancel", 164, 260, 50, 14),
            Label("Primary Vendor", 15, 55, 99, 8),
            Label("Secondary Vendor", 145, 55, 99, 8),
            Label("Item Name", 15, 85, 100, 8),
            Label("Item Number", 145, 85, 100, 8),
            Label("Description", 15, 119, 100, 8),
            Label("Item Cost", 15, 150, 100, 8),
            Label("Item Selling Price", 145, 150, 100, 8),
            Label("Quantity Initially Stocked", 15, 180, 100, 8),
            Label("Reorder Quantity", 15, 209, 100, 8),
            Label("Reorder Level", 145, 210, 100, 8),
        },
    };
    return t;
}

// The one form here whose controls are computed instead of written out: nine rows come from a
// table, and the description is added below them. Three values have ids of their own, so code
// filling this form must use kDetailsSellingPrice (1036), not kSellingPrice (1029), and likewise
// for the stock and the reorder quantity.
const DialogTemplate& ItemDetailsDialogTemplate() {
    using namespace item_ids;
    // The lambda is called on the spot, and since its result initializes a static, the rows are
    // put together once, on the first call.
    static const DialogTemplate t = [] {
        // The frame reaches from 15 down to 15 + 155 = 170; the rows below have to end above that.
        std::vector<ControlTemplate> c{Frame(11, 15, 235, 155)};
        // One line per field: the caption right-aligned before its value.
        // Record texts hold their fields' characters; figures, with two
        // decimals, no more than a dozen.
        const struct {
            const char* caption;
            int id;
            // Passed on to RecordText as the value's length. Twelve characters hold a figure up to
            // 999999999.99: nine digits, the point and two decimals.
            int chars;
        } lines[] = {
            {"Item Name", kName, 19},
            {"Item Number", kNumber, 19},
            {"Primary Vendor", kPrimaryVendor, 31},
            {"Secondary Vendor", kSecondaryVendor, 31},
            {"Item Cost", kCost, 12},
            {"Item Selling Price", kDetailsSellingPrice, 12},
            {"Quantity In Stock", kDetailsInStock, 12},
            {"Reorder Level", kReorderLevel, 12},
            {"Reorder Quantity", kDetailsReorderQuantity, 12},
        };
        // Top of the next row. Nine rows, 12 units apart, stand at 22, 34 and so on to 118, which
        // leaves y at 130 for the description.
        int y = 22;
        for (const auto& line : lines) {
            // The caption ends at 25 + 75 = 100 and the value starts at 105, so right-aligned
            // captions sit five units from their values.
            c.push_back(Label(line.caption, 25, y, 75, 8, CtlStyle::Right));
            c.push_back(RecordText(line.id, 105, y, 135, 8, line.chars));
            y += 12;
        }
        c.push_back(Label("Description", 25, y, 75, 8, CtlStyle::Right));
        // Taller than the other rows so that a long text can take several lines: from 130 to 155.
        // One more table row would move it to 142 to 167, still inside the frame; two more would
        // end it at 179, past the frame's edge.
        c.push_back(RecordText(kDescription, 105, y, 135, 25, 49));
        // The form's single button is the default one and carries the cancel id, so Enter leaves
        // the form the same way as cancelling it. There is nothing to accept, as the form just
        // shows values.
        c.push_back(DefaultButton(kIdCancel, "Done", 100, 180, 50, 14));
        // The list is complete at this point and is not used again, so it can be moved into the
        // template.
        return DialogTemplate{
            kItemDetailsDialogId, "Inventory Item Details", 252, 201, {}, DlgStyle::Modal,
            std::move(c)};
    }();
    return t;
}

// The vendor check boxes have no text because the vendor captions stand right beside them: a
// caption ends at 20 + 88 = 108 and its box starts at 110. In tab order a box comes directly
// before the combo it switches on. Number and name have no such box.
const DialogTemplate& ItemSearchDialogTemplate() {
    using namespace item_ids;
    static const DialogTemplate t{
        kItemSearchDialogId,
        "Item Search",
        267,
        135,
        {},
        DlgStyle::Modal,
        {
            Label("Fill in only the criteria desired for search.  To include the vendor "
                  "information, you must check the appropriate box.",
                  25, 5, 221, 23, CtlStyle::Sunken),
            Frame(10, 35, 249, 65),
            CheckBox(kUsePrimaryVendor, "", 110, 40, 10, 10),
            Combo(kPrimaryVendor, 20, 50, 99, 50, kSortedList),
            CheckBox(kUseSecondaryVendor, "", 240, 40, 10, 10),
            Combo(kSecondaryVendor, 150, 50, 99, 50, kSortedList),
            Edit(kNumber, 20, 80, 100, 14),
            Edit(kName, 150, 80, 100, 14),
            DefaultButton(kIdOk, "OK", 55, 115, 50, 14),
            Button(kIdCancel, "Cancel", 155, 115, 50, 14),
            Label("Primary Vendor", 20, 40, 88, 8),
            Label("Secondary Vendor", 150, 40, 88, 8),
            Label("Item Number", 20, 70, 100, 8),
            Label("Item Name", 150, 70, 100, 8),
        },
    };
    return t;
}

// Group on the first radio button opens the set of choices and Group on OK closes it; without the
// second, the two push buttons would count as part of the radio group. The ids run 1015, 1022,
// 1021, 1020, 1037, so a sort key cannot be worked out from an id by subtraction. It follows from
// the button's place in the list, and reordering the buttons changes what the keys mean.
const DialogTemplate& ItemSortDialogTemplate() {
    using namespace item_ids;
    static const DialogTemplate t{
        kItemSortDialogId,
        "Sort Inventory Items",
        152,
        156,
        {},
        DlgStyle::Modal,
        {
            Label("Select the criteria by which to sort the inventory item data.", 18, 5, 115, 24),
            Frame(30, 35, 90, 80),
            Radio(kSortByName, "Name", 41, 40, 78, 10, CtlStyle::TabStop | CtlStyle::Group),
            Radio(kSortByNumber, "Number", 41, 55, 78, 10),
            Radio(kSortByPrimaryVendor, "Primary Vendor", 41, 70, 78, 10),
            Radio(kSortBySecondaryVendor, "Secondary Vendor", 41, 86, 78, 10),
            Radio(kSortByInStock, "Quantity In Stock", 41, 100, 78, 10),
            DefaultButton(kIdOk, "OK", 13, 130, 50, 14, CtlStyle::TabStop | CtlStyle::Group),
            Button(kIdCancel, "Cancel", 88, 130, 50, 14),
        },
    };
    return t;
}

// Title, quantity, date and vendor have the same ids here as in the receive form, so code that
// handles these fields can serve both. The vendor combo is not given kSortedList, unlike the ones
// in the item forms.
const DialogTemplate& PlaceOrderDialogTemplate() {
    using namespace recording_ids;
    static const DialogTemplate t{
        kPlaceOrderDialogId,
        "Place Order",
        177,
        95,
        {},
        DlgStyle::Modal,
        {
            Frame(15, 22, 150, 42),
            RecordText(kItemName, 46, 5, 85, 11, kNameChars, kTitleLine),
            Edit(kQuantity, 48, 25, 55, 14),
            Edit(kDate, 110, 25, 50, 14),
            Combo(kVendor, 58, 45, 90, 45),
            DefaultButton(kIdOk, "OK", 23, 70, 50, 14),
            Button(kIdCancel, "Cancel", 103, 70, 50, 14),
            Label("Quantity", 16, 25, 31, 8),
            Label("Vendor", 28, 46, 29, 8),
        },
    };
    return t;
}

// Has the fields of the order form plus the cost per item, with id kReceiptCost. Tab goes from
// quantity to cost, vendor and date, so the date comes last here but before the vendor when
// placing an order.
const DialogTemplate& ReceiveOrderDialogTemplate() {
    using namespace recording_ids;
    static const DialogTemplate t{
        kReceiveOrderDialogId,
        "Receive Order",
        247,
        106,
        {},
        DlgStyle::Modal,
        {
            Frame(10, 22, 225, 49),
            RecordText(kItemName, 81, 5, 85, 12, kNameChars, kTitleLine),
            Edit(kQuantity, 45, 25, 55, 14),
            Edit(kReceiptCost, 175, 25, 55, 14),
            Combo(kVendor, 65, 50, 90, 30),
            Edit(kDate, 162, 49, 50, 14),
            DefaultButton(kIdOk, "OK", 61, 81, 50, 14),
            Button(kIdCancel, "Cancel", 135, 81, 50, 14),
            Label("Quantity", 13, 25, 31, 8),
            Label("Cost Per Item", 125, 25, 49, 8),
            Label("Vendor", 35, 50, 29, 8),
        },
    };
    return t;
}

// The upper frame holds the sale's figures, the lower one the customer. Quantity and cost have
// other ids than in the order and receipt forms: 1031 instead of 1038, and 1030 instead of 1024.
// Several numbers also mean something else in the item forms, such as 1021, the city here and the
// primary vendor there, so take ids from recording_ids. The last name is a DropDown combo, which
// offers a list but also accepts a name typed in.
const DialogTemplate& ItemsSoldDialogTemplate() {
    using namespace recording_ids;
    static const DialogTemplate t{
        kItemsSoldDialogId,
        "Items Sold",
        242,
        196,
        {},
        DlgStyle::Modal,
        {
            Frame(15, 25, 210, 45),
            Frame(10, 80, 220, 85),
            RecordText(kItemName, 78, 5, 85, 13, kNameChars, kTitleLine),
            Edit(kDate, 175, 5, 50, 14),
            Edit(kPrice, 67, 30, 50, 14),
            Edit(kSoldCost, 170, 30, 50, 14),
            Edit(kSoldQuantity, 67, 50, 50, 14),
            Combo(kLastName, 54, 85, 61, 35, CtlStyle::TabStop | CtlStyle::DropDown),
            Edit(kFirstName, 158, 85, 67, 14),
            Edit(kPhone, 50, 105, 75, 14),
            Edit(kStreet, 50, 125, 110, 14),
            Edit(kCity, 30, 145, 60, 14),
            Edit(kState, 120, 145, 25, 14),
            Edit(kZip, 170, 145, 50, 14),
            DefaultButton(kIdOk, "OK", 50, 170, 50, 14),
            Button(kIdCancel, "Cancel", 130, 170, 50, 14),
            Label("Selling Price", 22, 30, 45, 8),
            Label("Cost Per Item", 120, 30, 46, 8),
            Label("Quantity Sold", 18, 50, 46, 8),
            Label("Last Name", 12, 86, 38, 8),
            Label("First Name", 117, 86, 37, 8),
            Label("Phone", 15, 105, 34, 8),
            Label("Street", 15, 126, 34, 8),
            Label("City", 12, 145, 16, 8),
            Label("State", 97, 145, 21, 8),
            Label("ZIP", 152, 145, 16, 8),
        },
    };
    return t;
}

}  // namespace tavrin
