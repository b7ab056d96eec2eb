/*
 * Checks that dialog templates written in dialog units become working Qt dialogs. The conversion
 * arithmetic is tested first on fixed numbers. The BuiltCustomPrint fixture then builds the custom
 * print template for each test and checks placement, tab order and closing. The remaining tests
 * build the small template from ChoicesTemplate, which mixes radio groups, combos and edits, and
 * drive its controls with simulated input and the Combo and edit helpers.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/DialogBuilder.h"
#include "resources/DialogTemplates.h"

namespace tavrin {
namespace {

TEST(DialogUnits, FourAndEightUnitsAreOneBaseUnit) {
    // Horizontal units are quarters of the base width and vertical units eighths of the base
    // height, so 4 by 8 units make 6 by 13 pixels here.
    const DialogBaseUnits units{6, 13};
    EXPECT_EQ(DialogUnitsToPixels(units, 4, 8, 4, 8), QRect(6, 13, 6, 13));
    // Rounded, not cut: 105 units at 6 px per 4 is 157.5 px.
    EXPECT_EQ(DialogUnitsToPixels(units, 105, 60, 25, 14), QRect(158, 98, 38, 23));
    DialogBaseUnits fromFont = ComputeBaseUnits(DialogFontFor({}));
    // Font metrics differ between machines, so just the rough shape is checked: a usable width,
    // and a height greater than it.
    EXPECT_GT(fromFont.x, 2);
    EXPECT_GT(fromFont.y, fromFont.x);
}

class BuiltCustomPrint : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture object for each test, so every test starts with a freshly
    // built, unshown dialog.
    void SetUp() override { BuildDialog(dialog_, CustomPrintDialogTemplate()); }
    QDialog dialog_;
};

TEST_F(BuiltCustomPrint, PlacesEveryControlAtItsConvertedPosition) {
    // Taken from the dialog's own font, so the expected pixels follow whatever font this machine
    // supplies.
    DialogBaseUnits units = ComputeBaseUnits(dialog_.font());
    EXPECT_EQ(dialog_.windowTitle(), "Custom Print Settings");
    EXPECT_EQ(dialog_.size(), DialogUnitsToPixels(units, 0, 0, 282, 135).size());
    for (const ControlTemplate& c : CustomPrintDialogTemplate().controls) {
        // Labels are created without an id of their own, so they can't be looked up one by one;
        // the prompt is found by its text further down.
        if (c.id == kIdStatic) {
            continue;
        }
        QWidget* w = ControlById(dialog_, c.id);
        // Fatal, because the next lines dereference the pointer.
        ASSERT_NE(w, nullptr) << c.id;
        EXPECT_EQ(w->objectName(), QString::number(c.id));
        EXPECT_EQ(w->geometry(), DialogUnitsToPixels(units, c.x, c.y, c.cx, c.cy)) << c.id;
    }
    ASSERT_NE(ControlAs<QLineEdit>(dialog_, 1063), nullptr);
    // An id that no control has gives null instead of a wrong widget.
    EXPECT_EQ(ControlById(dialog_, 4711), nullptr);

    auto* ok = ControlAs<QPushButton>(dialog_, kIdOk);
    auto* cancel = ControlAs<QPushButton>(dialog_, kIdCancel);
    ASSERT_TRUE(ok && cancel);
    EXPECT_TRUE(ok->isDefault());
    EXPECT_FALSE(cancel->isDefault());

    // The long prompt keeps its double blanks and is never read as markup.
    bool found = false;
    for (QLabel* label : dialog_.findChildren<QLabel*>()) {
        if (label->text().startsWith("These settings")) {
            found = true;
            EXPECT_TRUE(label->text().contains("views.  Characters/Line"));
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(BuiltCustomPrint, TabOrderIsTemplateOrderAndFocusStartsOnTheFirstEdit) {
    std::vector<QString> order;
    QWidget* w = ControlById(dialog_, 1063);
    for (int i = 0; i < 5; ++i) {
        order.push_back(w->objectName());
        // The focus chain also holds widgets that Tab doesn't stop at, such as labels, so the walk
        // skips on until it meets one with StrongFocus. It steps at least once, which is what
        // moves it off the current control.
        do {
            w = w->nextInFocusChain();
        } while (w->focusPolicy() != Qt::StrongFocus);
    }
    // Five controls are recorded, and the fifth advance brings w back to the start, which the next
    // check relies on.
    EXPECT_EQ(order, (std::vector<QString>{"1063", "1064", "1015", "1", "2"}));
    EXPECT_EQ(w->objectName(), "1063");  // and round again
}

TEST_F(BuiltCustomPrint, OkAndCancelButtonsCloseTheDialog) {
    dialog_.show();
    QTest::mouseClick(ControlById(dialog_, kIdCancel), Qt::LeftButton);
    EXPECT_EQ(dialog_.result(), QDialog::Rejected);
    // The first click hid the dialog, so it is shown again. Accepted after Rejected proves that
    // the second click replaced the earlier result.
    dialog_.show();
    QTest::mouseClick(ControlById(dialog_, kIdOk), Qt::LeftButton);
    EXPECT_EQ(dialog_.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog_.isVisible());
}

// A template with two radio groups, a sorted fixed-choice combo, an unsorted editable one, an
// uppercase edit and a label directly before the edit it names. Group starts a radio group and the
// radios after it join, so 10 to 12 form one group and 20 to 21 another. The order of the list
// therefore matters.
const DialogTemplate& ChoicesTemplate() {
    using namespace ctl;
    // Static, so the returned reference stays valid after the function ends.
    static const DialogTemplate t{
        9001,
        "Choices",
        200,
        120,
        {},
        DlgStyle::Modal,
        {
            Radio(10, "A", 10, 10, 40, 10, CtlStyle::TabStop | CtlStyle::Group),
            Radio(11, "B", 10, 20, 40, 10),
            Radio(12, "C", 10, 30, 40, 10),
            Radio(20, "X", 60, 10, 40, 10, CtlStyle::TabStop | CtlStyle::Group),
            Radio(21, "Y", 60, 20, 40, 10),
            Combo(30, 10, 50, 80, 60, CtlStyle::TabStop | CtlStyle::DropDownList | CtlStyle::Sort),
            Combo(31, 100, 50, 80, 60, CtlStyle::TabStop | CtlStyle::DropDown),
            CheckBox(40, "Tick", 10, 70, 60, 10),
            Edit(50, 10, 85, 80, 14, ctl::kEditStyle | CtlStyle::Uppercase),
            Label("&Name", 100, 85, 30, 8),
            Edit(51, 130, 85, 60, 14),
            DefaultButton(kIdOk, "OK", 40, 100, 50, 14),
            Button(kIdCancel, "Cancel", 110, 100, 50, 14),
        },
    };
    return t;
}

TEST(DialogBuilderControls, RadioGroupsAreSeparateAndCombosKeepTheirStyle) {
    QDialog dialog;
    BuildDialog(dialog, ChoicesTemplate());
    auto* a = ControlAs<QRadioButton>(dialog, 10);
    auto* c = ControlAs<QRadioButton>(dialog, 12);
    auto* x = ControlAs<QRadioButton>(dialog, 20);
    a->setChecked(true);
    x->setChecked(true);
    // Checking 12 must clear 10, which shares its group, and leave 20 alone.
    c->setChecked(true);
    EXPECT_FALSE(a->isChecked());
    EXPECT_TRUE(x->isChecked());  // the second group is not touched

    auto* sorted = ControlAs<QComboBox>(dialog, 30);
    // Added out of order on purpose; the index checks below depend on the sorted result, with Acme
    // at 0, acme at 1 and mbos at 2.
    for (const char* name : {"mbos", "Acme", "zeta", "acme"}) {
        ComboAddString(sorted, name);
    }
    QStringList items;
    for (int i = 0; i < sorted->count(); ++i) {
        items << sorted->itemText(i);
    }
    EXPECT_EQ(items, (QStringList{"Acme", "acme", "mbos", "zeta"}));
    EXPECT_FALSE(sorted->isEditable());
    // Starting at -1 searches from the top, and "MB" finds mbos by its beginning, ignoring case.
    EXPECT_EQ(ComboSelectString(sorted, -1, "MB"), 2);
    EXPECT_EQ(sorted->currentIndex(), 2);
    // A failed search returns -1 and leaves the current selection where it was.
    EXPECT_EQ(ComboSelectString(sorted, -1, "nothing"), -1);
    EXPECT_EQ(sorted->currentIndex(), 2);
    // Items 0 and 1 both match when case is ignored, so the start index decides which one is
    // returned.
    EXPECT_EQ(ComboFindString(sorted, 0, "acme"), 1);  // searches after the start
    EXPECT_EQ(ComboFindString(sorted, 1, "acme"), 0);  // and wraps around

    auto* typed = ControlAs<QComboBox>(dialog, 31);
    EXPECT_TRUE(typed->isEditable());
    ComboAddString(typed, "b");
    ComboAddString(typed, "a");
    EXPECT_EQ(typed->itemText(0), "b");  // unsorted combos append
}

TEST(DialogBuilderControls, EditStylesAndMnemonics) {
    QDialog dialog;
    BuildDialog(dialog, ChoicesTemplate());
    auto* upper = ControlAs<QLineEdit>(dialog, 50);
    // Sent as key events because the uppercase style has to act on typing.
    QTest::keyClicks(upper, "mixed Case");
    EXPECT_EQ(upper->text(), "MIXED CASE");
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text() == "&Name") {
            // The mnemonic leads to the control that follows the label in the template.
            EXPECT_EQ(label->buddy(), ControlById(dialog, 51));
        }
    }
}

TEST(DialogBuilderControls, EditLimitStopsTypingButKeepsTextSetByTheProgram) {
    QDialog dialog;
    BuildDialog(dialog, ChoicesTemplate());
    auto* edit = ControlAs<QLineEdit>(dialog, 51);
    SetEditLimit(edit, 5);
    // Eight keys against a limit of five: the first five stay and the rest are refused.
    QTest::keyClicks(edit, "abcdefgh");
    EXPECT_EQ(edit->text(), "abcde");

    // A paste that does not fit is cut to what fits.
    edit->setText("ab");
    edit->setCursorPosition(1);
    // Inserting all four letters at position 1 would make six characters, one over the limit.
    edit->insert("XYZW");  // insert() counts as a user edit
    QTest::keyClick(edit, Qt::Key_End);
    EXPECT_EQ(edit->text().size(), 5);

    edit->setText("much too long");
    EXPECT_EQ(edit->text(), "much too long");
    // The text is 13 characters long, so this is its end. Backspace leaves 12, still over the
    // limit of 5 but shorter than before, so it is accepted; typing "g" would make it 13 again and
    // is refused.
    edit->setCursorPosition(13);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "much too lon");  // shortening is always allowed
    QTest::keyClicks(edit, "g");
    EXPECT_EQ(edit->text(), "much too lon");  // lengthening is not
}

}  // namespace
}  // namespace tavrin
