// Opens a document with the desktop's default viewer for its type, the way a
// file manager would: the file is handed over as a local file URL, never
// through a shell, so no character of its name is ever interpreted.
//
// A missing file fails at once (the desktop would report nothing back). In
// test mode nothing is launched: each request is recorded and answered with
// the next scripted result, or, with none scripted, with whether the file
// exists.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/TestModeScope.h"

namespace tavrin {

class DocumentOpener {
public:
    // Opens `fileName`, taken against `directory` (the working directory when
    // empty) unless it is absolute. True when a viewer was started.
    static bool Open(std::string_view fileName, std::string_view directory = {});
    // The absolute path Open() would hand over.
    static std::string Resolve(std::string_view fileName, std::string_view directory = {});

    static void SetTestMode(bool on);
    static bool InTestMode();
    // Scripts the result of the next Open() (turns on test mode).
    static void SetNextResult(bool opened);
    // The resolved paths asked for in test mode, oldest first.
    static const std::vector<std::string>& Asked();
    static void ClearAsked();

    using TestScope = TestModeScope<DocumentOpener>;
};

}  // namespace tavrin
