// The columns of the five lists: caption, default on-screen width and how many
// characters of a cell the row painter draws at most.
//
// The descriptions are static tables; a caller holds the returned reference
// for as long as it likes. The GUI views build their headers from them and the
// command-line tool and the text export use the same captions and widths.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace tavrin {

struct ColumnSpec {
    const char* caption;
    int defaultWidth;  // pixels
    int drawnChars;    // the painter shows at most this many characters of a cell
};

struct ListColumns {
    const char* settingsSection;  // where widths are remembered; "" when they are not
    const char* printTitle;       // title of the printed and exported list
    std::span<const ColumnSpec> columns;

    std::vector<std::string> Captions() const;
    std::vector<int> DefaultWidths() const;
};

const ListColumns& VendorListColumns();
const ListColumns& ItemListColumns();
const ListColumns& ActivityListColumns();
const ListColumns& CustomerListColumns();
const ListColumns& PurchaseListColumns();

// The part of a cell's text that the painter draws before fitting it to the
// column: at most `drawnChars` characters.
std::string DrawnCellText(const std::string& cell, int drawnChars);

}  // namespace tavrin
