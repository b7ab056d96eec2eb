/*
 * Tests how dialogs move values between their controls and their members, using three small forms.
 * Each form lists its exchanges once in DoDataExchange, and that list serves both directions: it
 * fills the controls on opening or at UpdateData(false), and reads them at OK or UpdateData(true).
 * Reading stops at the first control that is refused, so the order of the list decides which
 * message appears and which members have already changed. The tests set members, open a form,
 * change its controls, and then compare members, focus and the recorded messages.
 */
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/MessageBox.h"
#include "platform/TemplateDialog.h"
#include "resources/DialogTemplates.h"

namespace tavrin {
namespace {

// The print settings form as the program declares it.
class PrintSettingsForm : public TemplateDialog {
public:
    // The template must contain the controls 1063, 1064 and 1015 that DoDataExchange names.
    PrintSettingsForm() : TemplateDialog(CustomPrintDialogTemplate()) {}

    // Zero lies outside both ranges, so a form opened with the defaults is refused at OK until the
    // numbers are changed.
    int charsPerLine = 0;
    int linesPerPage = 0;
    // Holds record bytes in Windows-1252, not UTF-8: "ü" is the single byte 0xFC.
    std::string company;

protected:
    // MinMaxInt and MaxChars are given a value but no control id, so each must directly follow the
    // exchange of the box it checks. Otherwise the focus and the message would go to a different
    // box.
    void DoDataExchange(DataExchange& dx) override {
        dx.Int(1063, charsPerLine);
        // Both ends are allowed. Text that is no integer, such as "abc", is also refused with this
        // range in the message, although dx.Int comes first.
        dx.MinMaxInt(charsPerLine, 20, 500);
        dx.Int(1064, linesPerPage);
        dx.MinMaxInt(linesPerPage, 20, 200);
        dx.Text(1015, company);
        // Works in two places: typing in the box stops at 30, and longer text put there by the
        // program is refused at OK.
        dx.MaxChars(company, 30);
    }
};

QLineEdit* EditOf(const TemplateDialog& d, int id) {
    return d.ControlAs<QLineEdit>(id);
}

class DataExchangeTest : public ::testing::Test {
protected:
    // Records the messages of one test; tests that loop over cases also call ClearShown so that
    // each case counts from zero.
    MessageBox::TestScope messages_;
};

TEST_F(DataExchangeTest, OpeningFillsTheControlsAndFocusesTheFirstEdit) {
    PrintSettingsForm form;
    form.charsPerLine = 80;
    form.linesPerPage = 64;
    form.company = "Merrowby Hardware";
    // show() returns at once, unlike DoModal, so the test can inspect the controls while the form
    // is open.
    form.show();
    EXPECT_EQ(EditOf(form, 1063)->text(), "80");
    EXPECT_EQ(EditOf(form, 1064)->text(), "64");
    EXPECT_EQ(EditOf(form, 1015)->text(), "Merrowby Hardware");
    EXPECT_EQ(form.focusWidget(), EditOf(form, 1063));
}

TEST_F(DataExchangeTest, OkAcceptsOrRefusesTheFirstBadControl) {
    // Exactly the company limit; adding "d" makes 31 characters, the shortest text that is
    // refused.
    const std::string thirty(30, 'c');
    struct Case {
        const char* chars;
        const char* lines;
        std::string company;
        int failingId;  // 0: accepted
        const char* message;
    };
    // The numbers sit on and just beyond each end: 20 and 500 pass, 19 and 501 fail, as do 200 and
    // 201 for the lines. Blanks around a number are ignored, trailing letters are not, and
    // 99999999999 is too large for a 32-bit int.
    const Case cases[] = {
        {"20", "64", "", 0, ""},
        {"500", "200", thirty, 0, ""},
        {" 80 ", "20", "x", 0, ""},
        {"19", "64", "", 1063, "Please enter an integer between 20 and 500."},
        {"501", "64", "", 1063, "Please enter an integer between 20 and 500."},
        {"abc", "64", "", 1063, "Please enter an integer between 20 and 500."},
        {"25x", "64", "", 1063, "Please enter an integer between 20 and 500."},
        {"", "64", "", 1063, "Please enter an integer between 20 and 500."},
        {"99999999999", "64", "", 1063, "Please enter an integer between 20 and 500."},
        {"80", "201", "", 1064, "Please enter an integer between 20 and 200."},
        {"80", "64", thirty + "d", 1015, "Enter no more than 30 characters."},
        // Only the first failure is reported.
        {"19", "201", thirty + "d", 1063, "Please enter an integer between 20 and 500."},
    };
    for (const Case& c : cases) {
        // Every case fails at the same source lines, so the trace names the inputs.
        SCOPED_TRACE(std::string(c.chars) + " / " + c.lines + " / " + c.company);
        MessageBox::ClearShown();
        PrintSettingsForm form;
        // These two values mark members that were not read: 1 is below the allowed 20, so no
        // accepted box could have produced it, and no case enters "old".
        form.linesPerPage = 1;
        form.company = "old";
        form.show();
        EditOf(form, 1063)->setText(c.chars);
        EditOf(form, 1064)->setText(c.lines);
        // setText gets 31 characters into a box where typing stops at 30, which is how the check
        // at OK is reached.
        EditOf(form, 1015)->setText(QString::fromStdString(c.company));
        QTest::mouseClick(form.Control(kIdOk), Qt::LeftButton);

        if (c.failingId == 0) {
            EXPECT_FALSE(form.isVisible());
            EXPECT_EQ(form.result(), MsgResult::Ok);
            EXPECT_TRUE(MessageBox::Shown().empty());
            EXPECT_EQ(form.company, c.company);
            continue;
        }
        EXPECT_TRUE(form.isVisible());
        ASSERT_EQ(MessageBox::Shown().size(), 1u);
        EXPECT_EQ(MessageBox::Shown()[0].text, c.message);
        EXPECT_EQ(MessageBox::Shown()[0].title, "Tavrin");
        EXPECT_EQ(MessageBox::Shown()[0].style, MsgStyle::IconExclamation | MsgStyle::Ok);
        // The refused box gets the focus with its whole text selected, so the next key typed
        // replaces the bad entry. For the empty box both sides are "".
        QLineEdit* failing = EditOf(form, c.failingId);
        EXPECT_EQ(form.focusWidget(), failing);
        EXPECT_EQ(failing->selectedText(), failing->text());
        if (c.failingId == 1063) {
            // Exchanges after the failing one did not run.
            EXPECT_EQ(form.linesPerPage, 1);
            EXPECT_EQ(form.company, "old");
        }
    }
}

// The last check calls UnstorableMessage directly. It takes the characters as one string, sets
// them apart with spaces and lists whatever it is given, even "€", which a record can hold.
TEST_F(DataExchangeTest, TextsAreStoredInTheRecordSetOrRefusedNamingCharactersAndField) {
    struct Case {
        QString typed;
        std::string stored;  // the record bytes, when accepted
        QString unstorable;  // the characters named, when refused
    };
    // In the first two texts each character has one Windows-1252 byte, such as 0x80 for "€" and
    // 0x93 for the opening quote. Thirty euro signs take 90 bytes in UTF-8 but 30 here, just
    // within the limit. In the last text "ó" can be stored, so the message names the other five in
    // the order they appear.
    const Case cases[] = {
        {QStringLiteral("Müller & Söhne € café"), "M\xfcller & S\xf6hne \x80 caf\xe9", {}},
        {QStringLiteral("“Šœ” – …"), "\x93\x8a\x9c\x94 \x96 \x85", {}},
        // The limit counts record bytes: 30 euro signs fit, as 30 letters do.
        {QString(30, QChar(0x20AC)), std::string(30, '\x80'), {}},
        {QStringLiteral("北京五金公司"), {}, QStringLiteral("北京五金公司")},
        {QStringLiteral("Kraków Ĳzer ĳ Łódź 北"), {}, QStringLiteral("ĲĳŁź北")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        MessageBox::ClearShown();
        PrintSettingsForm form;
        // Both numbers are in range, so reading gets as far as the company, the last exchange.
        form.charsPerLine = 80;
        form.linesPerPage = 64;
        form.company = "old";
        form.show();
        EditOf(form, 1015)->setText(c.typed);
        QTest::mouseClick(form.Control(kIdOk), Qt::LeftButton);
        if (c.unstorable.isEmpty()) {
            EXPECT_FALSE(form.isVisible());
            EXPECT_TRUE(MessageBox::Shown().empty());
            EXPECT_EQ(form.company, c.stored);
            continue;
        }
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.company, "old");  // nothing replaced, nothing stored
        EXPECT_EQ(form.focusWidget(), EditOf(form, 1015));
        // The text is compared through textUtf8 because the named characters have no Windows-1252
        // byte.
        ASSERT_EQ(MessageBox::Shown().size(), 1u);
        // Each character the set lacks is named once; the field by its label.
        EXPECT_EQ(QString::fromStdString(MessageBox::Shown()[0].textUtf8),
                  DataExchange::UnstorableMessage(c.unstorable, QStringLiteral("Company Name")));
        EXPECT_EQ(MessageBox::Shown()[0].title, "Tavrin");
    }
    // The message itself.
    EXPECT_EQ(DataExchange::UnstorableMessage(QStringLiteral("北€"), QStringLiteral("Vendor Name"))
                  .toStdString(),
              "北 € cannot be stored in \"Vendor Name\". Records hold only the Western European "
              "characters of Windows-1252; please replace them.");
}

TEST_F(DataExchangeTest, CompanyTypingStopsAtItsLimit) {
    PrintSettingsForm form;
    form.show();
    // Five keys more than the limit; the extra ones are dropped without a message.
    QTest::keyClicks(EditOf(form, 1015), QString(35, 'w'));
    EXPECT_EQ(EditOf(form, 1015)->text().size(), 30);
    // The number edits have no limit of their own; their range decides.
    QTest::keyClicks(EditOf(form, 1063), "123456");
    // The box opened showing "0" from charsPerLine, so this also shows that typing replaces the
    // opening text instead of adding to it.
    EXPECT_EQ(EditOf(form, 1063)->text(), "123456");
}

TEST_F(DataExchangeTest, DoModalRunsTheScriptAndGivesOkOrCancel) {
    TemplateDialog::TestScope modals;
    PrintSettingsForm form;
    form.charsPerLine = 80;
    form.linesPerPage = 64;
    // The script has to be in place before DoModal, which runs it on the form it opens and then
    // returns the form's result.
    TemplateDialog::ScriptNextModal([](TemplateDialog& d) {
        QLineEdit* chars = d.ControlAs<QLineEdit>(1063);
        chars->selectAll();
        QTest::keyClicks(chars, "19");
        QTest::mouseClick(d.Control(kIdOk), Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());  // refused, still open
        // Selecting everything first makes "132" replace the refused "19" rather than extend it.
        chars->selectAll();
        QTest::keyClicks(chars, "132");
        QTest::keyClick(&d, Qt::Key_Return);  // Enter presses the default button
    });
    EXPECT_EQ(form.DoModal(), MsgResult::Ok);
    EXPECT_EQ(form.charsPerLine, 132);
    // The one message is the refusal of "19"; the accepted second try adds none.
    EXPECT_EQ(MessageBox::Shown().size(), 1u);

    PrintSettingsForm other;
    other.charsPerLine = 80;
    TemplateDialog::ScriptNextModal([](TemplateDialog& d) {
        // A 0 would be refused at OK. Escape closes the form without reading it, so there is no
        // message and the member keeps 80.
        QTest::keyClicks(d.ControlAs<QLineEdit>(1063), "0");
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(other.DoModal(), MsgResult::Cancel);
    EXPECT_EQ(other.charsPerLine, 80);  // Cancel reads nothing

    // Each script served one run, so none is left here. DoModal then gives Cancel instead of
    // waiting for a user.
    PrintSettingsForm unscripted;
    EXPECT_EQ(unscripted.DoModal(), MsgResult::Cancel);
    // Accepted, cancelled and unscripted runs are all listed, each by its template's id, 185.
    EXPECT_EQ(TemplateDialog::ModalsRun(), (std::vector<int>{185, 185, 185}));
}

// Radio groups, check boxes and combos, both ways.
class ChoiceForm : public TemplateDialog {
public:
    // The entries go in while the form is being built, so they exist before the first exchange
    // tries to select one. The combo sorts them: added as Mbos, Acme, Graffiti, they stand as
    // Acme, Graffiti, Mbos.
    ChoiceForm() : TemplateDialog(Template()) {
        for (const char* name : {"Mbos", "Acme", "Graffiti"}) {
            ComboAddString(ControlAs<QComboBox>(30), name);
        }
    }

    // The position of the checked button within its group, not its id: 10 gives 0, 11 gives 1 and
    // 12 gives 2, while -1 means none.
    int sortKey = -1;
    bool tick = false;
    // Counts in the sorted list, so 0 is Acme although Mbos was added first.
    int comboIndex = -1;
    std::string comboText;
    double price = 0;

protected:
    // The index and the text share combo 30, and the text comes second so that it has the last
    // word when filling. With an index of -1 and the text "gra", the reverse order would clear the
    // selection just made.
    void DoDataExchange(DataExchange& dx) override {
        // Names the group by its first button, the one with CtlStyle::Group; 11 and 12 belong to
        // it by following it in the template.
        dx.Radio(10, sortKey);
        dx.Check(40, tick);
        dx.ComboIndex(30, comboIndex);
        dx.ComboText(30, comboText);
        dx.Double(50, price);
    }

private:
    // Static because it is called for the base class's constructor argument, before this object's
    // own members exist. The template is a local static, so the reference stays valid after the
    // call.
    static const DialogTemplate& Template() {
        using namespace ctl;
        static const DialogTemplate t{
            9002,
            "Choices",
            200,
            120,
            {},
            DlgStyle::Modal,
            {
                Radio(10, "A", 10, 10, 40, 10, CtlStyle::TabStop | CtlStyle::Group),
                Radio(11, "B", 10, 20, 40, 10),
                Radio(12, "C", 10, 30, 40, 10),
                Combo(30, 10, 50, 80, 60,
                      CtlStyle::TabStop | CtlStyle::DropDownList | CtlStyle::Sort),
                CheckBox(40, "Tick", 10, 70, 60, 10),
                Edit(50, 10, 85, 80, 14),
                DefaultButton(kIdOk, "OK", 40, 100, 50, 14),
            },
        };
        return t;
    }
};

TEST_F(DataExchangeTest, ChoicesGoBothWays) {
    ChoiceForm form;
    form.sortKey = 2;
    form.tick = true;
    form.comboText = "gra";  // selects the entry it begins, in any case
    form.price = 12.5;
    form.show();
    // Button 12 is the third of the group, which is position 2.
    EXPECT_TRUE(form.ControlAs<QRadioButton>(12)->isChecked());
    EXPECT_EQ(form.ControlAs<QComboBox>(30)->currentText(), "Graffiti");
    EXPECT_EQ(form.ControlAs<QLineEdit>(50)->text(), "12.5");

    form.ControlAs<QRadioButton>(11)->setChecked(true);
    form.ControlAs<QComboBox>(30)->setCurrentIndex(0);
    // The blanks around the number are ignored. 3.75 is exact in binary, so comparing with ==
    // below is sound.
    form.ControlAs<QLineEdit>(50)->setText(" 3.75 ");
    ASSERT_TRUE(form.UpdateData(true));
    EXPECT_EQ(form.sortKey, 1);
    // The box was not touched, so this checks that true survives being shown and read back.
    EXPECT_TRUE(form.tick);
    EXPECT_EQ(form.comboText, "Acme");
    EXPECT_EQ(form.comboIndex, 0);
    EXPECT_EQ(form.price, 3.75);

    // -1 clears the group and the combo; reading them back gives -1 and "".
    form.sortKey = -1;
    form.comboIndex = -1;
    // Both combo members must be cleared: a comboText still holding "Acme" would select that entry
    // again after the index had cleared it.
    form.comboText.clear();
    form.UpdateData(false);
    ASSERT_TRUE(form.UpdateData(true));
    EXPECT_EQ(form.sortKey, -1);
    EXPECT_EQ(form.comboIndex, -1);
    EXPECT_EQ(form.comboText, "");
}

}  // namespace
}  // namespace tavrin

namespace tavrin {
namespace {

// One number box, exchanged as a double and, beside it, as texts checked to
// be a number and a whole number.
class NumberForm : public TemplateDialog {
public:
    NumberForm() : TemplateDialog(Template()) {}
    double price = 0;
    // The text is kept as typed and only checked to be a number, so "12.50" does not turn into
    // "12.5". A blank box is accepted.
    std::string amount;
    std::string count;

protected:
    // Number and Integer check the box that the Text call before them has read. The boxes go from
    // 50 to 52, and the test relies on that order to know which one refuses.
    void DoDataExchange(DataExchange& dx) override {
        dx.Double(50, price);
        dx.Text(51, amount);
        dx.Number(amount);
        dx.Text(52, count);
        dx.Integer(count);
    }

private:
    static const DialogTemplate& Template() {
        using namespace ctl;
        // There is no OK button because the test calls UpdateData itself.
        static const DialogTemplate t{9003,
                                      "Numbers",
                                      200,
                                      80,
                                      {},
                                      DlgStyle::Modal,
                                      {
                                          Edit(50, 10, 10, 80, 14),
                                          Edit(51, 10, 30, 80, 14),
                                          Edit(52, 10, 50, 80, 14),
                                      }};
        return t;
    }
};

TEST_F(DataExchangeTest, NumberBoxesRefuseTextThatIsNoNumberInTheCLocale) {
    // "12,50" fails because the C locale takes a point. "inf", "nan" and "0x10" are refused
    // although strtod would read them, and "1e999" is beyond a double. "99999999999" is a number
    // but too large for an int, so only the whole-number check refuses it.
    const struct {
        const char* text;
        bool number;
        bool integer;
    } cases[] = {
        {"", true, true},        {"  ", true, true},      {"12", true, true},
        {" -7 ", true, true},    {"+3", true, true},      {"12.50", true, false},
        {".5", true, false},     {"5.", true, false},     {"1e3", true, false},
        {"12,50", false, false}, {"12abc", false, false}, {"abc", false, false},
        {"1e", false, false},    {".", false, false},     {"-", false, false},
        {"inf", false, false},   {"nan", false, false},   {"0x10", false, false},
        {"1e999", false, false}, {"3.7", true, false},    {"99999999999", true, false},
    };
    for (const auto& c : cases) {
        NumberForm form;
        // Opening fills the boxes from the members, so the texts have to be set afterwards or they
        // would be overwritten.
        form.show();
        for (int id : {50, 51, 52}) {
            form.ControlAs<QLineEdit>(id)->setText(QString::fromLatin1(c.text));
        }
        MessageBox::ClearShown();
        // The return value is not used; the recorded messages tell whether a box was refused and
        // by which check.
        form.UpdateData(true);
        const std::vector<ShownMessage>& shown = MessageBox::Shown();
        if (!c.number) {
            // The first box refuses; the others are not read.
            ASSERT_EQ(shown.size(), 1u) << c.text;
            EXPECT_EQ(shown[0].text, "Please enter a number.") << c.text;
            EXPECT_EQ(form.focusWidget(), form.ControlAs<QLineEdit>(50)) << c.text;
            EXPECT_EQ(form.price, 0.0);
            continue;
        }
        // Boxes 50 and 51 have passed by now, so the one message comes from 52. For "3.7" it asks
        // for an integer, not a number.
        if (!c.integer) {
            ASSERT_EQ(shown.size(), 1u) << c.text;
            EXPECT_EQ(shown[0].text, "Please enter an integer.") << c.text;
        } else {
            EXPECT_TRUE(shown.empty()) << c.text;
        }
        // This holds even when the count was refused, since box 51 is read before 52. Blanks are
        // kept too: " -7 " comes back with both of its spaces.
        EXPECT_EQ(form.amount, c.text);
    }
}

}  // namespace
}  // namespace tavrin
