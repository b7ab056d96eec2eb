// The reports as PDF files: the same one page that the printer gets, drawn
// by the same code through Qt's PDF writer. Needs no display: where the
// process has no GUI application yet, one on the offscreen platform stands
// for the time of the drawing.
#pragma once

#include <filesystem>
#include <string>

#include "reports/text/ReportLines.h"

namespace tavrin {

// Writes `lines` as a one-page PDF to `path` through its temporary, so that
// a failure leaves an old file as it was. false with `error` set on failure.
bool WriteReportPdf(const ReportLines& lines, const std::filesystem::path& path,
                    std::string& error);

}  // namespace tavrin
