/*
 * Asks the module loader for the drawing interface, passing a stamp of revision, version and type
 * sizes for the module to compare.
 */
#include "cli/ReportDrawing.h"

#include "platform/module/ProgramModule.h"

namespace tavrin {

const ReportDrawing* LoadReportDrawing(std::string& problem) {
    return LoadModuleOffer<ReportDrawing>(
        kReportDrawingFile, kReportDrawingEntryName, "the drawing of reports of Tallyvane",
        {kReportDrawingRevision, TAVRIN_VERSION, {sizeof(ReportLines), sizeof(SalesChart)}},
        problem);
}

}  // namespace tavrin
