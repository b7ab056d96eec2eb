// CFormDialog: a data form with a picture behind its controls. It builds its
// controls from a dialog template, moves its members into them when it opens
// and, at OK, reads them back through the form's DoDataExchange.
//
// The flow is TemplateDialog's: OK (button 1, or Enter on the default button)
// closes the form only when every exchange passes; a refusal is reported
// through MessageBox and keeps the form open with the refused control
// focused. Cancel, Escape and the close button close it without reading
// anything. DoModal gives MsgResult::Ok or MsgResult::Cancel. Forms override
// DoDataExchange and OnInitDialog and call CFormDialog's first.
#pragma once

#include "forms/BitmapDialog.h"
#include "platform/DataExchange.h"
#include "platform/DialogBuilder.h"
#include "resources/DialogTemplate.h"

namespace tavrin {

class CFormDialog : public CBitmapDialog {
    Q_OBJECT
public:
    CFormDialog(const DialogTemplate& tmpl, QWidget* parent);
};

}  // namespace tavrin
