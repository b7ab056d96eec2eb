/*
 * Exchanges the two print sizes and the company text, each moved first and checked straight after,
 * so that on saving the check sees the newly typed value.
 */
#include "forms/CustomPrintDlg.h"

#include "resources/DialogTemplates.h"

namespace tavrin {

CCustomPrintDlg::CCustomPrintDlg(QWidget* parent)
    : TemplateDialog(CustomPrintDialogTemplate(), parent) {}

void CCustomPrintDlg::DoDataExchange(DataExchange& dx) {
    dx.Int(1063, charsPerLine);
    dx.MinMaxInt(charsPerLine, kMinCharsPerLine, kMaxCharsPerLine);
    dx.Int(1064, linesPerPage);
    dx.MinMaxInt(linesPerPage, kMinLinesPerPage, kMaxLinesPerPage);
    dx.Text(1015, company);
    dx.MaxChars(company, kMaxCompany);
}

}  // namespace tavrin
