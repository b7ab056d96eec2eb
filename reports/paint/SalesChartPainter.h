// Draws the sales and stock chart inside a rectangle of a QPainter: the title,
// three panels over the same months (bars of the quantity sold, bars of the
// gross takings, the line of the stock at each month's end), each with its
// value axis, the months under the last panel and the footnote. The window,
// the printer and the tool's PDF, SVG and PNG all come from this code.
#pragma once

#include <QRectF>

#include "reports/paint/SalesChart.h"

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

namespace tavrin {

// Draws `chart` inside `area` (device pixels of the painter's device).
void DrawSalesChart(QPainter& painter, const SalesChart& chart, const QRectF& area);

// The rectangle a page gives the chart: the printable area's width, and a
// height in keeping with it, from the top.
QRectF ChartPageArea(const QPaintDevice& page);

// Prints `chart` as one page on `device`; false when the device cannot be
// painted on.
bool PaintSalesChartPage(QPagedPaintDevice& device, const SalesChart& chart);

}  // namespace tavrin
