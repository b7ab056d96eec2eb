/*
 * Runs a timed splash window off two timers, one that swaps the picture and one that ends the
 * show. Create starts both, and OnCloseTimer is the one place that sets done_ and emits Done.
 * WaitUntilDone and closeEvent both go by that flag.
 */
#include "forms/SplashDlg.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>

#include "resource_library/tavart.h"

namespace tavrin {

CSplashDlg::CSplashDlg(QWidget* parent) : CBitmapDialog(kTemplateId, parent) {
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    // Precise: a coarse timer may fire up to 5% early.
    switchTimer_.setTimerType(Qt::PreciseTimer);
    closeTimer_.setTimerType(Qt::PreciseTimer);
    // The switch repeats, like the picture it sets; only the first tick shows.
    connect(&switchTimer_, &QTimer::timeout, this, &CSplashDlg::OnSwitchTimer);
    connect(&closeTimer_, &QTimer::timeout, this, &CSplashDlg::OnCloseTimer);
}

void CSplashDlg::SetIntervals(std::chrono::milliseconds switchAfter,
                              std::chrono::milliseconds closeAfter) {
    switchAfter_ = switchAfter;
    closeAfter_ = closeAfter;
}

bool CSplashDlg::Create() {
    // A second call must not restart the timers.
    if (created_) {
        return false;
    }
    created_ = true;
    switchTimer_.start(switchAfter_);
    closeTimer_.start(closeAfter_);
    setFixedSize(kWidth, kHeight);
    QScreen* screen =
        parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        const QRect area = screen->availableGeometry();
        // On a 1920 x 1040 area at 0,0 this gives x = 710 and y = 407.
        move(area.x() + (area.width() - kWidth) / 2, area.y() + (area.height() - kHeight) / 2);
    }
    return true;
}

void CSplashDlg::WaitUntilDone() {
    // Without a running close timer Done would never come and the loop below would not end.
    if (IsDone() || !closeTimer_.isActive()) {
        return;
    }
    QEventLoop loop;
    connect(this, &CSplashDlg::Done, &loop, &QEventLoop::quit);
    loop.exec();
}

void CSplashDlg::closeEvent(QCloseEvent* event) {
    if (!IsDone()) {
        // An ignored close event leaves the window open.
        event->ignore();
    }
}

void CSplashDlg::OnSwitchTimer() {
    SetBackgroundBitmap(GetSplash2ID(), BitmapInstance());
    repaint();
}

void CSplashDlg::OnCloseTimer() {
    switchTimer_.stop();
    closeTimer_.stop();
    // Set before Done is emitted, so a slot that asks IsDone gets true.
    done_ = 1;
    hide();
    if (parentWidget() != nullptr) {
        parentWidget()->window()->update();
    }
    emit Done();
}

}  // namespace tavrin
