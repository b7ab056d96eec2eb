#include "shell/TavrinApp.h"

#include <QApplication>

#include "data/FileCommit.h"
#include "forms/AboutDlg.h"
#include "platform/MessageBox.h"
#include "platform/PrintDialog.h"
#include "resources/AppIcon.h"
#include "resources/CommandIds.h"
#include "resources/StringTexts.h"

namespace tavrin {

CTavrinApp::CTavrinApp(FrameOptions options) : options_(std::move(options)) {
    QApplication::setApplicationName(QString::fromLatin1(kAppName));
    // No display name: the desktop would append it, after a dash, to every
    // window and message title, and the titles are the program's own.
    QApplication::setWindowIcon(AppIcon());
    // Ties the windows to the desktop entry (and so to its icon and name).
    QApplication::setDesktopFileName(QStringLiteral("com.merrowby.Tallyvane"));
}

CTavrinApp::~CTavrinApp() = default;

bool CTavrinApp::InitInstance() {
    if (frame_) {
        return false;
    }
    if (!document_.OnNewDocument()) {
        return false;
    }
    const std::filesystem::path directory =
        options_.dataDirectory.empty() ? std::filesystem::current_path() : options_.dataDirectory;
    // Where no lock file can be made, nothing can be saved either, and the
    // saves say so.
    if (RunLock::TryAcquire(directory, runLock_) == RunLock::Outcome::kBusy) {
        MessageBox::Show(nullptr,
                         "The data in " + directory.string() +
                             " is already open in another Tallyvane window. Close that window "
                             "first, or work there.",
                         "Tallyvane", MsgStyle::Ok | MsgStyle::IconExclamation);
        return false;
    }
    frame_ = std::make_unique<CMainFrame>(document_, this, options_);
    if (const SaveResult& problem = frame_->StartProblem(); !problem.Saved()) {
        std::string states;
        for (const std::string& line : DescribeCommit(InspectCommit(directory), directory))
            states += line + "\n";
        // What is wrong with the record itself, the lines tell.
        const bool told = problem.file == kCommitRecordName && problem.error == 0;
        MessageBox::Show(
            nullptr,
            "An earlier change to the data in " + directory.string() + " could not be completed" +
                (told ? "" : ": " + problem.file + ": " + problem.Reason()) + ".\n\n" + states +
                "\nThe program stops without changing anything. To see what the "
                "change left, run \"tavrin-cli recover\" in that folder; "
                "\"tavrin-cli recover --discard\" sets it aside into Backups and "
                "leaves the data files as they are.",
            "Tallyvane", MsgStyle::Ok | MsgStyle::IconExclamation);
        frame_.reset();  // closed unshown: it writes nothing
        return false;
    }
    frame_->ShowAfterSplash();
    return true;
}

int CTavrinApp::Run() {
    return QApplication::exec();
}

bool CTavrinApp::CanHandle(int id) const {
    switch (id) {
        case ID_APP_ABOUT:
        case ID_FILE_NEW:
        case ID_FILE_OPEN:
        case ID_FILE_PRINT_SETUP:
            return true;
        default:
            return false;
    }
}

void CTavrinApp::HandleCommand(int id) {
    switch (id) {
        case ID_APP_ABOUT: {
            CAboutDlg about(frame_.get());
            about.DoModal();
            break;
        }
        // The one document holds nothing: a new one is the same empty one, and
        // there is no document file to open.
        case ID_FILE_NEW:
            document_.OnNewDocument();
            break;
        case ID_FILE_OPEN:
            break;
        case ID_FILE_PRINT_SETUP:
            PrintDialog::Setup(frame_.get());
            break;
        default:
            break;
    }
}

}  // namespace tavrin
