// The customer list and one customer's purchases, driven through their
// commands as the main frame sends them: forms typed into and confirmed,
// questions answered, and the rows, the selection, the messages and the bytes
// of Customer.DDG and Activity.DDG read back.
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>

#include "data/Clock.h"
#include "data/DataFixtures.h"
#include "data/FixedText.h"
#include "data/InventoryData.h"
#include "data/VendorData.h"
#include "forms/BitmapDialog.h"
#include "platform/DialogBuilder.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/PrintDialog.h"
#include "platform/settings/SettingsStore.h"
#include "resource_library/tavart.h"
#include "resources/CommandIds.h"
#include "resources/CustomerTemplates.h"
#include "support/NextDialog.h"
#include "support/Screenshots.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ListViewHost.h"
#include "tests/support/SeenFiles.h"
#include "views/CustActViewList.h"
#include "views/CustomerViewList.h"
#include "views/ListHost.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using testing::FileOf;
using testing::ListViewHost;
using testing::ReadBytes;
using testing::SeenBytes;
using namespace customer_ids;
using test::OnNextDialog;
using Strings = std::vector<std::string>;

// Only the last name is required. The empty defaults let a test name just the leading fields it
// needs, as in {"Carter", "Eve", "3 Bay Rd"}, and every field left out becomes an empty text in
// the record.
struct C {
    const char* last;
    const char* first = "";
    const char* street = "";
    const char* city = "";
    const char* state = "";
    const char* zip = "";
    const char* phone = "";
};

// A customer as a form builds it: every byte zero but its texts.
CustomerRecord Rec(const C& c) {
    // The tests compare these records byte for byte with the data files, so the space behind each
    // text has to be zeroed before the fields are set.
    CustomerRecord r = ZeroRecord<CustomerRecord>();
    SetField(r.lastName, c.last);
    SetField(r.firstName, c.first);
    SetField(r.street, c.street);
    SetField(r.city, c.city);
    SetField(r.state, c.state);
    SetField(r.zip, c.zip);
    SetField(r.phone, c.phone);
    return r;
}

// Ann enters the customer list through her sales; the variants below differ from her in one
// respect or a few, to show which comparison each command uses.
const CustomerRecord kAnn = Rec({"Smith", "Ann", "1 Elm St", "Dover", "NH", "03820", "555-0001"});
// Same name, street and city, another phone: her purchases are Ann's too.
const CustomerRecord kAnnHomonym =
    Rec({"Smith", "Ann", "1 Elm St", "Dover", "NH", "03820", "555-9999"});
// Ann with the city typed differently, and with the name in capitals.
const CustomerRecord kAnnLowerCity =
    Rec({"Smith", "Ann", "1 Elm St", "dover", "NH", "03820", "555-0003"});
// State, zip and phone stay empty here, so this record differs from Ann's in more than the case of
// the last name.
const CustomerRecord kAnnCapitals = Rec({"SMITH", "Ann", "1 Elm St", "Dover"});
// Bob's single sale is what puts him in the customer list and what keeps him there after a
// rebuild.
const CustomerRecord kBob = Rec({"Jones", "Bob", "9 Oak Ave", "Rye", "NH", "03870", "555-0002"});
// Added by hand, never bought anything.
const CustomerRecord kCy = Rec({"Adams", "Cy", "5 Pine Rd", "Exeter", "NH", "03833", "555-0004"});
// Like Cy, Di has no sale, so a rebuild drops both of them. Her zip and city sort first, although
// her last name sorts second.
const CustomerRecord kDi = Rec({"Baker", "Di", "7 Ash Ln", "Amherst", "MA", "01002", "555-0005"});

// Only the name is set. The same record serves to add an item and, in the purchases test, as the
// pattern of an item query.
ItemRecord Item(const char* name) {
    ItemRecord item = ZeroRecord<ItemRecord>();
    SetField(item.itemName, name);
    return item;
}

// The sale holds a whole copy of the customer, not a reference to one. That is why a Modify has to
// rewrite the sales as well as the customer list. The item row and the date are not set here; they
// go to AddSold.
SoldActivity Sale(double quantity, double price, double cost, const CustomerRecord& customer) {
    SoldActivity s = ZeroRecord<SoldActivity>();
    s.quantity = quantity;
    s.price = price;
    s.cost = cost;
    s.customer = customer;
    return s;
}

// Two items and the sales to the customers above; `ann` is the record Ann's
// own sales carry (the one a Modify gives them). Rows: 0 Anvil, 1 Bellows.
void RecordSales(CInventoryData& inventory, const CustomerRecord& ann) {
    // The order of the two items matters, because the sales below refer to them by row. The ASSERT
    // macros need a function returning void, and a failure leaves only this function.
    ASSERT_EQ(inventory.AddItem(Item("Anvil")), 0);
    ASSERT_EQ(inventory.AddItem(Item("Bellows")), 0);
    // The sales are recorded out of date order on purpose-relevant rows: on Bellows the 1/5/1996
    // sale comes before the 6/1/1996 one, while the purchases list must show them the other way
    // round. Recording order alone would therefore not satisfy the tests.
    ASSERT_EQ(inventory.AddSold(Sale(2, 10, 6, ann), 0, "3/1/1997", 1), 1);
    ASSERT_EQ(inventory.AddSold(Sale(1, 4, 2, kBob), 0, "2/1/1997", 1), 1);
    ASSERT_EQ(inventory.AddSold(Sale(1, 9, 5, kAnnLowerCity), 0, "2/2/1997", 1), 1);
    ASSERT_EQ(inventory.AddSold(Sale(3, 10, 6, ann), 0, "12/24/1996", 1), 1);
    ASSERT_EQ(inventory.AddSold(Sale(1, 7, 3, ann), 1, "1/5/1996", 1), 1);
    ASSERT_EQ(inventory.AddSold(Sale(4, 7, 3, kAnnHomonym), 1, "6/1/1996", 1), 1);
    ASSERT_EQ(inventory.AddSold(Sale(5, 7, 3, kAnnCapitals), 1, "6/2/1996", 1), 1);
}

// Each test gets its own directory with a saved inventory of two items, seven sales and four
// customers, a fixed date, and scopes that answer message, file and print dialogs without a user.
// Call Start first: it creates the frame that the other view helpers need.
class CustomerViewListTest : public ::testing::Test {
protected:
    // The data is written through a local inventory that is gone before any view exists, so the
    // views in Start work from what the files hold. Only Cy and Di are added by hand; the sales
    // bring in Bob and Ann, and Ann's variants add no customers of their own.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        Clock::SetNowForTesting(std::time_t{858000000});  // 3/10/1997, midday
        CInventoryData inventory(Dir());
        RecordSales(inventory, kAnn);
        ASSERT_EQ(inventory.AddCustomer(kCy), 1);
        ASSERT_EQ(inventory.AddCustomer(kDi), 1);
        ASSERT_EQ(inventory.WriteInventory(), 1);
    }
    // The clock setting is shared by the whole test program, so it is released here, or later
    // tests would still see the fixed date.
    void TearDown() override { Clock::SetNowForTesting(std::nullopt); }

    // Rows by last name: Adams, Baker, Jones, Smith.
    CCustomerViewList& Start() {
        // The frame is made after SetUp has written the files, or after a test has replaced them,
        // because its inventory comes from that directory.
        frame_ = std::make_unique<ListViewHost>(Dir(), QSize(900, 320));
        return ShowCustomerList();
    }

    // Customer Purchases replaces the customer list by the purchases, as the
    // frame does.
    CCustomerViewList& ShowCustomerList() {
        // Closing first saves the column widths of the old list, so the new one can pick them up.
        // It also clears the purchases pointer before its view is destroyed behind it. On the call
        // from Start there is no view yet.
        CloseView();
        return frame_->Show(std::make_unique<CCustomerViewList>(
            *frame_, [this](const CustomerRecord& c) { ShowPurchases(c); }, frame_.get()));
    }
    // Serves both as the callback of the customer list and as a direct way for a test to open the
    // purchases. The customer is set before the view is shown, so the rows can be chosen for it.
    CCustActViewList& ShowPurchases(const CustomerRecord& customer) {
        auto view = std::make_unique<CCustActViewList>(*frame_, frame_.get());
        view->SetCustomer(customer);
        // The list that asked is still running its command: it goes later.
        frame_->RetireView();
        // The frame takes ownership with the move; only a plain pointer is kept, valid until
        // CloseView.
        purchases_ = &frame_->Show(std::move(view));
        return *purchases_;
    }
    // Null until a customer's purchases have been shown, and again after CloseView. Tests use this
    // to tell whether the purchases command did anything.
    CCustActViewList* Purchases() const { return purchases_; }
    // Destroys the views, which save the widths they keep.
    void CloseView() {
        // The pointer is cleared together with the view it points to, so a later Purchases()
        // cannot return a destroyed view.
        frame_->CloseView();
        purchases_ = nullptr;
    }

    // Valid as long as the fixture lives; the directory and its files are removed with it.
    fs::path Dir() const { return fs::path(dir_.path().toStdString()); }
    std::string CustomerBytes() const { return SeenBytes(Dir(), "Customer.DDG"); }
    std::string ActivityBytes() const { return SeenBytes(Dir(), "Activity.DDG"); }

    // One column of the list's rows, top to bottom.
    static Strings Column(const COwnerDrawListView& view, int column) {
        // Reads the text the model gives for each cell, in the current row order. It is not
        // shortened the way drawn text is, so sorting shows up here at once.
        Strings cells;
        const QAbstractItemModel* model = view.model();
        for (int r = 0; r < model->rowCount(); ++r) {
            cells.push_back(model->index(r, column).data().toString().toStdString());
        }
        return cells;
    }
    static void Type(QDialog& d, int id, const QString& text) {
        // The old text is cleared first, since a Modify form opens filled in and the keys would be
        // added to what is there. The text goes in as key presses, so the field's own input
        // handling applies.
        auto* edit = ControlAs<QLineEdit>(d, id);
        ASSERT_NE(edit, nullptr) << id;
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    static void Press(QDialog& d, int id) {
        QTest::mouseClick(ControlAs<QPushButton>(d, id), Qt::LeftButton);
    }
    // Runs `command` with `action` driving the form it opens; false when no
    // form opened.
    static bool RunWithForm(CCustomerViewList& view, int command, OnNextDialog::Action action) {
        // The action must be armed before the command is sent, because the form opens, is answered
        // and closes inside HandleCommand. A command that opens no form must still report itself
        // as handled.
        OnNextDialog next(std::move(action));
        EXPECT_TRUE(view.HandleCommand(command));
        return next.Ran();
    }
    // State and zip of the given customer are not typed, so a test that compares the stored record
    // must leave them empty. The result says that the form opened, not that a customer was added.
    static bool Add(CCustomerViewList& view, const C& c) {
        return RunWithForm(view, ID_CUSTOMER_ADD, [&](QDialog& d) {
            Type(d, kLastName, c.last);
            Type(d, kFirstName, c.first);
            Type(d, kStreet, c.street);
            Type(d, kCity, c.city);
            Type(d, kPhone, c.phone);
            Press(d, kIdOk);
        });
    }
    static bool SortBy(CCustomerViewList& view, int radio) {
        return RunWithForm(view, ID_CUSTOMER_SORT, [radio](QDialog& d) {
            auto* button = ControlAs<QRadioButton>(d, radio);
            // The click goes near the left edge, on the round mark itself. A radio button reacts
            // only to its mark and label, so the middle of a wide control could miss both.
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
            Press(d, kIdOk);
        });
    }
    static void ClickHeader(COwnerDrawListView& view, int column) {
        // Section positions are relative to the header's viewport, and mouse events are received
        // there, so the click is sent to the viewport and not to the header. Five pixels in keeps
        // it off the section's left edge, where a header may start a resize instead.
        QHeaderView* header = view.horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    static void Select(COwnerDrawListView& view, int row) {
        // Clearing first makes sure that no row selected earlier stays selected beside the new
        // one.
        view.clearSelection();
        view.SelectRow(row);
    }

    // Members are destroyed in reverse order: the frame goes before the dialog scopes and before
    // the directory it works in. Keep the directory first and the frame after the scopes.
    QTemporaryDir dir_;
    MessageBox::TestScope messages_;
    FileDialog::TestScope files_;
    PrintDialog::TestScope printing_;
    std::unique_ptr<ListViewHost> frame_;
    // Not owned; the frame holds the view.
    CCustActViewList* purchases_ = nullptr;
};

// Each form is changed before it is cancelled, so an unchanged file and list prove that Cancel
// discards the input and not merely that nothing was entered.
TEST_F(CustomerViewListTest, EachFormOpensOverTheCustomerPictureAndCancelChangesNothing) {
    CCustomerViewList& view = Start();
    EXPECT_EQ(Column(view, 0), (Strings{"Adams", "Baker", "Jones", "Smith"}));
    EXPECT_EQ(view.RowCells(3),
              (Strings{"Smith", "Ann", "1 Elm St", "Dover", "NH", "03820", "555-0001"}));
    // A fresh list selects its first row, which is why a test can send Customer Purchases without
    // selecting anyone and get Adams.
    EXPECT_EQ(view.SelectedRow(), 0);
    const std::string before = CustomerBytes();
    const struct {
        int command;
        const char* title;
    } cases[] = {
        {ID_CUSTOMER_ADD, "Add Customer"},
        {ID_CUSTOMER_MODIFY, "Modify Customer Information"},
        {ID_CUSTOMER_SORT, "Sort Customers"},
    };
    // Row 2 is Jones, whose data the Modify form must show below.
    Select(view, 2);
    for (const auto& c : cases) {
        EXPECT_TRUE(view.CanHandle(c.command));
        const bool opened = RunWithForm(view, c.command, [&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), c.title);
            EXPECT_EQ(d.parentWidget(), &view);
            auto* form = qobject_cast<CBitmapDialog*>(&d);
            ASSERT_NE(form, nullptr);
            EXPECT_EQ(form->BitmapId(), GetGraffitiID());
            EXPECT_EQ(form->BitmapInstance(), GetInstance());
            if (c.command == ID_CUSTOMER_SORT) {
                // The form opens on the order the list is in now, which is by last name in a new
                // view.
                EXPECT_TRUE(ControlAs<QRadioButton>(d, kSortByLastName)->isChecked());
                ControlAs<QRadioButton>(d, kSortByZip)->setChecked(true);
            } else if (c.command == ID_CUSTOMER_MODIFY) {
                EXPECT_EQ(ControlAs<QLineEdit>(d, kLastName)->text(), "Jones");
                EXPECT_EQ(ControlAs<QLineEdit>(d, kPhone)->text(), "555-0002");
                Type(d, kLastName, "Changed");
            } else {
                Type(d, kLastName, "Newcomer");
            }
            Press(d, kIdCancel);
        });
        EXPECT_TRUE(opened) << c.command;
        EXPECT_EQ(view.SelectedRow(), 2) << c.command;
    }
    EXPECT_EQ(CustomerBytes(), before);
    EXPECT_EQ(Column(view, 0), (Strings{"Adams", "Baker", "Jones", "Smith"}));

    // With no row selected, Modify and Customer Purchases do nothing at all.
    view.clearSelection();
    // The command still counts as handled; only the form stays away.
    EXPECT_FALSE(RunWithForm(view, ID_CUSTOMER_MODIFY, [](QDialog&) {}));
    EXPECT_TRUE(view.HandleCommand(ID_CUSTOMER_PURCHASES));
    EXPECT_EQ(Purchases(), nullptr);
    EXPECT_TRUE(MessageBox::Shown().empty());

    for (int id : {ID_CUSTOMER_REBUILD, ID_CUSTOMER_PURCHASES, ID_FILE_PRINT, ID_FILE_EXPORT}) {
        EXPECT_TRUE(view.CanHandle(id)) << id;
    }
    // Commands of other views are refused, so the frame can go on to offer them elsewhere.
    EXPECT_FALSE(view.CanHandle(ID_VENDOR_ADD));
    EXPECT_FALSE(view.HandleCommand(ID_VIEW_CUSTOMERS));
}

TEST_F(CustomerViewListTest, AddKeepsThePositionAndWritesAlsoWhenNothingWasAdded) {
    CCustomerViewList& view = Start();
    Select(view, 1);
    ASSERT_TRUE(Add(view, {"Carter", "Eve", "3 Bay Rd", "Keene", "", "", "555-0006"}));
    EXPECT_EQ(Column(view, 0), (Strings{"Adams", "Baker", "Carter", "Jones", "Smith"}));
    EXPECT_EQ(view.SelectedRow(), 1);  // the place, not the customer
    // The form must produce the same bytes as Rec does, zeros behind the texts included. The
    // records below are given in list order, as the file stores them.
    const CustomerRecord eve = Rec({"Carter", "Eve", "3 Bay Rd", "Keene", "", "", "555-0006"});
    const std::string five = FileOf({kCy, kDi, eve, kBob, kAnn});
    EXPECT_EQ(CustomerBytes(), five);
    EXPECT_TRUE(MessageBox::Shown().empty());

    // The same name and street in another case: told, and nothing added.
    fs::remove(Dir() / "Customer.DDG");
    // The file was removed just above, so finding it again afterwards proves a write. The city
    // typed is Paris, not Dover, and the phone is empty: last name, first name and street alone
    // make this a duplicate.
    Select(view, 4);
    ASSERT_TRUE(Add(view, {"smith", "ANN", "1 elm st", "Paris"}));
    ASSERT_EQ(MessageBox::Shown().size(), 1u);
    EXPECT_EQ(MessageBox::Shown()[0].text, "Customer already exists in list.");
    EXPECT_EQ(MessageBox::Shown()[0].title, "Add Customer");
    EXPECT_EQ(MessageBox::Shown()[0].style, MsgStyle::IconExclamation);
    EXPECT_EQ(CustomerBytes(), five);  // written all the same
    EXPECT_EQ(view.SelectedRow(), 4);

    // No last name, street or phone: a blank customer, skipped silently.
    ASSERT_TRUE(Add(view, {"", "Zed", "", "Nowhere"}));
    // Still the one message from the duplicate before. A first name and a city are not enough to
    // make a customer.
    EXPECT_EQ(MessageBox::Shown().size(), 1u);
    EXPECT_EQ(Column(view, 0).size(), 5u);
    EXPECT_EQ(CustomerBytes(), five);
}

TEST_F(CustomerViewListTest, RightDoubleClickModifiesTheRowAndLeftDoubleClickDoesNothing) {
    CCustomerViewList& view = Start();
    // visualRect gives viewport coordinates, which is where the clicks are sent. Row 1 is Baker,
    // while the list starts with row 0 selected.
    const QPoint row1 = view.visualRect(view.model()->index(1, 1)).center();
    {
        // The block ends this watch before the next one is armed. The short wait gives a form that
        // would open late the chance to show itself.
        OnNextDialog none([](QDialog&) {});
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, row1);
        QTest::qWait(50);
        EXPECT_FALSE(none.Ran());
    }
    // Stays empty if no form opens, so the comparison below fails then too.
    std::string shown;
    {
        OnNextDialog modify([&](QDialog& d) {
            shown = d.windowTitle().toStdString() + ": " +
                    ControlAs<QLineEdit>(d, kLastName)->text().toStdString();
        });
        QTest::mouseDClick(view.viewport(), Qt::RightButton, {}, row1);
        EXPECT_TRUE(modify.Ran());
    }
    // Baker and not Adams: the command acts on the row under the pointer, not on the one selected
    // before.
    EXPECT_EQ(shown, "Modify Customer Information: Baker");
    EXPECT_TRUE(MessageBox::Shown().empty());
}

TEST_F(CustomerViewListTest, ColumnClicksSortForThisViewAndTheSortCommandWritesTheOrder) {
    CCustomerViewList& view = Start();
    const std::string before = CustomerBytes();
    Select(view, 2);       // Jones
    ClickHeader(view, 3);  // "City"
    EXPECT_EQ(Column(view, 3), (Strings{"Amherst", "Dover", "Exeter", "Rye"}));
    // A header click keeps the row number, not the customer: Jones moves from row 2 to row 3, and
    // Adams of Exeter takes the place.
    EXPECT_EQ(view.SelectedRow(), 2);  // now Adams
    // Sort keys follow the columns here: last name, column 0, has key 7, and City, column 3, has
    // key 10.
    EXPECT_EQ(view.SortKey(), 10);
    EXPECT_EQ(CustomerBytes(), before);

    // Sorting must not create a selection where there was none.
    view.clearSelection();
    ClickHeader(view, 6);  // "Phone"
    EXPECT_EQ(Column(view, 6), (Strings{"555-0001", "555-0002", "555-0004", "555-0005"}));
    EXPECT_EQ(view.SelectedRow(), -1);

    Select(view, 0);
    ASSERT_TRUE(SortBy(view, kSortByZip));
    EXPECT_EQ(Column(view, 5), (Strings{"01002", "03820", "03833", "03870"}));
    EXPECT_EQ(view.SelectedRow(), 0);
    // Unlike the header clicks, the Sort command saves: the records now lie in the file in zip
    // order, from 01002 to 03870.
    EXPECT_EQ(CustomerBytes(), FileOf({kDi, kAnn, kCy, kBob}));

    // A new list sorts by last name again.
    CCustomerViewList& again = ShowCustomerList();
    // The file is still in zip order at this point, so the new view must have sorted the customers
    // itself.
    EXPECT_EQ(again.SortKey(), 7);
    EXPECT_EQ(Column(again, 0), (Strings{"Adams", "Baker", "Jones", "Smith"}));
}

TEST_F(CustomerViewListTest, ModifyCarriesTheChangeIntoThatCustomersSales) {
    CCustomerViewList& view = Start();
    Select(view, 3);  // Smith Ann
    ASSERT_TRUE(RunWithForm(view, ID_CUSTOMER_MODIFY, [](QDialog& d) {
        Type(d, kStreet, "2 Elm St");
        Press(d, kIdOk);
    }));
    // The record as it should be afterwards: only the street differs from Ann's.
    const CustomerRecord moved =
        Rec({"Smith", "Ann", "2 Elm St", "Dover", "NH", "03820", "555-0001"});
    EXPECT_EQ(view.SelectedRow(), 3);
    EXPECT_EQ(view.RowCells(3)[2], "2 Elm St");
    EXPECT_EQ(CustomerBytes(), FileOf({kCy, kDi, kBob, moved}));

    // The file holds what recording the same sales to the moved customer
    // writes: her three sales carry the new record; the sales to the same
    // name with another phone keep theirs.
    QTemporaryDir other;
    {
        // Builds the reference by recording the sales afresh with the new record. Cy and Di are
        // left out, which is harmless because only the activity file is compared.
        CInventoryData expected(fs::path(other.path().toStdString()));
        RecordSales(expected, moved);
        ASSERT_EQ(expected.WriteInventory(), 1);
    }
    EXPECT_EQ(ActivityBytes(), ReadBytes(fs::path(other.path().toStdString()) / "Activity.DDG"));

    // Her purchases still list her sales, which now carry the new record.
    ASSERT_TRUE(view.HandleCommand(ID_CUSTOMER_PURCHASES));
    ASSERT_NE(Purchases(), nullptr);
    // The homonym's sale of 06/01/1996 has dropped out: it still carries 1 Elm St and no longer
    // matches the street. Before the change it would be listed as a fourth row.
    EXPECT_EQ(Column(*Purchases(), 1), (Strings{"03/01/1997", "12/24/1996", "01/05/1996"}));
}

TEST_F(CustomerViewListTest, ModifyThatMovesTheCustomerInTheSortKeepsItSelected) {
    CCustomerViewList& view = Start();
    Select(view, 0);  // Adams
    ASSERT_TRUE(RunWithForm(view, ID_CUSTOMER_MODIFY, [](QDialog& d) {
        Type(d, kLastName, "Young");
        Press(d, kIdOk);
    }));
    EXPECT_EQ(Column(view, 0), (Strings{"Baker", "Jones", "Smith", "Young"}));
    // After a Modify the selection follows the customer, from row 0 to row 3. A column sort, in
    // contrast, keeps the place.
    EXPECT_EQ(view.SelectedRow(), 3);
}

TEST_F(CustomerViewListTest, RebuildAsksThenListsEachBuyerOnceAndDropsTheOthers) {
    CCustomerViewList& view = Start();
    const std::string before = CustomerBytes();
    // The answer must be set before the command, which asks its question while it runs.
    MessageBox::SetNextAnswer(MsgResult::No);
    ASSERT_TRUE(view.HandleCommand(ID_CUSTOMER_REBUILD));
    ASSERT_EQ(MessageBox::Shown().size(), 1u);
    EXPECT_EQ(MessageBox::Shown()[0].text,
              "This will rebuild your customer list from all the current activities.  Are you "
              "sure you wish to continue?");
    EXPECT_EQ(MessageBox::Shown()[0].title, "Rebuild Customer List");
    EXPECT_EQ(MessageBox::Shown()[0].style, MsgStyle::YesNo | MsgStyle::IconQuestion);
    EXPECT_EQ(Column(view, 0).size(), 4u);
    EXPECT_EQ(CustomerBytes(), before);
    // The safety copy is made only after a Yes, so a refused rebuild leaves no folder behind.
    EXPECT_FALSE(fs::exists(Dir() / "Backups"));

    Select(view, 1);
    // A rebuild reads the sales to make the customer list and must not alter them.
    const std::string sales = ActivityBytes();
    MessageBox::SetNextAnswer(MsgResult::Yes);
    ASSERT_TRUE(view.HandleCommand(ID_CUSTOMER_REBUILD));
    EXPECT_EQ(ActivityBytes(), sales);
    // Of Ann's sales the first recorded (on the first item) enters; the ones
    // to the same name and street in another case or with another phone not.
    EXPECT_EQ(Column(view, 0), (Strings{"Jones", "Smith"}));
    // The list has been replaced, so the old row 1 is not carried over to a different customer.
    EXPECT_EQ(view.SelectedRow(), -1);
    // Comparing the bytes shows which record entered for Ann: hers with phone 555-0001, not one of
    // the three variants.
    EXPECT_EQ(CustomerBytes(), FileOf({kBob, kAnn}));
    // A safety copy of the inventory was taken first.
    std::vector<fs::path> copies;
    for (const auto& entry : fs::directory_iterator(Dir() / "Backups"))
        copies.push_back(entry.path());
    // Exactly one copy: the Yes made it and the earlier No added none.
    ASSERT_EQ(copies.size(), 1u);
    // The copy is read into a separate directory, so the restore does not touch the inventory
    // under test.
    CVendorData vendors(Dir() / "restored");
    CInventoryData restored(Dir() / "restored");
    EXPECT_EQ(restored.ReadBackup(copies[0], vendors, nullptr), 1);
}

TEST_F(CustomerViewListTest, AFailedWriteIsToldAfterEveryChangingCommand) {
    CCustomerViewList& view = Start();
    // The customer file's temporary cannot be made: no save can succeed.
    testing::FailingTemporary failing("Customer.DDG");
    // Taken before the first command; every failed save below must leave this content in place.
    const std::string before = CustomerBytes();
    // The commands build on each other, since each change stays in memory although its save fails.
    // The order matters for the final check of the list.
    const std::function<void()> commands[] = {
        [&] {
            ASSERT_TRUE(Add(view, {"Carter", "Eve", "3 Bay Rd"}));
        },
        [&] {
            Select(view, 0);
            ASSERT_TRUE(RunWithForm(view, ID_CUSTOMER_MODIFY, [](QDialog& d) {
                Type(d, kPhone, "555-7777");
                Press(d, kIdOk);
            }));
        },
        [&] { ASSERT_TRUE(SortBy(view, kSortByCity)); },
        [&] {
            MessageBox::SetNextAnswer(MsgResult::Yes);
            view.HandleCommand(ID_CUSTOMER_REBUILD);
        },
    };
    for (const auto& command : commands) {
        // Cleared each time, so the message found belongs to this command and not to the one
        // before.
        MessageBox::ClearShown();
        command();
        ASSERT_FALSE(MessageBox::Shown().empty());
        // The last message is the one checked, because the rebuild shows its question first.
        EXPECT_EQ(MessageBox::Shown().back().title, "Saving Data");
        EXPECT_NE(MessageBox::Shown().back().text.find("Customer.DDG"), std::string::npos);
        EXPECT_EQ(MessageBox::Shown().back().style & MsgStyle::IconMask, MsgStyle::IconExclamation);
    }
    EXPECT_EQ(CustomerBytes(), before);
    // The changes are kept in memory for the next save (rebuilt, by city).
    EXPECT_EQ(Column(view, 0), (Strings{"Smith", "Jones"}));
}

TEST_F(CustomerViewListTest, PurchasesListTheExactMatchesLatestFirst) {
    CCustomerViewList& view = Start();
    // An item query does not change which items the rows name.
    ASSERT_EQ(frame_->Inventory().QueryItems(Item("Bellows")), 0);
    Select(view, 3);
    ASSERT_TRUE(view.HandleCommand(ID_CUSTOMER_PURCHASES));
    CCustActViewList* purchases = Purchases();
    ASSERT_NE(purchases, nullptr);
    // The homonym has no row in the customer list, so the view must hold the record of the
    // selected row, phone included.
    EXPECT_EQ(FieldText(purchases->Customer().phone), "555-0001");
    // The homonym's sale (same street and city) is listed; the one with the
    // city typed in small letters and the one with the name in capitals not.
    EXPECT_EQ(Column(*purchases, 1),
              (Strings{"03/01/1997", "12/24/1996", "06/01/1996", "01/05/1996"}));
    EXPECT_EQ(Column(*purchases, 0), (Strings{"Anvil", "Anvil", "Bellows", "Bellows"}));
    // The first sale recorded, with quantity 2, price 10 and cost 6. The date 3/1/1997 is shown
    // with leading zeros. Rows are ordered by the date and not by this text, or 12/24/1996 would
    // stand above 03/01/1997.
    EXPECT_EQ(purchases->RowCells(0), (Strings{"Anvil", "03/01/1997", "PURCHASED",
                                               "2.0 items @ $10.00 : Cost/Item $6.00"}));
    EXPECT_EQ(purchases->SelectedRow(), 0);
    EXPECT_FALSE(purchases->CanHandle(ID_CUSTOMER_ADD));
    EXPECT_TRUE(purchases->CanHandle(ID_FILE_EXPORT));

    // Column clicks do nothing; a purge and Remove All leave the rows as
    // they were while the list is shown.
    ClickHeader(*purchases, 1);
    ClickHeader(*purchases, 0);
    CInventoryData& inventory = frame_->Inventory();
    // The date lies after every recorded sale, the latest being 3/1/1997, so the purge reaches all
    // of them.
    ASSERT_TRUE(inventory.PurgeActivities("1/1/1998"));
    inventory.RemoveAllItems();
    // Updating and repainting again would expose rows that still depended on the inventory, whose
    // items are gone by now.
    purchases->OnInitialUpdate();
    purchases->viewport()->repaint();
    EXPECT_EQ(Column(*purchases, 1),
              (Strings{"03/01/1997", "12/24/1996", "06/01/1996", "01/05/1996"}));
    EXPECT_EQ(Column(*purchases, 0), (Strings{"Anvil", "Anvil", "Bellows", "Bellows"}));
}

TEST_F(CustomerViewListTest, PurchaseColumnsHaveFixedWidthsThatAreNeverKept) {
    CCustomerViewList& view = Start();
    ASSERT_TRUE(view.HandleCommand(ID_CUSTOMER_PURCHASES));  // Adams: bought nothing
    CCustActViewList* purchases = Purchases();
    ASSERT_NE(purchases, nullptr);
    // A customer without sales still gets the view, just with no rows.
    EXPECT_EQ(purchases->RowCount(), 0);
    // Both widths differ from the fixed ones, so a kept value would show in the new view.
    purchases->SetColumnWidth(0, 250);
    purchases->SetColumnWidth(3, 40);
    CloseView();
    CCustActViewList& again = ShowPurchases(kAnn);
    const int widths[] = {192, 90, 90, 300};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(again.ColumnWidth(c), widths[c]) << c;
    }
    EXPECT_EQ(again.Columns().Captions(), (Strings{"Item Name", "Date", "Type", "Decription"}));
    CloseView();
    // Read after the views are closed, because that is when widths are saved.
    const QString settings = QString::fromStdString(ReadBytes(Dir() / "settings.ini"));
    EXPECT_FALSE(settings.contains("250"));
}

TEST_F(CustomerViewListTest,
       CustomerWidthsOutliveTheViewAndBothListsPrintAndExportUnderTheirTitles) {
    CCustomerViewList& first = Start();
    EXPECT_EQ(first.ColumnWidth(3), 50);
    first.SetColumnWidth(3, 120);
    CloseView();
    // The default of -1 tells a missing entry from a stored one. All columns are saved, not only
    // the changed one: column 6 was not touched and is there with 150.
    EXPECT_EQ(frame_->Settings().GetProfileInt("Customer", "Column3", -1), 120);
    EXPECT_EQ(frame_->Settings().GetProfileInt("Customer", "Column6", -1), 150);
    CCustomerViewList& view = ShowCustomerList();
    EXPECT_EQ(view.ColumnWidth(3), 120);

    const fs::path out = Dir() / "customers.txt";
    // The path must be set before the export, which asks for it while it runs.
    FileDialog::SetNextPath(out.string());
    ASSERT_TRUE(view.HandleCommand(ID_FILE_EXPORT));
    const std::string list = ReadBytes(out);
    // rfind with position 0 matches only at the very start, so this checks that the file begins
    // with the date, the title, an empty line and the column captions.
    EXPECT_EQ(list.rfind("3/10/1997\r\nCustomer List\r\n\r\nLast Name", 0), 0u) << list;
    EXPECT_NE(list.find("Adams"), std::string::npos);
    PrintDialog::SetNextPrintToPdf((Dir() / "customers.pdf").string());
    ASSERT_TRUE(view.HandleCommand(ID_FILE_PRINT));
    // Printing leaves its text in temp.prn, which is checked here instead of the PDF.
    EXPECT_EQ(ReadBytes(Dir() / "temp.prn").rfind("3/10/1997\r\nCustomer List\r\n", 0), 0u);

    Select(view, 3);
    ASSERT_TRUE(view.HandleCommand(ID_CUSTOMER_PURCHASES));
    FileDialog::SetNextPath(out.string());
    ASSERT_TRUE(Purchases()->HandleCommand(ID_FILE_EXPORT));
    ASSERT_EQ(FileDialog::Asked().size(), 2u);
    EXPECT_EQ(FileDialog::Asked()[1].defaultExtension, "txt");
    EXPECT_EQ(FileDialog::Asked()[1].fileName, "*.txt");
    // The same path was used for both exports, so a start with the new title shows that the second
    // replaced the first.
    const std::string bought = ReadBytes(out);
    EXPECT_EQ(bought.rfind("3/10/1997\r\nCustomer Purchase List\r\n\r\nItem Name", 0), 0u)
        << bought;
    EXPECT_NE(bought.find("PURCHASED"), std::string::npos);
    PrintDialog::SetNextPrintToPdf((Dir() / "purchases.pdf").string());
    ASSERT_TRUE(Purchases()->HandleCommand(ID_FILE_PRINT));
    EXPECT_EQ(ReadBytes(Dir() / "temp.prn").rfind("3/10/1997\r\nCustomer Purchase List\r\n", 0),
              0u);
    EXPECT_EQ(PrintDialog::Asked().size(), 2u);
}

// A street from a sale may hold 39 characters; the list draws 19 of them
// however wide the column is.
TEST_F(CustomerViewListTest, CellsAreReadWithRoomForTheirCharactersBeforeFitting) {
    const CustomerRecord longStreet =
        Rec({"Quill", "Tam", "1200 Harbourview Terrace West Apt 9", "Portsmouth", "NH"});
    { std::ofstream(Dir() / "Customer.DDG", std::ios::binary) << FileOf({longStreet}); }
    // Started only after the file was overwritten, so the list holds this one customer at row 0.
    CCustomerViewList& view = Start();
    // Wide enough for the whole street, so any shortening comes from the character limit and not
    // from the column.
    view.SetColumnWidth(2, 800);
    EXPECT_EQ(view.RowCells(0)[2], "1200 Harbourview Terrace West Apt 9");
    // The street has 35 characters; the drawn text stops after 19, in the middle of Terrace. The
    // cell itself keeps all of them, as the line above shows.
    EXPECT_EQ(view.DrawnText(0, 2), "1200 Harbourview Te");
    EXPECT_EQ(view.DrawnText(0, 0), "Quill");
}

// With TAVRIN_SCREENSHOTS set, both lists as a user sees them.
TEST_F(CustomerViewListTest, Screenshots) {
    if (test::ScreenshotFolder().isEmpty()) {
        GTEST_SKIP() << "TAVRIN_SCREENSHOTS not set";
    }
    CCustomerViewList& view = Start();
    ASSERT_TRUE(Add(view, {"Fairweather-Lindqvist", "Maximilian", "1200 Harbourview Terrace",
                           "Portsmouth", "", "", "603-555-0100"}));
    Select(view, 1);
    // Selecting a row and making a cell current are separate in Qt; the current cell and the focus
    // are set as well, so the picture shows the list as in use.
    view.setCurrentIndex(view.model()->index(1, 0));
    view.setFocus();
    // Lets pending layout and paint events run before the picture is taken.
    QApplication::processEvents();
    EXPECT_TRUE(test::SaveScreenshot(*frame_, "customer_list"));

    // The added customer sorts between Baker and Jones, which moves Smith from row 3 to row 4.
    Select(view, 4);
    ASSERT_TRUE(view.HandleCommand(ID_CUSTOMER_PURCHASES));
    Purchases()->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(test::SaveScreenshot(*frame_, "customer_purchases"));
}

}  // namespace
}  // namespace tavrin
