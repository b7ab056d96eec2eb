/*
 * Exchanges the date text with its box and limits it to kMaxDate characters.
 */
#include "forms/PurgeDlg.h"

#include "resources/DialogTemplates.h"

namespace tavrin {

CPurgeDlg::CPurgeDlg(QWidget* parent) : CFormDialog(PurgeDialogTemplate(), parent) {}

void CPurgeDlg::DoDataExchange(DataExchange& dx) {
    dx.Text(kPurgeDateId, date);
    dx.MaxChars(date, kMaxDate);
}

}  // namespace tavrin
