// Opens a document with the desktop's viewer for its type, the way a file
// manager would: the file is handed over as a path, never through a shell, so
// no character of its name is ever interpreted.
//
// Open() says Opened only when a viewer really started. The desktop is asked
// first whether any program is registered for the document's type; the
// opener's own failure counts too. An HTML document (the help documents are
// HTML under other names) that no registered viewer takes goes to a browser
// instead, under a name that ends in ".html" so that the browser shows it
// rather than offering to save it.
//
// In test mode nothing is launched: each request is recorded and answered
// with the next scripted result, or against a scripted desktop, or, with
// neither, with whether the file exists. A document that is there but that
// nothing shows is NoViewer, never Missing.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DesktopProcess.h"
#include "platform/TestModeScope.h"

namespace tavrin {

enum class OpenOutcome {
    Opened,    // a viewer started
    Missing,   // no such file
    NoViewer,  // the file is there, but no program could show it
};

class DocumentOpener {
public:
    // Opens `fileName`, taken against `directory` (the working directory when
    // empty) unless it is absolute.
    [[nodiscard]] static OpenOutcome Open(std::string_view fileName,
                                          std::string_view directory = {});
    // The absolute path Open() would hand over.
    static std::string Resolve(std::string_view fileName, std::string_view directory = {});

    // The browsers tried, in this order, for an HTML document no registered
    // viewer takes.
    static const std::vector<std::string>& Browsers();

    // The desktop as a test scripts it.
    struct Desktop {
        // What a query program prints; nothing when it cannot be run or fails.
        std::function<std::optional<std::string>(const DesktopCommand&)> query;
        // What launching a viewer or browser comes to.
        std::function<LaunchOutcome(const DesktopCommand&)> launch;
        // Where the ".html" names of HTML documents are made.
        std::string linkDirectory;
    };

    static void SetTestMode(bool on);
    static bool InTestMode();
    // Scripts the result of the next Open() (turns on test mode): Opened, or
    // for false Missing or NoViewer as the file is missing or there.
    static void SetNextResult(bool opened);
    // Open() makes its real choice against `desktop` while no result is
    // scripted (turns on test mode).
    static void SetDesktop(Desktop desktop);
    // The resolved paths asked for in test mode, oldest first.
    static const std::vector<std::string>& Asked();
    // The programs the scripted desktop was asked to launch, oldest first.
    static const std::vector<DesktopCommand>& Launched();
    static void ClearAsked();

    using TestScope = TestModeScope<DocumentOpener>;
};

}  // namespace tavrin
