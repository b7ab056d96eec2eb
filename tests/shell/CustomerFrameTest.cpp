// The customer lists in the main frame: reaching them from the menu and from
// other views, and the purchases view the customer list opens.
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "data/DataFixtures.h"
#include "resources/CommandIds.h"
#include "resources/CustomerTemplates.h"
#include "shell/FrameView.h"
#include "support/NextDialog.h"
#include "tests/shell/ShellFixture.h"
#include "views/CustActViewList.h"
#include "views/CustomerViewList.h"

namespace tavrin::test {
namespace {

using tavrin::testing::Item;
using tavrin::testing::Sold;

class CustomerFrameTest : public ShellTest {
protected:
    // One item sold to Ann Smith twice and to Bob Jones once; the customer
    // file holds them in the order they bought (Smith first).
    void SetUp() override {
        ShellTest::SetUp();
        CInventoryData inventory(Data(""));
        ASSERT_EQ(inventory.AddItem(Item("Anvil")), 0);
        // Three sales but two customers: both sales to Ann Smith belong to one customer record.
        // The tests count on 2 customers, and on 2 purchases for Smith.
        ASSERT_EQ(inventory.AddSold(Sold(1, 10, 6, "Smith", "Ann"), 0, "1/5/1997", 1), 1);
        ASSERT_EQ(inventory.AddSold(Sold(2, 10, 6, "Jones", "Bob"), 0, "1/6/1997", 1), 1);
        ASSERT_EQ(inventory.AddSold(Sold(3, 10, 6, "Smith", "Ann"), 0, "2/7/1997", 1), 1);
        // This leaves Smith ahead of Jones on file, the reverse of last-name order. The first test
        // can then tell a list that sorts itself from one that shows the file's order.
        inventory.SortCustomers(8);  // by first name: Ann, Bob
        ASSERT_EQ(inventory.WriteInventory(), 1);
    }

    // The active view's list if it is of the type asked for, otherwise null; this also serves to
    // check which kind of view is on show.
    template <typename View>
    View* Shown() {
        auto* view = dynamic_cast<FrameViewOf<View>*>(Frame().ActiveView());
        return view != nullptr ? &view->Get() : nullptr;
    }
};

TEST_F(CustomerFrameTest, TheMenuShowsTheListSortedByLastName) {
    CMainFrame& frame = Start();
    ASSERT_TRUE(frame.RunCommand(ID_VIEW_CUSTOMERS));
    EXPECT_EQ(frame.CurrentView(), 5);
    EXPECT_EQ(frame.windowTitle(), "Tallyvane - Customer List");
    auto* list = Shown<CCustomerViewList>();
    ASSERT_NE(list, nullptr);
    // Jones is second on file, so finding him in row 0 shows that the list was sorted on opening.
    EXPECT_EQ(list->RowCells(0)[0], "Jones");
    EXPECT_EQ(list->SelectedRow(), 0);
    for (int id : {ID_CUSTOMER_MODIFY, ID_CUSTOMER_SORT, ID_CUSTOMER_PURCHASES}) {
        EXPECT_TRUE(frame.Action(id)->isEnabled()) << id;
    }
}

TEST_F(CustomerFrameTest, AddAndRebuildFromAnotherViewSwitchToTheCustomerList) {
    CMainFrame& frame = Start();
    ASSERT_EQ(frame.CurrentView(), 0);
    // Adding needs no selected customer and is offered from any starting view here, while
    // modifying waits for the customer list.
    EXPECT_TRUE(frame.Action(ID_CUSTOMER_ADD)->isEnabled());
    EXPECT_FALSE(frame.Action(ID_CUSTOMER_MODIFY)->isEnabled());
    {
        OnNextDialog add([](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Add Customer");
            QTest::keyClicks(d.findChild<QLineEdit*>(QString::number(customer_ids::kLastName)),
                             "Adams");
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
        });
        ASSERT_TRUE(frame.RunCommand(ID_CUSTOMER_ADD));
        EXPECT_TRUE(add.Ran());
    }
    EXPECT_EQ(frame.CurrentView(), 5);
    ASSERT_NE(Shown<CCustomerViewList>(), nullptr);
    // The two customers from the fixture and Adams. The file must hold exactly three records as
    // well, so the addition was saved at once and not left for the close.
    EXPECT_EQ(Shown<CCustomerViewList>()->RowCount(), 3);
    EXPECT_EQ(Read("Customer.DDG").size(), 3 * sizeof(CustomerRecord));

    // Leaves the customer list again, so that the rebuild has to switch back to it by itself.
    ASSERT_TRUE(frame.RunCommand(ID_VIEW_VENDORS));
    // The rebuild asks first, and the answer must be waiting before the command runs. It then
    // makes the list from the sales alone, which takes the count from 3 back to 2.
    MessageBox::SetNextAnswer(MsgResult::Yes);
    ASSERT_TRUE(frame.RunCommand(ID_CUSTOMER_REBUILD));
    ASSERT_EQ(MessageBox::Shown().size(), 1u);
    EXPECT_EQ(MessageBox::Shown()[0].title, "Rebuild Customer List");
    EXPECT_EQ(frame.CurrentView(), 5);
    EXPECT_EQ(Shown<CCustomerViewList>()->RowCount(), 2);  // Adams bought nothing
}

TEST_F(CustomerFrameTest, CustomerPurchasesReplacesTheListAndNamesTheCustomerInTheTitle) {
    CMainFrame& frame = Start();
    ASSERT_TRUE(frame.RunCommand(ID_VIEW_CUSTOMERS));
    auto* list = Shown<CCustomerViewList>();
    ASSERT_NE(list, nullptr);
    // Row 0, Jones, is selected when the list opens. Clearing it first leaves Smith as the only
    // selected customer, whose purchases the command then shows.
    list->clearSelection();
    list->SelectRow(1);  // Smith Ann
    ASSERT_TRUE(frame.RunCommand(ID_CUSTOMER_PURCHASES));
    EXPECT_EQ(frame.CurrentView(), 6);
    EXPECT_EQ(frame.windowTitle(), "Tallyvane - Customer Purchas List for Ann Smith");
    auto* purchases = Shown<CCustActViewList>();
    ASSERT_NE(purchases, nullptr);
    // Smith's two sales out of three; the one to Jones is left out.
    ASSERT_EQ(purchases->RowCount(), 2);
    // The later sale comes first, ahead of the one of 1/5/1997, and the date entered as 2/7/1997
    // is shown with two-digit month and day.
    EXPECT_EQ(purchases->RowCells(0)[1], "02/07/1997");

    // Only printing and export are its own; the list's other commands are
    // off, but adding a customer goes back to the list.
    EXPECT_TRUE(frame.Action(ID_FILE_EXPORT)->isEnabled());
    EXPECT_FALSE(frame.Action(ID_CUSTOMER_PURCHASES)->isEnabled());
    EXPECT_FALSE(frame.Action(ID_CUSTOMER_MODIFY)->isEnabled());
    // The dialog is cancelled on purpose: the switch back to the customer list happens even when
    // no customer is added.
    OnNextDialog cancel([](QDialog& d) { d.reject(); });
    ASSERT_TRUE(frame.RunCommand(ID_CUSTOMER_ADD));
    EXPECT_TRUE(cancel.Ran());
    EXPECT_EQ(frame.CurrentView(), 5);
    EXPECT_EQ(frame.windowTitle(), "Tallyvane - Customer List");
}

}  // namespace
}  // namespace tavrin::test
