// The sales and stock chart and the reorder list as the frame shows them,
// through the View commands, the toolbar, Print, a header click and Place
// Order with the form answered as the user would.
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <fstream>

#include "data/Clock.h"
#include "data/DataFixtures.h"
#include "data/Dates.h"
#include "data/FixedText.h"
#include "data/VendorData.h"
#include "platform/DialogBuilder.h"
#include "platform/FileDialog.h"
#include "reports/PdfText.h"
#include "reports/SalesReportVw.h"
#include "resources/CommandIds.h"
#include "resources/DialogTemplate.h"
#include "resources/ItemTemplates.h"
#include "resources/Toolbars.h"
#include "shell/FrameView.h"
#include "support/NextDialog.h"
#include "support/Screenshots.h"
#include "tests/shell/ShellFixture.h"
#include "views/ReorderViewList.h"

namespace tavrin::test {
namespace {

using tavrin::testing::Item;
using tavrin::testing::Received;
using tavrin::testing::Sold;

template <typename View>
View* Shown(CMainFrame& frame) {
    auto* view = dynamic_cast<FrameViewOf<View>*>(frame.ActiveView());
    return view != nullptr ? &view->Get() : nullptr;
}

std::vector<std::string> Column(const COwnerDrawListView& list, int column) {
    std::vector<std::string> cells;
    for (int row = 0; row < list.RowCount(); ++row)
        cells.push_back(list.RowCells(row).at(static_cast<std::size_t>(column)));
    return cells;
}

class SalesReorderFrameTest : public ShellTest {
protected:
    // Anvil sits below its level with nothing on order; Bolt, its orders all
    // received, sold 10 of its 11 a week ago and lasts 9 days at its rate of 10 in 13 weeks; Chisel
    // has no activity. One sale of Bolt has a date that does not read.
    void SetUp() override {
        ShellTest::SetUp();
        Clock::SetNowForTesting(MakeLocalDate(1997, 3, 7));
        CVendorData vendors(Data(""));
        EXPECT_EQ(vendors.AddVendor(tavrin::testing::Vendor("Acme")), 0);
        ASSERT_EQ(vendors.SaveVendors(), 1);
        CInventoryData inventory(Data(""));
        ItemRecord anvil = Item("Anvil", "A-1", 5, "Acme");
        anvil.reorderLevel = 6;
        anvil.reorderQuantity = 10;
        ASSERT_EQ(inventory.AddItem(anvil), 0);
        ASSERT_EQ(inventory.AddItem(Item("Bolt", "B-7", 10, "Acme")), 0);
        ASSERT_EQ(inventory.AddItem(Item("Chisel", "C-2", 3, "Acme")), 0);
        ASSERT_EQ(inventory.AddSold(Sold(2, 3.5, 2), 1, "1/5/1996", 1), 1);
        ASSERT_EQ(inventory.AddOrdered(tavrin::testing::Ordered(4), 1, "1/20/1996", 1), 1);
        ASSERT_EQ(inventory.AddReceived(Received(3), 1, "2/1/1996", 1), 1);
        ASSERT_EQ(inventory.AddSold(Sold(10, 4, 2), 1, "2/28/1997", 1), 1);
        ASSERT_EQ(inventory.AddSold(Sold(1, 4, 2), 1, "later", 1), 1);
        ASSERT_EQ(inventory.AddReceived(Received(1), 1, "3/1/1997", 1), 1);
        ASSERT_EQ(inventory.WriteInventory(), 1);
    }
    void TearDown() override {
        ShellTest::TearDown();
        Clock::SetNowForTesting(std::nullopt);
    }
};

TEST_F(SalesReorderFrameTest, TheChartIsOfTheSelectedItemOrTheWholeInventoryAndPrintsOnePage) {
    CMainFrame& frame = Start();
    QAction* chart = frame.Action(ID_VIEW_SALES_REPORT);
    ASSERT_NE(chart, nullptr);
    ASSERT_NE(frame.Bar(kViewBarId), nullptr);
    EXPECT_TRUE(frame.Bar(kViewBarId)->actions().contains(chart));

    chart->trigger();  // from the vendor list: the whole inventory
    EXPECT_EQ(frame.CurrentView(), view_number::kSalesReport);
    EXPECT_EQ(frame.windowTitle(), "Tallyvane - Sales and Stock");
    CSalesReportVw* report = Shown<CSalesReportVw>(frame);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->Chart().text.subtitle, "Whole Inventory");
    // January 1996 to March 1997.
    EXPECT_EQ(report->Chart().history.months.size(), 15u);
    EXPECT_EQ(report->Chart().text.footnote, "1 activity with an unreadable date is not shown");

    const std::string pdf = (dir_ / "chart.pdf").string();
    PrintDialog::SetNextPrintToPdf(pdf);
    EXPECT_TRUE(frame.RunCommand(ID_FILE_PRINT));
    const QString file = QString::fromStdString(pdf);
    EXPECT_EQ(tavrin::testing::PdfPageCount(file), 1);
    std::string text;
    for (const auto& page : tavrin::testing::PdfPageLines(file))
        for (const std::string& line : page)
            text += line + "\n";
    for (const char* part : {"Sales and Stock", "Whole Inventory", "Jan", "1996", "1997",
                             "1 activity with an unreadable date is not shown"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    QTest::qWait(20);
    SaveScreenshot(frame, QStringLiteral("sales_chart_whole_inventory"));

    // From the item list, the item its selected row shows.
    ASSERT_TRUE(frame.ShowView(view_number::kItems));
    auto* items = dynamic_cast<COwnerDrawListView*>(frame.ActiveView()->Widget());
    ASSERT_NE(items, nullptr);
    items->clearSelection();
    items->SelectRow(1);
    frame.RunCommand(ID_VIEW_SALES_REPORT);
    report = Shown<CSalesReportVw>(frame);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->Chart().text.subtitle, "Bolt");
    const MonthFigures& last = report->Chart().history.months.back();
    // 10 - 2 + 3 - 10 + 1: the sale whose date does not read is left out.
    EXPECT_EQ(last.stockAtEnd, 2);
    QTest::qWait(20);
    SaveScreenshot(frame, QStringLiteral("sales_chart_item"));

    // A chart is not the view the program opens with.
    Stop();
    EXPECT_EQ(Start().CurrentView(), view_number::kVendors);
}

TEST_F(SalesReorderFrameTest, TheReorderListSortsByItsHeaderAndPlacesTheSuggestedOrder) {
    CMainFrame& frame = Start();
    ASSERT_TRUE(frame.RunCommand(ID_VIEW_REORDER));
    EXPECT_EQ(frame.windowTitle(), "Tallyvane - Reorder");
    CReorderViewList* list = Shown<CReorderViewList>(frame);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->RowCells(0),
              (std::vector<std::string>{"Anvil", "5.0", "0.0", "6.0", "0.0", "-", "10.0"}));
    EXPECT_EQ(list->RowCells(1),
              (std::vector<std::string>{"Bolt", "1.0", "0.0", "0.0", "0.8", "9", "3.0"}));
    EXPECT_EQ(list->RowCount(), 2);  // Chisel needs nothing
    for (int id : {ID_FILE_PRINT, ID_FILE_EXPORT, ID_ACTIVITY_PLACE_ORDER})
        EXPECT_TRUE(frame.Action(id)->isEnabled()) << id;

    // Days of cover: the item that sold nothing lasts longest.
    emit list->horizontalHeader()->sectionClicked(5);
    EXPECT_EQ(Column(*list, 0), (std::vector<std::string>{"Bolt", "Anvil"}));
    list->clearSelection();
    list->SelectRow(0);

    std::string offered;
    OnNextDialog form([&](QDialog& d) {
        offered = ControlAs<QLineEdit>(d, recording_ids::kQuantity)->text().toStdString();
        QTest::mouseClick(ControlAs<QPushButton>(d, kIdOk), Qt::LeftButton);
    });
    EXPECT_TRUE(frame.RunCommand(ID_ACTIVITY_PLACE_ORDER));
    ASSERT_TRUE(form.Ran());
    EXPECT_EQ(offered, "3.0");
    // Refilled: still short, its need now on order; the order is on file.
    list = Shown<CReorderViewList>(frame);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->RowCells(list->SelectedRow()),
              (std::vector<std::string>{"Bolt", "1.0", "3.0", "0.0", "0.8", "9", "0.0"}));
    CInventoryData onFile(Data(""));
    ASSERT_EQ(onFile.LoadInventory(), 1);
    EXPECT_EQ(onFile.GetAllItems()[1].quantityOrdered, 3);

    const std::string exported = (dir_ / "reorder.txt").string();
    FileDialog::SetNextPath(exported);
    EXPECT_TRUE(frame.RunCommand(ID_FILE_EXPORT));
    std::ifstream in(exported);
    const std::string page((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(page.find("Reorder List"), std::string::npos);
    EXPECT_NE(page.find("Anvil"), std::string::npos);
    QTest::qWait(20);
    SaveScreenshot(frame, QStringLiteral("reorder_list"));

    // A list view is the view the program opens with next time.
    Stop();
    EXPECT_EQ(Start().CurrentView(), view_number::kReorder);
}

TEST_F(SalesReorderFrameTest, PlaceOrderRefusesAnItemTheItemQueryLeavesOutAndRecordsNothing) {
    CMainFrame& frame = Start();
    ItemRecord anvilOnly = ZeroRecord<ItemRecord>();
    SetField(anvilOnly.itemName, "Anvil");
    EXPECT_EQ(frame.Inventory().QueryItems(anvilOnly), 0);
    ASSERT_TRUE(frame.RunCommand(ID_VIEW_REORDER));
    CReorderViewList* list = Shown<CReorderViewList>(frame);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->RowCount(), 2);  // the whole table, whatever the query
    list->clearSelection();
    list->SelectRow(1);  // Bolt
    const std::string before = Read("Activity.DDG");
    MessageBox::ClearShown();
    OnNextDialog form([](QDialog& d) { d.accept(); });
    EXPECT_TRUE(frame.RunCommand(ID_ACTIVITY_PLACE_ORDER));
    EXPECT_FALSE(form.Ran());
    ASSERT_EQ(MessageBox::Shown().size(), 1u);
    EXPECT_EQ(MessageBox::Shown()[0].title, "Place Order");
    EXPECT_EQ(Read("Activity.DDG"), before);

    list->clearSelection();
    MessageBox::ClearShown();
    EXPECT_TRUE(frame.RunCommand(ID_ACTIVITY_PLACE_ORDER));
    ASSERT_EQ(MessageBox::Shown().size(), 1u);
    EXPECT_EQ(MessageBox::Shown()[0].text, "You must first select an item.");
}

}  // namespace
}  // namespace tavrin::test
