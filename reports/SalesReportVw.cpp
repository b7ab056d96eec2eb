/*
 * Draws one sales chart into the window, inside a margin, or onto a printed page, replacing the
 * line drawing of the base view.
 */
#include "reports/SalesReportVw.h"

#include <QPainter>

namespace tavrin {
namespace {

// The chart keeps a fifth of an inch from the window's edges.
constexpr double kMarginInches = 0.2;

}  // namespace

CSalesReportVw::CSalesReportVw(QWidget* parent) : CReportScrollView(parent) {}

void CSalesReportVw::SetChart(SalesChart chart) {
    chart_ = std::move(chart);
    // The stored chart is read at paint time, so the new one shows after this repaint.
    viewport()->update();
}

void CSalesReportVw::DrawOnScreen(QPainter& painter) {
    const double marginX = kMarginInches * viewport()->logicalDpiX();
    const double marginY = kMarginInches * viewport()->logicalDpiY();
    const QRectF area = QRectF(viewport()->rect()).adjusted(marginX, marginY, -marginX, -marginY);
    // At 96 dpi the margins take 38.4 pixels per direction; a smaller window stays blank.
    if (area.width() > 0 && area.height() > 0)
        DrawSalesChart(painter, chart_, area);
}

bool CSalesReportVw::PrintPage(QPagedPaintDevice& device) const {
    return PaintSalesChartPage(device, chart_);
}

}  // namespace tavrin
