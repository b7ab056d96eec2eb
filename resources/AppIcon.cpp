/*
 * Paints the icon from vector shapes on a 32-unit grid and builds both the image and the
 * multi-size icon through that one routine, so a change to the drawing reaches them all.
 */
#include "resources/AppIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace tavrin {

void PaintAppIcon(QPainter& p, int size) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Pen widths scale too: at size 16 the factor is 0.5 and a 2-unit stroke is 1 pixel wide.
    // Dividing by 32.0 keeps the fraction, which integer division would cut to 0.
    p.scale(size / 32.0, size / 32.0);

    // Ground: a deep teal tile.
    p.setPen(QPen(QColor(0x10, 0x3a, 0x4a), 1.0));
    p.setBrush(QColor(0x1f, 0x6f, 0x8b));
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);

    // The vane: a mast and an arrow pointing into the wind.
    p.setPen(QPen(QColor(0xf5, 0xc2, 0x42), 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 4.5), QPointF(16, 14));
    QPainterPath arrow;
    arrow.moveTo(6, 8);
    arrow.lineTo(10, 5);
    arrow.lineTo(10, 7);
    arrow.lineTo(22, 7);
    arrow.lineTo(25, 4.5);
    arrow.lineTo(25, 11.5);
    arrow.lineTo(22, 9);
    arrow.lineTo(10, 9);
    arrow.lineTo(10, 11);
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf5, 0xc2, 0x42));
    p.drawPath(arrow);

    // The tally: four strokes and the one across them.
    p.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 4; ++i) {
        // Gives x = 9.5, 13.8, 18.1 and 22.4, within the slash's span of 7 to 25.
        const qreal x = 9.5 + i * 4.3;
        p.drawLine(QPointF(x, 17), QPointF(x, 27));
    }
    p.drawLine(QPointF(7, 25.5), QPointF(25, 18.5));
    p.restore();
}

QImage AppIconImage(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, and the rounded tile leaves the corners unpainted.
    image.fill(Qt::transparent);
    QPainter p(&image);
    PaintAppIcon(p, size);
    return image;
}

QIcon AppIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64}) {
        icon.addPixmap(QPixmap::fromImage(AppIconImage(size)));
    }
    return icon;
}

}  // namespace tavrin
