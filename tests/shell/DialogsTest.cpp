// The settings dialogs and the About box as the frame opens them, and the
// pictures of the splash for a reviewer.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "forms/AboutDlg.h"
#include "forms/SplashDlg.h"
#include "resource_library/tavart.h"
#include "resources/CommandIds.h"
#include "support/NextDialog.h"
#include "support/Screenshots.h"
#include "tests/shell/ShellFixture.h"

namespace tavrin::test {
namespace {

// The eight cases run in order against one frame, so each dialog opens on what the cases before it
// left in force. `expected` tracks that state and changes only when a case is accepted. The last
// case, 500 characters, 20 lines and a company of 30 characters, is therefore what the checks
// after the loop and after the restart look for; a case added behind it changes those too.
TEST_F(ShellTest, CustomPrintSetupRefusesValuesOutOfRangeAndKeepsAccepted) {
    struct Case {
        const char* chars;
        const char* lines;
        const char* company;
        const char* refusal;  // nullptr: accepted
        int focused;          // the control refused
    };
    const Case cases[] = {
        {"19", "64", "", "Please enter an integer between 20 and 500.", 1063},
        {"501", "64", "", "Please enter an integer between 20 and 500.", 1063},
        {"eighty", "64", "", "Please enter an integer between 20 and 500.", 1063},
        {"80", "19", "", "Please enter an integer between 20 and 200.", 1064},
        {"80", "201", "", "Please enter an integer between 20 and 200.", 1064},
        {"80", "64", "A company name of 31 characters", "Enter no more than 30 characters.", 1015},
        {"20", "200", "Merrowby Hardware", nullptr, 0},
        {"500", "20", "A company name of 30 character", nullptr, 0},
    };
    CMainFrame& frame = Start();
    CustomPrintSettings expected = frame.CustomPrint();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.chars) + " " + c.lines + " " + c.company);
        MessageBox::ClearShown();
        bool stayedOpen = false;
        int focused = 0;
        // The handler has to be in place before RunCommand, because it works on the dialog that
        // the command opens. It reports back through the captured locals, which are read after the
        // command returns.
        OnNextDialog type([&](QDialog& d) {
            // A control's object name is its id in decimal, so id 1063 finds the edit named
            // "1063". The focus check below turns the name back into a number the same way.
            auto edit = [&](int id) { return d.findChild<QLineEdit*>(QString::number(id)); };
            EXPECT_EQ(edit(1063)->text().toInt(), expected.charsPerLine);
            EXPECT_EQ(edit(1064)->text().toInt(), expected.linesPerPage);
            EXPECT_EQ(edit(1015)->text().toStdString(), expected.company);
            edit(1063)->setText(QString::fromLatin1(c.chars));
            edit(1064)->setText(QString::fromLatin1(c.lines));
            edit(1015)->setText(QString::fromLatin1(c.company));
            // Visibility is read straight after the click: a refused form is still on screen, an
            // accepted one has already gone.
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
            stayedOpen = d.isVisible();
            if (QWidget* w = d.focusWidget()) {
                focused = w->objectName().toInt();
            }
        });
        frame.RunCommand(ID_FILE_CUSTOM_PRINT);
        // If the handler had not run, `stayedOpen` would still be false and an accepted case would
        // partly pass without a dialog.
        ASSERT_TRUE(type.Ran());
        if (c.refusal != nullptr) {
            EXPECT_TRUE(stayedOpen);
            EXPECT_EQ(focused, c.focused);
            ASSERT_EQ(MessageBox::Shown().size(), 1u);
            EXPECT_EQ(MessageBox::Shown()[0].text, c.refusal);
        } else {
            EXPECT_FALSE(stayedOpen);
            EXPECT_TRUE(MessageBox::Shown().empty());
            // Lines come before characters here, the reverse of the case table: {"20", "200"}
            // becomes 200 lines per page and 20 characters per line.
            expected = {std::atoi(c.lines), std::atoi(c.chars), c.company};
        }
        // Refused or cancelled, the values in force and on file stay as they were.
        EXPECT_EQ(frame.CustomPrint().linesPerPage, expected.linesPerPage);
        EXPECT_EQ(frame.CustomPrint().charsPerLine, expected.charsPerLine);
        EXPECT_EQ(frame.CustomPrint().company, expected.company);
        EXPECT_EQ(frame.PrintSettings().charsPerLine, expected.charsPerLine);
    }
    // This reads the settings themselves while the frame is still running, so the accepted values
    // must have been stored without waiting for the close.
    const CustomPrintSettings stored = ReadCustomPrintSettings(*Settings());
    EXPECT_EQ(stored.linesPerPage, 20);
    EXPECT_EQ(stored.charsPerLine, 500);
    EXPECT_EQ(stored.company, "A company name of 30 character");

    // The next run starts from them.
    Stop();
    EXPECT_EQ(Start().CustomPrint().company, "A company name of 30 character");
}

TEST_F(ShellTest, AboutNamesTheProgramAndThePlatformItWasBuiltFor) {
    // The bit count follows the pointer size of the build: 8-byte pointers give "64 bit", 4-byte
    // pointers "32 bit".
    EXPECT_EQ(AboutVersionLine(),
              "Version 2.10 for Linux (" + std::to_string(sizeof(void*) * 8) + " bit)");
    CMainFrame& frame = Start();
    QStringList texts;
    QString caption;
    bool hasIcon = false;
    OnNextDialog look([&](QDialog& d) {
        caption = d.windowTitle();
        for (QLabel* label : d.findChildren<QLabel*>()) {
            if (!label->text().isEmpty()) {
                texts << label->text();
            }
            // A label without a picture gives a null pixmap, so one label with a picture is enough
            // and later labels cannot reset the flag.
            hasIcon = hasIcon || !label->pixmap().isNull();
        }
        SaveScreenshot(d, QStringLiteral("about_dialog"));
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
    });
    frame.RunCommand(ID_APP_ABOUT);
    ASSERT_TRUE(look.Ran());
    EXPECT_FALSE(look.LeftOpen());
    EXPECT_EQ(caption, "About Tallyvane");
    EXPECT_TRUE(texts.contains("Tallyvane"));
    EXPECT_TRUE(texts.contains(QString::fromStdString(AboutVersionLine())));
    EXPECT_TRUE(hasIcon);
}

TEST_F(ShellTest, ScreenshotsOfTheSplashAndTheCustomPrintDialog) {
    if (ScreenshotFolder().isEmpty()) {
        GTEST_SKIP() << "TAVRIN_SCREENSHOTS names no folder";
    }
    {
        CSplashDlg splash(nullptr);
        splash.SetBackgroundBitmap(GetSplashID(), GetInstance());
        splash.SetIntervals(std::chrono::milliseconds(100), std::chrono::milliseconds(400));
        splash.Create();
        splash.show();
        // The pictures are taken about 20 and 170 ms after showing, one on each side of the 100 ms
        // interval and both well before 400 ms. Changing the intervals or the waits alone can put
        // both pictures on the same side.
        QTest::qWait(20);
        EXPECT_TRUE(SaveScreenshot(splash, QStringLiteral("splash_first")));
        QTest::qWait(150);
        EXPECT_TRUE(SaveScreenshot(splash, QStringLiteral("splash_second")));
        // The splash is a local of this block, so it has to finish before it is destroyed. The
        // frame started below brings up a splash of its own.
        splash.WaitUntilDone();
    }
    CMainFrame& frame = Start();
    OnNextDialog shoot([](QDialog& d) {
        EXPECT_TRUE(SaveScreenshot(d, QStringLiteral("custom_print_dialog")));
        d.reject();
    });
    frame.RunCommand(ID_FILE_CUSTOM_PRINT);
    EXPECT_TRUE(shoot.Ran());
}

}  // namespace
}  // namespace tavrin::test
