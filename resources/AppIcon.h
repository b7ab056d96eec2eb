// Icon 128, the program's own icon: a weather vane over a tally mark, drawn
// at the size asked for so it stays crisp in title bars and the About box.
#pragma once

#include <QIcon>
#include <QImage>

class QPainter;

namespace tavrin {

// Paints the icon into the square (0, 0, size, size) of `painter`'s device.
void PaintAppIcon(QPainter& painter, int size);
QImage AppIconImage(int size);
// The icon at the usual sizes (16 to 64 pixels).
QIcon AppIcon();

}  // namespace tavrin
