// CTavrinApp: the application object. It works on the process's
// QApplication (made by main, or by a test), sets up the program's name and
// icon, and, in InitInstance, makes the document and the main frame, which
// shows the splash, loads the data and then itself. It owns both for its
// life and handles the application's commands: About, New, Open and Print
// Setup.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "data/DataLock.h"
#include "shell/CommandTarget.h"
#include "shell/MainFrame.h"
#include "shell/ServerLink.h"
#include "shell/TavrinDoc.h"

namespace tavrin {

class CTavrinApp : public CommandTarget {
public:
    // A QApplication must exist.
    explicit CTavrinApp(FrameOptions options = {});
    ~CTavrinApp() override;

    CTavrinApp(const CTavrinApp&) = delete;
    CTavrinApp& operator=(const CTavrinApp&) = delete;

    // Starts the program: the frame comes up maximised once the splash has
    // closed. False when it could not start.
    bool InitInstance();
    // Runs the event loop until the main window closes; the exit code.
    int Run();

    CMainFrame* MainFrame() const { return frame_.get(); }
    CTavrinDoc& Document() { return document_; }

    bool CanHandle(int id) const override;
    void HandleCommand(int id) override;

private:
    // Takes the run lock on `directory`; what to tell the user when the
    // program must not go on, else empty.
    std::string TakeRunLock(const std::filesystem::path& directory);

    FrameOptions options_;
    // The inventory's server, when it lives on one; outlives the frame.
    std::unique_ptr<ServerLink> server_;
    // Held for the whole run: one window at a time works on a data directory.
    HeldLock runLock_;
    CTavrinDoc document_;
    std::unique_ptr<CMainFrame> frame_;
};

}  // namespace tavrin
