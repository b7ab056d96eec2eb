// CCustomPrintDlg: edits the list printing and export settings. The creator
// sets the three members, runs DoModal and, on OK, reads them back; the
// dialog refuses a value out of range (and keeps itself open) before that.
#pragma once

#include <string>

#include "platform/TemplateDialog.h"

namespace tavrin {

class CCustomPrintDlg : public TemplateDialog {
    Q_OBJECT
public:
    static constexpr int kMinCharsPerLine = 20;
    static constexpr int kMaxCharsPerLine = 500;
    static constexpr int kMinLinesPerPage = 20;
    static constexpr int kMaxLinesPerPage = 200;
    static constexpr int kMaxCompany = 30;

    explicit CCustomPrintDlg(QWidget* parent = nullptr);

    int charsPerLine = 0;
    int linesPerPage = 0;
    std::string company;

protected:
    void DoDataExchange(DataExchange& dx) override;
};

}  // namespace tavrin
