// The activity list inside the real frame: reached from the View menu, given
// the frame's Purge while it is shown, and made afresh at every showing.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "data/DataFixtures.h"
#include "resources/ActivityListTemplates.h"
#include "resources/CommandIds.h"
#include "shell/FrameView.h"
#include "support/NextDialog.h"
#include "tests/shell/ShellFixture.h"
#include "views/ActivityViewList.h"

namespace tavrin::test {
namespace {

using testing::Item;
using testing::Ordered;

// Finds a button by its object name, which these dialogs set to the control's numeric id in
// decimal. Looking for QAbstractButton lets one helper click both push buttons and radio buttons.
void Press(QDialog& dialog, int id) {
    QTest::mouseClick(dialog.findChild<QAbstractButton*>(QString::number(id)), Qt::LeftButton);
}

class ActivityFrameTest : public ShellTest {
protected:
    // One item with an order from 1995 and one from 1997.
    void SetUp() override {
        // The data is written to disk through its own CInventoryData before any test calls
        // Start(), so the frame finds the two orders when it loads.
        ShellTest::SetUp();
        CInventoryData inventory(Data(""));
        ASSERT_EQ(inventory.AddItem(Item("Widget", "W1", 10)), 0);
        // The two dates lie on either side of both cut-offs the tests use: 01/01/1996 for the
        // purge and 1/1/1997 for the query. Either one therefore leaves one row of two.
        ASSERT_EQ(inventory.AddOrdered(Ordered(5), 0, "12/15/1995", 1), 1);
        ASSERT_EQ(inventory.AddOrdered(Ordered(7), 0, "3/4/1997", 1), 1);
        ASSERT_EQ(inventory.WriteInventory(), 1);
    }

    // Gives null when another view is active, so callers assert on it first. The pointer belongs
    // to the view on show; fetch it again after every change of view.
    CActivityViewList* ActivityList() {
        auto* view = dynamic_cast<FrameViewOf<CActivityViewList>*>(Frame().ActiveView());
        return view != nullptr ? &view->Get() : nullptr;
    }
};

TEST_F(ActivityFrameTest, TheViewMenuShowsTheListAndThePurgeGoesToIt) {
    CMainFrame& frame = Start();
    frame.RunCommand(ID_VIEW_ACTIVITIES);
    CActivityViewList* view = ActivityList();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(frame.windowTitle(), "Tallyvane - Inventory Activity List");
    EXPECT_EQ(view->RowCount(), 2);
    EXPECT_EQ(view->SelectedRow(), 0);

    // The list's own purge: it shows what is left at once.
    MessageBox::SetNextAnswer(MsgResult::Ok);
    // Set up before the command runs, because the dialog is opened and answered inside RunCommand.
    // Ran() then proves that the dialog really appeared.
    OnNextDialog accept([](QDialog& d) { Press(d, kIdOk); });
    frame.RunCommand(ID_ACTIVITY_PURGE);
    ASSERT_TRUE(accept.Ran());
    ASSERT_EQ(MessageBox::Shown().size(), 1u);
    EXPECT_EQ(MessageBox::Shown()[0].text,
              "You are about to remove all activities which occurred before 01/01/1996");
    EXPECT_EQ(view->RowCount(), 1);
    EXPECT_EQ(view->SelectedRow(), -1);
    // A second CInventoryData reads the files afresh, so a count of 1 proves that the purge was
    // saved and not just shown.
    CInventoryData onDisk(Data(""));
    ASSERT_EQ(onDisk.LoadInventory(), 1);
    EXPECT_EQ(onDisk.ActivityCount(), 1u);
}

TEST_F(ActivityFrameTest, EveryShowingStartsWithoutQuerySortedByItemName) {
    CMainFrame& frame = Start();
    frame.RunCommand(ID_VIEW_ACTIVITIES);
    OnNextDialog byType([](QDialog& d) {
        Press(d, activity_list_ids::kSortByType);
        Press(d, kIdOk);
    });
    frame.RunCommand(ID_ACTIVITY_SORT);
    OnNextDialog query([](QDialog& d) {
        Press(d, activity_list_ids::kQueryByDate);
        d.findChild<QLineEdit*>(QStringLiteral("1054"))->setText(QStringLiteral("1/1/1997"));
        Press(d, kIdOk);
    });
    frame.RunCommand(ID_ACTIVITY_QUERY);
    ASSERT_TRUE(query.Ran());
    // These three must differ from the defaults checked at the end (0, no query, 2 rows);
    // otherwise the second showing would prove nothing.
    ASSERT_EQ(ActivityList()->SortKey(), 5);
    ASSERT_TRUE(ActivityList()->IsQueryActive());
    ASSERT_EQ(ActivityList()->RowCount(), 1);

    // Showing another view in between is what makes the next activity list a new one.
    // ActivityList() is called anew afterwards for the same reason.
    frame.RunCommand(ID_VIEW_VENDORS);
    frame.RunCommand(ID_VIEW_ACTIVITIES);
    ASSERT_NE(ActivityList(), nullptr);
    EXPECT_EQ(ActivityList()->SortKey(), 0);
    EXPECT_FALSE(ActivityList()->IsQueryActive());
    EXPECT_EQ(ActivityList()->RowCount(), 2);
}

}  // namespace
}  // namespace tavrin::test
