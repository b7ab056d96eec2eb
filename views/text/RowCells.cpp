#include "views/text/RowCells.h"

#include <ctime>

#include "data/Dates.h"
#include "data/FixedText.h"

namespace tavrin {
namespace {

std::string Text(std::string_view field) {
    return std::string(field);
}

std::string ItemNameAt(int index, std::span<const ItemRecord> allItems) {
    if (index < 0 || static_cast<std::size_t>(index) >= allItems.size())
        return {};
    return Text(FieldText(allItems[static_cast<std::size_t>(index)].itemName));
}

}  // namespace

std::vector<std::string> VendorRowCells(const VendorRecord& v) {
    return {Text(FieldText(v.vendorName)),     Text(FieldText(v.vendorId)),
            Text(FieldText(v.primaryContact)), Text(FieldText(v.primaryCity)),
            Text(FieldText(v.primaryState)),   Text(FieldText(v.primaryZip)),
            Text(FieldText(v.primaryPhone))};
}

std::vector<std::string> ItemRowCells(const ItemRecord& item) {
    return {Text(FieldText(item.itemName)),         Text(FieldText(item.itemNumber)),
            Text(FieldText(item.primaryVendor)),    FormatC("$%.2lf", item.cost),
            FormatC("%.1lf", item.quantityInStock), FormatC("%.1lf", item.quantityOrdered),
            FormatC("$%.2lf", item.sellingPrice)};
}

std::string ActivityDateText(const ActivityRecord& activity) {
    // Only the 19 characters the file keeps count, whatever follows in memory.
    std::string_view stored = FieldText(activity.date, kDateCapacity);
    std::time_t date = 0;
    if (ParseDate(stored, date))
        return FormatListDate(date);
    return Text(stored);
}

std::vector<std::string> ActivityRowCells(const ActivityRecord& a,
                                          std::span<const ItemRecord> allItems) {
    std::vector<std::string> cells{ItemNameAt(a.itemIndex, allItems), ActivityDateText(a),
                                   std::string(), std::string()};
    switch (a.kind) {
        case kOrdered:
            cells[2] = "ORDERED";
            cells[3] = FormatC("%.1lf items from %s", a.ordered.quantity,
                               Text(FieldText(a.ordered.vendor)).c_str());
            break;
        case kReceived:
            cells[2] = "RECEIVED";
            cells[3] = FormatC("%.1lf items from %s : Cost/Item $%.2lf", a.received.quantity,
                               Text(FieldText(a.received.vendor)).c_str(), a.received.cost);
            break;
        case kSold:
            cells[2] = "SOLD";
            cells[3] = FormatC("%.1lf items @ $%.2lf : Cost/Item $%.2lf", a.sold.quantity,
                               a.sold.price, a.sold.cost);
            break;
        default:
            // An unknown kind shows its item and date only.
            break;
    }
    return cells;
}

std::vector<std::string> CustomerRowCells(const CustomerRecord& c) {
    return {Text(FieldText(c.lastName)), Text(FieldText(c.firstName)), Text(FieldText(c.street)),
            Text(FieldText(c.city)),     Text(FieldText(c.state)),     Text(FieldText(c.zip)),
            Text(FieldText(c.phone))};
}

std::vector<std::string> PurchaseRowCells(const ActivityRecord& sale,
                                          std::span<const ItemRecord> allItems) {
    return {ItemNameAt(sale.itemIndex, allItems), ActivityDateText(sale), "PURCHASED",
            FormatC("%.1lf items @ $%.2lf : Cost/Item $%.2lf", sale.sold.quantity, sale.sold.price,
                    sale.sold.cost)};
}

bool ItemHasStockOnOrder(const ItemRecord& item) {
    return item.quantityOrdered != 0;
}

bool ItemNeedsReorder(const ItemRecord& item) {
    return item.quantityInStock <= item.reorderLevel;
}

}  // namespace tavrin
