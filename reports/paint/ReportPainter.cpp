/*
 * Turns a report's lines into painter calls, on screen or on paper. A placement is made first, by
 * ScreenPlacement or PagePlacement, and holds the scale and origin by which DrawReport converts
 * every report coordinate and font height to device pixels. The paper placement also sets a right
 * edge, which makes DrawTextAt shorten texts through CutToWidth. PaintReportPage wraps these steps
 * in one begin and end on the device.
 */
#include "reports/paint/ReportPainter.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>

#include "platform/QtText.h"

namespace tavrin {
namespace {

using namespace report_layout;

constexpr int kNormal = 400;
constexpr int kLabelWeight = 600;

// Gives device pixels per hundredth of an inch, so 96 dpi yields 0.96 and 600 dpi yields 6.
double UnitsPerInch(int dpi) {
    return dpi / 100.0;
}

// Draws `text` with its top-left corner at report (x, y); on paper it stops
// at the right edge.
void DrawTextAt(QPainter& painter, const ReportPlacement& placement, int x, int y,
                const std::string& text) {
    const double left = placement.DeviceX(x);
    QString shown = ToQString(text);
    if (placement.rightEdge)
        shown = CutToWidth(shown, painter.font(), *painter.device(), *placement.rightEdge - left);
    if (shown.isEmpty())
        return;
    const QFontMetricsF metrics(painter.font(), painter.device());
    // drawText expects the baseline, so the ascent is added to bring the top of the text to y.
    painter.drawText(QPointF(left, placement.DeviceY(y) + metrics.ascent()), shown);
}

void DrawRule(QPainter& painter, const ReportPlacement& placement, int y) {
    const double deviceY = placement.DeviceY(y);
    painter.drawLine(QPointF(placement.DeviceX(placement.LeftX()), deviceY),
                     QPointF(placement.DeviceX(placement.RightX()), deviceY));
}

}  // namespace

ReportPlacement ScreenPlacement(int clientWidth, const QPaintDevice& device) {
    ReportPlacement placement;
    // Pixels are used as report units without conversion. A client width of 800 at 96 dpi gives
    // centre 400, so the left column is at report x 200, which is pixel 192.
    placement.centreX = clientWidth / 2;
    placement.originY = kTopY;
    placement.unitX = UnitsPerInch(device.logicalDpiX());
    placement.unitY = UnitsPerInch(device.logicalDpiY());
    return placement;
}

ReportPlacement PagePlacement(const QPaintDevice& page) {
    ReportPlacement placement;
    placement.unitX = UnitsPerInch(page.logicalDpiX());
    placement.unitY = UnitsPerInch(page.logicalDpiY());
    // Here the width is converted to hundredths first: 4800 pixels at 600 dpi are 800 units, so
    // the centre is 400 and the columns start at pixels 1200 and 3000.
    placement.centreX = static_cast<int>(page.width() / placement.unitX) / 2;
    placement.originY = kTopY + kPrintTopGap;
    placement.rightEdge = page.width();
    return placement;
}

QFont ReportFont(int height, int weight, bool underline, double unitY) {
    // A face fontconfig lacks is replaced by its nearest serif; the style
    // hint keeps Qt from falling back to its sans default instead.
    QFont font(QStringLiteral("Times New Roman"));
    font.setStyleHint(QFont::Serif, QFont::PreferQuality);
    // The height is scaled to the device here, so it is set in pixels and not in points: 14 at
    // 0.96 rounds to 13. Qt needs a pixel size above 0, hence the lower bound.
    font.setPixelSize(std::max(1, qRound(height * unitY)));
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setUnderline(underline);
    return font;
}

QString CutToWidth(const QString& text, const QFont& font, const QPaintDevice& device,
                   double width) {
    const QFontMetricsF metrics(font, const_cast<QPaintDevice*>(&device));
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const QString dots = QStringLiteral("...");
    // The longest start of the text that fits with the dots after it.
    qsizetype fits = -1;
    qsizetype low = 0;
    // The whole text is known not to fit, so the search starts one character short of it. With
    // 6-pixel letters, 6 pixels for the dots and a width of 40, a ten-letter text tries 4, 7, 5
    // and 6 letters and keeps 5, which take 36 pixels.
    qsizetype high = text.size() - 1;
    while (low <= high) {
        const qsizetype middle = (low + high) / 2;
        if (metrics.horizontalAdvance(text.left(middle) + dots) <= width) {
            fits = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    // A count of 0 still returns the dots; -1 means that even they were too wide.
    return fits < 0 ? QString() : text.left(fits) + dots;
}

void DrawReport(QPainter& painter, const ReportLines& lines, const ReportPlacement& placement) {
    painter.save();
    const double unitY = placement.unitY;
    const int left = placement.LeftX();

    painter.setPen(QPen(Qt::black, kRuleWidth * unitY, Qt::SolidLine, Qt::RoundCap));
    DrawRule(painter, placement, ReportLines::kTopRuleY);
    DrawRule(painter, placement, ReportLines::kBottomRuleY);

    // Replaces the thick pen of the rules before any text is drawn.
    painter.setPen(Qt::black);
    painter.setFont(ReportFont(kTitleHeight, kNormal, false, unitY));
    DrawTextAt(painter, placement, left, ReportLines::kTitleY, lines.title);
    painter.setFont(ReportFont(kSubtitleHeight, kNormal, false, unitY));
    DrawTextAt(painter, placement, left, ReportLines::kSubtitleY, lines.subtitle);

    const QFont labelFont = ReportFont(kTextHeight, kLabelWeight, true, unitY);
    const QFont valueFont = ReportFont(kTextHeight, kNormal, false, unitY);
    for (const ReportEntry& entry : lines.entries) {
        const int x = entry.column == ReportColumn::kLeft ? left : placement.RightX();
        painter.setFont(labelFont);
        DrawTextAt(painter, placement, x, entry.labelY, entry.label);
        painter.setFont(valueFont);
        DrawTextAt(painter, placement, x, entry.valueY, entry.value);
    }
    // Needed when there are no entries, as the subtitle's font would otherwise still be set for
    // the footnotes.
    painter.setFont(valueFont);
    for (const ReportFootnote& footnote : lines.footnotes)
        DrawTextAt(painter, placement, left, footnote.y, footnote.text);
    painter.restore();
}

bool PaintReportPage(QPagedPaintDevice& device, const ReportLines& lines) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    DrawReport(painter, lines, PagePlacement(device));
    return painter.end();
}

}  // namespace tavrin
