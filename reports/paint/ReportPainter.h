// Draws a report page: the two rules, the title and subtitle, every label
// and value and the two footnotes of a ReportLines. Plain painting on the
// QPainter it is given, so the screen view, the printer, the print preview
// and the command-line tool's PDF all come from the same code.
//
// The lines are laid out in hundredths of an inch with y growing upward; a
// ReportPlacement says where that grid lies on the device.
#pragma once

#include <QFont>
#include <QString>

#include <optional>

#include "reports/text/ReportLines.h"

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

namespace tavrin {

namespace report_layout {
// The report y drawn at the top edge of the view: 122 + 9 x 45.
inline constexpr int kTopY = 527;
// On paper the report's top lies this far below the printable area's top.
inline constexpr int kPrintTopGap = 20;
// The left column starts this far left of the centre, the right this far right.
inline constexpr int kLeftColumn = 200;
inline constexpr int kRightColumn = 100;
// The scroll area: 5 x 10 inches.
inline constexpr int kScrollWidth = 500;
inline constexpr int kScrollHeight = 1000;
// Character heights of the four fonts and the width of the rules.
inline constexpr int kTitleHeight = 28;
inline constexpr int kSubtitleHeight = 18;
inline constexpr int kTextHeight = 14;
inline constexpr int kRuleWidth = 2;
}  // namespace report_layout

struct ReportPlacement {
    int centreX = 0;                     // report x of the centre the columns hang from
    int originY = report_layout::kTopY;  // report y at the device's top edge
    double unitX = 1.0;                  // device pixels per hundredth of an inch
    double unitY = 1.0;
    // On paper: the device x no text may pass; a longer text is cut there
    // and ends in "...". None on screen, where every text is drawn whole.
    std::optional<double> rightEdge;

    int LeftX() const { return centreX - report_layout::kLeftColumn; }
    int RightX() const { return centreX + report_layout::kRightColumn; }
    double DeviceX(int x) const { return x * unitX; }
    double DeviceY(int y) const { return (originY - y) * unitY; }
};

// On screen: the centre is half the client width in pixels, taken as a
// report x, so the columns move with the window's width.
ReportPlacement ScreenPlacement(int clientWidth, const QPaintDevice& device);
// On a printed page: the centre is half the printable width, and the
// report's top lies 0.20 inch below the printable area's top.
ReportPlacement PagePlacement(const QPaintDevice& page);

// The report face at a character height in hundredths of an inch: "Times
// New Roman" where the system has it, else fontconfig's nearest serif.
QFont ReportFont(int height, int weight, bool underline, double unitY);

void DrawReport(QPainter& painter, const ReportLines& lines, const ReportPlacement& placement);

// Prints `lines` as one page on `device` (a printer, a preview's printer or
// a PDF writer), beginning and ending the painting; false when the device
// cannot be painted on, for instance an output file that cannot be written.
bool PaintReportPage(QPagedPaintDevice& device, const ReportLines& lines);

// `text` cut so that it fits `width` device pixels in `font` on `device`,
// ending in "..."; whole when it fits, empty when not even "..." does.
QString CutToWidth(const QString& text, const QFont& font, const QPaintDevice& device,
                   double width);

}  // namespace tavrin
