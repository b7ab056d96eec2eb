/*
 * Paints a sales chart as three stacked panels, two with bars and one with a line, over a shared
 * row of months. DrawSalesChart saves the painter's state and runs a short-lived ChartDrawing over
 * the given area; PaintSalesChartPage does the same for one page of a device. Draw works inwards
 * from both ends: headings move the top edge down, the footnote and month labels move the bottom
 * edge up, and the panels share what is left. It also fixes the plot's left and right edges, which
 * the panel and month drawing depend on.
 */
#include "reports/paint/SalesChartPainter.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>

#include "platform/QtText.h"
#include "reports/paint/ReportPainter.h"

namespace tavrin {
namespace {

using namespace report_layout;

constexpr int kNormal = 400;
constexpr int kBold = 600;
// Sizes in hundredths of an inch.
constexpr int kAxisTextHeight = 11;
constexpr int kGap = 8;
constexpr int kTickLength = 4;

const QColor kSoldColour(0x1f, 0x5f, 0xb8);
const QColor kGrossColour(0x23, 0x9b, 0x3a);
const QColor kStockColour(0xd4, 0x2a, 0x2a);
const QColor kGridColour(0xd0, 0xd0, 0xd0);

enum class Mark { kBars, kLine };

// Describes one panel, so that a single DrawPanel serves all three. The axis pointer refers into
// the chart's text, which must outlive the panel, and the member pointer picks the figure to plot
// from a month.
struct Panel {
    const ChartAxis* axis;
    QColor colour;
    Mark mark;
    double MonthFigures::*value;
};

// Holds references to the painter and the chart, so both must outlive it. It leaves font, pen and
// brush changed; the caller restores them.
class ChartDrawing {
public:
    ChartDrawing(QPainter& painter, const SalesChart& chart, const QRectF& area)
        : painter_(painter),
          chart_(chart),
          area_(area),
          unit_(painter.device()->logicalDpiY() / 100.0) {}

    void Draw() {
        const SalesChartText& text = chart_.text;
        double y = area_.top();
        y = DrawLine(text.title, ReportFont(kTitleHeight, kNormal, false, unit_), y);
        y = DrawLine(text.subtitle, ReportFont(kSubtitleHeight, kNormal, false, unit_), y);
        y += kGap * unit_;
        const QFont small = ReportFont(kAxisTextHeight, kNormal, false, unit_);
        const double lineHeight = QFontMetricsF(small, painter_.device()).height();
        double bottom = area_.bottom();
        if (!text.footnote.empty()) {
            painter_.setFont(ReportFont(kTextHeight, kNormal, false, unit_));
            const QFontMetricsF metrics(painter_.font(), painter_.device());
            bottom = area_.bottom() - metrics.height();
            DrawText(text.footnote, QPointF(area_.left(), bottom + metrics.ascent()));
            bottom -= kGap * unit_;
        }
        // With no months the note stands in for the panels. Returning here also keeps Column from
        // dividing by zero.
        if (chart_.history.months.empty()) {
            DrawLine(text.emptyNote, ReportFont(kTextHeight, kNormal, false, unit_), y);
            return;
        }
        // Room for the months and their years under the last panel.
        bottom -= 2 * lineHeight + kTickLength * unit_;
        const Panel panels[] = {
            {&text.sold, kSoldColour, Mark::kBars, &MonthFigures::quantitySold},
            {&text.gross, kGrossColour, Mark::kBars, &MonthFigures::gross},
            {&text.stock, kStockColour, Mark::kLine, &MonthFigures::stockAtEnd},
        };
        // DrawPanel and DrawMonths draw with the painter's current font, so it must be the small
        // one from here on.
        painter_.setFont(small);
        double tickWidth = 0;
        const QFontMetricsF metrics(small, painter_.device());
        for (const Panel& panel : panels)
            for (const ChartTick& tick : panel.axis->ticks)
                tickWidth = std::max(tickWidth, metrics.horizontalAdvance(ToQString(tick.text)));
        // The widest tick label of all three panels sets one left edge, so a month lies at the
        // same x in each of them. Labels end 8 units left of the plot and 12 are reserved, which
        // leaves 4 units beside the widest label.
        plotLeft_ = area_.left() + tickWidth + (kGap + kTickLength) * unit_;
        plotRight_ = area_.right() - kGap * unit_;
        const double panelHeight = (bottom - y) / 3;
        for (const Panel& panel : panels) {
            // Each caption keeps clear of the panel above it.
            const double captionTop = y + kGap * unit_;
            // With a unit of 1 pixel, a line height of 12 and a panel height of 100, the caption
            // starts 8 below the panel's top and the plot 24 below it, leaving 76 for the plot.
            const double top = captionTop + lineHeight + kGap * unit_ / 2;
            DrawText(panel.axis->caption, QPointF(plotLeft_, captionTop + metrics.ascent()), kBold);
            DrawPanel(panel, QRectF(QPointF(plotLeft_, top), QPointF(plotRight_, y + panelHeight)));
            y += panelHeight;
        }
        DrawMonths(y, metrics);
    }

private:
    // Takes the top of the line, not its baseline, and returns the y just below it, so that calls
    // can be chained down the area.
    double DrawLine(const std::string& text, const QFont& font, double y) {
        painter_.setFont(font);
        const QFontMetricsF metrics(font, painter_.device());
        DrawText(text, QPointF(area_.left(), y + metrics.ascent()));
        return y + metrics.height();
    }

    // Text cut at the area's right edge.
    void DrawText(const std::string& text, QPointF at, int weight = kNormal) {
        // The size comes from the painter's current font and only the weight is changed. It is set
        // back to normal at the end, or the tick labels after a bold caption would be bold too.
        QFont font = painter_.font();
        font.setWeight(static_cast<QFont::Weight>(weight));
        painter_.setFont(font);
        const QString shown =
            CutToWidth(ToQString(text), font, *painter_.device(), area_.right() - at.x());
        painter_.setPen(Qt::black);
        painter_.drawText(at, shown);
        font.setWeight(static_cast<QFont::Weight>(kNormal));
        painter_.setFont(font);
    }

    // The width of one month's slot. It needs the plot edges set and at least one month.
    double Column() const {
        return (plotRight_ - plotLeft_) / static_cast<double>(chart_.history.months.size());
    }

    void DrawPanel(const Panel& panel, const QRectF& plot) {
        const ChartAxis& axis = *panel.axis;
        // Maps axis.low to the plot's bottom and axis.high to its top, so the two must differ.
        // With low -20, high 80 and a height of 200, a value of 30 lies 100 above the bottom and
        // zero lies 40 above it.
        const auto toY = [&](double value) {
            return plot.bottom() - (value - axis.low) / (axis.high - axis.low) * plot.height();
        };
        const QFontMetricsF metrics(painter_.font(), painter_.device());
        for (const ChartTick& tick : axis.ticks) {
            const double y = toY(tick.value);
            // A pen of width 0 is cosmetic in Qt: one pixel wide at any resolution. The grid is
            // drawn first so that the bars and the line cover it.
            painter_.setPen(QPen(kGridColour, 0));
            painter_.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
            painter_.setPen(QPen(Qt::black, 0));
            painter_.drawLine(QPointF(plot.left() - kTickLength * unit_, y),
                              QPointF(plot.left(), y));
            const QString label = ToQString(tick.text);
            // The label is right-aligned before the tick and centred on its line: an ascent of 9
            // and a descent of 3 put the baseline 3 below y, so the text reaches from 6 above to 6
            // below.
            painter_.drawText(QPointF(plot.left() - kTickLength * unit_ - kGap * unit_ / 2 -
                                          metrics.horizontalAdvance(label),
                                      y + metrics.ascent() / 2 - metrics.descent() / 2),
                              label);
        }
        const auto& months = chart_.history.months;
        const double column = Column();
        if (panel.mark == Mark::kBars) {
            painter_.setPen(Qt::NoPen);
            painter_.setBrush(panel.colour);
            const double zero = toY(0);
            for (std::size_t i = 0; i < months.size(); ++i) {
                const double top = toY(months[i].*panel.value);
                // A bar fills the middle 60 percent of its slot: in a slot 50 wide it starts 10 in
                // and is 30 wide, leaving 20 between neighbours. Taking the lesser and greater y
                // lets a negative value hang below the zero line.
                const double x = plot.left() + column * (static_cast<double>(i) + 0.2);
                painter_.drawRect(QRectF(QPointF(x, std::min(top, zero)),
                                         QPointF(x + column * 0.6, std::max(top, zero))));
            }
        } else {
            QPainterPath path;
            for (std::size_t i = 0; i < months.size(); ++i) {
                // Points sit at the middle of the slot, which is also the centre of the bars in
                // the panels above.
                const QPointF point(plot.left() + column * (static_cast<double>(i) + 0.5),
                                    toY(months[i].*panel.value));
                if (i == 0)
                    path.moveTo(point);
                else
                    path.lineTo(point);
            }
            // Without this the path would be filled as an area.
            painter_.setBrush(Qt::NoBrush);
            painter_.setPen(
                QPen(panel.colour, 2 * unit_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter_.drawPath(path);
            painter_.setBrush(panel.colour);
            painter_.setPen(Qt::NoPen);
            const double dot = 2 * unit_;
            // The dots also make a history of a single month visible, as its path has no segment
            // to stroke.
            for (std::size_t i = 0; i < months.size(); ++i)
                painter_.drawEllipse(QPointF(plot.left() + column * (static_cast<double>(i) + 0.5),
                                             toY(months[i].*panel.value)),
                                     dot, dot);
        }
        painter_.setBrush(Qt::NoBrush);
        painter_.setPen(QPen(Qt::black, 0));
        painter_.drawLine(plot.bottomLeft(), plot.bottomRight());
        painter_.drawLine(plot.topLeft(), plot.bottomLeft());
        // Drawn just when zero lies strictly inside the axis; with low at 0 the bottom line
        // already marks it.
        if (axis.low < 0 && axis.high > 0)
            painter_.drawLine(QPointF(plot.left(), toY(0)), QPointF(plot.right(), toY(0)));
    }

    // The months under the last panel; where they would run into each other
    // only every second (or third...) is labelled, the Januaries' years kept.
    void DrawMonths(double y, const QFontMetricsF& metrics) {
        const SalesChartText& text = chart_.text;
        const double column = Column();
        double widest = 0;
        for (const std::string& label : text.monthLabels)
            widest = std::max(widest, metrics.horizontalAdvance(ToQString(label)));
        // Labels get a quarter of their width as spacing. If the widest takes 24 and a slot is 20,
        // 30 / 20 rounds up to 2, so months 0, 2, 4 and so on are labelled. Wide slots give 1,
        // which labels them all.
        const std::size_t every =
            static_cast<std::size_t>(std::max(1.0, std::ceil(widest * 1.25 / column)));
        painter_.setPen(QPen(Qt::black, 0));
        const double labelTop = y + kTickLength * unit_;
        for (std::size_t i = 0; i < text.monthLabels.size(); ++i) {
            const double centre = plotLeft_ + column * (static_cast<double>(i) + 0.5);
            painter_.drawLine(QPointF(centre, y), QPointF(centre, y + kTickLength * unit_ / 2));
            if (i % every == 0) {
                const QString month = ToQString(text.monthLabels[i]);
                painter_.drawText(QPointF(centre - metrics.horizontalAdvance(month) / 2,
                                          labelTop + metrics.ascent()),
                                  month);
            }
            // Tested apart from the month's label, so a year shows even where its month is
            // skipped. The year labels are read by the same index and must be as many as the month
            // labels.
            if (!text.yearLabels[i].empty()) {
                const QString year = ToQString(text.yearLabels[i]);
                // A year centred under the first month could start left of the area, so it is held
                // at the edge.
                const double left =
                    std::max(area_.left(), centre - metrics.horizontalAdvance(year) / 2);
                painter_.drawText(QPointF(left, labelTop + metrics.height() + metrics.ascent()),
                                  year);
            }
        }
    }

    QPainter& painter_;
    const SalesChart& chart_;
    QRectF area_;
    // Device pixels per hundredth of an inch, taken from the vertical resolution and used in both
    // directions.
    double unit_;
    double plotLeft_ = 0;
    double plotRight_ = 0;
};

}  // namespace

void DrawSalesChart(QPainter& painter, const SalesChart& chart, const QRectF& area) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    ChartDrawing(painter, chart, area).Draw();
    painter.restore();
}

QRectF ChartPageArea(const QPaintDevice& page) {
    const double width = page.width();
    // A chart much taller than wide reads badly; a landscape page gets its
    // whole height.
    const double height = std::min<double>(page.height(), width * 1.1);
    return QRectF(0, 0, width, height);
}

bool PaintSalesChartPage(QPagedPaintDevice& device, const SalesChart& chart) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    DrawSalesChart(painter, chart, ChartPageArea(device));
    return painter.end();
}

}  // namespace tavrin
