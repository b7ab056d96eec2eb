// The drawing of reports and charts into PDF, SVG and PNG files, which needs
// Qt's painting and its score of libraries. It lives in a module of its own
// (tavrin-draw.so beside the binaries, see platform/module/ProgramModule.h),
// loaded by the first command that draws, so that no other command of the
// tool loads them. No exception comes out of it.
#pragma once

#include <memory>
#include <string>

#include "cli/draw/ChartFileFormat.h"
#include "reports/paint/SalesChart.h"
#include "reports/text/ReportLines.h"

namespace tavrin {

// Draws report pages into PDF files; the GUI application that needs lives
// as long as it does.
class ReportPdfDrawing {
public:
    virtual ~ReportPdfDrawing() = default;
    // Finds and reads the fonts of a report page ahead of Draw, for a
    // caller that waits on other work meanwhile.
    virtual void Prepare() = 0;
    // false with `error` set on failure.
    virtual bool Draw(const ReportLines& lines, std::string& pdf, std::string& error) = 0;
};

class ReportDrawing {
public:
    // nullptr with `error` when there is not enough memory.
    virtual std::unique_ptr<ReportPdfDrawing> MakeReportPdfDrawer(std::string& error) const = 0;
    virtual bool DrawSalesChartFile(const SalesChart& chart, ChartFileFormat format,
                                    std::string& bytes, std::string& error) const = 0;

protected:
    ~ReportDrawing() = default;
};

// Counted up whenever the class above changes.
inline constexpr int kReportDrawingRevision = 3;
// The module's one entry point (a ModuleEntry<ReportDrawing>).
inline constexpr char kReportDrawingEntryName[] = "tavrin_report_drawing";
inline constexpr char kReportDrawingFile[] = "tavrin-draw.so";

// Loads the module on the first call; nullptr with `problem` when it cannot.
const ReportDrawing* LoadReportDrawing(std::string& problem);

}  // namespace tavrin
