// `report ... --pdf FILE`: the report's one printed page as a PDF file,
// drawn without a display and written whole or not at all.
#include <gmock/gmock.h>

#include <regex>

#include "reports/PdfText.h"
#include "tests/cli/CliFixture.h"

namespace tavrin::testing {
namespace {

using ::testing::HasSubstr;

std::string Squeezed(const std::string& text) {
    return std::regex_replace(text, std::regex("[ \t]+"), " ");
}

TEST_F(CliTest, ReportPdfIsOnePageWithEveryLineThatTheTextGives) {
    WriteShop();
    // Record bytes beyond ASCII come out as the same characters in both.
    SetField(items_[1].description, "Caf\xe9 tins, \x80 2 each");
    WriteData("Items.DDG", RecordBytes(items_));
    const std::vector<std::vector<std::string>> reports = {{"inventory"}, {"item", "bolt"}};
    for (const auto& report : reports) {
        std::vector<std::string> args = {"report"};
        args.insert(args.end(), report.begin(), report.end());
        const CliResult text = Run(args);
        ASSERT_EQ(text.status, 0) << text.err;

        args.insert(args.end(), {"--pdf", "report.pdf"});  // relative: in the data directory
        const CliResult pdf = Run(args);
        ASSERT_EQ(pdf.status, 0) << pdf.err;
        EXPECT_EQ(pdf.out, "");
        EXPECT_EQ(pdf.err, "");

        const QString file = QString::fromStdString((data_ / "report.pdf").string());
        ASSERT_EQ(PdfPageCount(file), 1) << report[0];
        const auto pages = PdfPageLines(file);
        ASSERT_EQ(pages.size(), 1u);
        std::string page;
        for (const std::string& line : pages[0])
            page += Squeezed(line) + "\n";
        for (const std::string& line : Lines(text.out)) {
            for (const std::string& part :
                 {line.substr(0, line.find('\t')), line.substr(line.find('\t') + 1)})
                EXPECT_THAT(page, HasSubstr(Squeezed(part))) << report[0];
        }
    }
}

TEST_F(CliTest, AReportPdfThatCannotBeWrittenIsToldAndLeavesTheOldFile) {
    WriteShop();
    // A folder in the file's place cannot be replaced by the new page.
    std::filesystem::create_directory(data_ / "report.pdf");
    const auto before = Snapshot();
    CliResult r = Run({"report", "inventory", "--pdf", "report.pdf"});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("cannot write"));
    EXPECT_EQ(Snapshot(), before);  // no temporary left behind either

    r = Run({"report", "inventory", "--pdf", "missing/report.pdf"});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("missing/report.pdf"));

    r = Run({"report", "inventory", "--pdf"});
    EXPECT_EQ(r.status, 2);
}

}  // namespace
}  // namespace tavrin::testing
