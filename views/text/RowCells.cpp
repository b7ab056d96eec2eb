/*
 * Formats records into the texts of list cells. RowFormatter does it without a string per cell:
 * Begin empties its state, Text adds a view of an existing text, Formatted opens a cell in a
 * shared buffer, and Finish turns the pieces into views. The free functions return strings that
 * the caller owns, some by copying a formatter's cells and some by building the texts directly.
 * Both ways share the helpers for names, money and descriptions, so their wording agrees.
 */
#include "views/text/RowCells.h"

#include <ctime>

#include "data/Dates.h"
#include "data/FixedText.h"

namespace tavrin {
namespace {

std::string Text(std::string_view field) {
    return std::string(field);
}

// An index outside the table gives an empty name, so an activity whose item cannot be found still
// gets its row.
std::string_view ItemNameAt(int index, std::span<const ItemRecord> allItems) {
    if (index < 0 || static_cast<std::size_t>(index) >= allItems.size())
        return {};
    return FieldText(allItems[static_cast<std::size_t>(index)].itemName);
}

void AppendMoney(std::string& out, double value) {
    out += '$';
    AppendFixed(out, value, 2);
}

// The "Type" cell of an activity; empty for a kind the program never records.
std::string_view KindText(const ActivityRecord& a) {
    // The results are views of string literals, which never expire, so a formatter can keep them
    // without a copy.
    switch (a.kind) {
        case kOrdered:
            return "ORDERED";
        case kReceived:
            return "RECEIVED";
        case kSold:
            return "SOLD";
        default:
            return {};
    }
}

// "%.1lf items @ $%.2lf : Cost/Item $%.2lf" of a sale.
void AppendSaleDescription(std::string& out, const SoldActivity& s) {
    // A sale of 3 at 12.5 with a cost of 8 reads "3.0 items @ $12.50 : Cost/Item $8.00".
    AppendFixed(out, s.quantity, 1);
    out += " items @ ";
    AppendMoney(out, s.price);
    out += " : Cost/Item ";
    AppendMoney(out, s.cost);
}

// The "Decription" cell of an activity; an unknown kind shows none.
void AppendDescription(std::string& out, const ActivityRecord& a) {
    // The kind decides which of `ordered`, `received` and `sold` is read. An order of 5 from Acme
    // reads "5.0 items from Acme"; a receipt adds the cost per item.
    switch (a.kind) {
        case kOrdered:
            AppendFixed(out, a.ordered.quantity, 1);
            out += " items from ";
            out += FieldText(a.ordered.vendor);
            break;
        case kReceived:
            AppendFixed(out, a.received.quantity, 1);
            out += " items from ";
            out += FieldText(a.received.vendor);
            out += " : Cost/Item ";
            AppendMoney(out, a.received.cost);
            break;
        case kSold:
            AppendSaleDescription(out, a.sold);
            break;
        default:
            break;
    }
}

// Copies the texts while the formatter behind the views still exists. The callers pass cells of a
// temporary formatter, which is gone at the end of their return statement.
std::vector<std::string> ToStrings(RowFormatter::Cells cells) {
    return std::vector<std::string>(cells.begin(), cells.end());
}

}  // namespace

// Ends the life of the cells from the previous call, whose views may point into this buffer.
void RowFormatter::Begin() {
    buffer_.clear();
    pieces_.clear();
}

// Keeps the view and not the text, so the source must outlive the cells handed out.
void RowFormatter::Text(std::string_view text) {
    pieces_.push_back({text, 0, 0, false});
}

// Notes where the cell starts and lets the caller append to the buffer. The start is an offset, as
// a pointer would break when the buffer grows. The caller must finish one cell before opening the
// next, because the next start is also this cell's end.
std::string& RowFormatter::Formatted() {
    pieces_.push_back({{}, buffer_.size(), 0, true});
    return buffer_;
}

RowFormatter::Cells RowFormatter::Finish() {
    // Views of the buffer are taken last: appending may have moved it.
    cells_.clear();
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        const Piece& p = pieces_[i];
        if (!p.formatted) {
            cells_.push_back(p.text);
            continue;
        }
        // A formatted cell runs to the start of the next formatted one, or to the end of the
        // buffer; text pieces between them are skipped. With "$2.50" and "10.0" the buffer is
        // "$2.5010.0" and the starts are 0 and 5, which gives the cells back whole.
        std::size_t end = buffer_.size();
        for (std::size_t j = i + 1; j < pieces_.size(); ++j) {
            if (pieces_[j].formatted) {
                end = pieces_[j].begin;
                break;
            }
        }
        cells_.push_back(std::string_view(buffer_).substr(p.begin, end - p.begin));
    }
    return cells_;
}

RowFormatter::Cells RowFormatter::Vendor(const VendorRecord& v) {
    Begin();
    for (std::string_view text :
         {FieldText(v.vendorName), FieldText(v.vendorId), FieldText(v.primaryContact),
          FieldText(v.primaryCity), FieldText(v.primaryState), FieldText(v.primaryZip),
          FieldText(v.primaryPhone)}) {
        Text(text);
    }
    return Finish();
}

RowFormatter::Cells RowFormatter::Item(const ItemRecord& item) {
    Begin();
    Text(FieldText(item.itemName));
    Text(FieldText(item.itemNumber));
    Text(FieldText(item.primaryVendor));
    // Formatted opens a new cell on each call, so it is called exactly once per column.
    AppendMoney(Formatted(), item.cost);
    AppendFixed(Formatted(), item.quantityInStock, 1);
    AppendFixed(Formatted(), item.quantityOrdered, 1);
    AppendMoney(Formatted(), item.sellingPrice);
    return Finish();
}

RowFormatter::Cells RowFormatter::Activity(const ActivityRecord& a,
                                           std::span<const ItemRecord> allItems) {
    Begin();
    Text(ItemNameAt(a.itemIndex, allItems));
    Text(dates_.ListText(a));
    Text(KindText(a));
    // For an unknown kind nothing is appended, yet the piece is there, so the row still has its
    // four cells, the last one empty.
    AppendDescription(Formatted(), a);
    return Finish();
}

RowFormatter::Cells RowFormatter::Customer(const CustomerRecord& c) {
    Begin();
    for (std::string_view text :
         {FieldText(c.lastName), FieldText(c.firstName), FieldText(c.street), FieldText(c.city),
          FieldText(c.state), FieldText(c.zip), FieldText(c.phone)}) {
        Text(text);
    }
    return Finish();
}

RowFormatter::Cells RowFormatter::Purchase(const ActivityRecord& sale,
                                           std::span<const ItemRecord> allItems) {
    Begin();
    Text(ItemNameAt(sale.itemIndex, allItems));
    Text(dates_.ListText(sale));
    Text("PURCHASED");
    // Reads `sold` without looking at the kind, so the caller must pass a sale.
    AppendSaleDescription(Formatted(), sale.sold);
    return Finish();
}

std::vector<std::string> VendorRowCells(const VendorRecord& v) {
    return ToStrings(RowFormatter().Vendor(v));
}

std::vector<std::string> ItemRowCells(const ItemRecord& item) {
    return ToStrings(RowFormatter().Item(item));
}

std::string ActivityDateText(const ActivityRecord& activity) {
    // Only the 19 characters the file keeps count, whatever follows in memory.
    std::string_view stored = FieldText(activity.date, kDateCapacity);
    std::time_t date = 0;
    // A date that cannot be parsed is shown as it is stored, so the user sees the text instead of
    // an empty or wrong date.
    if (ParseDate(stored, date) == kDone)
        return FormatListDate(date);
    return Text(stored);
}

std::vector<std::string> ActivityRowCells(const ActivityRecord& a,
                                          std::span<const ItemRecord> allItems) {
    std::string description;
    AppendDescription(description, a);
    return {Text(ItemNameAt(a.itemIndex, allItems)), ActivityDateText(a), Text(KindText(a)),
            std::move(description)};
}

std::vector<std::string> CustomerRowCells(const CustomerRecord& c) {
    return ToStrings(RowFormatter().Customer(c));
}

std::vector<std::string> PurchaseRowCells(const ActivityRecord& sale,
                                          std::span<const ItemRecord> allItems) {
    std::string description;
    AppendSaleDescription(description, sale.sold);
    return {Text(ItemNameAt(sale.itemIndex, allItems)), ActivityDateText(sale), "PURCHASED",
            std::move(description)};
}

bool ItemHasStockOnOrder(const ItemRecord& item) {
    // Tests for any value other than zero, so a negative quantity counts as well.
    return item.quantityOrdered != 0;
}

bool ItemNeedsReorder(const ItemRecord& item) {
    // Reaching the level is enough: a stock of 5 with a level of 5 needs a reorder, and so does an
    // item with both at 0.
    return item.quantityInStock <= item.reorderLevel;
}

}  // namespace tavrin
