/*
 * Takes the program from its options to a shown main window one gate at a time: the document, the
 * server link when a target is given, the run lock, then the frame. The order matters, since the
 * link supplies the folder that the lock guards, and the lock is taken before the frame loads from
 * that folder. A refusal after the document step is put to the user in a message box and makes
 * InitInstance return false. Main calls Run only after InitInstance has returned true; application
 * commands come in through CanHandle and HandleCommand.
 */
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
    // A second call after a successful start changes nothing and returns false. The failing paths
    // below leave frame_ null, so this test does not stop a later attempt.
    if (frame_) {
        return false;
    }
    if (!document_.OnNewDocument()) {
        return false;
    }
    if (!options_.serverTarget.empty()) {
        std::string problem;
        server_ = ServerLink::Open(options_.serverTarget, problem);
        if (!server_) {
            MessageBox::Show(nullptr,
                             "The inventory on the server cannot be used: " + problem + ".",
                             "Tallyvane", MsgStyle::Ok | MsgStyle::IconExclamation);
            return false;
        }
        // The link's folder replaces any directory the options named, and it must do so before the
        // directory is worked out below, so that the lock, the messages and the frame all mean the
        // same folder. options_.server only borrows the link; server_ owns it.
        options_.dataDirectory = server_->Folder();
        options_.server = server_.get();
    }
    // An empty dataDirectory stands for the working directory, which main has already set to the
    // chosen data directory.
    const std::filesystem::path directory =
        options_.dataDirectory.empty() ? std::filesystem::current_path() : options_.dataDirectory;
    // On a later failure the lock stays in runLock_ until the application object goes. That member
    // is declared before frame_, so it is destroyed after it and the frame closes under the lock.
    if (const std::string refusal = TakeRunLock(directory); !refusal.empty()) {
        MessageBox::Show(nullptr, refusal, "Tallyvane", MsgStyle::Ok | MsgStyle::IconExclamation);
        return false;
    }
    frame_ = std::make_unique<CMainFrame>(document_, this, options_);
    if (frame_->DataInUseAtStart()) {
        MessageBox::Show(nullptr,
                         "The data in " + directory.string() +
                             " is in use: another program is still saving it. The program "
                             "stops without changing anything; start it again once that "
                             "program has finished.",
                         "Tallyvane", MsgStyle::Ok | MsgStyle::IconExclamation);
        frame_.reset();  // closed unshown: it writes nothing
        return false;
    }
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

std::string CTavrinApp::TakeRunLock(const std::filesystem::path& directory) {
    RunLock::Attempt attempt;
    // The attempt carries data both ways: holder names this program as the one asking, and heldBy,
    // heldByProcess and problem are read back to word the refusal.
    attempt.holder = RunLock::kProgramHolder;
    switch (RunLock::TryAcquire(directory, runLock_, &attempt)) {
        case RunLock::Outcome::kHeld:
        // Where no lock file can be made, nothing can be saved either, and
        // the saves say so.
        case RunLock::Outcome::kUnavailable:
            return {};
        case RunLock::Outcome::kBusy:
            if (attempt.heldBy == RunLock::kToolHolder)
                return "The data in " + directory.string() +
                       " is being changed by tavrin-cli "
                       "(process " +
                       std::to_string(attempt.heldByProcess) +
                       "). Start Tallyvane again once it has finished.";
            return "The data in " + directory.string() +
                   " is already open in another Tallyvane window. Close that window first, or "
                   "work there.";
        case RunLock::Outcome::kRefused:
            return "The data in " + directory.string() +
                   " cannot be locked against other Tallyvane windows and tavrin-cli: its lock "
                   "file " +
                   RunLock::kFileName + " " + attempt.problem +
                   ". Mend or remove that file, then start Tallyvane again.";
    }
    return {};
}

int CTavrinApp::Run() {
    return QApplication::exec();
}

// Must list the same ids as HandleCommand. Open is claimed here although its case there does
// nothing.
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
