/*
 * Prints text files to PDF through CFilePrint and reads the result back to check page counts, line
 * contents and positions. The fixture writes an input file, scripts the print dialog, runs the
 * print, and the tests then extract lines or words from the PDF. One test feeds TextSlotReader
 * directly, to see how lines are cut into slots without any printing. Dialog requests and message
 * boxes are recorded by scopes that live as long as the fixture.
 */
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

#include "platform/MessageBox.h"
#include "platform/PrintDialog.h"
#include "reports/FilePrint.h"
#include "reports/PdfText.h"

namespace tavrin {
namespace {

using testing::PdfPageCount;
using testing::PdfPageLines;
using testing::PdfWords;

class FilePrintTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    std::filesystem::path WriteFile(const std::string& name, const std::string& bytes) {
        std::filesystem::path path = dir_.filePath(QString::fromStdString(name)).toStdString();
        // Binary mode keeps "\r\n" and lone "\n" as given. The stream is a temporary, so the file
        // is flushed and closed before the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // "L001" ... one per line, "\r\n" line ends as list printing writes them.
    std::filesystem::path NumberedLines(int count) {
        std::string text;
        for (int i = 1; i <= count; ++i) {
            char label[16];
            std::snprintf(label, sizeof label, "L%03d\r\n", i);
            text += label;
        }
        return WriteFile("lines.prn", text);
    }
    QString Pdf() const { return dir_.filePath("out.pdf"); }

    // Prints `file` to the PDF; the scripted dialog takes pages `from` to `to`
    // when given, else all it offers.
    bool Print(const std::filesystem::path& file, int linesPerPage, int charsPerLine = 80,
               std::optional<int> from = std::nullopt, std::optional<int> to = std::nullopt,
               int leftMargin = 4, std::optional<QPageSize::PageSizeId> paper = std::nullopt) {
        // The answer has to be queued before PrintFile, which asks the dialog.
        PrintDialog::SetNextPrintToPdf(Pdf().toStdString(), from, to, paper);
        CFilePrint printer;
        printer.SetDocName("Tallyvane 2.1 List");
        printer.SetFile(file, linesPerPage);
        printer.SetLeftMargin(leftMargin);
        printer.SetCharsPerLine(charsPerLine);
        return printer.PrintFile(true);
    }

    QTemporaryDir dir_;
    // As members, both scopes are made anew for each test, so no script or record carries over
    // from one test to the next.
    PrintDialog::TestScope printDialog_;
    MessageBox::TestScope messages_;
};

// Both ends are included: Labels(65, 70) gives six labels.
std::vector<std::string> Labels(int first, int last) {
    std::vector<std::string> out;
    for (int i = first; i <= last; ++i) {
        char label[16];
        std::snprintf(label, sizeof label, "L%03d", i);
        out.push_back(label);
    }
    return out;
}

TEST_F(FilePrintTest, PagesOfferedAndPrinted) {
    struct Case {
        int lines;
        std::optional<int> from, to;
        // With 64 lines to a page this is lines / 64 + 1 in whole numbers: 70 gives 2, 64 also
        // gives 2, 130 gives 3 and an empty file 1.
        int offeredPages;
        std::vector<std::vector<std::string>> printed;
    } cases[] = {
        {70, {}, {}, 2, {Labels(1, 64), Labels(65, 70)}},
        {64, {}, {}, 2, {Labels(1, 64), {}}},  // a full last page is followed by an empty one
        {70, 2, 2, 2, {Labels(65, 70)}},
        {130, 2, 2, 3, {Labels(65, 128)}},
        {0, {}, {}, 1, {{}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.lines << " lines");
        // The dialog's record spans the whole test, so it is emptied for each case to keep the
        // size check at one.
        PrintDialog::ClearAsked();
        ASSERT_TRUE(Print(NumberedLines(c.lines), 64, 80, c.from, c.to));
        ASSERT_EQ(PrintDialog::Asked().size(), 1u);
        const PageRangeRequest& offered = PrintDialog::Asked()[0];
        EXPECT_EQ(offered.minPage, 1);
        EXPECT_EQ(offered.maxPage, c.offeredPages);
        EXPECT_EQ(offered.fromPage, 1);
        EXPECT_EQ(offered.toPage, c.offeredPages);
        // The page count is checked apart from the text, so the resize below cannot hide a missing
        // page.
        EXPECT_EQ(PdfPageCount(Pdf()), static_cast<int>(c.printed.size()));
        auto pages = PdfPageLines(Pdf());
        pages.resize(c.printed.size());  // an empty last page may give no text at all
        EXPECT_EQ(pages, c.printed);
    }
}

TEST_F(FilePrintTest, LineSlotsKeepEveryCharacterAndDropLineEnds) {
    // The repeating alphabet makes a lost, doubled or moved character visible, which a run of one
    // letter would not.
    const std::string long400 = [] {
        std::string s;
        for (int i = 0; i < 400; ++i)
            s += static_cast<char>('A' + i % 26);
        return s;
    }();
    struct Case {
        const char* name;
        std::string bytes;
        // A line longer than 298 characters continues in the next slot: 400 become 298 and 102.
        // Exactly 298 fill one slot, and the line end after them must not produce an empty second
        // one.
        std::vector<std::string> lineSlots;
    } cases[] = {
        {"crlf", "ABC\r\n\r\nDEF\r\n", {"ABC", "", "DEF"}},
        {"lf", "ABC\nDEF", {"ABC", "DEF"}},  // the last line needs no line end
        {"long", long400 + "\r\n", {long400.substr(0, 298), long400.substr(298)}},
        {"exact", std::string(298, 'x') + "\r\nY\r\n", {std::string(298, 'x'), "Y"}},
        {"cr inside", "A\rB\r\n", {"A\rB"}},  // only the line end's carriage return goes
    };
    for (const Case& c : cases) {
        TextSlotReader reader(WriteFile(c.name, c.bytes), CFilePrint::kSlotChars);
        ASSERT_TRUE(reader.IsOpen());
        std::vector<std::string> lineSlots;
        // Next fills the slot and returns false at the end of the file; an empty line still counts
        // as a slot.
        for (std::string slot; reader.Next(slot);)
            lineSlots.push_back(slot);
        EXPECT_EQ(lineSlots, c.lineSlots) << c.name;
    }
}

TEST_F(FilePrintTest, LongLinePrintsEveryCharacter) {
    std::string line;
    for (int i = 0; i < 400; ++i)
        line += static_cast<char>('A' + i % 26);
    // 500 characters per line leave room for a full slot, so nothing is lost at the right edge.
    ASSERT_TRUE(Print(WriteFile("long.prn", line + "\r\nEND\r\n"), 64, 500));
    const auto pages = PdfPageLines(Pdf());
    ASSERT_EQ(pages.size(), 1u);
    // Two slots of the long line and then "END". Joining the first two checks the text without
    // depending on where it was cut.
    ASSERT_EQ(pages[0].size(), 3u);
    EXPECT_EQ(pages[0][0] + pages[0][1], line);
    EXPECT_EQ(pages[0][2], "END");
}

TEST_F(FilePrintTest, CarriageReturnLineEndsPrintNoStrayCharacters) {
    ASSERT_TRUE(Print(WriteFile("crlf.prn", "Vendor List\r\nAcme Tools\r\n"), 64));
    const auto pages = PdfPageLines(Pdf());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0], (std::vector<std::string>{"Vendor List", "Acme Tools"}));
}

TEST_F(FilePrintTest, MarginAndFullLinesFitThePrintableWidthOnEveryPaper) {
    for (QPageSize::PageSizeId paper : {QPageSize::A4, QPageSize::Letter}) {
        for (int chars : {60, 80, 132}) {
            SCOPED_TRACE(::testing::Message()
                         << QPageSize(paper).name().toStdString() << ", " << chars << " chars");
            // The widest lines list printing writes: a full row and the rule.
            std::string row;
            for (int i = 0; i < chars; ++i)
                row += static_cast<char>('A' + i % 26);
            // Parentheses are needed: braces would make a string from a list of characters instead
            // of a repeated dash.
            const std::string rule(static_cast<std::size_t>(chars), '-');
            // The last line is given as UTF-8 bytes and must print as the letters they encode, not
            // as one character per byte.
            ASSERT_TRUE(Print(
                WriteFile("wide.prn", row + "\r\n" + rule + "\r\nM\xc3\xbcller \xe2\x82\xac\r\n"),
                64, chars, std::nullopt, std::nullopt, 4, paper));
            // Every character is on the page (pdftotext drops what falls off it).
            const auto pages = PdfPageLines(Pdf());
            ASSERT_EQ(pages.size(), 1u);
            EXPECT_EQ(pages[0], (std::vector<std::string>{row, rule, "Müller €"}));

            // And within the printable area: the margin is four characters
            // and the line ends at the area's right edge.
            QPrinter printer(QPrinter::HighResolution);
            // This second printer is never painted on. It only supplies the printable area, so its
            // format and paper must match those used for the print.
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setPageSize(QPageSize(paper));
            const QRectF area = printer.pageLayout().paintRect(QPageLayout::Point);
            // The width is shared by the text and the four margin characters: at 80 characters a
            // cell is 1/84 of the area, the row starts after cell 4 and ends with cell 84.
            const double charWidth = area.width() / (chars + 4);
            const auto words = PdfWords(Pdf());
            // The row, the rule and the two words of the last line. The count guards the indexes
            // below, where word 0 is the row and word 1 the rule.
            ASSERT_EQ(words.size(), 4u);
            EXPECT_NEAR(words[0].xMin, area.left() + 4 * charWidth, charWidth / 2);
            // Half a point is allowed for rounding.
            EXPECT_LE(words[0].xMax, area.right() + 0.5);
            // (Short of it by at most the whole pixels the cells are cut to
            // and the last letter's side bearing.)
            EXPECT_GT(words[0].xMax, area.right() - 1.5 * charWidth);
            // Lines are one line height apart, the first one line down, and
            // 64 of them fit the area's height.
            const double lineHeight = words[1].yMax - words[0].yMax;
            EXPECT_GT(lineHeight, 0);
            EXPECT_NEAR(words[0].yMax, area.top() + lineHeight, lineHeight / 2);
            // This works from the measured line height, since the test file has only three lines
            // and does not fill the page.
            EXPECT_LE(area.top() + 64 * lineHeight, area.bottom() + 0.5);
        }
    }
}

TEST_F(FilePrintTest, CancelledDialogPrintsNothing) {
    // The input file is valid, so the cancel alone accounts for the false result and the absent
    // PDF.
    PrintDialog::SetNextCancel();
    CFilePrint printer;
    printer.SetFile(NumberedLines(3), 64);
    EXPECT_FALSE(printer.PrintFile(true));
    EXPECT_FALSE(QFile::exists(Pdf()));
}

TEST_F(FilePrintTest, MissingFileIsReportedAndNothingPrinted) {
    CFilePrint printer;
    const std::filesystem::path missing = dir_.filePath("none.prn").toStdString();
    printer.SetFile(missing, 64);
    EXPECT_FALSE(printer.PrintFile(true));
    // The file is tried before the dialog opens, so the user is not asked for pages of a document
    // that cannot be read.
    EXPECT_TRUE(PrintDialog::Asked().empty());
    ASSERT_EQ(MessageBox::Shown().size(), 1u);
    // The wording of the message is left open, but it must name the full path.
    EXPECT_NE(MessageBox::Shown()[0].text.find(missing.string()), std::string::npos);
}

}  // namespace
}  // namespace tavrin
