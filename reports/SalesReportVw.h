// CSalesReportVw: the sales and stock chart of one item or of the whole
// inventory, as of the moment it was made. Fits itself to the window; printed
// and previewed as one page. It keeps the figures it was handed and reads no
// table while drawing.
#pragma once

#include <string>

#include "reports/ReportScrollView.h"
#include "reports/paint/SalesChartPainter.h"

namespace tavrin {

class CSalesReportVw : public CReportScrollView {
    Q_OBJECT
public:
    explicit CSalesReportVw(QWidget* parent = nullptr);

    void SetChart(SalesChart chart);
    const SalesChart& Chart() const { return chart_; }

    std::string DocumentName() const override { return "Sales and Stock"; }

protected:
    void DrawOnScreen(QPainter& painter) override;
    bool PrintPage(QPagedPaintDevice& device) const override;
    bool Scrolls() const override { return false; }

private:
    SalesChart chart_;
};

}  // namespace tavrin
