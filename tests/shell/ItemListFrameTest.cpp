// The item list inside the real frame: the item and activity toolbars and
// menus reach it, Add Item from another view switches to it, and the item
// report asks it for its selected row.
#include <QAction>
#include <QLabel>
#include <QTest>

#include "data/DataFixtures.h"
#include "platform/TemplateDialog.h"
#include "resources/CommandIds.h"
#include "resources/ItemTemplates.h"
#include "shell/FrameView.h"
#include "support/NextDialog.h"
#include "tests/shell/ShellFixture.h"
#include "views/ItemViewList.h"

namespace tavrin::test {
namespace {

using tavrin::testing::Item;
using tavrin::testing::Vendor;

class ItemListFrameTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        CInventoryData inventory(Data(""));
        ASSERT_EQ(inventory.AddItem(Item("Widget", "W1", 10, "Acme")), 0);
        ASSERT_EQ(inventory.WriteInventory(), 1);
    }
    void AddVendor() {
        CVendorData vendors(Data(""));
        EXPECT_EQ(vendors.AddVendor(Vendor("Acme")), 0);
        ASSERT_EQ(vendors.SaveVendors(), 1);
    }
    CItemViewList* ItemList() {
        auto* view = dynamic_cast<FrameViewOf<CItemViewList>*>(Frame().ActiveView());
        return view != nullptr ? &view->Get() : nullptr;
    }
};

TEST_F(ItemListFrameTest, AddItemFromTheVendorListSwitchesToTheItemListAndRunsAdd) {
    AddVendor();
    CMainFrame& frame = Start();
    ASSERT_EQ(frame.CurrentView(), 0);
    for (int id : {ID_ITEM_ADD, ID_ITEM_ADD_TB}) {
        ASSERT_TRUE(frame.ShowView(0));
        OnNextDialog form([](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Add Inventory Item");
            d.reject();
        });
        EXPECT_TRUE(frame.RunCommand(id));
        EXPECT_TRUE(form.Ran()) << id;
        EXPECT_EQ(frame.CurrentView(), 1);
        EXPECT_EQ(frame.windowTitle(), "Tallyvane - Inventory Item List");
    }
}

TEST_F(ItemListFrameTest, ItemAndActivityCommandsReachTheItemListOnlyWhileItIsShown) {
    CMainFrame& frame = Start();
    const int commands[] = {ID_ITEM_MODIFY,          ID_ITEM_DETAILS_TB,
                            ID_ITEM_SHOW_ALL,        ID_ACTIVITY_SOLD,
                            ID_ACTIVITY_PLACE_ORDER, ID_ACTIVITY_RECEIVE_AUTO_ORDER};
    for (int id : commands) {
        EXPECT_FALSE(frame.Action(id)->isEnabled()) << id;
    }
    ASSERT_TRUE(frame.ShowView(1));
    ASSERT_NE(ItemList(), nullptr);
    for (int id : commands) {
        EXPECT_TRUE(frame.Action(id)->isEnabled()) << id;
    }
    EXPECT_EQ(ItemList()->SelectedRow(), 0);  // the first row, as every list starts
    EXPECT_EQ(frame.ActiveView()->SelectedRow(), 0);

    std::string shown;
    OnNextDialog details(
        [&](QDialog& d) { shown = ControlAs<QLabel>(d, item_ids::kName)->text().toStdString(); });
    frame.Action(ID_ITEM_DETAILS_TB)->trigger();
    EXPECT_TRUE(details.Ran());
    EXPECT_EQ(shown, "Widget");

    // The item list's own Remove All (not the frame's) refills the list.
    MessageBox::SetNextAnswer(MsgResult::Yes);
    EXPECT_TRUE(frame.RunCommand(ID_ITEM_REMOVE_ALL));
    EXPECT_EQ(ItemList()->model()->rowCount(), 0);
    EXPECT_TRUE(Read("Items.DDG").empty());
}

TEST_F(ItemListFrameTest, TheItemReportNeedsASelectedItem) {
    CMainFrame& frame = Start();
    ASSERT_TRUE(frame.ShowView(1));
    ItemList()->clearSelection();
    MessageBox::ClearShown();
    frame.RunCommand(ID_VIEW_ITEM_REPORT);
    ASSERT_EQ(MessageBox::Shown().size(), 1u);
    EXPECT_EQ(MessageBox::Shown()[0].text, "You must select an item for report.");
    EXPECT_EQ(MessageBox::Shown()[0].title, "Item Report");
    EXPECT_EQ(MessageBox::Shown()[0].style, MsgStyle::IconExclamation);
    EXPECT_EQ(frame.CurrentView(), 1);

    ItemList()->SelectRow(0);
    frame.RunCommand(ID_VIEW_ITEM_REPORT);
    EXPECT_EQ(frame.CurrentView(), view_number::kItemReport);
}

}  // namespace
}  // namespace tavrin::test
