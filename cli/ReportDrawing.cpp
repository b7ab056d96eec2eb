#include "cli/ReportDrawing.h"

#include "platform/module/ProgramModule.h"

namespace tavrin {
namespace {

constexpr char kWhat[] = "the drawing of reports of Tallyvane";

struct Loaded {
    const ReportDrawing* drawing = nullptr;
    std::string problem;
};

Loaded Load() {
    Loaded loaded;
    auto* entry = reinterpret_cast<ReportDrawingEntry*>(
        LoadProgramModule(kReportDrawingFile, kReportDrawingEntryName, kWhat, loaded.problem));
    if (entry == nullptr)
        return loaded;
    const ReportDrawingStamp mine{ReportDrawingStamp::kRevision, TAVRIN_VERSION,
                                  sizeof(ReportLines), sizeof(SalesChart)};
    loaded.drawing = entry(&mine);
    if (loaded.drawing == nullptr)
        loaded.problem = std::string(kWhat) + " is not the one of this program (version " +
                         TAVRIN_VERSION + "); install them together";
    return loaded;
}

}  // namespace

const ReportDrawing* LoadReportDrawing(std::string& problem) {
    static const Loaded loaded = Load();
    if (loaded.drawing == nullptr)
        problem = loaded.problem;
    return loaded.drawing;
}

}  // namespace tavrin
