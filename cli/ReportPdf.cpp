#include "cli/ReportPdf.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPdfWriter>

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
        if (QCoreApplication::instance() == nullptr) {
            previousHandler = qInstallMessageHandler(ErrorsOnly);
            app_ = std::make_unique<QGuiApplication>(argc_, argv_);
        }
    }
    ~GuiForDrawing() {
        if (app_) {
            app_.reset();
            qInstallMessageHandler(previousHandler);
        }
    }
    GuiForDrawing(const GuiForDrawing&) = delete;
    GuiForDrawing& operator=(const GuiForDrawing&) = delete;

    bool Ready() const { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()); }

private:
    char program_[11] = "tavrin-cli";
    char platformOption_[10] = "-platform";
    char platform_[10] = "offscreen";
    char* argv_[4] = {program_, platformOption_, platform_, nullptr};
    int argc_ = 3;
    std::unique_ptr<QGuiApplication> app_;
};

}  // namespace

bool DrawReportPdf(const ReportLines& lines, std::string& pdf, std::string& error) {
    GuiForDrawing gui;
    if (!gui.Ready()) {
        error = "cannot draw the report: no GUI application can be made here";
        return false;
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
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
