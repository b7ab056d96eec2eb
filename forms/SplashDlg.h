#pragma once
// CSplashDlg: the captionless picture window shown while the program starts.
// After Create it stands centred on the screen at 500 x 225 pixels with the
// first splash picture, switches to the second after 1.5 s and closes itself
// after 5 s, when IsDone becomes true. Its owner deletes it once done.

#include <QTimer>

#include <chrono>

#include "forms/BitmapDialog.h"

namespace tavrin {

class CSplashDlg : public CBitmapDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 163;
    static constexpr int kWidth = 500;
    static constexpr int kHeight = 225;

    explicit CSplashDlg(QWidget* parent);

    // Tests only: shorter times than the program's 1.5 s and 5 s. Takes effect
    // at Create.
    void SetIntervals(std::chrono::milliseconds switchAfter, std::chrono::milliseconds closeAfter);

    // Sizes and centres the window and starts its clock; show it afterwards.
    // False if it was created already.
    bool Create();

    bool IsDone() const { return done_ != 0; }

    // Returns once the window has closed itself, keeping events (and so its
    // timers) flowing meanwhile. At once when done or never created.
    void WaitUntilDone();

signals:
    void Done();

protected:
    // It takes no input of its own: Escape and the window manager's close
    // leave it standing until its time is up.
    void reject() override {}
    void closeEvent(QCloseEvent* event) override;

private:
    void OnSwitchTimer();
    void OnCloseTimer();

    int done_ = 0;
    bool created_ = false;
    std::chrono::milliseconds switchAfter_{1500};
    std::chrono::milliseconds closeAfter_{5000};
    QTimer switchTimer_;
    QTimer closeTimer_;
};

}  // namespace tavrin
