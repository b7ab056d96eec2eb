// The reports as the frame shows them: the two View commands with the item
// report's refusals, the figures handed to each report, and Print and Print
// Preview routed to the report shown.
#include <QTest>

#include "data/Clock.h"
#include "data/DataFixtures.h"
#include "data/Dates.h"
#include "data/FixedText.h"
#include "reports/InvReportVw.h"
#include "reports/ItemReportVw.h"
#include "reports/PdfText.h"
#include "resources/CommandIds.h"
#include "shell/FrameView.h"
#include "support/Screenshots.h"
#include "tests/shell/ShellFixture.h"
#include "views/OwnerDrawListView.h"

namespace tavrin::test {
namespace {

using tavrin::testing::Item;
using tavrin::testing::Received;
using tavrin::testing::Sold;

std::string ValueOf(const ReportLines& lines, std::string_view label) {
    for (const ReportEntry& e : lines.entries) {
        if (e.label == label) {
            return e.value;
        }
    }
    ADD_FAILURE() << "no line " << label;
    return {};
}

template <typename View>
View* Shown(CMainFrame& frame) {
    auto* view = dynamic_cast<FrameViewOf<View>*>(frame.ActiveView());
    return view != nullptr ? &view->Get() : nullptr;
}

class ReportFrameTest : public ShellTest {
protected:
    // Two items. Bolt sold 2 before its receipt and 1 after it, so 1 this
    // cycle and 3 to date; the earliest activity is the 5th of January 1996.
    void SetUp() override {
        ShellTest::SetUp();
        Clock::SetNowForTesting(MakeLocalDate(1997, 3, 7));
        CInventoryData inventory(Data(""));
        ItemRecord bolt = Item("Bolt", "B-7", 10, "Acme");
        bolt.cost = 2;
        ItemRecord nut = Item("Nut", "N-1", 5, "Acme");
        nut.cost = 1;
        ASSERT_EQ(inventory.AddItem(bolt), 0);
        ASSERT_EQ(inventory.AddItem(nut), 0);
        ASSERT_EQ(inventory.AddSold(Sold(2, 3.5, 2), 0, "1/5/1996", 1), 1);
        ASSERT_EQ(inventory.AddReceived(Received(4), 0, "2/1/1996", 1), 1);
        ASSERT_EQ(inventory.AddSold(Sold(1, 3.5, 2), 0, "3/1/1996", 1), 1);
        ASSERT_EQ(inventory.WriteInventory(), 1);
    }
    void TearDown() override {
        ShellTest::TearDown();
        Clock::SetNowForTesting(std::nullopt);
    }

    void ExpectRefused(CMainFrame& frame, const std::string& text) {
        MessageBox::ClearShown();
        const int before = frame.CurrentView();
        frame.RunCommand(ID_VIEW_ITEM_REPORT);
        ASSERT_EQ(MessageBox::Shown().size(), 1u) << text;
        EXPECT_EQ(MessageBox::Shown()[0].text, text);
        EXPECT_EQ(MessageBox::Shown()[0].title, "Item Report");
        EXPECT_EQ(MessageBox::Shown()[0].style, MsgStyle::IconExclamation);
        EXPECT_EQ(frame.CurrentView(), before);
    }
};

TEST_F(ReportFrameTest, TheWholeInventoryReportShowsTheTablesFiguresAndPrintsOnePage) {
    CMainFrame& frame = Start();
    EXPECT_FALSE(frame.Action(ID_FILE_PRINT_PREVIEW)->isEnabled());  // no report shown

    frame.RunCommand(ID_VIEW_INVENTORY_REPORT);
    EXPECT_EQ(frame.CurrentView(), 4);
    EXPECT_EQ(frame.windowTitle(), "Tallyvane - Entire Inventory Report");
    CInvReportVw* report = Shown<CInvReportVw>(frame);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(frame.centralWidget(), report);
    const ReportLines lines = report->Lines();
    EXPECT_EQ(ValueOf(lines, "Number of Items"), "2");
    EXPECT_EQ(ValueOf(lines, "Sold This Cycle"), "1.0 ");
    EXPECT_EQ(ValueOf(lines, "Sold Since 01/05/1996"), "3.0");
    EXPECT_EQ(ValueOf(lines, "Quantity Stocked"), "16.0");
    EXPECT_EQ(ValueOf(lines, "Cost Of Inventory"), "$27.00");

    EXPECT_TRUE(frame.Action(ID_FILE_PRINT)->isEnabled());
    EXPECT_TRUE(frame.Action(ID_FILE_PRINT_PREVIEW)->isEnabled());
    const std::string pdf = (dir_ / "inventory.pdf").string();
    PrintDialog::SetNextPrintToPdf(pdf);
    EXPECT_TRUE(frame.RunCommand(ID_FILE_PRINT));
    EXPECT_EQ(tavrin::testing::PdfPageCount(QString::fromStdString(pdf)), 1);

    QTest::qWait(20);
    SaveScreenshot(frame, QStringLiteral("inventory_report_in_frame"));

    // A report is not remembered as the view to open with.
    Stop();
    EXPECT_EQ(Settings()->GetProfileInt("View", "Current", -1), 4);
    EXPECT_EQ(Start().CurrentView(), 0);
}

TEST_F(ReportFrameTest, TheItemReportIsRefusedOutsideTheItemList) {
    CMainFrame& frame = Start();
    ExpectRefused(frame, "This command cannot be activated from here.");
    frame.RunCommand(ID_VIEW_INVENTORY_REPORT);
    ExpectRefused(frame, "This command cannot be activated from here.");
}

TEST_F(ReportFrameTest, AnItemReportHasItsItemsSharesOfTheWholeInventory) {
    CMainFrame& frame = Start();
    const ItemRecord nut = frame.Inventory().GetAllItems()[1];
    CFrameView* made = CreateItemReportView(frame, nut);
    auto* framed = dynamic_cast<FrameViewOf<CItemReportVw>*>(made);
    ASSERT_NE(framed, nullptr);
    EXPECT_EQ(made->SelectedRow(), -1);
    EXPECT_TRUE(made->CanHandle(ID_FILE_PRINT_PREVIEW));
    const ReportLines lines = framed->Get().Lines();
    EXPECT_EQ(lines.subtitle, "Item : Nut as of 3/7/1997");
    EXPECT_EQ(ValueOf(lines, "Cost Of Stocked"), "$5.00 (18.519% of inventory cost)");
    EXPECT_EQ(ValueOf(lines, "Sold Since 01/05/1996"), "0.0 (0.000% of items sold to date)");
}

TEST_F(ReportFrameTest, TheItemReportIsOfTheItemSelectedInTheItemList) {
    CMainFrame& frame = Start();
    // Under a query the selected row is a row of the queried list: Nut is
    // its first row, and the table's second item.
    ItemRecord nutOnly = ZeroRecord<ItemRecord>();
    SetField(nutOnly.itemName, "Nut");
    EXPECT_EQ(frame.Inventory().QueryItems(nutOnly), 0);
    ASSERT_TRUE(frame.ShowView(1));
    auto* list = dynamic_cast<COwnerDrawListView*>(frame.ActiveView()->Widget());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->RowCount(), 1);
    list->clearSelection();
    ExpectRefused(frame, "You must select an item for report.");

    int nutRow = -1;
    for (int row = 0; row < list->RowCount(); ++row) {
        if (list->RowCells(row).at(0) == "Nut") {
            nutRow = row;
        }
    }
    ASSERT_GE(nutRow, 0);
    list->SelectRow(nutRow);
    MessageBox::ClearShown();
    frame.RunCommand(ID_VIEW_ITEM_REPORT);
    EXPECT_TRUE(MessageBox::Shown().empty());
    EXPECT_EQ(frame.CurrentView(), 2);
    EXPECT_EQ(frame.windowTitle(), "Tallyvane - Inventory Item Report");
    CItemReportVw* report = Shown<CItemReportVw>(frame);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(tavrin::testing::Name(report->Item()), "Nut");
    EXPECT_TRUE(frame.Action(ID_FILE_PRINT_PREVIEW)->isEnabled());
    QTest::qWait(20);
    SaveScreenshot(frame, QStringLiteral("item_report_in_frame"));

    // The whole inventory counts every item, as its totals do, whatever
    // the item list is narrowed to.
    frame.RunCommand(ID_VIEW_INVENTORY_REPORT);
    ASSERT_NE(Shown<CInvReportVw>(frame), nullptr);
    EXPECT_EQ(ValueOf(Shown<CInvReportVw>(frame)->Lines(), "Number of Items"), "2");
}

}  // namespace
}  // namespace tavrin::test
