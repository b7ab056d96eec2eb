// How a list cell's text is cut to its column: the rule the row painter uses,
// as a plain function so that it can be checked without a screen.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tavrin {

// `text` cut to a column `columnWidth` pixels wide, given how wide a text is
// drawn (`textWidth`). A text no wider than the column less 8 pixels stays
// whole; otherwise it is cut until it is, one character more goes and "..."
// is appended, which may run past the room: the painter clips it. The cut
// always ends, at the latest at the empty text.
std::string FitCellText(std::string_view text, int columnWidth,
                        const std::function<int(std::string_view)>& textWidth);

// The room a cell's text is drawn in, relative to the column's left edge:
// 2 pixels in from it and `columnWidth` - 4 pixels across.
inline constexpr int kCellTextInset = 2;
inline constexpr int CellTextRoom(int columnWidth) {
    return columnWidth - 4;
}

}  // namespace tavrin
