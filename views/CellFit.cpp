#include "views/CellFit.h"

namespace tavrin {

std::string FitCellText(std::string_view text, int columnWidth,
                        const std::function<int(std::string_view)>& textWidth) {
    std::string out(text);
    bool cut = false;
    while (!out.empty() && textWidth(out) > columnWidth - 8) {
        out.pop_back();
        cut = true;
    }
    if (cut) {
        // One character more goes than the room needs: the list has always
        // cut this way, and "..." may then run into the clip.
        if (!out.empty())
            out.pop_back();
        out += "...";
    }
    return out;
}

}  // namespace tavrin
