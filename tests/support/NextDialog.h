#pragma once
// "When the next dialog opens, do this": drives a modal dialog that code under
// test opens with exec(). The action runs once the dialog is up (type into it,
// press OK, read what it shows); a dialog the action leaves open is cancelled,
// so a test never hangs on a form. A dialog that never opens leaves Ran()
// false.

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <utility>

namespace tavrin::test {

class OnNextDialog {
public:
    using Action = std::function<void(QDialog&)>;

    explicit OnNextDialog(Action action) : action_(std::move(action)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    ~OnNextDialog() { timer_.stop(); }
    OnNextDialog(const OnNextDialog&) = delete;
    OnNextDialog& operator=(const OnNextDialog&) = delete;

    bool Ran() const { return ran_; }
    // Whether the action left the dialog open (it was then cancelled).
    bool LeftOpen() const { return leftOpen_; }

private:
    void Poll() {
        QPointer<QDialog> dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) {
            return;
        }
        timer_.stop();
        ran_ = true;
        action_(*dialog);
        if (dialog != nullptr && dialog->isVisible()) {
            leftOpen_ = true;
            dialog->reject();
        }
    }

    Action action_;
    QTimer timer_;
    bool ran_ = false;
    bool leftOpen_ = false;
};

}  // namespace tavrin::test
