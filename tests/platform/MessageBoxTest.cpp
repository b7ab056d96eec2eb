/*
 * Checks the message box wrapper in both of its modes. Under a TestScope, Show takes queued
 * answers and records each message, so those tests look at answers, defaults and records. Without
 * one it opens a real QMessageBox and blocks, so the other tests arm a zero-delay timer first; it
 * fires in the box's event loop, inspects the box and closes it.
 */
#include <QApplication>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/MessageBox.h"

namespace tavrin {
namespace {

TEST(MessageBoxScript, AnswersInOrderThenTheDefaultButtonAndRecordsEverything) {
    MessageBox::TestScope scope;
    MessageBox::SetNextAnswer(MsgResult::No);
    MessageBox::SetNextAnswer(MsgResult::Cancel);

    EXPECT_EQ(MessageBox::Show(nullptr, "Sure?", "Remove", MsgStyle::YesNo), MsgResult::No);
    EXPECT_EQ(MessageBox::Show(nullptr, "Go on?", "Purge", MsgStyle::OkCancel), MsgResult::Cancel);
    // Both queued answers are used up by now, so this call falls back to the style's default, the
    // second button of Yes and No.
    EXPECT_EQ(MessageBox::Show(nullptr, "Really?", "Restore",
                               MsgStyle::YesNo | MsgStyle::IconQuestion | MsgStyle::DefButton2),
              MsgResult::No);
    EXPECT_EQ(MessageBox::PendingAnswers(), 0u);

    const std::vector<ShownMessage>& shown = MessageBox::Shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, "Sure?");
    EXPECT_EQ(shown[0].title, "Remove");
    EXPECT_EQ(shown[0].style, MsgStyle::YesNo);
    // The Win32 values added up: 0x4 for Yes/No, 0x20 for the question icon and 0x100 for the
    // second button as default.
    EXPECT_EQ(shown[2].style, 0x124u);
    EXPECT_EQ(shown[2].answer, MsgResult::No);

    MessageBox::ClearShown();
    EXPECT_TRUE(MessageBox::Shown().empty());
}

TEST(MessageBoxScript, DefaultAnswerFollowsTheDefaultButtonFlag) {
    struct Case {
        unsigned style;
        int answer;
    };
    // The flag counts through the buttons the style has, so the third of Yes, No and Cancel is
    // Cancel. A number beyond the last button falls back to the first, as in the OkCancel row.
    const Case cases[] = {
        {MsgStyle::Ok, MsgResult::Ok},
        {MsgStyle::YesNo, MsgResult::Yes},
        {MsgStyle::YesNo | MsgStyle::DefButton2, MsgResult::No},
        {MsgStyle::YesNoCancel | MsgStyle::DefButton3, MsgResult::Cancel},
        {MsgStyle::OkCancel | MsgStyle::DefButton3, MsgResult::Ok},  // no third button
        {MsgStyle::RetryCancel | MsgStyle::IconExclamation, MsgResult::Retry},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MessageBox::DefaultAnswer(c.style), c.answer) << std::hex << c.style;
    }
}

// The real box, answered by clicking: icon, buttons, default and title as the
// style asks.
TEST(MessageBoxReal, BuildsTheBoxTheStyleDescribes) {
    // In test mode no box would open and the timer below would find nothing to click.
    ASSERT_FALSE(MessageBox::InTestMode());
    // Values are copied out while the box is open, for checking after Show has returned.
    struct Seen {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title, text, defaultText;
        int buttons = 0;
    } seen;
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = {box->icon(), box->windowTitle(), box->text(),
                box->defaultButton() ? box->defaultButton()->text() : QString(),
                static_cast<int>(box->buttons().size())};
        // Closes the box; until then Show doesn't return.
        box->button(QMessageBox::No)->click();
    });
    int answer =
        MessageBox::Show(nullptr, "Continue <b>now</b>?", "Restoring Inventory",
                         MsgStyle::YesNoCancel | MsgStyle::IconQuestion | MsgStyle::DefButton2);
    EXPECT_EQ(answer, MsgResult::No);
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_EQ(seen.title, "Restoring Inventory");
    EXPECT_EQ(seen.text, "Continue <b>now</b>?");
    EXPECT_EQ(seen.buttons, 3);
    // The button text may contain a mnemonic marker, which is removed before comparing.
    EXPECT_EQ(seen.defaultText.remove('&'), "No");

    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        box->reject();  // Escape on a box with only OK answers OK
    });
    // A style with just an icon and no button flags gets a single OK button.
    EXPECT_EQ(MessageBox::Show(nullptr, "File Error", "x", MsgStyle::IconExclamation),
              MsgResult::Ok);
}

// A style that puts an icon on every dialog button, as some desktops do.
class IconButtonsStyle : public QProxyStyle {
public:
    // Overrides this one hint and passes the rest to the base style.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) {
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

TEST(MessageBoxReal, ButtonsCarryNoIconsWhateverTheStyle) {
    ASSERT_FALSE(MessageBox::InTestMode());
    // Remembered by name, because setStyle deletes the style it replaces.
    const QString styleName = QApplication::style()->name();
    // The application takes ownership of the new style.
    QApplication::setStyle(new IconButtonsStyle);
    std::vector<bool> iconless;
    QTimer::singleShot(0, [&iconless] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* b : box->buttons()) {
            iconless.push_back(b->icon().isNull());
        }
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(MessageBox::Show(nullptr, "Replace it?", "Save As", MsgStyle::YesNoCancel),
              MsgResult::Yes);
    // Put back before the last check, so later tests run with the usual style.
    QApplication::setStyle(styleName);
    // Comparing with three entries also checks the number of buttons, and fails if the timer never
    // filled the list.
    EXPECT_EQ(iconless, std::vector<bool>(3, true));
}

}  // namespace
}  // namespace tavrin
