// The reports as PDF files: the same one page that the printer gets, drawn
// by the same code through Qt's PDF writer. Needs no display: where the
// process has no GUI application yet, one on the offscreen platform stands
// for the time of the drawing.
#pragma once

#include <memory>
#include <string>

#include "cli/draw/ChartFileFormat.h"
#include "reports/paint/SalesChartPainter.h"
#include "reports/text/ReportLines.h"

namespace tavrin {

// Draws report pages as one-page PDF files, with the GUI application that
// fonts and painting need for as long as it lives.
class ReportPdfDrawer {
public:
    ReportPdfDrawer();
    ~ReportPdfDrawer();
    ReportPdfDrawer(const ReportPdfDrawer&) = delete;
    ReportPdfDrawer& operator=(const ReportPdfDrawer&) = delete;

    // Finds and reads the fonts of a report page ahead of Draw, by drawing
    // one that is thrown away: for a caller that waits on other work
    // meanwhile.
    void Prepare();
    // Draws `lines` into `pdf`. false with `error` set on failure.
    bool Draw(const ReportLines& lines, std::string& pdf, std::string& error);

private:
    class Gui;
    std::unique_ptr<Gui> gui_;
};

// The sales and stock chart as a file's bytes, the same drawing in each
// format. false with `error` set on failure.
bool DrawSalesChartFile(const SalesChart& chart, ChartFileFormat format, std::string& bytes,
                        std::string& error);

}  // namespace tavrin
