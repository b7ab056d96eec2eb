// The focus cue of owner-drawn rows: a dotted one-pixel rectangle whose dots
// invert what is under them, so it shows on any fill, the selection colour
// included, and adds no tint of its own.
#pragma once

class QPainter;
class QRect;

namespace tavrin {

// Inverts every other pixel of the edge of `rect`, the dots aligned to the
// painter's device so that neighbouring rectangles join up.
void DrawFocusRect(QPainter& painter, const QRect& rect);

}  // namespace tavrin
