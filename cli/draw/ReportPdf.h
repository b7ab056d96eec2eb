// The reports as PDF files: the same one page that the printer gets, drawn
// by the same code through Qt's PDF writer. Needs no display: where the
// process has no GUI application yet, one on the offscreen platform stands
// for the time of the drawing.
#pragma once

#include <string>

#include "reports/paint/SalesChartPainter.h"
#include "reports/text/ReportLines.h"

namespace tavrin {

// Draws `lines` as a one-page PDF into `pdf`. false with `error` set on
// failure.
bool DrawReportPdf(const ReportLines& lines, std::string& pdf, std::string& error);

// The sales and stock chart as a file's bytes: a one-page PDF as printed, an
// SVG picture or a PNG image, the same drawing in each. false with `error`
// set on failure.
enum class ChartFileFormat { kPdf, kSvg, kPng };
bool DrawSalesChartFile(const SalesChart& chart, ChartFileFormat format, std::string& bytes,
                        std::string& error);

}  // namespace tavrin
