// The drawing of reports and charts into PDF, SVG and PNG files, which needs
// Qt's painting and its score of libraries. It lives in a module of its own
// (tavrin-draw.so beside the binaries, see platform/module/ProgramModule.h),
// loaded by the first command that draws, so that no other command of the
// tool loads them. No exception comes out of it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "cli/draw/ReportPdf.h"

namespace tavrin {

class ReportDrawing {
public:
    virtual bool DrawReportPdf(const ReportLines& lines, std::string& pdf,
                               std::string& error) const = 0;
    // false when there is not enough memory.
    virtual bool MakeSalesChart(SalesHistory history, std::string_view itemName,
                                SalesChart& chart) const = 0;
    virtual bool DrawSalesChartFile(const SalesChart& chart, ChartFileFormat format,
                                    std::string& bytes, std::string& error) const = 0;

protected:
    ~ReportDrawing() = default;
};

// What the tool and the module must agree on before either calls the other.
struct ReportDrawingStamp {
    // Counted up whenever the class above changes.
    static constexpr int kRevision = 1;

    int revision = kRevision;
    std::string_view version;  // the project's
    std::size_t lines = 0;
    std::size_t chart = 0;

    bool operator==(const ReportDrawingStamp&) const = default;
};

// The module's one entry point: its drawing, or nullptr when `caller` is not
// its own stamp.
using ReportDrawingEntry = const ReportDrawing*(const ReportDrawingStamp* caller);
inline constexpr char kReportDrawingEntryName[] = "tavrin_report_drawing";
inline constexpr char kReportDrawingFile[] = "tavrin-draw.so";

// Loads the module on the first call; nullptr with `problem` when it cannot.
const ReportDrawing* LoadReportDrawing(std::string& problem);

}  // namespace tavrin
