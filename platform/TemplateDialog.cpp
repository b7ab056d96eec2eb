/*
 * Runs dialogs built from templates: fills the controls before the first show, reads them back on
 * OK and reports Ok or Cancel. UpdateData drives the subclass's DoDataExchange in both directions,
 * called by OnInitDialog to fill and by accept to read. In test mode DoModal posts a script and
 * then enters the same exec() as a real run. The script queue and the record are shared by all
 * dialogs.
 */
#include "platform/TemplateDialog.h"

#include <deque>

#include <QShowEvent>
#include <QTimer>

#include "platform/MessageBox.h"

namespace tavrin {
namespace {

struct TestState {
    bool on = false;
    std::deque<TemplateDialog::ModalScript> scripts;
    std::vector<int> run;
};

TestState& State() {
    static TestState state;
    return state;
}

}  // namespace

TemplateDialog::TemplateDialog(const DialogTemplate& tmpl, QWidget* parent)
    : QDialog(parent), templateId_(tmpl.id) {
    BuildDialog(*this, tmpl);
}

int TemplateDialog::DoModal() {
    TestState& state = State();
    if (state.on) {
        state.run.push_back(templateId_);
        if (state.scripts.empty()) {
            return MsgResult::Cancel;
        }
        ModalScript script = std::move(state.scripts.front());
        // Removed before it runs, so a script that opens a second dialog gets the next script in
        // the queue.
        state.scripts.pop_front();
        // The zero timer fires only once exec() below is handling events. With `this` as its
        // context it is dropped if the dialog is destroyed first.
        QTimer::singleShot(0, this, [this, script = std::move(script)] {
            script(*this);
            if (isVisible()) {
                reject();  // a script that leaves the dialog open must not hang the test
            }
        });
    }
    return exec() == MsgResult::Ok ? MsgResult::Ok : MsgResult::Cancel;
}

bool TemplateDialog::UpdateData(bool saveAndValidate) {
    DataExchange dx(*this, saveAndValidate);
    DoDataExchange(dx);
    return !dx.Failed();
}

void TemplateDialog::accept() {
    if (UpdateData(true)) {
        done(MsgResult::Ok);
    }
}

void TemplateDialog::DoDataExchange(DataExchange&) {}

void TemplateDialog::OnInitDialog() {
    UpdateData(false);
}

void TemplateDialog::showEvent(QShowEvent* event) {
    // Spontaneous show events come from the window system, as on restoring a minimised window, and
    // must not refill controls the user has edited. The flag is never reset, so running the same
    // object again does not call OnInitDialog again.
    if (!initialized_ && !event->spontaneous()) {
        initialized_ = true;
        OnInitDialog();
        // A focus that OnInitDialog has already set is kept.
        if (focusWidget() == nullptr) {
            // The first tab stop starts with the focus.
            for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (w->focusPolicy() == Qt::StrongFocus && w->isEnabled() && !w->isHidden()) {
                    w->setFocus(Qt::TabFocusReason);
                    break;
                }
            }
        }
    }
    QDialog::showEvent(event);
}

void TemplateDialog::ScriptNextModal(ModalScript script) {
    State().on = true;
    State().scripts.push_back(std::move(script));
}

void TemplateDialog::SetTestMode(bool on) {
    TestState& state = State();
    state.on = on;
    state.scripts.clear();
    state.run.clear();
}

bool TemplateDialog::InTestMode() {
    return State().on;
}

std::size_t TemplateDialog::PendingScripts() {
    return State().scripts.size();
}

const std::vector<int>& TemplateDialog::ModalsRun() {
    return State().run;
}

}  // namespace tavrin
