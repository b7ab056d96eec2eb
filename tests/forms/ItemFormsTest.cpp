// The item forms and the three recording forms driven as a user would:
// typing, choosing, pressing OK, Next or Cancel, and reading what they hand
// back and what they refuse.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "data/Clock.h"
#include "data/FixedText.h"
#include "forms/AddItemDlg.h"
#include "forms/ItemDetailsDlg.h"
#include "forms/ItemSearchDlg.h"
#include "forms/ItemSortDlg.h"
#include "forms/ItemsSoldDlg.h"
#include "forms/PlaceOrderDlg.h"
#include "forms/ReceiveOrderDlg.h"
#include "platform/MessageBox.h"
#include "platform/TemplateDialog.h"
#include "resource_library/tavart.h"
#include "resources/ItemTemplates.h"
#include "support/NextDialog.h"
#include "support/Screenshots.h"

namespace tavrin {
namespace {

using namespace item_ids;
using test::OnNextDialog;

// The value falls at 13:20 UTC, so the calendar date is the same from 12 hours behind UTC to 10
// hours ahead of it.
constexpr std::time_t kToday = 858000000;  // 3/10/1997, midday
// Longer than several places for a vendor's name can take: the add form refuses it above 30
// characters, the search criteria cut it to 31 and an order cuts it to 23.
const std::string kLongVendor(35, 'v');

VendorRecord Vendor(const std::string& name) {
    VendorRecord r = ZeroRecord<VendorRecord>();
    SetField(r.vendorName, name);
    return r;
}

// In table order; a sorted list shows Acme, acme tools, Birch Lumber, v...
const std::vector<VendorRecord> kVendors = {Vendor("Birch Lumber"), Vendor("acme tools"),
                                            Vendor("Acme"), Vendor(kLongVendor)};

// City, state, zip and phone are the same for every customer made here, so only the names and the
// street tell one from another in a check.
CustomerRecord Customer(const char* last, const char* first, const char* street) {
    CustomerRecord c = ZeroRecord<CustomerRecord>();
    SetField(c.lastName, last);
    SetField(c.firstName, first);
    SetField(c.street, street);
    SetField(c.city, "Dover");
    SetField(c.state, "NH");
    SetField(c.zip, "03820");
    SetField(c.phone, "555-0190");
    return c;
}

// The seven figures all differ, so a form that showed the wrong field would be caught. The vendor
// "ACME" matches two entries of kVendors when case is ignored and "Gone Ltd" matches none, which
// gives the vendor lists both cases to deal with.
ItemRecord SampleItem() {
    ItemRecord item = ZeroRecord<ItemRecord>();
    SetField(item.itemName, "Claw & Hammer");
    SetField(item.itemNumber, "H-1");
    SetField(item.description, "Forged steel");
    SetField(item.primaryVendor, "ACME");
    SetField(item.secondaryVendor, "Gone Ltd");
    item.cost = 3;
    item.sellingPrice = 5.5;
    item.reorderQuantity = 12;
    item.reorderLevel = 2;
    item.quantityOrdered = 5;
    item.quantityInStock = 7.25;
    item.baseQuantity = 4;
    return item;
}

QLineEdit* Box(const QDialog& d, int id) {
    return ControlAs<QLineEdit>(d, id);
}
QComboBox* List(const QDialog& d, int id) {
    return ControlAs<QComboBox>(d, id);
}
// Finds push buttons only; the sort form's radio button is clicked directly through QTest.
void Press(const QDialog& d, int id) {
    auto* button = ControlAs<QPushButton>(d, id);
    ASSERT_NE(button, nullptr) << id;
    QTest::mouseClick(button, Qt::LeftButton);
}
// Gives the entries in the order shown, so one comparison checks the number, the spelling and the
// order together.
QStringList Entries(const QComboBox* combo) {
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i) {
        entries << combo->itemText(i);
    }
    return entries;
}
// Presses OK and gives the one message it brought, the form still open.
std::string RefusalAtOk(QDialog& d) {
    // Cleared first so that the count below belongs to this press alone, however many refusals
    // came before it in the same form.
    MessageBox::ClearShown();
    Press(d, kIdOk);
    EXPECT_TRUE(d.isVisible());
    // With no message or several, the text returned equals no message a test expects, so the
    // caller's comparison fails and the first entry of an empty list is never read.
    return MessageBox::Shown().size() == 1 ? MessageBox::Shown()[0].text : "(no single message)";
}

class ItemFormsTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::SetNowForTesting(kToday); }
    // The time is set through a static call and would outlast the test. googletest runs TearDown
    // even after a failed ASSERT in the body, so later tests do not inherit it.
    void TearDown() override { Clock::SetNowForTesting(std::nullopt); }
    MessageBox::TestScope messages_;
};

TEST_F(ItemFormsTest, AddFormOffersTheVendorsSortedAndRefusesInItsExchangeOrder) {
    CAddItemDlg dlg;
    // With two empty names no vendor is asked for, and both lists open on entry 0, the first after
    // sorting.
    ASSERT_EQ(dlg.SetVendorList(kVendors, "", ""), 0);
    // Put there by the program, not typed: typing stops at the limits.
    dlg.item.itemName = std::string(16, 'n');  // the field could hold 19
    dlg.item.itemNumber = std::string(20, 'u');
    dlg.item.cost = "12,50";
    dlg.item.sellingPrice = "abc";
    OnNextDialog pressing([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Add Inventory Item");
        EXPECT_TRUE(ControlAs<QPushButton>(d, kNext)->isEnabled());
        const QStringList sorted{"Acme", "acme tools", "Birch Lumber", QString(35, 'v')};
        EXPECT_EQ(Entries(List(d, kPrimaryVendor)), sorted);
        EXPECT_EQ(Entries(List(d, kSecondaryVendor)), sorted);
        EXPECT_EQ(List(d, kPrimaryVendor)->currentIndex(), 0);
        EXPECT_EQ(List(d, kSecondaryVendor)->currentIndex(), 0);

        // Cost, name, number and selling price are all bad at this point. Each press reports only
        // the first one in the exchange order, so the test mends them one by one and expects the
        // next message: "12,50" is no number, then the name has 16 characters where 15 are
        // allowed.
        EXPECT_EQ(RefusalAtOk(d), "Please enter a number.");
        EXPECT_EQ(d.focusWidget(), Box(d, kCost));
        Box(d, kCost)->setText("12.50");
        EXPECT_EQ(RefusalAtOk(d), "Enter no more than 15 characters.");
        EXPECT_EQ(d.focusWidget(), Box(d, kName));
        Box(d, kName)->setText("Hammer");
        EXPECT_EQ(RefusalAtOk(d), "Enter no more than 19 characters.");
        Box(d, kNumber)->setText("H-1");
        EXPECT_EQ(RefusalAtOk(d), "Please enter a number.");
        EXPECT_EQ(d.focusWidget(), Box(d, kSellingPrice));
        Box(d, kSellingPrice)->setText("");  // empty stands for 0
        // Entry 3 of the sorted list is the vendor of 35 characters, over the limit of 30. The
        // refusal comes at OK, since a choice from the list passes no limit on typing. Entry 2,
        // Birch Lumber, is accepted.
        List(d, kSecondaryVendor)->setCurrentIndex(3);
        EXPECT_EQ(RefusalAtOk(d), "Enter no more than 30 characters.");
        List(d, kSecondaryVendor)->setCurrentIndex(2);

        // The box takes 8 characters, so the ninth key is dropped as it is typed and brings no
        // message.
        QTest::keyClicks(Box(d, kReorderLevel), "123456789");
        EXPECT_EQ(Box(d, kReorderLevel)->text(), "12345678");
        // Blanks around a number are accepted, and the record gets 3.0.
        Box(d, kReorderLevel)->setText(" 3 ");
        Press(d, kIdOk);
    });
    ASSERT_EQ(dlg.DoModal(), MsgResult::Ok);
    EXPECT_EQ(dlg.nextFlag, 0);
    const ItemRecord item = ItemRecordFromTexts(dlg.item);
    EXPECT_EQ(FieldText(item.itemName), "Hammer");
    EXPECT_EQ(FieldText(item.primaryVendor), "Acme");
    EXPECT_EQ(FieldText(item.secondaryVendor), "Birch Lumber");
    EXPECT_EQ(item.cost, 12.5);
    EXPECT_EQ(item.sellingPrice, 0.0);
    EXPECT_EQ(item.reorderLevel, 3.0);
}

TEST_F(ItemFormsTest, ModifyModeSelectsTheVendorsByPrefixAndHasNoNext) {
    CAddItemDlg dlg;
    const ItemRecord old = SampleItem();
    // The names are looked up as prefixes without regard to case. "ACME" fits both "Acme" and
    // "acme tools", and the first in sorted order is selected.
    dlg.SetVendorList(kVendors, FieldText(old.primaryVendor), FieldText(old.secondaryVendor));
    dlg.item = ItemTextsForChange(old);
    // Set before DoModal, because the form opens with another title and with Next disabled when
    // this is 1.
    dlg.modifyFlag = 1;
    OnNextDialog pressing([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Modify Item Information");
        EXPECT_FALSE(ControlAs<QPushButton>(d, kNext)->isEnabled());
        EXPECT_EQ(List(d, kPrimaryVendor)->currentText(), "Acme");  // "ACME", first of two
        EXPECT_EQ(List(d, kSecondaryVendor)->currentIndex(), -1);   // no longer a vendor
        EXPECT_EQ(Box(d, kName)->text(), "Claw & Hammer");
        EXPECT_EQ(Box(d, kSellingPrice)->text(), "5.50");
        EXPECT_EQ(Box(d, kBaseQuantity)->text(), "4.00");
        Press(d, kIdOk);
    });
    ASSERT_EQ(dlg.DoModal(), MsgResult::Ok);
    // OK hands back what the lists show, not what the record held: "ACME" returns in the list's
    // spelling, and with nothing selected the secondary vendor comes back empty.
    EXPECT_EQ(dlg.item.primaryVendor, "Acme");
    EXPECT_EQ(dlg.item.secondaryVendor, "");
}

TEST_F(ItemFormsTest, NextClosesAsOkDoesButARefusedNextLeavesOkToEndTheRun) {
    {
        CAddItemDlg dlg;
        dlg.SetVendorList(kVendors, "", "");
        // Next gives the same result from DoModal as OK does, so a caller can tell them apart only
        // by nextFlag.
        OnNextDialog next([](QDialog& d) { Press(d, kNext); });
        ASSERT_EQ(dlg.DoModal(), MsgResult::Ok);
        EXPECT_EQ(dlg.nextFlag, 1);
    }
    CAddItemDlg dlg;
    dlg.SetVendorList(kVendors, "", "");
    OnNextDialog refused([](QDialog& d) {
        Box(d, kCost)->setText("x");
        // The cost "x" makes the exchange fail, so this press must leave no trace in nextFlag. If
        // the flag stayed at 1, the OK that follows would be taken for another Next.
        Press(d, kNext);
        EXPECT_TRUE(d.isVisible());
        Box(d, kCost)->setText("1");
        Press(d, kIdOk);
    });
    ASSERT_EQ(dlg.DoModal(), MsgResult::Ok);
    EXPECT_EQ(dlg.nextFlag, 0);
}

TEST_F(ItemFormsTest, SearchFormGivesTickedVendorsOnlyAndCutsTextsToTheCriteria) {
    // The flag changes the title, and everything after that must hold for both kinds of form.
    for (int query : {0, 1}) {
        CItemSearchDlg dlg;
        dlg.queryFlag = query;
        dlg.SetVendorList(kVendors);
        OnNextDialog filling([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), query ? "Query Inventory Items" : "Item Search");
            EXPECT_FALSE(ControlAs<QCheckBox>(d, kUsePrimaryVendor)->isChecked());
            EXPECT_FALSE(ControlAs<QCheckBox>(d, kUseSecondaryVendor)->isChecked());
            EXPECT_EQ(List(d, kPrimaryVendor)->currentIndex(), 0);
            EXPECT_EQ(List(d, kSecondaryVendor)->currentIndex(), 0);
            QTest::keyClicks(Box(d, kName), QString(25, 'n'));  // no limit of its own
            Box(d, kNumber)->setText(QString(25, 'u'));
            // Only the secondary vendor is ticked. The primary list also has an entry selected,
            // number 0, but without its tick that entry must not reach the criteria.
            List(d, kSecondaryVendor)->setCurrentIndex(3);
            ControlAs<QCheckBox>(d, kUseSecondaryVendor)->setChecked(true);
            Press(d, kIdOk);
        });
        ASSERT_EQ(dlg.DoModal(), MsgResult::Ok);
        EXPECT_EQ(dlg.itemName.size(), 25u);
        // The dialog keeps the texts at full length and the cut comes here, when they go into the
        // fixed fields: 25 characters become 19, and the vendor's 35 become 31.
        const ItemRecord criteria = dlg.Criteria();
        EXPECT_EQ(FieldText(criteria.itemName), std::string(19, 'n'));
        EXPECT_EQ(FieldText(criteria.itemNumber), std::string(19, 'u'));
        EXPECT_EQ(FieldText(criteria.primaryVendor), "");
        EXPECT_EQ(FieldText(criteria.secondaryVendor), std::string(31, 'v'));
    }
}

TEST_F(ItemFormsTest, SortFormShowsTheIndexItWasGivenAndGivesTheOneChosen) {
    CItemSortDlg dlg;
    dlg.index = 0;
    OnNextDialog choosing([](QDialog& d) {
        EXPECT_TRUE(ControlAs<QRadioButton>(d, kSortByName)->isChecked());
        QTest::mouseClick(ControlAs<QRadioButton>(d, kSortByInStock), Qt::LeftButton);
        Press(d, kIdOk);
    });
    ASSERT_EQ(dlg.DoModal(), MsgResult::Ok);
    // The index counts the radio buttons from 0, the name being 0 and the quantity in stock 4.
    EXPECT_EQ(dlg.index, 4);
}

TEST_F(ItemFormsTest, DetailsShowTheTenTextsAndDoneCloses) {
    CItemDetailsDlg dlg;
    dlg.item = ItemDetailTextsFromRecord(SampleItem());
    OnNextDialog looking([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Inventory Item Details");
        // Figures are shown with two decimals, so 7.25 stays and 12 becomes "12.00". The vendors
        // stand as the record has them, "Gone Ltd" included, because this form is given no vendor
        // list to match them against.
        const std::pair<int, const char*> shown[] = {
            {kName, "Claw & Hammer"},
            {kNumber, "H-1"},
            {kPrimaryVendor, "ACME"},
            {kSecondaryVendor, "Gone Ltd"},
            {kCost, "3.00"},
            {kDetailsSellingPrice, "5.50"},
            {kDetailsInStock, "7.25"},
            {kReorderLevel, "2.00"},
            {kDetailsReorderQuantity, "12.00"},
            {kDescription, "Forged steel"},
        };
        for (const auto& [id, text] : shown) {
            EXPECT_EQ(ControlAs<QLabel>(d, id)->text(), text) << id;
        }
        // The button that closes this form carries the Cancel id, and there is nothing to hand
        // back, so the result of DoModal is not checked.
        Press(d, kIdCancel);
        EXPECT_FALSE(d.isVisible());
    });
    dlg.DoModal();
    EXPECT_TRUE(looking.Ran());
}

TEST_F(ItemFormsTest, OrderFormsOpenWithTheItemsFiguresTodayAndTheVendorByPrefixInTableOrder) {
    using namespace recording_ids;
    const ItemRecord item = SampleItem();
    {
        CPlaceOrderDlg dlg;
        // The quantity comes from the item's reorder quantity, 12, and is shown with one decimal;
        // the date comes from the clock that SetUp fixed.
        dlg.SetOrderItem(item, kVendors);
        OnNextDialog looking([](QDialog& d) {
            EXPECT_EQ(ControlAs<QLabel>(d, kItemName)->text(), "Claw & Hammer");
            EXPECT_EQ(Box(d, kQuantity)->text(), "12.0");
            EXPECT_EQ(Box(d, kDate)->text(), "3/10/1997");
            EXPECT_EQ(Entries(List(d, kVendor)),
                      (QStringList{"Birch Lumber", "acme tools", "Acme", QString(35, 'v')}));
            // The list is not sorted here, so the prefix "ACME" meets "acme tools" at entry 1
            // before "Acme" at entry 2. The add form picks "Acme" for the same vendors.
            EXPECT_EQ(List(d, kVendor)->currentText(), "acme tools");
            Box(d, kQuantity)->setText("3.7");
            List(d, kVendor)->setCurrentIndex(3);
            Press(d, kIdOk);
        });
        ASSERT_EQ(dlg.DoModal(), MsgResult::Ok);
        OrderedActivity order;
        std::string date;
        dlg.GetActivity(order, date);
        EXPECT_EQ(order.quantity, 3.7);
        // The order's field keeps 23 of the 35 characters, and the form accepts the choice without
        // a message.
        EXPECT_EQ(FieldText(order.vendor), std::string(23, 'v'));
        EXPECT_EQ(date, "3/10/1997");
    }
    {
        // A copy, so that only the vendor differs. "Zed" begins no vendor's name, so nothing is
        // selected and the receipt's vendor ends up empty.
        ItemRecord unknown = item;
        SetField(unknown.primaryVendor, "Zed");
        CReceiveOrderDlg dlg;
        dlg.SetOrderItem(unknown, kVendors);
        OnNextDialog looking([](QDialog& d) {
            // A receipt starts from the quantity on order, 5, and the item's cost, whereas placing
            // an order starts from the reorder quantity.
            EXPECT_EQ(Box(d, kQuantity)->text(), "5.0");
            EXPECT_EQ(Box(d, kReceiptCost)->text(), "3.00");
            EXPECT_EQ(List(d, kVendor)->currentIndex(), -1);
            Box(d, kDate)->setText("12/25/1997");
            Press(d, kIdOk);
        });
        ASSERT_EQ(dlg.DoModal(), MsgResult::Ok);
        ReceivedActivity receipt;
        std::string date;
        dlg.GetActivity(receipt, date);
        EXPECT_EQ(receipt.quantity, 5.0);
        EXPECT_EQ(receipt.cost, 3.0);
        EXPECT_EQ(FieldText(receipt.vendor), "");
        EXPECT_EQ(date, "12/25/1997");
    }
}

TEST_F(ItemFormsTest, PickingACustomerFillsTheSaleAndQuantitySoldIsAWholeNumber) {
    using namespace recording_ids;
    const std::vector<CustomerRecord> customers = {Customer("Smith", "Ann", "1 High St"),
                                                   Customer("Jones", "Bob", "2 Low Rd"),
                                                   Customer("Reed", "Tom", "4 Mill Lane")};
    CItemsSoldDlg dlg;
    dlg.SetSaleItem(SampleItem(), customers);
    OnNextDialog selling([](QDialog& d) {
        EXPECT_EQ(Box(d, kPrice)->text(), "5.50");
        EXPECT_EQ(Box(d, kSoldCost)->text(), "3.00");
        EXPECT_EQ(Box(d, kSoldQuantity)->text(), "1");
        EXPECT_EQ(Box(d, kDate)->text(), "3/10/1997");
        QComboBox* names = List(d, kLastName);
        EXPECT_EQ(Entries(names), (QStringList{"Smith", "Jones", "Reed"}));
        // No customer is selected at the start, so the boxes stay empty until one is picked.
        EXPECT_EQ(names->currentText(), "");

        // Typing a name fills nothing; picking the third entry fills the rest.
        QTest::keyClicks(names->lineEdit(), "Smi");
        EXPECT_EQ(names->currentText(), "Smi");
        EXPECT_EQ(Box(d, kFirstName)->text(), "");
        names->setFocus();
        // With no entry selected, the first Down goes to entry 0, so three presses reach entry 2,
        // Reed. Each press replaces the typed "Smi" by a whole name from the list.
        QTest::keyClick(names, Qt::Key_Down);
        QTest::keyClick(names, Qt::Key_Down);
        QTest::keyClick(names, Qt::Key_Down);
        EXPECT_EQ(names->currentText(), "Reed");
        EXPECT_EQ(Box(d, kFirstName)->text(), "Tom");
        EXPECT_EQ(Box(d, kStreet)->text(), "4 Mill Lane");
        EXPECT_EQ(Box(d, kCity)->text(), "Dover");
        EXPECT_EQ(Box(d, kState)->text(), "NH");
        EXPECT_EQ(Box(d, kZip)->text(), "03820");
        EXPECT_EQ(Box(d, kPhone)->text(), "555-0190");

        // An order accepts 3.7, but a sale must be a whole number, and the refusal has its own
        // wording.
        Box(d, kSoldQuantity)->setText("3.7");
        EXPECT_EQ(RefusalAtOk(d), "Please enter an integer.");
        EXPECT_EQ(d.focusWidget(), Box(d, kSoldQuantity));
        Box(d, kSoldQuantity)->setText("3");

        // Typing stops where the customer's fields end, in the last-name
        // combo as in the boxes: nothing typed is cut away unseen.
        const struct {
            QLineEdit* edit;
            int typed;
            int kept;
        } limits[] = {
            {names->lineEdit(), 26, 19}, {Box(d, kFirstName), 25, 19}, {Box(d, kStreet), 45, 39},
            {Box(d, kState), 3, 2},      {Box(d, kZip), 14, 11},
        };
        for (const auto& limit : limits) {
            // Emptied first, because picking Reed has filled these boxes. Every count typed is
            // above the count kept, so the length left shows the limit.
            limit.edit->clear();
            QTest::keyClicks(limit.edit, QString(limit.typed, 'x'));
            EXPECT_EQ(limit.edit->text().size(), limit.kept)
                << limit.edit->objectName().toStdString();
        }
        // The loop above left rows of x in five places, so they are filled again before OK. The
        // first name gets 19 letters in place of "Tom": the sale must take what the box holds, not
        // the customer picked, and a name at the limit must arrive whole.
        names->setEditText(QStringLiteral("Reed"));
        Box(d, kState)->setText("NH");
        Box(d, kStreet)->setText("4 Mill Lane");
        Box(d, kZip)->setText("03820");
        Box(d, kFirstName)->setText(QString(19, 'f'));
        Press(d, kIdOk);
    });
    ASSERT_EQ(dlg.DoModal(), MsgResult::Ok);
    SoldActivity sale;
    std::string date;
    dlg.GetActivity(sale, date);
    EXPECT_EQ(sale.quantity, 3.0);
    EXPECT_EQ(sale.price, 5.5);
    EXPECT_EQ(FieldText(sale.customer.lastName), "Reed");
    EXPECT_EQ(FieldText(sale.customer.firstName), std::string(19, 'f'));
    EXPECT_EQ(FieldText(sale.customer.state), "NH");
    EXPECT_EQ(FieldText(sale.customer.street), "4 Mill Lane");
}

TEST_F(ItemFormsTest, EachRecordingFormRefusesADateThatDoesNotRead) {
    using namespace recording_ids;
    CPlaceOrderDlg place;
    CReceiveOrderDlg receive;
    CItemsSoldDlg sold;
    place.SetOrderItem(SampleItem(), kVendors);
    receive.SetOrderItem(SampleItem(), kVendors);
    // The list of customers may be empty; the form still opens and closes with OK.
    sold.SetSaleItem(SampleItem(), {});
    for (TemplateDialog* form : std::initializer_list<TemplateDialog*>{&place, &receive, &sold}) {
        OnNextDialog dating([](QDialog& d) {
            // The four fail in different ways: nothing at all, a month of 31, a word, and a date
            // without its year. One open form serves them all, since a refusal leaves it open.
            for (const char* bad : {"", "31/12/1997", "tomorrow", "3/10"}) {
                Box(d, kDate)->setText(bad);
                EXPECT_EQ(RefusalAtOk(d),
                          "Enter the date as month/day/year, for example 01/31/1996.")
                    << bad;
                EXPECT_EQ(d.focusWidget(), Box(d, kDate));
            }
            // Dashes and a year of two digits are accepted, and the text comes back just as typed,
            // not rewritten with slashes.
            Box(d, kDate)->setText("1-31-96");
            Press(d, kIdOk);
        });
        EXPECT_EQ(form->DoModal(), MsgResult::Ok) << form->TemplateId();
    }
    OrderedActivity order;
    std::string date;
    place.GetActivity(order, date);
    EXPECT_EQ(date, "1-31-96");
}

// With TAVRIN_SCREENSHOTS set, every form as a user sees it.
TEST_F(ItemFormsTest, Screenshots) {
    if (test::ScreenshotFolder().isEmpty()) {
        GTEST_SKIP() << "TAVRIN_SCREENSHOTS not set";
    }
    const std::vector<VendorRecord> vendors = {Vendor("Acme Tools"), Vendor("Birch Lumber")};
    ItemRecord item = SampleItem();
    // Both vendors are set to names in the list above; with the sample's "Gone Ltd" the secondary
    // list would be blank in the picture.
    SetField(item.primaryVendor, "Acme Tools");
    SetField(item.secondaryVendor, "Birch Lumber");
    auto shoot = [](CBitmapDialog& form, BitmapFamily family, const char* name) {
        SetFamilyBackground(form, family);
        // Made before DoModal and kept alive until it returns. Capturing name by reference is
        // enough, since the lambda runs while this call is still in progress.
        OnNextDialog shot([&](QDialog& d) { EXPECT_TRUE(test::SaveScreenshot(d, name)); });
        form.DoModal();
        EXPECT_TRUE(shot.Ran()) << name;
    };
    {
        CAddItemDlg add;
        add.SetVendorList(vendors, "", "");
        shoot(add, BitmapFamily::Item, "item_add");
        CAddItemDlg modify;
        modify.SetVendorList(vendors, "Acme Tools", "Birch Lumber");
        modify.item = ItemTextsForChange(item);
        modify.modifyFlag = 1;
        shoot(modify, BitmapFamily::Item, "item_modify");
    }
    {
        CItemDetailsDlg details;
        details.item = ItemDetailTextsFromRecord(item);
        shoot(details, BitmapFamily::Item, "item_details");
        CItemSearchDlg search;
        search.SetVendorList(vendors);
        shoot(search, BitmapFamily::Item, "item_search");
        CItemSearchDlg query;
        query.queryFlag = 1;
        query.SetVendorList(vendors);
        shoot(query, BitmapFamily::Item, "item_query");
        CItemSortDlg sort;
        sort.index = 0;
        shoot(sort, BitmapFamily::Item, "item_sort");
    }
    {
        CPlaceOrderDlg place;
        place.SetOrderItem(item, vendors);
        shoot(place, BitmapFamily::Activity, "place_order");
        CReceiveOrderDlg receive;
        receive.SetOrderItem(item, vendors);
        shoot(receive, BitmapFamily::Activity, "receive_order");
        CItemsSoldDlg sold;
        const std::vector<CustomerRecord> customers = {Customer("Reed", "Tom", "4 Mill Lane")};
        // No customer is picked before the picture is taken, so the form is seen as it opens, with
        // the name and address boxes empty.
        sold.SetSaleItem(item, customers);
        shoot(sold, BitmapFamily::Activity, "items_sold");
    }
}

}  // namespace
}  // namespace tavrin
