// CFormDialog: a data form with a picture behind its controls. It builds its
// controls from a dialog template, moves its members into them when it opens
// and, at OK, reads them back through the form's DoDataExchange.
//
// OK (button 1, or Enter on the default button) closes the form only when
// every exchange passes; a refusal is reported through MessageBox and keeps
// the form open with the refused control focused. Cancel, Escape and the
// close button close it without reading anything. DoModal gives MsgResult::Ok
// or MsgResult::Cancel.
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

    // Runs the form modally; MsgResult::Ok or MsgResult::Cancel.
    int DoModal();
    // Members to controls (false) or controls to members, validated (true);
    // false when a validation refused.
    bool UpdateData(bool saveAndValidate);

    QWidget* Control(int id) const { return ControlById(*this, id); }
    template <typename Widget>
    Widget* ControlAs(int id) const {
        return tavrin::ControlAs<Widget>(*this, id);
    }

    void accept() override;

protected:
    // The form's exchanges, in its declared order. The base exchanges nothing.
    virtual void DoDataExchange(DataExchange& dx);
    // Runs once, just before the form first shows; fills the controls.
    virtual void OnInitDialog();

    void showEvent(QShowEvent* event) override;

private:
    bool initialized_ = false;
};

}  // namespace tavrin
