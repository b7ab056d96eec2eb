// A list as printing and export read it: column captions, on-screen widths and
// the cell texts of each row, fetched one row at a time.
//
// The list views implement it; printing never holds more than one row, so a
// list of any length prints and exports in constant memory.
#pragma once

#include <string>
#include <vector>

namespace tavrin {

class IListSource {
public:
    virtual ~IListSource() = default;

    virtual int ColumnCount() const = 0;
    virtual std::string ColumnCaption(int column) const = 0;
    // Pixels on screen; 0 or less for a column that is shut.
    virtual int ColumnWidth(int column) const = 0;
    virtual int RowCount() const = 0;
    // The texts of row `row` (0 <= row < RowCount()), whole, one per column.
    virtual std::vector<std::string> RowCells(int row) const = 0;
};

}  // namespace tavrin
