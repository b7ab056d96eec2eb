// The reports as PDF files: the same one page that the printer gets, drawn
// by the same code through Qt's PDF writer. Needs no display: where the
// process has no GUI application yet, one on the offscreen platform stands
// for the time of the drawing.
#pragma once

#include <filesystem>
#include <string>

#include "reports/paint/SalesChartPainter.h"
#include "reports/text/ReportLines.h"

namespace tavrin {

// Writes `lines` as a one-page PDF to `path` through its temporary, so that
// a failure leaves an old file as it was. false with `error` set on failure.
bool WriteReportPdf(const ReportLines& lines, const std::filesystem::path& path,
                    std::string& error);

// The sales and stock chart as a file: a one-page PDF as printed, an SVG
// picture or a PNG image, the same drawing in each; written as the report
// PDF is.
enum class ChartFileFormat { kPdf, kSvg, kPng };
bool WriteSalesChartFile(const SalesChart& chart, ChartFileFormat format,
                         const std::filesystem::path& path, std::string& error);

}  // namespace tavrin
