/*
 * Gets a printer and a page range from the user or from a test script, and refuses output files
 * that must not be replaced. Choose passes whatever ChooseUnguarded gives, scripted or from
 * QPrintDialog, through Guarded. Setup stores a printer name and page layout in SavedSetup, and
 * MakePrinter applies them to the printers that Choose, Setup and Preview work on. All of this
 * state is process-wide, and SetTestMode resets only the script and the record.
 */
#include "platform/PrintDialog.h"

#include <algorithm>
#include <deque>
#include <system_error>

#include <QFile>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

#include "data/DataFiles.h"
#include "data/FileIO.h"
#include "platform/MessageBox.h"
#include "platform/QtText.h"

namespace tavrin {
namespace {

// One scripted print. A page end left empty falls back to the offered range, and an empty paper
// keeps the one MakePrinter set.
struct PdfAnswer {
    std::string path;
    std::optional<int> fromPage;
    std::optional<int> toPage;
    std::optional<QPageSize::PageSizeId> paper;
};

struct TestState {
    bool on = false;
    std::deque<std::optional<PdfAnswer>> answers;  // nullopt: cancel
    std::vector<PageRangeRequest> asked;
    int setups = 0;
};

TestState& State() {
    static TestState state;
    return state;
}

// What Print Setup chose, applied to every printer made afterwards. Kept as
// values so nothing printer-bound outlives the application object.
struct SetupValues {
    // False until Setup is first confirmed; until then MakePrinter must not apply the empty layout
    // below.
    bool set = false;
    QString printerName;
    QPageLayout layout;
};

SetupValues& SavedSetup() {
    static SetupValues values;
    return values;
}

std::unique_ptr<QPrinter> MakePrinter() {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    const SetupValues& setup = SavedSetup();
    if (setup.set) {
        // Qt takes an empty printer name as a switch to PDF output, so only a real name is passed
        // on. The layout follows the name because choosing a printer can change the page settings.
        if (!setup.printerName.isEmpty()) {
            printer->setPrinterName(setup.printerName);
        }
        printer->setPageLayout(setup.layout);
    }
    return printer;
}

// Empty until SetProtectedDirectory is called. While it is empty MayPrintTo skips the data-file
// test but still makes the NotReplaceable one.
std::filesystem::path& ProtectedDirectory() {
    static std::filesystem::path directory;
    return directory;
}

// A print to a file goes through the guard every output of the program
// passes: never onto a data file or a file that keeps them whole, nor onto a
// file the user made read-only. false after telling the user.
bool MayPrintTo(QWidget* parent, const QString& file) {
    // No output file name means the job goes to a printer, so there is no file to guard.
    if (file.isEmpty())
        return true;
    const std::filesystem::path path = QFile::encodeName(file).toStdString();
    if (!ProtectedDirectory().empty() && IsDataFile(ProtectedDirectory(), path)) {
        MessageBox::ShowText(parent,
                             QStringLiteral("The file %1 is one of the data files and cannot hold "
                                            "the printout. Choose another file.")
                                 .arg(file),
                             "Print", MsgStyle::Ok | MsgStyle::IconExclamation);
        return false;
    }
    // Zero lets the print go ahead. Any other value is an error number that generic_category puts
    // into words for the user.
    if (const int refusal = NotReplaceable(WriteTargetOf(path))) {
        MessageBox::ShowText(
            parent,
            QStringLiteral("Cannot write the file %1: %2.")
                .arg(file, QString::fromStdString(std::generic_category().message(refusal))),
            "Print", MsgStyle::Ok | MsgStyle::IconExclamation);
        return false;
    }
    return true;
}

// The choice is taken by value and handed on because it owns its printer through a unique_ptr and
// can only be moved. A cancelled choice passes through without a message; a refused one is dropped
// together with its printer.
std::optional<PrintChoice> Guarded(QWidget* parent, std::optional<PrintChoice> choice) {
    if (choice && choice->printer && !MayPrintTo(parent, choice->printer->outputFileName()))
        return std::nullopt;
    return choice;
}

}  // namespace

void PrintDialog::SetProtectedDirectory(std::filesystem::path directory) {
    ProtectedDirectory() = std::move(directory);
}

std::optional<PrintChoice> PrintDialog::Choose(QWidget* parent, const PageRangeRequest& range) {
    return Guarded(parent, ChooseUnguarded(parent, range));
}

std::optional<PrintChoice> PrintDialog::ChooseUnguarded(QWidget* parent,
                                                        const PageRangeRequest& range) {
    TestState& state = State();
    if (state.on) {
        state.asked.push_back(range);
        // An empty queue and a scripted cancel both give nothing, but only the scripted one has an
        // entry to remove. The request is recorded before this, so Asked also lists cancelled
        // ones.
        if (state.answers.empty() || !state.answers.front()) {
            if (!state.answers.empty()) {
                state.answers.pop_front();
            }
            return std::nullopt;
        }
        PdfAnswer answer = *state.answers.front();
        state.answers.pop_front();
        PrintChoice choice;
        choice.printer = MakePrinter();
        choice.printer->setOutputFormat(QPrinter::PdfFormat);
        choice.printer->setOutputFileName(PathToQString(answer.path));
        if (answer.paper) {
            // Changes the paper of this one printer; the Print Setup values stay as they are.
            choice.printer->setPageSize(QPageSize(*answer.paper));
        }
        // Each end falls back by itself: with pages 1 to 10 offered and only fromPage scripted as
        // 3, the choice is 3 to 10.
        choice.fromPage = answer.fromPage.value_or(range.fromPage);
        choice.toPage = answer.toPage.value_or(range.toPage);
        if (answer.fromPage || answer.toPage) {
            choice.printer->setPrintRange(QPrinter::PageRange);
            choice.printer->setFromTo(choice.fromPage, choice.toPage);
        }
        return choice;
    }

    PrintChoice choice;
    choice.printer = MakePrinter();
    QPrintDialog dialog(choice.printer.get(), parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setMinMax(range.minPage, range.maxPage);
    dialog.setFromTo(range.fromPage, range.toPage);
    // The dialog opens on "all pages", with the offered range already filled in for a user who
    // switches to a page range.
    choice.printer->setPrintRange(QPrinter::AllPages);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // A fromPage of 0 means that no range was set on the printer, so such a job is treated as
    // "all".
    if (choice.printer->printRange() == QPrinter::PageRange && choice.printer->fromPage() > 0) {
        choice.fromPage = choice.printer->fromPage();
        choice.toPage = choice.printer->toPage();
    } else {
        // "All" prints the range the job offered.
        choice.fromPage = range.fromPage;
        choice.toPage = range.toPage;
    }
    return choice;
}

bool PrintDialog::Setup(QWidget* parent) {
    TestState& state = State();
    if (state.on) {
        ++state.setups;
        bool confirmed = true;
        // Setup takes from the same queue as Choose, in call order. A scripted PDF counts as OK
        // and its path and pages go unused; nothing is stored in SavedSetup.
        if (!state.answers.empty()) {
            confirmed = state.answers.front().has_value();
            state.answers.pop_front();
        }
        return confirmed;
    }
    // The dialog edits a printer made for this call, so cancelling leaves the saved setup
    // untouched.
    std::unique_ptr<QPrinter> printer = MakePrinter();
    QPageSetupDialog dialog(printer.get(), parent);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    SetupValues& setup = SavedSetup();
    setup.set = true;
    setup.printerName = printer->printerName();
    setup.layout = printer->pageLayout();
    return true;
}

void PrintDialog::Preview(QWidget* parent, const std::function<void(QPrinter&)>& paint) {
    std::unique_ptr<QPrinter> printer = MakePrinter();
    QPrintPreviewDialog dialog(printer.get(), parent);
    // Holding `paint` by reference works because exec() below blocks and the dialog is gone before
    // this function returns.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                     [&paint](QPrinter* target) { paint(*target); });
    // Big enough to read a whole page at once.
    if (QScreen* screen = dialog.screen()) {
        // On a screen with 1920 by 1000 free the window becomes 900 by 900; on one only 800 wide
        // it is 800 wide.
        const QSize room = screen->availableGeometry().size();
        dialog.resize(std::min(900, room.width()), room.height() * 9 / 10);
    }
    dialog.exec();
}

void PrintDialog::SetTestMode(bool on) {
    TestState& state = State();
    state.on = on;
    state.answers.clear();
    state.asked.clear();
    state.setups = 0;
}

bool PrintDialog::InTestMode() {
    return State().on;
}

void PrintDialog::SetNextPrintToPdf(std::string path, std::optional<int> fromPage,
                                    std::optional<int> toPage,
                                    std::optional<QPageSize::PageSizeId> paper) {
    State().on = true;
    State().answers.push_back(PdfAnswer{std::move(path), fromPage, toPage, paper});
}

void PrintDialog::SetNextCancel() {
    State().on = true;
    State().answers.push_back(std::nullopt);
}

std::size_t PrintDialog::PendingAnswers() {
    return State().answers.size();
}

const std::vector<PageRangeRequest>& PrintDialog::Asked() {
    return State().asked;
}

int PrintDialog::SetupsAsked() {
    return State().setups;
}

// Forgets the record only: queued answers and test mode itself stay.
void PrintDialog::ClearAsked() {
    State().asked.clear();
    State().setups = 0;
}

}  // namespace tavrin
