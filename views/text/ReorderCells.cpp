/*
 * Supplies the reorder list's columns, the texts of its rows and its sorting. The column table,
 * the cells and the cases of SortValue are tied together by position, so a column that is added or
 * moved has to change in all three.
 */
#include "views/text/ReorderCells.h"

#include <algorithm>
#include <limits>

#include "data/FixedText.h"

namespace tavrin {
namespace {

constexpr ColumnSpec kReorderColumns[] = {
    {"Item Name", 130, 19},       {"In Stock", 80, 19},       {"On Order", 80, 19},
    {"Reorder Level", 100, 19},   {"Sold per Week", 100, 19}, {"Days of Cover", 100, 19},
    {"Suggested Order", 120, 19},
};

constexpr ListColumns kReorderList{"Reorder", "Reorder List", kReorderColumns};

std::string Fixed(double value, int decimals) {
    std::string out;
    AppendFixed(out, value, decimals);
    return out;
}

// The value a numeric column sorts by.
double SortValue(const ReorderRow& row, int column) {
    switch (column) {
        case 1:
            return row.inStock;
        case 2:
            return row.onOrder;
        case 3:
            return row.reorderLevel;
        case 4:
            return row.soldPerWeek;
        case 5:
            // A negative value marks an item that sold nothing. As infinity it sorts after every
            // finite cover: 12, -1, 3 comes out as 3, 12, -1.
            return row.daysOfCover < 0 ? std::numeric_limits<double>::infinity() : row.daysOfCover;
        // Column 6. Column 0 does not get here, since SortReorderRows compares names for it.
        default:
            return row.suggested;
    }
}

}  // namespace

const ListColumns& ReorderListColumns() {
    return kReorderList;
}

std::vector<std::string> ReorderRowCells(const ItemRecord& item, const ReorderRow& row) {
    return {
        std::string(FieldText(item.itemName)),
        Fixed(row.inStock, 1),
        Fixed(row.onOrder, 1),
        Fixed(row.reorderLevel, 1),
        Fixed(row.soldPerWeek, 1),
        row.daysOfCover < 0 ? std::string("-") : Fixed(row.daysOfCover, 0),
        Fixed(row.suggested, 1),
    };
}

void SortReorderRows(std::vector<ReorderRow>& rows, std::span<const ItemRecord> allItems,
                     int column) {
    const int columns = static_cast<int>(kReorderList.columns.size());
    if (column < 0 || column >= columns)
        return;
    // A row whose item index lies outside the table counts as having an empty name instead of
    // reading past the end.
    const auto nameOf = [&](const ReorderRow& row) -> std::string_view {
        if (row.item < 0 || static_cast<std::size_t>(row.item) >= allItems.size())
            return {};
        return FieldText(allItems[static_cast<std::size_t>(row.item)].itemName);
    };
    if (column == 0) {
        std::stable_sort(rows.begin(), rows.end(), [&](const ReorderRow& a, const ReorderRow& b) {
            return CompareNoCase(nameOf(a), nameOf(b)) < 0;
        });
        return;
    }
    // Equal values, including two items that sold nothing, compare as neither less, so the stable
    // sort leaves them in the order they came in.
    std::stable_sort(rows.begin(), rows.end(), [&](const ReorderRow& a, const ReorderRow& b) {
        return SortValue(a, column) < SortValue(b, column);
    });
}

}  // namespace tavrin
