// CAboutDlg: the program's icon, name and version, closed with OK.
#pragma once

#include <string>

#include "platform/TemplateDialog.h"

namespace tavrin {

class CAboutDlg : public TemplateDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};

// "Version 2.10 for Linux (64 bit)": the program's version and the system and
// word size it was built for.
std::string AboutVersionLine();

}  // namespace tavrin
