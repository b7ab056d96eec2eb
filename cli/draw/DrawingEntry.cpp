// The drawing module's entry point: the tool's PDF, SVG and PNG drawing
// behind the interface the tool calls. Nothing but the entry point is
// exported.
#include <new>

#include "cli/ReportDrawing.h"
#include "cli/draw/ReportPdf.h"
#include "platform/module/ProgramModule.h"

namespace tavrin {
namespace {

// No exception leaves the module.
template <typename Call>
bool Guarded(std::string& error, Call call) noexcept {
    try {
        // A call that returns false keeps the error text it set itself; only an exception replaces
        // it.
        return call();
    } catch (const std::bad_alloc&) {
        error = "there is not enough memory to draw it";
    } catch (...) {
        error = "it cannot be drawn";
    }
    return false;
}

class QtPdfDrawing final : public ReportPdfDrawing {
public:
    void Prepare() override {
        // Prepare has no way to report failure, so the text is dropped; Draw reports its own
        // errors later.
        std::string ignored;
        (void)Guarded(ignored, [&] {
            drawer_.Prepare();
            return true;
        });
    }
    bool Draw(const ReportLines& lines, std::string& pdf, std::string& error) override {
        return Guarded(error, [&] { return drawer_.Draw(lines, pdf, error); });
    }

private:
    ReportPdfDrawer drawer_;
};

class QtDrawing final : public ReportDrawing {
public:
    std::unique_ptr<ReportPdfDrawing> MakeReportPdfDrawer(std::string& error) const override {
        // Stays null if construction throws, as the assignment is then never reached; the caller
        // gets nullptr with `error` set.
        std::unique_ptr<ReportPdfDrawing> drawer;
        (void)Guarded(error, [&] {
            drawer = std::make_unique<QtPdfDrawing>();
            return true;
        });
        return drawer;
    }
    bool DrawSalesChartFile(const SalesChart& chart, ChartFileFormat format, std::string& bytes,
                            std::string& error) const override {
        // The qualified name is needed: unqualified, it would find this member, which hides the
        // namespace's function.
        return Guarded(error,
                       [&] { return tavrin::DrawSalesChartFile(chart, format, bytes, error); });
    }
};

const QtDrawing kDrawing{};

}  // namespace
}  // namespace tavrin

extern "C" [[gnu::visibility("default")]] const tavrin::ReportDrawing* tavrin_report_drawing(
    const tavrin::ModuleStamp* caller) {
    // Built from the same constants and sizes as the stamp in LoadReportDrawing. If the caller was
    // built with another size of ReportLines, say, the stamps differ and it gets nullptr instead
    // of an interface whose data it would misread.
    const tavrin::ModuleStamp mine{tavrin::kReportDrawingRevision,
                                   TAVRIN_VERSION,
                                   {sizeof(tavrin::ReportLines), sizeof(tavrin::SalesChart)}};
    return caller != nullptr && *caller == mine ? &tavrin::kDrawing : nullptr;
}
