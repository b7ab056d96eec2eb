// Writes the program's icon for the desktop's icon theme: PNG files at the
// theme's fixed sizes and one SVG, all painted by the same code as the
// window icon, so the menu entry and the title bar show the same picture.
//
//   tavrin_make_app_icons OUTDIR NAME   ->  OUTDIR/SIZExSIZE/NAME.png, OUTDIR/scalable/NAME.svg
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgGenerator>

#include <cstdio>

#include "resources/AppIcon.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTDIR NAME\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);

    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString dir = QStringLiteral("%1/%2x%2").arg(out).arg(size);
        if (!QDir().mkpath(dir) ||
            !tavrin::AppIconImage(size).save(dir + "/" + name + ".png", "PNG")) {
            std::fprintf(stderr, "cannot write the %dx%d icon in %s\n", size, size,
                         qPrintable(dir));
            return 1;
        }
    }

    const QString scalable = out + "/scalable";
    if (!QDir().mkpath(scalable)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(scalable));
        return 1;
    }
    QSvgGenerator svg;
    svg.setFileName(scalable + "/" + name + ".svg");
    svg.setSize(QSize(256, 256));
    svg.setViewBox(QRect(0, 0, 256, 256));
    svg.setTitle(QStringLiteral("Tallyvane"));
    QPainter painter;
    if (!painter.begin(&svg)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(svg.fileName()));
        return 1;
    }
    tavrin::PaintAppIcon(painter, 256);
    painter.end();
    return 0;
}
