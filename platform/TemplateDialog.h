// The base of the program's dialogs: a QDialog built from a DialogTemplate,
// whose subclass lists its data exchanges in DoDataExchange. The forms with a
// picture behind them (CBitmapDialog) take the same flow from here.
//
// Just before the dialog first shows, OnInitDialog runs (by default it fills
// the controls from the members). OK (button 1, or Enter on the default
// button) reads the controls back through the exchanges and closes the dialog
// only when they all pass; Cancel, Escape and the close button close it
// without reading anything. DoModal gives MsgResult::Ok or MsgResult::Cancel.
//
// Tests drive modal dialogs with ScriptNextModal: the script runs once the
// dialog is up (type, press OK, read the messages) and a dialog the script
// leaves open is cancelled. In test mode a DoModal with no script is
// cancelled at once.
#pragma once

#include <functional>
#include <vector>

#include <QDialog>

#include "platform/DataExchange.h"
#include "platform/DialogBuilder.h"
#include "platform/TestModeScope.h"
#include "resources/DialogTemplate.h"

namespace tavrin {

class TemplateDialog : public QDialog {
    Q_OBJECT
public:
    explicit TemplateDialog(const DialogTemplate& tmpl, QWidget* parent = nullptr);

    int TemplateId() const { return templateId_; }

    // Runs the dialog modally; MsgResult::Ok or MsgResult::Cancel.
    int DoModal();
    // Members to controls (false) or controls to members, validated (true);
    // false when a validation refused.
    bool UpdateData(bool saveAndValidate);

    QWidget* Control(int id) const { return ControlById(*this, id); }
    template <typename Widget>
    Widget* ControlAs(int id) const {
        return tavrin::ControlAs<Widget>(*this, id);
    }

    // OK: validates, then closes with MsgResult::Ok.
    void accept() override;

    using ModalScript = std::function<void(TemplateDialog&)>;
    // The next DoModal runs `script` once the dialog is up (turns on test mode).
    static void ScriptNextModal(ModalScript script);
    static void SetTestMode(bool on);
    static bool InTestMode();
    static std::size_t PendingScripts();
    // The template ids of the dialogs DoModal ran in test mode, oldest first.
    static const std::vector<int>& ModalsRun();

    using TestScope = TestModeScope<TemplateDialog>;

protected:
    // A dialog with no controls of its own (a picture window): nothing is
    // built, the rest of the flow is the same.
    TemplateDialog(int templateId, QWidget* parent);

    virtual void DoDataExchange(DataExchange& dx);
    // Runs once, before the dialog first shows. The default fills the controls.
    virtual void OnInitDialog();

    void showEvent(QShowEvent* event) override;

private:
    int templateId_;
    bool initialized_ = false;
};

}  // namespace tavrin
