/*
 * Shows the program's version in a template-built dialog: the constructor puts the composed
 * version line into the version label, if the template has one.
 */
#include "forms/AboutDlg.h"

#include <QLabel>

#include <climits>
#include <cstdio>

#include "platform/QtText.h"
#include "resources/DialogTemplates.h"

#ifndef TAVRIN_VERSION
#error "TAVRIN_VERSION is set by the build"
#endif

namespace tavrin {
namespace {

// The system is picked when the program is compiled, with "Unix" for any target the tests don't
// name.
constexpr const char* BuiltForSystem() {
#if defined(__linux__)
    return "Linux";
#elif defined(__FreeBSD__)
    return "FreeBSD";
#elif defined(__OpenBSD__)
    return "OpenBSD";
#elif defined(__NetBSD__)
    return "NetBSD";
#elif defined(__APPLE__)
    return "macOS";
#elif defined(_WIN32)
    return "Windows";
#else
    return "Unix";
#endif
}

}  // namespace

std::string AboutVersionLine() {
    char line[96];
    // snprintf cuts a longer line to 95 characters plus the terminator. The word size comes from
    // the pointer: 8 bytes * 8 bits gives 64.
    std::snprintf(line, sizeof line, "Version %s for %s (%d bit)", TAVRIN_VERSION, BuiltForSystem(),
                  static_cast<int>(sizeof(void*) * CHAR_BIT));
    return line;
}

CAboutDlg::CAboutDlg(QWidget* parent) : TemplateDialog(AboutDialogTemplate(), parent) {
    if (auto* version = ControlAs<QLabel>(kAboutVersionId)) {
        version->setText(ToQString(AboutVersionLine()));
    }
}

}  // namespace tavrin
