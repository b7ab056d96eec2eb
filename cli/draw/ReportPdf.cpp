/*
 * Draws reports as PDF and the sales chart as PDF, SVG or PNG, through a memory buffer into a
 * string of bytes. Drawing needs a GuiForDrawing, which makes an offscreen application or uses the
 * one already there. DrawSalesChartFile holds one for a single call, while ReportPdfDrawer keeps
 * one for its lifetime, so repeated reports share it. The output string is assigned only after the
 * drawing succeeds.
 */
#include "cli/draw/ReportPdf.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <memory>

#include "platform/QtText.h"
#include "reports/paint/ReportPainter.h"

namespace tavrin {
namespace {

// Qt's notes about the desktop it runs on (no runtime directory, and the
// like) mean nothing to the tool's user; only its errors are passed on.
QtMessageHandler previousHandler = nullptr;

void ErrorsOnly(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        previousHandler(type, context, message);
}

// Fonts and painting need a GUI application; the tool has none of its own.
// The offscreen platform is forced so that no display is looked for.
class GuiForDrawing {
public:
    GuiForDrawing() {
        // Where an application exists, app_ stays empty and the destructor leaves both it and the
        // message handler alone. The filter goes in before the construction, so that it covers the
        // notes made during startup.
        if (QCoreApplication::instance() == nullptr) {
            previousHandler = qInstallMessageHandler(ErrorsOnly);
            app_ = std::make_unique<QGuiApplication>(argc_, argv_);
        }
    }
    ~GuiForDrawing() {
        if (app_) {
            // The application goes first, with the filter still in place for its shutdown; then
            // the earlier handler returns.
            app_.reset();
            qInstallMessageHandler(previousHandler);
        }
    }
    // A copy's argv_ would point into the arrays of the object it was copied from.
    GuiForDrawing(const GuiForDrawing&) = delete;
    GuiForDrawing& operator=(const GuiForDrawing&) = delete;

    // Also false when the process has only a QCoreApplication, which the cast turns into null.
    bool Ready() const { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()); }

private:
    // QGuiApplication keeps using argc and argv after its constructor, so they are members,
    // declared before app_ and thus destroyed after it.
    char program_[11] = "tavrin-cli";
    char platformOption_[10] = "-platform";
    char platform_[10] = "offscreen";
    char* argv_[4] = {program_, platformOption_, platform_, nullptr};
    int argc_ = 3;
    std::unique_ptr<QGuiApplication> app_;
};

// The picture files' size: a printed page's width at 100 dots per inch.
constexpr int kPictureDpi = 100;
// 800 dots at 100 per inch are 8 inches.
constexpr int kPictureWidth = 800;
constexpr int kPictureHeight = 880;

bool DrawChartPicture(QPaintDevice& device, const SalesChart& chart) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.fillRect(QRectF(0, 0, device.width(), device.height()), Qt::white);
    // A quarter inch: 25 dots, which leaves 750 by 830 of an 800 by 880 picture.
    const double margin = kPictureDpi / 4.0;
    DrawSalesChart(
        painter, chart,
        QRectF(margin, margin, device.width() - 2 * margin, device.height() - 2 * margin));
    return painter.end();
}

}  // namespace

bool DrawSalesChartFile(const SalesChart& chart, ChartFileFormat format, std::string& bytes,
                        std::string& error) {
    GuiForDrawing gui;
    if (!gui.Ready()) {
        error = "cannot draw the chart: no GUI application can be made here";
        return false;
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // Stays false for a format that matches no case, so that ends in the error below too.
    bool drawn = false;
    const QString title = ToQString(chart.text.title + " - " + chart.text.subtitle);
    switch (format) {
        // The braces end the writer's life before the buffer is copied out.
        case ChartFileFormat::kPdf: {
            QPdfWriter writer(&buffer);
            writer.setTitle(title);
            writer.setCreator(QStringLiteral("Tallyvane"));
            drawn = PaintSalesChartPage(writer, chart);
            break;
        }
        case ChartFileFormat::kSvg: {
            QSvgGenerator svg;
            svg.setOutputDevice(&buffer);
            svg.setTitle(title);
            svg.setResolution(kPictureDpi);
            svg.setSize(QSize(kPictureWidth, kPictureHeight));
            svg.setViewBox(QRect(0, 0, kPictureWidth, kPictureHeight));
            drawn = DrawChartPicture(svg, chart);
            break;
        }
        case ChartFileFormat::kPng: {
            QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
            // PNG stores its resolution per metre: 100 / 0.0254 rounds to 3937.
            const int dotsPerMetre = qRound(kPictureDpi / 0.0254);
            image.setDotsPerMeterX(dotsPerMetre);
            image.setDotsPerMeterY(dotsPerMetre);
            drawn = DrawChartPicture(image, chart) && image.save(&buffer, "PNG");
            break;
        }
    }
    if (!drawn) {
        error = "cannot draw the chart";
        return false;
    }
    bytes.assign(buffer.data().constData(), static_cast<std::size_t>(buffer.data().size()));
    return true;
}

// Gives the drawer's nested type its body here, where GuiForDrawing is visible.
class ReportPdfDrawer::Gui : public GuiForDrawing {};

ReportPdfDrawer::ReportPdfDrawer() : gui_(std::make_unique<Gui>()) {}

// Defined after Gui, because deleting through the unique_ptr needs the complete type.
ReportPdfDrawer::~ReportPdfDrawer() = default;

// Draws a whole report of zero totals and drops the result, so that the fonts are read by the same
// path as in a real one.
void ReportPdfDrawer::Prepare() {
    std::string pdf, error;
    (void)Draw(InventoryReportLines(0, InventoryTotals{}, 0, 0), pdf, error);
}

bool ReportPdfDrawer::Draw(const ReportLines& lines, std::string& pdf, std::string& error) {
    if (!gui_->Ready()) {
        error = "cannot draw the report: no GUI application can be made here";
        return false;
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block destroys the writer before the buffer is read.
        QPdfWriter writer(&buffer);
        writer.setTitle(ToQString(lines.title));
        writer.setCreator(QStringLiteral("Tallyvane"));
        if (!PaintReportPage(writer, lines)) {
            error = "cannot draw the report";
            return false;
        }
    }
    pdf.assign(buffer.data().constData(), static_cast<std::size_t>(buffer.data().size()));
    return true;
}

}  // namespace tavrin
