// The customer forms driven as a user would: typing into their boxes,
// pressing OK or Cancel, and reading what they hand back.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "data/FixedText.h"
#include "forms/CustomerEntryDlg.h"
#include "forms/CustomerSortDlg.h"
#include "platform/MessageBox.h"
#include "resource_library/tavart.h"
#include "resources/CustomerTemplates.h"
#include "support/NextDialog.h"
#include "support/Screenshots.h"

namespace tavrin {
namespace {

using namespace customer_ids;
using test::OnNextDialog;

QLineEdit* Box(const QDialog& dialog, int id) {
    return ControlAs<QLineEdit>(dialog, id);
}

void PressButton(const QDialog& dialog, int id) {
    auto* button = ControlAs<QPushButton>(dialog, id);
    // ASSERT_NE needs a function that returns void. When it fails it leaves only this helper, so
    // the click on a null button is avoided but the calling test goes on.
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

// On the button's mark: a click beside a short caption misses the button.
void ClickRadio(const QDialog& dialog, int id) {
    auto* radio = ControlAs<QRadioButton>(dialog, id);
    ASSERT_NE(radio, nullptr);
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
}

// Each text is within the limits of kBoxes, for example a zip of 10 characters where 11 are
// allowed, so a form opened with this customer is not refused at OK unless a test changes a text.
CustomerTexts SampleCustomer() {
    CustomerTexts c;
    c.lastName = "Merrow";
    c.firstName = "Ada";
    c.phone = "603-555-0142";
    c.street = "12 Quay Street";
    c.city = "Portsmouth";
    c.state = "NH";
    c.zip = "03801-2207";
    return c;
}

struct BoxLimit {
    int id;
    // A pointer to member lets one row of the table name both the box on the form and the text it
    // fills, so the same loop can check either side.
    std::string CustomerTexts::*text;
    int limit;
};

// These are the limits on typing, not the sizes of the record's fields. A street stops at 19 here,
// while the sale form accepts 39.
const BoxLimit kBoxes[] = {
    {kCity, &CustomerTexts::city, 19},         {kFirstName, &CustomerTexts::firstName, 19},
    {kLastName, &CustomerTexts::lastName, 19}, {kPhone, &CustomerTexts::phone, 19},
    {kState, &CustomerTexts::state, 2},        {kStreet, &CustomerTexts::street, 19},
    {kZip, &CustomerTexts::zip, 11},
};

class CustomerFormsTest : public ::testing::Test {
protected:
    // googletest builds a new fixture for each test, so each test body runs inside a message scope
    // of its own.
    MessageBox::TestScope messages_;
};

TEST_F(CustomerFormsTest, BothEntryFormsStopTypingAtTheLimitsAndOpenWithTheirTexts) {
    CAddCustomerDlg add;
    CModifyCustomerDlg modify;
    modify.customer = SampleCustomer();
    const struct {
        // A pointer to the common base runs both forms through the same steps. The forms
        // themselves live outside the loop because add.customer is read again after it.
        CCustomerEntryDlg* dlg;
        const char* caption;
        int templateId;
        bool filled;
    } cases[] = {
        {&add, "Add Customer", kAddCustomerDialogId, false},
        {&modify, "Modify Customer Information", kModifyCustomerDialogId, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.dlg->TemplateId(), c.templateId);
        OnNextDialog typing([&c](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), c.caption);
            const CustomerTexts sample = SampleCustomer();
            for (const BoxLimit& box : kBoxes) {
                QLineEdit* edit = Box(d, box.id);
                ASSERT_NE(edit, nullptr) << box.id;
                // The member access binds first, so this reads the text of the sample that
                // box.text points to. The add form must open with each box empty.
                EXPECT_EQ(edit->text().toStdString(), c.filled ? sample.*box.text : "") << box.id;
                // The box is emptied first so that the limit applies to the typed keys alone.
                // Thirty keys are more than the largest limit, 19, so the length left is the limit
                // itself.
                edit->clear();
                QTest::keyClicks(edit, QString(30, QLatin1Char('w')));
                EXPECT_EQ(edit->text().size(), box.limit) << box.id;
            }
            PressButton(d, kIdOk);
        });
        ASSERT_EQ(c.dlg->DoModal(), MsgResult::Ok) << c.caption;
        // Boxes filled right up to their limits must pass at OK without a message: the limit on
        // typing and the check at OK have to agree.
        EXPECT_TRUE(MessageBox::Shown().empty());
        for (const BoxLimit& box : kBoxes) {
            EXPECT_EQ(c.dlg->customer.*box.text, std::string(box.limit, 'w')) << box.id;
        }
    }
    // Every limit is within its field, so nothing is lost on the way in.
    const CustomerRecord r = CustomerRecordFromTexts(add.customer);
    EXPECT_EQ(FieldText(r.state), "ww");
    EXPECT_EQ(FieldText(r.zip), std::string(11, 'w'));
    EXPECT_EQ(FieldText(r.street), std::string(19, 'w'));
}

// A street from a sale can be longer than a user may type here: it is shown
// whole and refused at OK until cut; a too-long city, earlier in the
// exchange, is told first.
TEST_F(CustomerFormsTest, OverLongTextsAreRefusedCityFirstAndTheFormStaysOpen) {
    CModifyCustomerDlg dlg;
    dlg.customer = SampleCustomer();
    dlg.customer.street = std::string(39, 's');
    dlg.customer.city = std::string(25, 'c');
    OnNextDialog pressing([](QDialog& d) {
        EXPECT_EQ(Box(d, kStreet)->text().size(), 39);
        PressButton(d, kIdOk);
        // City and street are both too long, yet one press brings one message, because the
        // exchange stops at the first text it refuses. The list is not cleared in this test, so
        // the next press makes the count 2.
        ASSERT_EQ(MessageBox::Shown().size(), 1u);
        EXPECT_EQ(MessageBox::Shown()[0].text, "Enter no more than 19 characters.");
        EXPECT_TRUE(d.isVisible());
        // The dialog's own focus: the application's needs the window active,
        // which a loaded machine may not have made it yet.
        EXPECT_EQ(d.focusWidget(), Box(d, kCity));

        Box(d, kCity)->setText("Dover");
        PressButton(d, kIdOk);
        ASSERT_EQ(MessageBox::Shown().size(), 2u);
        EXPECT_EQ(d.focusWidget(), Box(d, kStreet));
        EXPECT_TRUE(d.isVisible());

        // Exactly 19 characters are accepted; the limit itself is not too long.
        Box(d, kStreet)->setText(QString(19, QLatin1Char('s')));
        PressButton(d, kIdOk);
    });
    ASSERT_EQ(dlg.DoModal(), MsgResult::Ok);
    EXPECT_EQ(dlg.customer.city, "Dover");
    EXPECT_EQ(dlg.customer.street, std::string(19, 's'));
}

TEST_F(CustomerFormsTest, CancelHandsNothingBack) {
    CModifyCustomerDlg dlg;
    dlg.customer = SampleCustomer();
    OnNextDialog typing([](QDialog& d) {
        // The box then holds 15 characters, within the limit of 19, so the edit really takes place
        // and only Cancel keeps it from the customer.
        QTest::keyClicks(Box(d, kCity), " East");
        PressButton(d, kIdCancel);
    });
    EXPECT_EQ(dlg.DoModal(), MsgResult::Cancel);
    EXPECT_EQ(dlg.customer.city, "Portsmouth");
}

TEST_F(CustomerFormsTest, SortFormOpensOnLastNameAndGivesSevenPlusTheChoice) {
    const struct {
        int click;  // 0: press OK without choosing
        bool ok;
        // The key is 7 plus the position of the chosen radio button: zip is at 5 and gives 12,
        // phone is at 6 and gives 13. After Cancel the key stays 0 even though a button was
        // clicked.
        int key;
    } cases[] = {
        {0, true, 7},
        {kSortByZip, true, 12},
        {kSortByPhone, true, 13},
        {kSortByFirstName, false, 0},  // cancelled: no key
    };
    for (const auto& c : cases) {
        CCustomerSortDlg dlg;
        // A new form has no choice, shown as -1. The caller sets 0 to open it on the last name,
        // which is why OK without a click gives 7.
        EXPECT_EQ(dlg.choice, -1);
        dlg.choice = 0;
        OnNextDialog choosing([&c](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Sort Customers");
            EXPECT_TRUE(ControlAs<QRadioButton>(d, kSortByLastName)->isChecked());
            if (c.click != 0) {
                ClickRadio(d, c.click);
            }
            PressButton(d, c.ok ? kIdOk : kIdCancel);
        });
        EXPECT_EQ(dlg.DoModal(), c.ok ? MsgResult::Ok : MsgResult::Cancel);
        EXPECT_EQ(dlg.sortKey, c.key) << c.click;
    }
}

// With TAVRIN_SCREENSHOTS set, the three customer forms as a user sees them.
TEST_F(CustomerFormsTest, Screenshots) {
    if (test::ScreenshotFolder().isEmpty()) {
        GTEST_SKIP() << "TAVRIN_SCREENSHOTS not set";
    }
    CAddCustomerDlg add;
    CModifyCustomerDlg modify;
    modify.customer = SampleCustomer();
    CCustomerSortDlg sort;
    sort.choice = 0;
    const std::pair<CFormDialog*, const char*> forms[] = {
        {&add, "customer_add"}, {&modify, "customer_modify"}, {&sort, "customer_sort"}};
    for (const auto& [form, name] : forms) {
        form->SetBackgroundBitmap(GetGraffitiID(), GetInstance());
        // A name from a structured binding cannot portably be captured as it is in C++17, so the
        // capture makes an ordinary variable of it.
        OnNextDialog shoot(
            [name = name](QDialog& d) { EXPECT_TRUE(test::SaveScreenshot(d, name)); });
        form->DoModal();
        // The result of DoModal is not looked at, so this is the check that the form opened and
        // the picture was tried.
        EXPECT_TRUE(shoot.Ran()) << name;
    }
}

}  // namespace
}  // namespace tavrin
