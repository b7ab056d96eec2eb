// The splash window on its own clock: placement, the switch to the second
// picture, closing itself, and a wait that keeps events flowing.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "forms/BitmapDialog.h"
#include "forms/SplashDlg.h"
#include "resource_library/tavart.h"
#include "support/Screenshots.h"

namespace tavrin {
namespace {

using std::chrono::milliseconds;

TEST(SplashDlg, ShowsCentredAtItsFixedSize) {
    CSplashDlg splash(nullptr);
    SetFamilyBackground(splash, BitmapFamily::Splash);
    ASSERT_TRUE(splash.Create());
    EXPECT_FALSE(splash.Create()) << "created once";
    splash.show();
    EXPECT_EQ(splash.size(), QSize(CSplashDlg::kWidth, CSplashDlg::kHeight));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect window = splash.geometry();
    EXPECT_LE(std::abs((window.left() - area.left()) - (area.right() - window.right())), 1);
    EXPECT_LE(std::abs((window.top() - area.top()) - (area.bottom() - window.bottom())), 1);
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(splash.BitmapId(), GetSplashID());
    EXPECT_FALSE(splash.IsDone());
}

TEST(SplashDlg, SwitchesPictureThenClosesItselfWhileTheWaitKeepsEventsFlowing) {
    CSplashDlg splash(nullptr);
    SetFamilyBackground(splash, BitmapFamily::Splash);
    splash.SetIntervals(milliseconds(150), milliseconds(1500));
    QSignalSpy done(&splash, &CSplashDlg::Done);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(splash.Create());
    splash.show();
    const QImage first = splash.grab().toImage();

    QTRY_COMPARE_WITH_TIMEOUT(splash.BitmapId(), GetSplash2ID(), 2000);
    EXPECT_FALSE(splash.IsDone());
    EXPECT_TRUE(splash.isVisible());
    EXPECT_NE(splash.grab().toImage(), first) << "the second picture shows";

    // Escape does not close it early: it takes no input of its own.
    QTest::keyClick(&splash, Qt::Key_Escape);
    EXPECT_TRUE(splash.isVisible());
    EXPECT_FALSE(splash.IsDone());

    splash.WaitUntilDone();
    EXPECT_GE(clock.elapsed(), 1500 - 20);
    EXPECT_TRUE(splash.IsDone());
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(done.count(), 1);

    // A wait after the end, or on a splash never created, returns at once.
    splash.WaitUntilDone();
    CSplashDlg never(nullptr);
    never.WaitUntilDone();
    EXPECT_FALSE(never.IsDone());
}

// Not a check: pictures for a reviewer, written when TAVRIN_SCREENSHOTS names
// a folder.
TEST(Screenshots, SplashPicturesAndAnEmptyForm) {
    if (test::ScreenshotFolder().isEmpty()) {
        GTEST_SKIP() << "TAVRIN_SCREENSHOTS is not set";
    }
    CSplashDlg splash(nullptr);
    SetFamilyBackground(splash, BitmapFamily::Splash);
    splash.SetIntervals(milliseconds(50), milliseconds(60000));
    ASSERT_TRUE(splash.Create());
    splash.show();
    EXPECT_TRUE(test::SaveScreenshot(splash, "splash-1"));
    QTRY_COMPARE_WITH_TIMEOUT(splash.BitmapId(), GetSplash2ID(), 2000);
    EXPECT_TRUE(test::SaveScreenshot(splash, "splash-2"));

    CBitmapDialog form(144, nullptr);
    SetFamilyBackground(form, BitmapFamily::Item);
    form.resize(420, 300);
    EXPECT_TRUE(test::SaveScreenshot(form, "bitmap-dialog"));
}

}  // namespace
}  // namespace tavrin
