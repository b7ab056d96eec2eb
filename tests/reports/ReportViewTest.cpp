// The two report views: what they draw and where (read back through a
// recording paint device), their scroll area and face, and their one
// printed or previewed page (read back from the PDF).
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "data/Clock.h"
#include "data/DataFiles.h"
#include "data/Dates.h"
#include "data/FixedText.h"
#include "platform/MessageBox.h"
#include "platform/PrintDialog.h"
#include "reports/InvReportVw.h"
#include "reports/ItemReportVw.h"
#include "reports/PdfText.h"
#include "reports/RecordingDevice.h"
#include "reports/paint/ReportPainter.h"
#include "support/NextDialog.h"
#include "support/Screenshots.h"

namespace tavrin {
namespace {

using testing::DrawnText;
using testing::RecordingDevice;

constexpr int kScreenDpi = 96;
// At 96 dots an inch this is 0.96, so 20 hundredths of an inch come to 19.2 pixels.
constexpr double kScreenUnit = kScreenDpi / 100.0;  // pixels per hundredth of an inch

// Blanks collapsed, as pdftotext's layout gives them.
std::string Squeezed(const std::string& text) {
    // Runs of blanks become one blank; other white space is left alone.
    return std::regex_replace(text, std::regex(" +"), " ");
}

// Every text of `lines` at its (x, y), x the left or right column: title and
// subtitle, each label and value, the footnotes.
struct Placed {
    std::string text;
    int x;
    // Report y grows upward, in hundredths of an inch: the title at 507 stands above the subtitle
    // at 477.
    int y;
};

std::vector<Placed> Expected(const ReportLines& lines, int left, int right) {
    // The heights of title and subtitle are written out here, while entries and footnotes bring
    // their own y in the report lines.
    std::vector<Placed> out{{lines.title, left, 507}, {lines.subtitle, left, 477}};
    for (const ReportEntry& e : lines.entries) {
        const int x = e.column == ReportColumn::kLeft ? left : right;
        out.push_back({e.label, x, e.labelY});
        out.push_back({e.value, x, e.valueY});
    }
    // Footnotes start at the left column.
    for (const ReportFootnote& f : lines.footnotes)
        out.push_back({f.text, left, f.y});
    return out;
}

// The text drawn as `text` with its top-left corner at report (x, y), the
// view's top edge at report y `top`.
const DrawnText* DrawnAt(const RecordingDevice& device, const Placed& p, int top, double unit) {
    for (const DrawnText& t : device.Texts()) {
        // The same text can be drawn in several places, for example equal values, so the search
        // goes on past a match that stands elsewhere.
        if (t.text != p.text)
            continue;
        // The recorded point is the start of the baseline, so the ascent is taken off to get the
        // top of the text.
        const double ascent = QFontMetricsF(t.font, const_cast<RecordingDevice*>(&device)).ascent();
        // Report y is turned into device y by counting down from `top`: with top 527 and unit
        // 0.96, the title at 507 must have its top at (527 - 507) x 0.96 = 19.2 pixels.
        if (std::abs(t.baseline.x() - p.x * unit) < 0.01 &&
            std::abs(t.baseline.y() - ascent - (top - p.y) * unit) < 0.01)
            return &t;
    }
    return nullptr;
}

class ReportViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::SetNowForTesting(MakeLocalDate(1997, 3, 7));
        // The test modes and the pinned clock are shared by the whole program, so TearDown undoes
        // all three.
        MessageBox::SetTestMode(true);
        PrintDialog::SetTestMode(true);
        ASSERT_TRUE(dir_.isValid());

        totals_.grossThisCycle = 45;
        totals_.grossToDate = 1234.5;
        // Negative, to show where the sign goes in a money text.
        totals_.netThisCycle = -3.25;
        totals_.netToDate = 200;
        totals_.soldThisCycle = 9;
        totals_.soldToDate = 120;
        totals_.inventoryCost = 20;
        totals_.quantityOrdered = 15;
        totals_.quantityInStock = 310.5;

        // Starts from a zeroed record, so the fields not set below stay zero.
        item_ = ZeroRecord<ItemRecord>();
        SetField(item_.itemName, "Bolt");
        SetField(item_.itemNumber, "B-7");
        SetField(item_.primaryVendor, "Acme Tools");
        SetField(item_.secondaryVendor, "Birch & Co");
        SetField(item_.description, "Zinc-plated hex bolt");
        item_.cost = 2;
        item_.sellingPrice = 3.5;
        item_.quantityInStock = 10;  // 10 x 2: the inventory's whole cost
        item_.soldThisCycle = 1;
        item_.netToDate = -2;
    }
    void TearDown() override {
        PrintDialog::SetTestMode(false);
        MessageBox::SetTestMode(false);
        Clock::SetNowForTesting(std::nullopt);
    }

    // Shows `view` `width` wide and tall enough for the whole scroll area;
    // gives the viewport's width, whose half the columns hang from.
    int Size(CReportScrollView& view, int width) {
        view.show();
        view.resize(width, 1100);
        view.OnInitialUpdate();
        // Read after the resize, since frame and scroll bars can make the viewport narrower than
        // the window.
        return view.viewport()->width();
    }

    // Renders the viewport and not the whole view, so recorded points count from the viewport's
    // corner and the scroll bars stay out of the record.
    void Record(CReportScrollView& view, RecordingDevice& device) {
        view.viewport()->render(&device);
    }

    std::string Pdf(const std::string& name) const {
        return (std::filesystem::path(dir_.path().toStdString()) / name).string();
    }

    InventoryTotals totals_{};
    ItemRecord item_{};
    QTemporaryDir dir_;
};

TEST_F(ReportViewTest, InventoryReportDrawsEveryTextAtItsPlaceInItsFont) {
    CInvReportVw view;
    view.SetReportData(12, 310.5, 15, totals_, "01/05/1996");
    const int width = Size(view, 1000);
    RecordingDevice device(width, 1100, kScreenDpi);
    Record(view, device);

    const ReportLines lines = view.Lines();
    EXPECT_EQ(lines.subtitle, "All Items as of 3/7/1997");
    // Half the viewport's pixel width is used as hundredths of an inch. A viewport 1000 wide gives
    // left 300 and right 600, which are drawn at pixels 288 and 576.
    const int left = width / 2 - 200;
    const int right = width / 2 + 100;
    const std::vector<Placed> expected = Expected(lines, left, right);
    // The equal count rules out extra texts, and the loop below then finds the expected ones at
    // their places.
    EXPECT_EQ(device.Texts().size(), expected.size());
    for (const Placed& p : expected)
        EXPECT_NE(DrawnAt(device, p, 527, kScreenUnit), nullptr) << p.text;

    // The negative net keeps its sign after the dollar; the "Since" labels
    // carry the date handed in.
    EXPECT_NE(device.Find("$-3.25"), nullptr);
    EXPECT_NE(device.Find("Net Since 01/05/1996"), nullptr);

    // Character heights of 0.28, 0.18 and 0.14 inch; labels bold and
    // underlined, values plain.
    struct FontCase {
        std::string text;
        int pixels;
        int weight;
        bool underline;
    };
    // Pixel sizes are the heights in hundredths times 0.96, rounded: 28 gives 26.88 and so 27, 18
    // gives 17.28 and so 17, 14 gives 13.44 and so 13.
    const FontCase fonts[] = {
        {"Inventory Report", 27, 400, false},
        {"All Items as of 3/7/1997", 17, 400, false},
        {"Number of Items", 13, 600, true},
        {"12", 13, 400, false},
        {"*   Calculations for InventoryCost = (ItemCost * QuantityStocked)", 13, 400, false},
    };
    for (const FontCase& c : fonts) {
        // Find returns the first text that matches as a whole, so "12" does not match a longer
        // text containing it.
        const DrawnText* t = device.Find(c.text);
        ASSERT_NE(t, nullptr) << c.text;
        EXPECT_EQ(t->font.pixelSize(), c.pixels) << c.text;
        EXPECT_EQ(t->font.weight(), c.weight) << c.text;
        EXPECT_EQ(t->font.underline(), c.underline) << c.text;
    }

    // The two rules from the left column to the right, 0.02 inch wide.
    const std::vector<QLineF> rules = device.LinesOfWidth(2 * kScreenUnit);
    ASSERT_EQ(rules.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        // The first rule is 527 - 512 = 15 hundredths down, at 14.4 pixels, above the title; the
        // second is 75 down, at 72 pixels, below the subtitle.
        const double y = (527 - (i == 0 ? 512 : 452)) * kScreenUnit;
        EXPECT_EQ(rules[i], QLineF(left * kScreenUnit, y, right * kScreenUnit, y));
    }
}

TEST_F(ReportViewTest, OnScreenTheColumnsMoveWithTheWindowAndTheViewScrolls) {
    // One window is narrower and one wider than the 1000 pixels of the test above; the columns
    // must keep their distance from the centre in both.
    for (int windowWidth : {640, 1300}) {
        CInvReportVw view;
        view.SetReportData(0, 0, 0, InventoryTotals{}, "03/07/1997");
        const int width = Size(view, windowWidth);
        RecordingDevice device(width, 1100, kScreenDpi);
        Record(view, device);
        const int centre = width / 2;
        EXPECT_NE(DrawnAt(device, {"Inventory Report", centre - 200, 507}, 527, kScreenUnit),
                  nullptr)
            << width;
        EXPECT_NE(DrawnAt(device, {"Quantity Ordered", centre + 100, 377}, 527, kScreenUnit),
                  nullptr)
            << width;
    }

    // The scroll area is 5 x 10 inches; a page step is a tenth of it, a line
    // a tenth of a page.
    CInvReportVw view;
    view.SetReportData(0, 0, 0, InventoryTotals{}, "03/07/1997");
    view.show();
    // Smaller than the scroll area both ways, so both scroll bars have a range to check.
    view.resize(300, 400);
    view.OnInitialUpdate();
    QScrollBar& vertical = *view.verticalScrollBar();
    // Ten inches at 96 dots are 960 pixels, and the bar covers the part that the viewport does not
    // show.
    EXPECT_EQ(vertical.maximum(), 960 - view.viewport()->height());
    EXPECT_EQ(vertical.pageStep(), 96);
    // A tenth of 96 is 9.6, cut to the whole number 9.
    EXPECT_EQ(vertical.singleStep(), 9);
    // Five inches across are 480 pixels, and a tenth of that is the page step of 48.
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 480 - view.viewport()->width());
    EXPECT_EQ(view.horizontalScrollBar()->pageStep(), 48);

    vertical.setValue(100);
    RecordingDevice device(view.viewport()->width(), view.viewport()->height(), kScreenDpi);
    Record(view, device);
    const DrawnText* title = device.Find("Inventory Report");
    ASSERT_NE(title, nullptr);
    const double ascent = QFontMetricsF(title->font, &device).ascent();
    // The title's top starts at 19.2 pixels and moves up by the 100 scrolled, to -80.8. That is
    // above the device's edge, but the recorder still holds the text.
    EXPECT_NEAR(title->baseline.y() - ascent, 20 * kScreenUnit - 100, 0.01);
}

TEST_F(ReportViewTest, ItemReportDrawsSharesPlainFiguresAndWholeTextsOnScreen) {
    InventoryTotals totals{};
    // The item's own stock costs 10 x 2 = 20, which is 100.000% of this, and its net of -2 is
    // -50.000% of the 4 below. The sold totals stay zero, so the item's sale of 1 is shown without
    // a share.
    totals.inventoryCost = 20;
    totals.netToDate = 4;
    // A run of wide letters, long enough to reach past the right edge of a 700 pixel window.
    SetField(item_.description, std::string(49, 'W'));
    CItemReportVw view;
    view.SetReportData(item_, totals, "01/05/1996");
    const int width = Size(view, 700);
    RecordingDevice device(width, 1100, kScreenDpi);
    Record(view, device);

    const std::vector<Placed> expected = Expected(view.Lines(), width / 2 - 200, width / 2 + 100);
    EXPECT_EQ(device.Texts().size(), expected.size());
    for (const Placed& p : expected)
        EXPECT_NE(DrawnAt(device, p, 527, kScreenUnit), nullptr) << p.text;

    for (const char* text : {"Item : Bolt as of 3/7/1997",
                             "$20.00 (100.000% of inventory cost)",  // all of the stock's cost
                             "1.0",                                  // no sales in the inventory
                             "$-2.00 (-50.000% of net to date)"}) {
        EXPECT_NE(device.Find(text), nullptr) << text;
    }
    // The description is drawn whole, past the window's edge.
    const DrawnText* description = device.Find(std::string(49, 'W'));
    ASSERT_NE(description, nullptr);
    // Baseline start plus advance width gives the right end of the text, which must lie beyond the
    // viewport.
    EXPECT_GT(description->baseline.x() + QFontMetricsF(description->font, &device)
                                              .horizontalAdvance(QString(49, QLatin1Char('W'))),
              width);
}

TEST_F(ReportViewTest, TheFaceIsTimesNewRomanOrFontconfigsNearestSerif) {
    const QFont font = ReportFont(14, 400, false, 1.0);
    // QFontInfo reports the family really in use, where QFont would only repeat the one asked for.
    const QString family = QFontInfo(font).family();
    if (QFontDatabase::hasFamily(QStringLiteral("Times New Roman"))) {
        EXPECT_EQ(family, "Times New Roman");
    } else {
        // Asks fontconfig itself for its substitute, since that depends on the fonts installed.
        // RunTool gives an empty string if the tool does not finish in time.
        const QString nearest = testing::RunTool(
            QStringLiteral("fc-match"), {QStringLiteral("-f"), QStringLiteral("%{family[0]}"),
                                         QStringLiteral("Times New Roman")});
        EXPECT_EQ(family, nearest);
        // Sets the substitute apart from the default sans-serif face.
        EXPECT_NE(family, QFontInfo(QFont(QStringLiteral("sans-serif"))).family());
    }
}

TEST_F(ReportViewTest, CutToWidthEndsInDotsOnlyWhenTheTextDoesNotFit) {
    // The factor 12.0 is the pixels per hundredth of an inch at the page's 1200 dots an inch.
    const QFont font = ReportFont(14, 400, false, 12.0);
    RecordingDevice page(9000, 12000, 1200);
    const QFontMetricsF metrics(font, &page);
    const QString text = QStringLiteral("Galvanised steel carriage bolts");
    const double whole = metrics.horizontalAdvance(text);

    // A text exactly as wide as the space counts as fitting and comes back whole.
    EXPECT_EQ(CutToWidth(text, font, page, whole), text);
    const QString cut = CutToWidth(text, font, page, whole / 2);
    EXPECT_TRUE(cut.endsWith(QStringLiteral("...")));
    // Without its three dots, the cut text must be an unchanged beginning of the original.
    EXPECT_TRUE(text.startsWith(cut.chopped(3)));
    EXPECT_LE(metrics.horizontalAdvance(cut), whole / 2);
    // One more character would not have fitted.
    EXPECT_GT(metrics.horizontalAdvance(text.left(cut.size() - 2) + QStringLiteral("...")),
              whole / 2);
    // Where not even the three dots fit, the result is empty.
    EXPECT_EQ(CutToWidth(text, font, page, metrics.horizontalAdvance(QStringLiteral(".."))), "");
}

TEST_F(ReportViewTest, OnPaperColumnsComeFromThePageAndLongTextsStopAtItsEdge) {
    // A page whose printable area is 7.48 inches wide, at 1200 dots an inch.
    RecordingDevice page(8976, 12000, 1200);
    const ReportPlacement placement = PagePlacement(page);
    // 8976 pixels / 12 are 748 hundredths of an inch, and half of that is 374.
    EXPECT_EQ(placement.centreX, 374);
    // This is 20 more than the 527 at the top of the screen view, which moves the report 0.20 inch
    // down the page.
    EXPECT_EQ(placement.originY, 547);

    SetField(item_.description, std::string(49, 'W'));
    SetField(item_.secondaryVendor, std::string(23, 'W'));
    // The lines are built without a view, so no window width can enter the placement.
    const ReportLines lines = ItemReportLines(item_, totals_, "01/05/1996", Clock::Now());
    QPainter painter(&page);
    DrawReport(painter, lines, placement);
    painter.end();

    // The columns stand at 374 - 200 = 174 and 374 + 100 = 474, and the tops of both labels at
    // (547 - 422) x 12 = 1500 pixels.
    EXPECT_NE(DrawnAt(page, {"Item Name", 174, 422}, 547, 12.0), nullptr);
    EXPECT_NE(DrawnAt(page, {"Item Number", 474, 422}, 547, 12.0), nullptr);
    int cut = 0;
    for (const DrawnText& t : page.Texts()) {
        const double end =
            t.baseline.x() +
            QFontMetricsF(t.font, &page).horizontalAdvance(QString::fromStdString(t.text));
        EXPECT_LE(end, 8976) << t.text;
        if (t.text.ends_with("...")) {
            ++cut;
            // What precedes the dots must be nothing but W, so the two long fields are the ones
            // that were cut.
            EXPECT_EQ(t.text.find_first_not_of('W'), t.text.size() - 3) << t.text;
        }
    }
    EXPECT_EQ(cut, 2);  // the description and the secondary vendor
}

// --- Printing and preview ------------------------------------------------------

TEST_F(ReportViewTest, PrintsOnePageWithEveryLineInsideThePageAtAnyWindowWidth) {
    CItemReportVw view;
    view.SetReportData(item_, totals_, "01/05/1996");
    // The wanted text comes from the same lines the view prints; a tab parts the two columns.
    const std::string expectedText = RenderReportLines(view.Lines());
    for (int width : {400, 3000}) {
        Size(view, width);
        const std::string pdf = Pdf("item" + std::to_string(width) + ".pdf");
        PrintDialog::SetNextPrintToPdf(pdf);
        view.OnFilePrint();
        ASSERT_EQ(PrintDialog::Asked().size(), 1u);
        EXPECT_EQ(PrintDialog::Asked()[0].maxPage, 1);
        // Emptied so that the next width again finds exactly one request.
        PrintDialog::ClearAsked();

        const QString file = QString::fromStdString(pdf);
        ASSERT_EQ(testing::PdfPageCount(file), 1) << width;
        const auto pages = testing::PdfPageLines(file);
        ASSERT_EQ(pages.size(), 1u);
        std::string pageText;
        // The layout's blanks vary with the columns, so page and wanted text are both squeezed
        // before comparing.
        for (const std::string& line : pages[0])
            pageText += Squeezed(line) + "\n";
        std::istringstream want(expectedText);
        for (std::string line; std::getline(want, line);) {
            // Splits at the first tab. A line without one is checked whole twice: find gives npos,
            // and npos + 1 wraps round to 0.
            for (const std::string& part :
                 {line.substr(0, line.find('\t')), line.substr(line.find('\t') + 1)}) {
                EXPECT_NE(pageText.find(Squeezed(part)), std::string::npos)
                    << width << ": " << part;
            }
        }

        // The columns hang from half the printable width, whatever the
        // window's; the report's top lies 0.20 inch below the printable top.
        QPrinter paper(QPrinter::HighResolution);
        // A fresh PDF printer supplies the page layout that the positions below are worked out
        // from.
        paper.setOutputFormat(QPrinter::PdfFormat);
        const QRectF printable = paper.pageLayout().paintRectPoints();
        // Points become whole hundredths of an inch first and are halved after that, both cutting
        // fractions: 540 points are 7.5 inches, so 750, and the centre is 375.
        const int centre = static_cast<int>(printable.width() / 72 * 100) / 2;
        const std::vector<testing::PdfWord> words = testing::PdfWords(file);
        ASSERT_FALSE(words.empty());
        for (const testing::PdfWord& w : words) {
            EXPECT_LE(w.xMax, printable.right()) << width << ": " << w.text;
        }
        auto first = [&](const std::string& text) {
            for (const testing::PdfWord& w : words)
                if (w.text == text)
                    return w;
            // ASSERT macros need a function returning void, so the lambda records the failure and
            // returns an empty box.
            ADD_FAILURE() << text;
            return testing::PdfWord{};
        };
        // A hundredth of an inch is 0.72 points. Word boxes count from the paper's corner, so the
        // printable area's left edge is added; the left column then starts 144 points before the
        // centre and the right one 72 points after it.
        const double left = printable.left() + (centre - 200) * 0.72;
        const double right = printable.left() + (centre + 100) * 0.72;
        EXPECT_NEAR(first("Inventory").xMin, left, 0.5) << width;
        EXPECT_NEAR(first("Secondary").xMin, right, 0.5) << width;
        // The title's top, 0.40 inch down (the report's top 0.20, the title
        // 0.20 below that).
        EXPECT_NEAR(first("Inventory").yMin, printable.top() + 40 * 0.72, 1.5) << width;
    }
}

TEST_F(ReportViewTest, ACancelledPrintWritesNothingAndAFailedOneIsTold) {
    CInvReportVw view;
    view.SetReportData(1, 0, 0, InventoryTotals{}, "03/07/1997");
    Size(view, 800);

    PrintDialog::SetNextCancel();
    view.OnFilePrint();
    EXPECT_TRUE(MessageBox::Shown().empty());

    // The file is named as the file system spells it.
    const std::string unwritable = Pdf("no-such-f\u00f6lder/report.pdf");
    // The folder does not exist, so the PDF cannot be created.
    PrintDialog::SetNextPrintToPdf(unwritable);
    view.OnFilePrint();
    EXPECT_FALSE(std::filesystem::exists(unwritable));
    // One message in all: the cancelled print before it added none.
    ASSERT_EQ(MessageBox::Shown().size(), 1u);
    EXPECT_EQ(MessageBox::Shown()[0].textUtf8,
              "The report could not be printed to the file " + unwritable + ".");
    EXPECT_EQ(MessageBox::Shown()[0].title, "Print");
}

TEST_F(ReportViewTest, TheToolsPdfIsThePagePrintedToAFile) {
    // The tool runs on its own clock: both reports say today.
    Clock::SetNowForTesting(std::nullopt);
    const QString data = dir_.filePath(QStringLiteral("empty-shop"));
    ASSERT_TRUE(QDir().mkpath(data));
    // A shop with nothing in it yet: no vendors, the other files still to come.
    QFile vendors(data + QLatin1Char('/') + QLatin1String(kVendorsFile));
    // Opening for writing creates the file, which stays empty.
    ASSERT_TRUE(vendors.open(QIODevice::WriteOnly));
    vendors.close();
    const QString cliPdf = dir_.filePath(QStringLiteral("cli.pdf"));
    QProcess tool;
    tool.start(QStringLiteral(TAVRIN_BINARY_DIR "/cli/tavrin-cli"),
               {QStringLiteral("-C"), data, QStringLiteral("report"), QStringLiteral("inventory"),
                QStringLiteral("--pdf"), cliPdf});
    ASSERT_TRUE(tool.waitForFinished(30000));
    // The tool's error output is shown if it fails, since nothing else here would tell why.
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

    CInvReportVw view;
    // Zero counts and totals match the empty shop the tool reads.
    view.SetReportData(0, 0, 0, InventoryTotals{}, ReportSinceDate(Clock::Now()));
    // The tool is given no window size, so equal pages also show that this width has no effect on
    // paper.
    Size(view, 1500);
    const std::string printed = Pdf("printed.pdf");
    PrintDialog::SetNextPrintToPdf(printed);
    view.OnFilePrint();

    const auto fromTool = testing::PdfWords(cliPdf);
    const auto fromPrint = testing::PdfWords(QString::fromStdString(printed));
    ASSERT_FALSE(fromTool.empty());
    // Equal counts must hold before the loop, which indexes both lists together.
    ASSERT_EQ(fromTool.size(), fromPrint.size());
    for (std::size_t i = 0; i < fromTool.size(); ++i) {
        EXPECT_EQ(fromTool[i].text, fromPrint[i].text);
        EXPECT_NEAR(fromTool[i].xMin, fromPrint[i].xMin, 0.01) << fromTool[i].text;
        EXPECT_NEAR(fromTool[i].yMin, fromPrint[i].yMin, 0.01) << fromTool[i].text;
    }
}

TEST_F(ReportViewTest, PreviewShowsOnePage) {
    CItemReportVw view;
    view.SetReportData(item_, totals_, "01/05/1996");
    Size(view, 800);
    int pages = -1;
    // Set up before the preview is opened, because the handler looks into that dialog and then
    // closes it.
    test::OnNextDialog look([&](QDialog& dialog) {
        auto* preview = dialog.findChild<QPrintPreviewWidget*>();
        // A failure here leaves only the lambda, and `pages` keeps its -1.
        ASSERT_NE(preview, nullptr);
        // Lets the event loop run so that the preview can lay out its pages before they are
        // counted.
        QTest::qWait(50);
        pages = preview->pageCount();
        test::SaveScreenshot(dialog, QStringLiteral("item_report_preview"));
        dialog.reject();
    });
    view.OnFilePrintPreview();
    // Shows that a dialog did open and the handler was called.
    EXPECT_TRUE(look.Ran());
    EXPECT_EQ(pages, 1);
}

TEST_F(ReportViewTest, Screenshots) {
    // Pictures are made only on request; this test checks no values of its own.
    if (test::ScreenshotFolder().isEmpty()) {
        GTEST_SKIP() << "TAVRIN_SCREENSHOTS names no folder";
    }
    CInvReportVw inventory;
    inventory.SetReportData(12, 310.5, 15, totals_, "01/05/1996");
    inventory.resize(900, 760);
    inventory.OnInitialUpdate();
    inventory.show();
    // Gives the shown window time to paint before its picture is saved.
    QTest::qWait(20);
    test::SaveScreenshot(inventory, QStringLiteral("inventory_report"));

    CItemReportVw item;
    item.SetReportData(item_, totals_, "01/05/1996");
    item.resize(900, 760);
    item.OnInitialUpdate();
    item.show();
    QTest::qWait(20);
    test::SaveScreenshot(item, QStringLiteral("item_report"));
}

}  // namespace
}  // namespace tavrin
