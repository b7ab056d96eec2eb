/*
 * Shows a report in a scrolling viewport and paints the same report for the printer or the
 * preview. OnInitialUpdate and later resizes set the scroll bars from the viewport's resolution,
 * and a paint shifts the painter by the bars' values before DrawOnScreen runs. Menu ids reach the
 * two print handlers through one command table. Both handlers paint through PrintPage, so a
 * subclass that overrides it changes the print job and the preview together.
 */
#include "reports/ReportScrollView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>

#include <algorithm>
#include <optional>

#include "platform/MessageBox.h"
#include "platform/PrintDialog.h"
#include "platform/QtText.h"
#include "reports/paint/ReportPainter.h"
#include "resources/CommandIds.h"

namespace tavrin {
namespace {

// The scroll view's default steps: a page is a tenth of the whole, a line a
// tenth of a page.
constexpr int kPageFraction = 10;
constexpr int kLineFraction = 10;

// The range ends where the last pixel comes into view: a total of 960 with 600 visible gives 0 to
// 360, a page step of 96 and a line step of 9. The lower bounds keep the steps at 1 for a total of
// 0.
void SetRange(QScrollBar& bar, int total, int visible) {
    const int page = std::max(total / kPageFraction, 1);
    bar.setRange(0, std::max(total - visible, 0));
    bar.setPageStep(page);
    bar.setSingleStep(std::max(page / kLineFraction, 1));
}

}  // namespace

CReportScrollView::CReportScrollView(QWidget* parent) : QAbstractScrollArea(parent) {
    // A report is drawn on white, whatever the desktop's colours.
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Window, Qt::white);
    viewport()->setPalette(palette);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
}

void CReportScrollView::OnInitialUpdate() {
    UpdateScrollBars();
    viewport()->update();
}

const CommandMap<CReportScrollView>& CReportScrollView::Commands() {
    using Map = CommandMap<CReportScrollView>;
    // Built on the first call and shared by all report views. CanHandle and HandleCommand read the
    // same table, so a command added here is known to both.
    static const Map map{
        Map::On({ID_FILE_PRINT}, &CReportScrollView::OnFilePrint),
        Map::On({ID_FILE_PRINT_PREVIEW}, &CReportScrollView::OnFilePrintPreview),
    };
    return map;
}

bool CReportScrollView::CanHandle(int id) const {
    return Commands().CanRun(*this, id);
}

bool CReportScrollView::HandleCommand(int id) {
    return Commands().Run(*this, id);
}

void CReportScrollView::UpdateScrollBars() {
    // Empty ranges hold both bars at 0, so the shift in paintEvent has no effect for a report that
    // fits the window.
    if (!Scrolls()) {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        SetRange(*horizontalScrollBar(), 0, 0);
        SetRange(*verticalScrollBar(), 0, 0);
        return;
    }
    const ReportPlacement placement = ScreenPlacement(viewport()->width(), *viewport());
    // Takes just the units from the placement: 500 hundredths of an inch at 96 dpi make 480
    // pixels.
    const int width = qRound(report_layout::kScrollWidth * placement.unitX);
    const int height = qRound(report_layout::kScrollHeight * placement.unitY);
    SetRange(*horizontalScrollBar(), width, viewport()->width());
    SetRange(*verticalScrollBar(), height, viewport()->height());
}

void CReportScrollView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void CReportScrollView::scrollContentsBy(int, int) {
    viewport()->update();
}

void CReportScrollView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    DrawOnScreen(painter);
}

void CReportScrollView::DrawOnScreen(QPainter& painter) {
    DrawReport(painter, Lines(), ScreenPlacement(viewport()->width(), *viewport()));
}

bool CReportScrollView::PrintPage(QPagedPaintDevice& device) const {
    return PaintReportPage(device, Lines());
}

void CReportScrollView::OnFilePrint() {
    std::optional<PrintChoice> choice = PrintDialog::Choose(this, PageRangeRequest{1, 1, 1, 1});
    // The report is page 1 alone, so a chosen range such as 2 to 3 ends here without a message,
    // like a cancelled dialog.
    if (!choice || !choice->printer || choice->fromPage > 1 || choice->toPage < 1) {
        return;
    }
    QPrinter& printer = *choice->printer;
    printer.setDocName(ToQString(DocumentName()));
    if (PrintPage(printer)) {
        return;
    }
    // The file as the file system spells it, the printer as Qt names it.
    const QString file = printer.outputFileName();
    QString where;
    if (!file.isEmpty()) {
        where = QStringLiteral(" to the file ") + file;
    } else if (!printer.printerName().isEmpty()) {
        where = QStringLiteral(" on ") + printer.printerName();
    }
    MessageBox::ShowText(this, QStringLiteral("The report could not be printed%1.").arg(where),
                         "Print", MsgStyle::Ok | MsgStyle::IconExclamation);
}

void CReportScrollView::OnFilePrintPreview() {
    PrintDialog::Preview(this, [this](QPrinter& printer) { (void)PrintPage(printer); });
}

}  // namespace tavrin
