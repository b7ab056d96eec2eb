// The vendor forms driven as a user would: typing into their boxes, pressing
// OK or Cancel, and reading what they hand back.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "data/FixedText.h"
#include "forms/AddVendorDlg.h"
#include "forms/VendorCriteriaDlg.h"
#include "forms/VendorDetailsDlg.h"
#include "forms/VendorSortDlg.h"
#include "platform/MessageBox.h"
#include "platform/TemplateDialog.h"
#include "resource_library/tavart.h"
#include "resources/VendorTemplates.h"
#include "support/NextDialog.h"
#include "support/Screenshots.h"

namespace tavrin {
namespace {

using namespace vendor_ids;
using test::OnNextDialog;

// A wrong id, or a control that is no line edit, shows as null. The typing test asserts on that;
// other callers use the result at once, so the id must belong to a line edit of the open form.
QLineEdit* Box(const QDialog& dialog, int id) {
    return ControlAs<QLineEdit>(dialog, id);
}

// A failed ASSERT leaves this helper but not its caller, so a script goes on after a missing
// button. The ASSERT also needs the function to return void.
void PressButton(const QDialog& dialog, int id) {
    auto* button = ControlAs<QPushButton>(dialog, id);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Apart from the two states, the texts all differ, so a box tied to the wrong member shows up as a
// mismatch. Each fits its limit in kEntryBoxes, and the ampersand in the name must come back from
// boxes and labels unchanged.
VendorTexts SampleVendor() {
    VendorTexts v;
    v.vendorName = "Harbour & Finch Supply";
    v.vendorId = "HF-1021";
    v.primaryContact = "Ada Merrow";
    v.primaryPhone = "555-0142";
    v.primaryAddress = "12 Quay Street";
    v.primaryCity = "Portsmouth";
    v.primaryState = "NH";
    v.primaryZip = "03801";
    v.primaryFax = "555-0143";
    v.secondaryContact = "Tom Reed";
    v.secondaryPhone = "555-0190";
    v.secondaryAddress = "4 Mill Lane";
    v.secondaryCity = "Dover";
    v.secondaryState = "NH";
    v.secondaryZip = "03820";
    v.secondaryFax = "555-0191";
    return v;
}

// Ties a control to the text it exchanges. The pointer to member lets one loop compare a box with
// its text in whichever VendorTexts is at hand, as in dlg.vendor.*box.text.
struct BoxLimit {
    int id;
    std::string VendorTexts::*text;
    int limit;
};

// Every box of the entry form with the most characters it takes.
const BoxLimit kEntryBoxes[] = {
    {kName, &VendorTexts::vendorName, 45},
    {kId, &VendorTexts::vendorId, 30},
    {kPrimaryContact, &VendorTexts::primaryContact, 20},
    {kPrimaryPhone, &VendorTexts::primaryPhone, 20},
    {kPrimaryAddress, &VendorTexts::primaryAddress, 24},
    {kPrimaryCity, &VendorTexts::primaryCity, 20},
    {kPrimaryState, &VendorTexts::primaryState, 2},
    {kPrimaryZip, &VendorTexts::primaryZip, 10},
    {kPrimaryFax, &VendorTexts::primaryFax, 20},
    {kSecondaryContact, &VendorTexts::secondaryContact, 20},
    {kSecondaryPhone, &VendorTexts::secondaryPhone, 20},
    {kSecondaryAddress, &VendorTexts::secondaryAddress, 24},
    {kSecondaryCity, &VendorTexts::secondaryCity, 20},
    {kSecondaryState, &VendorTexts::secondaryState, 2},
    {kSecondaryZip, &VendorTexts::secondaryZip, 10},
    {kSecondaryFax, &VendorTexts::secondaryFax, 20},
};

class VendorFormsTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so this scope lasts for one test and the counts of
    // MessageBox::Shown() start from zero.
    MessageBox::TestScope messages_;
};

TEST_F(VendorFormsTest, EntryBoxesStopTypingAtTheirLimitsAndEveryTextFitsItsField) {
    CAddVendorDlg dlg;
    // Set up before DoModal, which does not return until the form has closed; the lambda is what
    // works the form in between.
    OnNextDialog typing([](QDialog& d) {
        for (const BoxLimit& box : kEntryBoxes) {
            QLineEdit* edit = Box(d, box.id);
            // A failure here leaves the lambda before OK is pressed, so the test also fails at
            // DoModal.
            ASSERT_NE(edit, nullptr) << box.id;
            // Sixty letters exceed the largest limit, 45, so every box has to cut the typing
            // short: the name keeps 45 letters, a state 2.
            QTest::keyClicks(edit, QString(60, QLatin1Char('w')));
            EXPECT_EQ(edit->text().size(), box.limit) << box.id;
        }
        PressButton(d, kIdOk);
    });
    ASSERT_EQ(dlg.DoModal(), MsgResult::Ok);
    EXPECT_TRUE(typing.Ran());
    // Text cut at the limit while typing must also pass the length check at OK, so no message may
    // appear.
    EXPECT_TRUE(MessageBox::Shown().empty());
    for (const BoxLimit& box : kEntryBoxes) {
        EXPECT_EQ(dlg.vendor.*box.text, std::string(box.limit, 'w')) << box.id;
    }
    // Every limit is within its field, so nothing is lost on the way in.
    const VendorRecord r = VendorRecordFromTexts(dlg.vendor);
    EXPECT_EQ(FieldText(r.vendorName), std::string(45, 'w'));
    EXPECT_EQ(FieldText(r.primaryState), "ww");
    EXPECT_EQ(FieldText(r.secondaryZip), std::string(10, 'w'));
}

TEST_F(VendorFormsTest, OverLongTextIsRefusedInDeclaredOrderAndKeepsTheFormOpen) {
    CAddVendorDlg dlg;
    // One character over each limit: 46 against 45 and 21 against 20. The boxes must hold these
    // texts whole, because cutting them while filling would let the first OK through.
    dlg.vendor.vendorName = std::string(46, 'n');  // put there by the program, not typed
    dlg.vendor.secondaryFax = std::string(21, 'f');
    OnNextDialog pressing([](QDialog& d) {
        PressButton(d, kIdOk);
        // The fax box comes first in the form's exchanges.
        ASSERT_EQ(MessageBox::Shown().size(), 1u);
        EXPECT_EQ(MessageBox::Shown()[0].text, "Enter no more than 20 characters.");
        EXPECT_EQ(MessageBox::Shown()[0].style & MsgStyle::IconMask, MsgStyle::IconExclamation);
        // The refusal has returned to the script with the form still up, so the same script can
        // correct the box and press OK again.
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.focusWidget(), Box(d, kSecondaryFax));

        // Only the fax is mended, so the second OK gets past it and stops at the name. Each press
        // reports one box, and Shown() keeps the earlier message, which puts the new one at index
        // 1.
        Box(d, kSecondaryFax)->setText("555");
        PressButton(d, kIdOk);
        ASSERT_EQ(MessageBox::Shown().size(), 2u);
        EXPECT_EQ(MessageBox::Shown()[1].text, "Enter no more than 45 characters.");
        EXPECT_TRUE(d.isVisible());

        Box(d, kName)->setText("Short");
        PressButton(d, kIdOk);
    });
    ASSERT_EQ(dlg.DoModal(), MsgResult::Ok);
    EXPECT_EQ(dlg.vendor.vendorName, "Short");
    EXPECT_EQ(dlg.vendor.secondaryFax, "555");
}

TEST_F(VendorFormsTest, EntryFormTitlesAndContentsForAddAndEdit) {
    {
        CAddVendorDlg add;
        // This lambda only looks and presses nothing; a form left open that way ends with Cancel.
        OnNextDialog look([](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Add A New Vendor");
            for (const BoxLimit& box : kEntryBoxes) {
                EXPECT_TRUE(Box(d, box.id)->text().isEmpty()) << box.id;
            }
        });
        EXPECT_EQ(add.DoModal(), MsgResult::Cancel);
        EXPECT_TRUE(look.Ran());
    }
    // The inner block has already ended the first form and its OnNextDialog, so the one set up
    // below meets the edit form. An editFlag of 1 selects the edit title, while the form above
    // kept its default.
    CAddVendorDlg edit;
    edit.editFlag = 1;
    edit.vendor = SampleVendor();
    OnNextDialog look([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Edit Vendor Information");
        const VendorTexts v = SampleVendor();
        for (const BoxLimit& box : kEntryBoxes) {
            EXPECT_EQ(Box(d, box.id)->text().toStdString(), v.*box.text) << box.id;
        }
        // "Portsmouth" has 10 characters and this adds 5, which is within the box's limit of 20.
        // The typing is therefore taken, and only Cancel keeps it out of the member.
        QTest::keyClicks(Box(d, kPrimaryCity), " East");
        PressButton(d, kIdCancel);
    });
    EXPECT_EQ(edit.DoModal(), MsgResult::Cancel);
    EXPECT_EQ(edit.vendor.primaryCity, "Portsmouth");  // Cancel reads nothing
}

TEST_F(VendorFormsTest, CriteriaFormsTakeAnyLengthAndTheRecordCutsToTheField) {
    // Declared ahead of the table because the cases hold pointers to them, and the results are
    // read from them after each form closes.
    CVendorQueryDlg query;
    CVendorSearchDlg search;
    // Both forms are reached through their common base, so one loop covers them and only the
    // caption and prompt differ.
    struct Case {
        CVendorCriteriaDlg* dlg;
        const char* caption;
        const char* prompt;
    } cases[] = {
        {&query, "Vendor Query",
         "Supply only the information you wish to act as criteria for the query."},
        {&search, "Vendor Search",
         "Supply only the information you wish to act as criteria for the search."},
    };
    for (const Case& c : cases) {
        OnNextDialog typing([&c](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), c.caption);
            // The prompt is looked for by its text among all the labels, so its place in the form
            // and its id do not matter here.
            bool promptFound = false;
            for (QLabel* label : d.findChildren<QLabel*>()) {
                promptFound = promptFound || label->text() == c.prompt;
            }
            EXPECT_TRUE(promptFound);
            QTest::keyClicks(Box(d, kName), QString(60, QLatin1Char('q')));
            // All 60 letters stay, where the entry form would stop at 45.
            EXPECT_EQ(Box(d, kName)->text().size(), 60);
            QTest::keyClicks(Box(d, kSecondaryState), "Vermont");
            PressButton(d, kIdOk);
        });
        ASSERT_EQ(c.dlg->DoModal(), MsgResult::Ok) << c.caption;
        EXPECT_EQ(c.dlg->vendor.vendorName.size(), 60u);
        const VendorRecord r = VendorRecordFromTexts(c.dlg->vendor);
        // The cut happens in VendorRecordFromTexts, not in the form: 60 letters become the 49 the
        // name field keeps, and "Vermont" becomes "Verm". The city box was left alone and gives an
        // empty field.
        EXPECT_EQ(FieldText(r.vendorName), std::string(49, 'q'));
        EXPECT_EQ(FieldText(r.secondaryState), "Verm");
        EXPECT_EQ(FieldText(r.primaryCity), "");
    }
}

TEST_F(VendorFormsTest, SortFormShowsThePresetAndGivesTheChosenKey) {
    struct Case {
        // The choice set before opening: 0 lights the name button and -1 lights none.
        int preset;
        int click;  // 0: press OK without choosing
        // The choice after OK. The zip button gives 5 and the contact button 2; with no click the
        // preset comes back, including -1 for an empty group.
        int expected;
    } cases[] = {
        {0, 0, 0},
        {0, kSortByZip, 5},
        {0, kSortByContact, 2},
        {-1, 0, -1},
    };
    for (const Case& c : cases) {
        CVendorSortDlg dlg;
        dlg.choice = c.preset;
        OnNextDialog choosing([&c](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Sort Vendor Information");
            // Checked before any click, so it tests how the preset was shown, not what the user
            // chose.
            EXPECT_EQ(ControlAs<QRadioButton>(d, kSortByName)->isChecked(), c.preset == 0);
            if (c.click != 0) {
                QTest::mouseClick(ControlAs<QRadioButton>(d, c.click), Qt::LeftButton);
            }
            PressButton(d, kIdOk);
        });
        ASSERT_EQ(dlg.DoModal(), MsgResult::Ok);
        EXPECT_EQ(dlg.choice, c.expected) << c.preset << " " << c.click;
    }
}

TEST_F(VendorFormsTest, DetailsShowEveryTextAndDoneChangesNothing) {
    CVendorDetailsDlg dlg;
    dlg.vendor = SampleVendor();
    OnNextDialog reading([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Vendor Details");
        const VendorTexts v = SampleVendor();
        // Name, vendor id, secondary state and secondary zip have ids of their own on this form;
        // the contact, city and primary zip labels share the entry form's ids.
        const std::pair<int, std::string> shown[] = {
            {kDetailsName, v.vendorName},
            {kDetailsId, v.vendorId},
            {kPrimaryContact, v.primaryContact},
            {kSecondaryCity, v.secondaryCity},
            {kPrimaryZip, v.primaryZip},
            {kDetailsSecondaryState, v.secondaryState},
            {kDetailsSecondaryZip, v.secondaryZip},
        };
        for (const auto& [id, text] : shown) {
            EXPECT_EQ(ControlAs<QLabel>(d, id)->text().toStdString(), text) << id;
        }
        // The button reads "Done" but carries the OK id, which is why closing the form gives
        // MsgResult::Ok below.
        EXPECT_EQ(ControlAs<QPushButton>(d, kIdOk)->text(), "Done");
        PressButton(d, kIdOk);
    });
    EXPECT_EQ(dlg.DoModal(), MsgResult::Ok);
    EXPECT_EQ(dlg.vendor.vendorName, "Harbour & Finch Supply");
    EXPECT_TRUE(MessageBox::Shown().empty());
}

// The forms run the same OK/validate/close flow as every other dialog, so a
// scripted run drives them too and a refusal at OK keeps them open.
TEST_F(VendorFormsTest, FormsShareTheDialogFlowAndItsScripts) {
    TemplateDialog::TestScope modals;
    CAddVendorDlg dlg;
    // Five characters against a limit of two, so the first OK must be refused.
    dlg.vendor.primaryState = "Maine";
    // Lives outside the script, which captures it by reference, so what was seen between the two
    // presses can be checked after the form has closed.
    bool refused = false;
    TemplateDialog::ScriptNextModal([&refused](TemplateDialog& d) {
        PressButton(d, kIdOk);
        refused = d.isVisible() && MessageBox::Shown().size() == 1;
        Box(d, kPrimaryState)->setText("ME");
        PressButton(d, kIdOk);
    });
    EXPECT_EQ(dlg.DoModal(), MsgResult::Ok);
    EXPECT_TRUE(refused);
    EXPECT_EQ(dlg.vendor.primaryState, "ME");
    // The refused OK did not start a second run: one DoModal leaves one entry, however often OK is
    // pressed.
    EXPECT_EQ(TemplateDialog::ModalsRun(), std::vector<int>{kAddVendorDialogId});
}

// With TAVRIN_SCREENSHOTS set, every vendor form as a user sees it.
TEST_F(VendorFormsTest, Screenshots) {
    // Leaves before any form is built, so an ordinary run counts this test as skipped and writes
    // no pictures.
    if (test::ScreenshotFolder().isEmpty()) {
        GTEST_SKIP() << "TAVRIN_SCREENSHOTS not set";
    }
    CAddVendorDlg add;
    CAddVendorDlg edit;
    edit.editFlag = 1;
    edit.vendor = SampleVendor();
    CVendorDetailsDlg details;
    details.vendor = SampleVendor();
    // A name as long as the entry form takes, of wide letters.
    details.vendor.vendorName = "Westmoreland Hardware & Marine Wholesale Mkt.";
    // This address is exactly 24 characters long, the most its box on the entry form takes.
    details.vendor.primaryAddress = "Unit 4, 1180 Commerce Wy";
    CVendorQueryDlg query;
    query.vendor.primaryCity = "Portsmouth";
    CVendorSearchDlg search;
    CVendorSortDlg sort;
    sort.choice = 0;
    const std::pair<CFormDialog*, const char*> forms[] = {
        {&add, "vendor_add"},     {&edit, "vendor_edit"},     {&details, "vendor_details"},
        {&query, "vendor_query"}, {&search, "vendor_search"}, {&sort, "vendor_sort"},
    };
    for (const auto& [form, name] : forms) {
        // Has to come before DoModal, since the picture is taken while the form is open.
        form->SetBackgroundBitmap(GetMbosID(), GetInstance());
        // The lambda makes its own copy of name because C++17 does not let a lambda capture a
        // structured binding directly. It presses nothing, so the form is left to close by itself
        // once the picture is saved.
        OnNextDialog shoot(
            [name = name](QDialog& d) { EXPECT_TRUE(test::SaveScreenshot(d, name)); });
        form->DoModal();
        EXPECT_TRUE(shoot.Ran());
    }
}

}  // namespace
}  // namespace tavrin
