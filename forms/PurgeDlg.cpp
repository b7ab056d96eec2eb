#include "forms/PurgeDlg.h"

#include <QShowEvent>

#include "platform/DataExchange.h"
#include "platform/DialogBuilder.h"
#include "platform/MessageBox.h"
#include "resources/DialogTemplates.h"

namespace tavrin {

CPurgeDlg::CPurgeDlg(QWidget* parent) : CBitmapDialog(kPurgeDialogId, parent) {
    BuildDialog(*this, PurgeDialogTemplate());
}

int CPurgeDlg::DoModal() {
    return exec() == MsgResult::Ok ? MsgResult::Ok : MsgResult::Cancel;
}

bool CPurgeDlg::UpdateData(bool saveAndValidate) {
    DataExchange dx(*this, saveAndValidate);
    DoDataExchange(dx);
    return !dx.Failed();
}

void CPurgeDlg::accept() {
    if (UpdateData(true)) {
        done(MsgResult::Ok);
    }
}

void CPurgeDlg::DoDataExchange(DataExchange& dx) {
    dx.Text(kPurgeDateId, date);
    dx.MaxChars(date, kMaxDate);
}

void CPurgeDlg::showEvent(QShowEvent* event) {
    if (!initialized_ && !event->spontaneous()) {
        initialized_ = true;
        UpdateData(false);
        if (QWidget* edit = ControlById(*this, kPurgeDateId)) {
            edit->setFocus(Qt::TabFocusReason);
        }
    }
    CBitmapDialog::showEvent(event);
}

}  // namespace tavrin
