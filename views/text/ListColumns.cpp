/*
 * Holds the headings, default widths and drawing limits of the lists as constant tables. Each
 * accessor returns a reference to a table that lives as long as the program, and the spans inside
 * point at the column arrays above them. Activities and purchases share one array, so a change to
 * it alters both lists.
 */
#include "views/text/ListColumns.h"

namespace tavrin {
namespace {

// Cells are matched to columns by position, so this order must stay that of RowFormatter::Vendor.
// Columns 0 to 5 also serve as sort keys in CVendorViewList::OnColumnClick.
constexpr ColumnSpec kVendorColumns[] = {
    {"Vendor Name", 133, 19}, {"Vendor ID", 133, 19}, {"Primary Contact", 133, 19},
    {"City", 133, 19},        {"State", 50, 19},      {"Zip", 50, 19},
    {"Phone", 133, 19},
};

// The same order in which RowFormatter::Item adds its cells.
constexpr ColumnSpec kItemColumns[] = {
    {"Item Name", 130, 19}, {"Number", 130, 19}, {"Primary Vendor", 100, 19}, {"Cost", 80, 19},
    {"Stocked", 80, 19},    {"Ordered", 80, 19}, {"Selling Price", 80, 19},
};

// "Decription" is how the program has always spelled this heading.
constexpr ColumnSpec kActivityColumns[] = {
    {"Item Name", 192, 19},
    {"Date", 90, 19},
    {"Type", 90, 19},
    {"Decription", 300, 79},
};

constexpr ColumnSpec kCustomerColumns[] = {
    {"Last Name", 150, 19}, {"First Name", 150, 19}, {"Street", 150, 19}, {"City", 50, 19},
    {"State", 50, 9},       {"Zip", 80, 19},         {"Phone", 150, 19},
};

constexpr ListColumns kVendorList{"Vendor", "Vendor List", kVendorColumns};
constexpr ListColumns kItemList{"Item", "Inventory Item List", kItemColumns};
constexpr ListColumns kActivityList{"Activity", "Item Activity List", kActivityColumns};
constexpr ListColumns kCustomerList{"Customer", "Customer List", kCustomerColumns};
// The purchases list looks like the activity list but never remembers widths.
constexpr ListColumns kPurchaseList{"", "Customer Purchase List", kActivityColumns};

}  // namespace

// Copies the captions in column order, so index i here is column i of the table.
std::vector<std::string> ListColumns::Captions() const {
    std::vector<std::string> out;
    out.reserve(columns.size());
    for (const ColumnSpec& c : columns)
        out.emplace_back(c.caption);
    return out;
}

std::vector<int> ListColumns::DefaultWidths() const {
    std::vector<int> out;
    out.reserve(columns.size());
    for (const ColumnSpec& c : columns)
        out.push_back(c.defaultWidth);
    return out;
}

const ListColumns& VendorListColumns() {
    return kVendorList;
}
const ListColumns& ItemListColumns() {
    return kItemList;
}
const ListColumns& ActivityListColumns() {
    return kActivityList;
}
const ListColumns& CustomerListColumns() {
    return kCustomerList;
}
const ListColumns& PurchaseListColumns() {
    return kPurchaseList;
}

std::string DrawnCellText(const std::string& cell, int drawnChars) {
    // A negative limit would turn into a huge unsigned count and let the whole text through. A
    // limit beyond the end is harmless: with 19, a cell of 25 characters is cut to 19 and one of 8
    // is returned whole.
    if (drawnChars < 0)
        drawnChars = 0;
    return cell.substr(0, static_cast<std::size_t>(drawnChars));
}

}  // namespace tavrin
