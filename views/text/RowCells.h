// The texts of one row of each list, column by column, as the list holds them
// (whole: only the painter cuts them to the column).
//
// Plain functions of the records; they keep nothing. The GUI list models and
// the command-line tool both call them, so the two always show the same text.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/Records.h"
#include "data/Sorting.h"

namespace tavrin {

std::vector<std::string> VendorRowCells(const VendorRecord& vendor);
std::vector<std::string> ItemRowCells(const ItemRecord& item);
// `allItems` is the whole item table: an activity names its item by position
// in it. A position outside the table gives an empty name.
std::vector<std::string> ActivityRowCells(const ActivityRecord& activity,
                                          std::span<const ItemRecord> allItems);
std::vector<std::string> CustomerRowCells(const CustomerRecord& customer);
// One sale of a customer's purchases list.
std::vector<std::string> PurchaseRowCells(const ActivityRecord& sale,
                                          std::span<const ItemRecord> allItems);

// The activity's date as the lists show it: "%02d/%02d/%04d" when the stored
// text reads as a date, else the stored text itself.
std::string ActivityDateText(const ActivityRecord& activity);

// The cells of one row at a time, for listings of any length: texts are
// views of the record itself, figures and dates are formatted into a buffer
// the formatter keeps, without a printf per cell. The cells stay valid until
// the next call and are the texts the functions above give.
class RowFormatter {
public:
    using Cells = std::span<const std::string_view>;

    Cells Vendor(const VendorRecord& vendor);
    Cells Item(const ItemRecord& item);
    Cells Activity(const ActivityRecord& activity, std::span<const ItemRecord> allItems);
    Cells Customer(const CustomerRecord& customer);
    Cells Purchase(const ActivityRecord& sale, std::span<const ItemRecord> allItems);

private:
    // A cell is a view of record text, or bytes of buffer_ from `begin`.
    struct Piece {
        std::string_view text;
        std::size_t begin = 0;
        std::size_t end = 0;
        bool formatted = false;
    };
    void Begin();
    void Text(std::string_view text);
    // Everything appended to buffer_ from here to the next cell is one cell.
    std::string& Formatted();
    Cells Finish();

    std::string buffer_;
    std::vector<Piece> pieces_;
    std::vector<std::string_view> cells_;
    DateTextReader dates_;
};

// Marks the item list draws in colour: stock on order (name in green) and
// stock at or below the reorder level (stock figure in red).
bool ItemHasStockOnOrder(const ItemRecord& item);
bool ItemNeedsReorder(const ItemRecord& item);

}  // namespace tavrin
