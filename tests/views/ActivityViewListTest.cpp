// The activity list driven through its commands, as the main frame sends
// them: forms typed into and confirmed, messages answered, and the rows, the
// selection, the messages and the bytes of Activity.DDG and Items.DDG read
// back.
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <sstream>

#include "data/Clock.h"
#include "data/DataFixtures.h"
#include "data/FixedText.h"
#include "data/InventoryData.h"
#include "forms/BitmapDialog.h"
#include "platform/DialogBuilder.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/PrintDialog.h"
#include "resource_library/tavart.h"
#include "resources/ActivityListTemplates.h"
#include "resources/CommandIds.h"
#include "resources/DialogTemplates.h"
#include "support/NextDialog.h"
#include "support/Screenshots.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ListViewHost.h"
#include "tests/support/SeenFiles.h"
#include "views/ActivityViewList.h"
#include "views/text/RowCells.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::SeenBytes;
using testing::WriteBytes;
using namespace activity_list_ids;
using test::OnNextDialog;
using testing::Bytes;
using testing::kGroupEnd;
using testing::kGroupStart;
using testing::kStreamEnd;
using Strings = std::vector<std::string>;

// One activity of Activity.DDG, field by field.
struct Entry {
    // Decides which of the fields below Append writes. A field that the kind does not use is
    // ignored, so it can be left at its default or given as "" to reach a later one.
    enum Kind { kOrder, kReceipt, kSale } kind;
    const char* date;
    double quantity;
    const char* vendor = "";  // orders and receipts
    double cost = 0;          // receipts and sales
    double price = 0;         // sales
    const char* lastName = "";
    const char* street = "";
};

// Adds one activity to the bytes of the file. Orders and receipts go through the shared fixtures;
// a sale is spelled out here, with the last name and the street taken from the entry.
void Append(Bytes& b, const Entry& e) {
    switch (e.kind) {
        case Entry::kOrder:
            testing::OrderedEntry(b, e.date, e.quantity, e.vendor);
            break;
        case Entry::kReceipt:
            testing::ReceivedEntry(b, e.date, e.quantity, e.vendor, e.cost);
            break;
        case Entry::kSale:
            // The file's order differs from the struct's: an entry gives quantity, cost, price,
            // while the file takes price, cost, quantity. The bolt sale {3, "", 2, 4.5} is written
            // as 4.5, 2, 3.
            b.Byte(testing::kActivityStart).Byte(kSold).Text(e.date, 20);
            b.Double(e.price).Double(e.cost).Double(e.quantity);
            // The first name is the same for each sale, so only the last name and the street can
            // tell two customers apart.
            b.Text(e.lastName, 20).Text("Ann", 20).Text(e.street, 40);
            b.Text("", 20).Text("", 3).Text("", 12).Text("", 20).Byte(0);
            break;
    }
}

// Activity.DDG: one group per item, in item order.
std::string ActivityFile(std::initializer_list<std::initializer_list<Entry>> groups) {
    Bytes b;
    for (const auto& group : groups) {
        // An item without activities still gets its two group bytes. Groups belong to items by
        // position, so leaving out the empty group of the second item would hand it the activities
        // of the third.
        b.Byte(kGroupStart);
        for (const Entry& e : group) {
            Append(b, e);
        }
        b.Byte(kGroupEnd);
    }
    return b.Byte(kStreamEnd);
}

// The records follow each other without marks between them or at the end, so an item's index is
// its position in this list.
std::string ItemsFile(std::initializer_list<ItemRecord> items) {
    Bytes b;
    for (const ItemRecord& item : items) {
        b.Record_(item);
    }
    return b;
}

// An item as its activities leave it when none is a receipt: the cycle
// figures equal the to-date ones.
ItemRecord Derived(ItemRecord item, double ordered, double stock, double sold, double gross,
                   double net) {
    // For the bolt, with 10 in stock, an order of 5 and a sale of 3 at 4.50 that cost 2: ordered
    // 5, stock 10 - 3 = 7, sold 3, gross 3 * 4.5 = 13.5 and net 3 * (4.5 - 2) = 7.5. An order does
    // not add to the stock.
    item.quantityOrdered = ordered;
    item.quantityInStock = stock;
    item.soldToDate = item.soldThisCycle = sold;
    item.grossToDate = item.grossThisCycle = gross;
    item.netToDate = item.netThisCycle = net;
    return item;
}

// The shop: three items, the first two of the same name in two cases, and
// five activities with five different dates.
const ItemRecord kBolt = testing::Item("Bolt", "B-1", 10);
const ItemRecord kBoltSmall = testing::Item("bolt", "B-2", 0);
const ItemRecord kNut = testing::Item("Nut", "N-1", 20);

// The dates are stored without leading zeros, while the rows show them with two digits for month
// and day, as in 01/05/1997. The expected texts of the tests rely on that difference.
const Entry kBoltOrder{Entry::kOrder, "1/5/1997", 5, "Acme"};
const Entry kBoltSale{Entry::kSale, "2/10/1997", 3, "", 2, 4.5, "Smith"};
// A receipt without an order before it: its item ends up with 4 in stock and -4 on order.
const Entry kSmallReceipt{Entry::kReceipt, "1/20/1997", 4, "Birch", 1.25};
const Entry kNutOrder{Entry::kOrder, "12/31/1996", 12, "Birch"};
const Entry kNutSale{Entry::kSale, "3/1/1997", 1, "", 0.25, 0.5, "Jones"};

using TestFrame = testing::ListViewHost;

class ActivityViewListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its directory.
        ASSERT_TRUE(dir_.isValid());
        // The fixed date shows up in the expected texts: the query form proposes it as 03/10/1997
        // and the export prints it as 3/10/1997. Midday leaves some hours on either side before a
        // local time zone would change the day.
        Clock::SetNowForTesting(std::time_t{858000000});  // 3/10/1997, midday
    }
    // The clock setting is not part of the fixture object, so it has to be taken back by hand or
    // it would carry over into the next test.
    void TearDown() override { Clock::SetNowForTesting(std::nullopt); }

    // Writes both files before the frame is made on their directory. A second call in the same
    // test replaces the frame, so a view obtained from the first call must not be used afterwards.
    CActivityViewList& Start(const std::string& items, const std::string& activities) {
        WriteBytes(Dir() / "Items.DDG", items);
        WriteBytes(Dir() / "Activity.DDG", activities);
        frame_ = std::make_unique<TestFrame>(Dir(), QSize(760, 300));
        return frame_->ShowList<CActivityViewList>();
    }
    // The groups line up with the items: index 0 is "Bolt" with an order and a sale, 1 is "bolt"
    // with a receipt, 2 is "Nut" with an order and a sale.
    CActivityViewList& StartShop() {
        return Start(
            ItemsFile({kBolt, kBoltSmall, kNut}),
            ActivityFile({{kBoltOrder, kBoltSale}, {kSmallReceipt}, {kNutOrder, kNutSale}}));
    }

    fs::path Dir() const { return fs::path(dir_.path().toStdString()); }
    std::string Activities() const { return SeenBytes(Dir(), "Activity.DDG"); }
    std::string Items() const { return SeenBytes(Dir(), "Items.DDG"); }

    // Column `column` of every row, top to bottom.
    static Strings Column(const CActivityViewList& view, int column) {
        Strings cells;
        for (int r = 0; r < view.RowCount(); ++r) {
            cells.push_back(view.RowCells(r)[static_cast<std::size_t>(column)]);
        }
        return cells;
    }
    static Strings Dates(const CActivityViewList& view) { return Column(view, 1); }

    // Sends key presses instead of setting the text, so that the field treats the input as a
    // user's typing; the check of the 19-character limit depends on this. A failed ASSERT leaves
    // only this helper, and the calling test carries on.
    static void Type(QDialog& d, int id, const QString& text) {
        auto* edit = ControlAs<QLineEdit>(d, id);
        ASSERT_NE(edit, nullptr) << id;
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    static void Press(QDialog& d, int id) {
        QTest::mouseClick(ControlAs<QAbstractButton>(d, id), Qt::LeftButton);
    }
    // The action has to be in place before the command is sent, because the form opens and closes
    // while HandleCommand is still running. The result tells whether a form came up at all, so
    // callers assert on it; otherwise the checks inside an action that did not run would pass
    // unnoticed.
    static bool RunWithForm(CActivityViewList& view, int command, OnNextDialog::Action action) {
        OnNextDialog next(std::move(action));
        EXPECT_TRUE(view.HandleCommand(command));
        return next.Ran();
    }
    // Clears first, so that the given row is the only one selected whatever the test did before.
    static void Select(CActivityViewList& view, int row) {
        view.clearSelection();
        view.SelectRow(row);
    }
    static void ClickHeader(CActivityViewList& view, int column) {
        // Asks the header where the section now lies, so the click still hits the right column
        // after widths change. The point is 5 pixels inside the section, away from the border
        // where a press would start resizing.
        QHeaderView* header = view.horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
        // The header is a scroll area, and those take their mouse events through the viewport.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    // Runs a query: presses `radio`, lets `fill` give the criteria, then OK.
    static void Query(CActivityViewList& view, int radio, std::function<void(QDialog&)> fill) {
        // The radio button comes first, then the criteria. An empty `fill` therefore runs the
        // query with what the form proposes: the first item, or the type ORDERED.
        ASSERT_TRUE(RunWithForm(view, ID_ACTIVITY_QUERY, [&](QDialog& d) {
            Press(d, radio);
            fill(d);
            Press(d, kIdOk);
        }));
    }
    // The row is selected and the answer queued before the command is sent, since the command acts
    // on the selection and asks its question while it runs. The question stays in
    // MessageBox::Shown(), so tests that count messages include it.
    void Remove(CActivityViewList& view, int row) {
        Select(view, row);
        MessageBox::SetNextAnswer(MsgResult::Yes);
        ASSERT_TRUE(view.HandleCommand(ID_ACTIVITY_REMOVE));
    }

    // Members are destroyed in reverse order: the frame goes first, while the message, file and
    // print scopes are still in force and the directory still exists. Keep the directory at the
    // top and the frame at the bottom.
    QTemporaryDir dir_;
    MessageBox::TestScope messages_;
    FileDialog::TestScope files_;
    PrintDialog::TestScope printing_;
    std::unique_ptr<TestFrame> frame_;
};

TEST_F(ActivityViewListTest, FillsOneRowPerActivityByItemNameWithRowZeroSelected) {
    CActivityViewList& view = StartShop();
    EXPECT_EQ(view.SortKey(), 0);
    EXPECT_FALSE(view.IsQueryActive());
    EXPECT_EQ(Column(view, 0), (Strings{"Bolt", "Bolt", "bolt", "Nut", "Nut"}));
    EXPECT_EQ(view.SelectedRow(), 0);
    // The section is a C string; comparing it with a std::string compares the characters and not
    // the pointers.
    EXPECT_EQ(view.Columns().settingsSection, std::string("Activity"));
    EXPECT_EQ(view.ColumnCaption(3), "Decription");
    // No double-click or right-click action of its own, and no recording.
    for (int id : {ID_ACTIVITY_PLACE_ORDER, ID_ACTIVITY_RECEIVE_ORDER, ID_ACTIVITY_SOLD}) {
        EXPECT_FALSE(view.CanHandle(id)) << id;
    }
    for (int id : {ID_ACTIVITY_SORT, ID_ACTIVITY_SORT_TB, ID_ACTIVITY_QUERY, ID_ACTIVITY_SHOW_ALL,
                   ID_ACTIVITY_REMOVE, ID_ACTIVITY_PURGE, ID_FILE_PRINT, ID_FILE_EXPORT}) {
        EXPECT_TRUE(view.CanHandle(id)) << id;
    }
}

TEST_F(ActivityViewListTest, RowTextsOfEachKindWithTheStoredDateWhenItDoesNotRead) {
    // 1e70 has 71 digits before the point, so together with " items from " and the long vendor
    // name the description runs well past 79 characters. "Tuesday" does not read as a date and has
    // to appear as stored.
    const Entry longOrder{Entry::kOrder, "Tuesday", 1e70, "Twenty-Three Characters"};
    CActivityViewList& view =
        Start(ItemsFile({testing::Item("Pipe")}),
              ActivityFile(
                  {{longOrder, kSmallReceipt, {Entry::kSale, "2/10/97", 3, "", 2, 4.5, "Smith"}}}));
    // Wide enough that the character limit, and not the width of the column, is what cuts the
    // drawn text.
    view.SetColumnWidth(3, 3000);
    ASSERT_EQ(view.RowCount(), 3);
    EXPECT_EQ(view.RowCells(0)[1], "Tuesday");
    EXPECT_EQ(view.RowCells(0)[2], "ORDERED");
    EXPECT_EQ(view.RowCells(1), (Strings{"Pipe", "01/20/1997", "RECEIVED",
                                         "4.0 items from Birch : Cost/Item $1.25"}));
    // The file holds the year as 97; the row shows it as 1997.
    EXPECT_EQ(view.RowCells(2),
              (Strings{"Pipe", "02/10/1997", "SOLD", "3.0 items @ $4.50 : Cost/Item $2.00"}));
    // The painter draws at most 79 characters of a description.
    const std::string whole = view.RowCells(0)[3];
    ASSERT_GT(whole.size(), 79u);
    EXPECT_EQ(view.DrawnText(0, 3), whole.substr(0, 79));
}

TEST_F(ActivityViewListTest, ColumnClicksSortByTheirKeyAndSelectRowZero) {
    CActivityViewList& view = StartShop();
    // The cases run on one view, so each click starts from the order the previous case left. Dates
    // sort with the latest first, types as ORDERED, RECEIVED, SOLD.
    const struct {
        int column;
        int key;
        int shown;  // the column whose texts show the order
        Strings expected;
    } cases[] = {
        {1, 6, 1, {"03/01/1997", "02/10/1997", "01/20/1997", "01/05/1997", "12/31/1996"}},
        // The description is no key: the date order again.
        {3, 6, 1, {"03/01/1997", "02/10/1997", "01/20/1997", "01/05/1997", "12/31/1996"}},
        {2, 5, 2, {"ORDERED", "ORDERED", "RECEIVED", "SOLD", "SOLD"}},
        {0, 0, 0, {"Bolt", "Bolt", "bolt", "Nut", "Nut"}},
    };
    for (const auto& c : cases) {
        // Moves the selection off row zero, or the check at the end of the loop would hold even if
        // the click selected nothing.
        Select(view, 2);
        ClickHeader(view, c.column);
        EXPECT_EQ(view.SortKey(), c.key) << c.column;
        EXPECT_EQ(Column(view, c.shown), c.expected) << c.column;
        EXPECT_EQ(view.SelectedRow(), 0) << c.column;
    }
    EXPECT_TRUE(MessageBox::Shown().empty());
}

// Every row, as the data layer gives the list: the activities (the query's
// while one is in force) sorted by the view's key.
Strings RowsOfTable(const CInventoryData& inventory, const CActivityViewList& view,
                    std::optional<ActivityQuery> query = std::nullopt) {
    std::vector<ActivityRecord> activities =
        query ? inventory.QueryActivities(query->type, *query) : inventory.GetAllActivities();
    // Uses the key the view has at this moment, so call this after the click whose order is to be
    // checked.
    inventory.SortActivities(activities, view.SortKey());
    Strings rows;
    for (const ActivityRecord& a : activities) {
        // An activity's index counts in the table of all items, so the names are looked up there
        // and not in a list that an item query may have narrowed.
        for (const std::string& cell : ActivityRowCells(a, inventory.GetAllItems())) {
            rows.push_back(cell);
        }
    }
    return rows;
}

// Strings the cells of all rows together just as RowsOfTable does, so one comparison covers the
// number of rows, their order and their texts.
Strings RowsOfView(const CActivityViewList& view) {
    Strings rows;
    for (int r = 0; r < view.RowCount(); ++r) {
        for (const std::string& cell : view.RowCells(r)) {
            rows.push_back(cell);
        }
    }
    return rows;
}

TEST_F(ActivityViewListTest, HeaderClicksInAnyOrderShowTheDataLayersSort) {
    // Ties of every key (same item, kind and date), whose order the sorts fix.
    const Entry sameDay{Entry::kOrder, "1/5/1997", 7, "Birch"};
    const Entry sameDaySale{Entry::kSale, "1/5/1997", 2, "", 1, 3, "Ames"};
    // Five of the nine activities fall on 1/5/1997, spread over all three items, and the nut has
    // two of them with the same kind. A sort that settled ties in another way than the data layer
    // would show here.
    CActivityViewList& view = Start(ItemsFile({kBolt, kBoltSmall, kNut}),
                                    ActivityFile({{kBoltOrder, kBoltSale, sameDay},
                                                  {kSmallReceipt, sameDaySale},
                                                  {kNutOrder, sameDay, kNutSale, kBoltOrder}}));
    const CInventoryData& inventory = frame_->Inventory();
    // Passes from one key to another, clicks column 2 twice in a row and goes through the
    // description, so that the order must not depend on what was shown before.
    for (int column : {1, 2, 0, 1, 3, 2, 2, 0, 1}) {
        ClickHeader(view, column);
        EXPECT_EQ(RowsOfView(view), RowsOfTable(inventory, view)) << "column " << column;
    }
    // A query's rows likewise, and all of them again after Show All.
    Query(view, kQueryByType, [](QDialog&) {});  // ORDERED
    // The same criteria as the form has just given, built by hand for the data layer: a query by
    // type for ORDERED.
    ActivityQuery query = ZeroRecord<ActivityQuery>();
    query.type = 5;
    query.kind = kOrdered;
    for (int column : {1, 0, 2}) {
        ClickHeader(view, column);
        EXPECT_EQ(RowsOfView(view), RowsOfTable(inventory, view, query)) << "column " << column;
    }
    ASSERT_TRUE(view.HandleCommand(ID_ACTIVITY_SHOW_ALL));
    for (int column : {1, 0}) {
        ClickHeader(view, column);
        EXPECT_EQ(RowsOfView(view), RowsOfTable(inventory, view)) << "column " << column;
    }
}

TEST_F(ActivityViewListTest, AHeaderClickShowsATableThatChangedSinceTheFill) {
    // Each change goes straight to the files or the data layer and the view is not told of it, so
    // the next header click has to find out for itself.
    const struct {
        const char* change;
        std::function<void(CInventoryData&, const fs::path&)> make;
    } cases[] = {
        {"files rewritten by another program",
         [](CInventoryData&, const fs::path& dir) {
             WriteBytes(dir / "Activity.DDG", ActivityFile({{kBoltSale}, {}, {kNutOrder}}));
             // Sets the time of the file an hour ahead. Two writes in quick succession can get the
             // same time, and the second would then not look newer than the first.
             fs::last_write_time(dir / "Activity.DDG",
                                 fs::last_write_time(dir / "Activity.DDG") + std::chrono::hours(1));
         }},
        {"all items removed and written",
         [](CInventoryData& inventory, const fs::path&) {
             inventory.RemoveAllItems();
             ASSERT_EQ(inventory.WriteInventory(), 1);
         }},
        {"an activity recorded and not yet written",
         [](CInventoryData& inventory, const fs::path&) {
             // No write follows, so the new order is in the loaded table while the file does not
             // have it yet.
             OrderedActivity order = ZeroRecord<OrderedActivity>();
             order.quantity = 9;
             SetField(order.vendor, "Cole");
             ASSERT_EQ(inventory.AddOrdered(order, 2, "2/2/1997", 1), 1);
         }},
    };
    for (const auto& c : cases) {
        CActivityViewList& view = StartShop();
        ClickHeader(view, 1);  // the other keys' orders are known too
        ClickHeader(view, 2);
        c.make(frame_->Inventory(), Dir());
        ClickHeader(view, 1);
        // The expected rows are read after the click, from the table as it then is, and not from a
        // copy taken before the change.
        EXPECT_EQ(RowsOfView(view), RowsOfTable(frame_->Inventory(), view)) << c.change;
        // The frame goes before the next round writes the shop's files over these.
        frame_->CloseView();
        frame_.reset();
    }
}

// The rows read the loaded activities where the table holds them: while the
// table changes under them, any way it can, they show what they showed,
// until the list fills again and shows the table as it is.
TEST_F(ActivityViewListTest, RowsShowWhatTheyShowedWhileTheTableChangesUntilTheNextFill) {
    const struct {
        const char* change;
        std::function<void(CInventoryData&)> make;
    } cases[] = {
        {"the first activity removed",
         [](CInventoryData& inventory) {
             // The first activity of item 0, which is the bolt's order of 1/5/1997.
             ASSERT_TRUE(inventory.RemoveActivity(inventory.ActivitiesOf(0).At(0)));
         }},
        {"purged before 2/1/1997",
         [](CInventoryData& inventory) { ASSERT_TRUE(inventory.PurgeActivities("2/1/1997")); }},
        {"a vendor renamed",
         [](CInventoryData& inventory) {
             // Changes the description of two rows, the small bolt's receipt and the nut's order,
             // without adding or removing an activity.
             ASSERT_EQ(inventory.RenameVendor("Birch", "Zenith Supply"), kDone);
         }},
    };
    for (const auto& c : cases) {
        CActivityViewList& view = StartShop();
        // By date, so that the rows are in a different order from the activities in the table.
        ClickHeader(view, 1);
        // Copies of the texts, which the change below cannot reach.
        const Strings shown = RowsOfView(view);
        c.make(frame_->Inventory());
        EXPECT_EQ(RowsOfView(view), shown) << c.change;
        ASSERT_TRUE(view.HandleCommand(ID_ACTIVITY_SHOW_ALL));
        // Makes sure that the change is one the rows can show. Without this, the check that they
        // stayed the same would prove nothing.
        EXPECT_NE(RowsOfView(view), shown) << c.change;
        EXPECT_EQ(RowsOfView(view), RowsOfTable(frame_->Inventory(), view)) << c.change;
        frame_->CloseView();
        frame_.reset();
    }
}

TEST_F(ActivityViewListTest, SortFormAlwaysOpensOnItemNameAndCancelKeepsTheOrder) {
    CActivityViewList& view = StartShop();
    // A sort and a selection that differ from the defaults, so that the form's default choice and
    // the effect of Cancel can be told apart.
    ClickHeader(view, 1);
    Select(view, 3);
    ASSERT_TRUE(RunWithForm(view, ID_ACTIVITY_SORT, [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Sort Item Activities");
        EXPECT_EQ(qobject_cast<CBitmapDialog*>(&d)->BitmapId(), GetFishtankID());
        EXPECT_TRUE(ControlAs<QRadioButton>(d, kSortByItem)->isChecked());
        // A choice made and then cancelled must not reach the list: the key stays 6, by date, and
        // not 5.
        Press(d, kSortByType);
        Press(d, kIdCancel);
    }));
    EXPECT_EQ(view.SortKey(), 6);
    EXPECT_EQ(view.SelectedRow(), 3);

    // Sorting by item comes last, when the list is in date order, so accepting the form's own
    // default changes the key too, from 6 to 0.
    const struct {
        int radio;
        int key;
    } cases[] = {{kSortByType, 5}, {kSortByDate, 6}, {kSortByItem, 0}};
    for (const auto& c : cases) {
        Select(view, 3);
        ASSERT_TRUE(RunWithForm(view, ID_ACTIVITY_SORT_TB, [&](QDialog& d) {
            EXPECT_TRUE(ControlAs<QRadioButton>(d, kSortByItem)->isChecked());
            Press(d, c.radio);
            Press(d, kIdOk);
        }));
        EXPECT_EQ(view.SortKey(), c.key);
        EXPECT_EQ(view.SelectedRow(), 0);
    }
}

TEST_F(ActivityViewListTest, RemoveTakesTheActivityOfTheSelectedRowAndSelectsItsPosition) {
    CActivityViewList& view = StartShop();
    ClickHeader(view, 1);  // by date, the latest first: the third row is the receipt
    ASSERT_EQ(view.RowCells(2)[2], "RECEIVED");

    // Anything but Yes ends the command.
    Select(view, 2);
    MessageBox::SetNextAnswer(MsgResult::No);
    ASSERT_TRUE(view.HandleCommand(ID_ACTIVITY_REMOVE));
    // Asserted and not just expected, because the next lines index into the list of messages.
    ASSERT_EQ(MessageBox::Shown().size(), 1u);
    EXPECT_EQ(MessageBox::Shown()[0].text, "Are you sure you wish to remove this activity?");
    EXPECT_EQ(MessageBox::Shown()[0].title, "Remove Activity");
    EXPECT_EQ(MessageBox::Shown()[0].style, MsgStyle::YesNo);
    EXPECT_EQ(view.RowCount(), 5);

    Remove(view, 2);
    EXPECT_EQ(Dates(view), (Strings{"03/01/1997", "02/10/1997", "01/05/1997", "12/31/1996"}));
    // The selection keeps its position and not its activity: row 2 is now the order of 01/05/1997,
    // which has moved up.
    EXPECT_EQ(view.SelectedRow(), 2);
    // The emptied group of the small bolt stays in the file, so the nut's activities remain the
    // third group.
    EXPECT_EQ(Activities(), ActivityFile({{kBoltOrder, kBoltSale}, {}, {kNutOrder, kNutSale}}));
    // The small bolt is recomputed without its receipt; the others as loaded.
    EXPECT_EQ(Items(),
              ItemsFile({Derived(kBolt, 5, 7, 3, 13.5, 7.5), Derived(kBoltSmall, 0, 0, 0, 0, 0),
                         Derived(kNut, 12, 19, 1, 0.5, (0.5 - 0.25) * 1)}));

    // The last row: nothing is selected past the end.
    Remove(view, 3);
    // The row that went was the nut's order of 12/31/1996, the last of four. Three rows are left,
    // so position 3 no longer exists and nothing is selected.
    EXPECT_EQ(Dates(view), (Strings{"03/01/1997", "02/10/1997", "01/05/1997"}));
    EXPECT_EQ(view.SelectedRow(), -1);
    EXPECT_EQ(Activities(), ActivityFile({{kBoltOrder, kBoltSale}, {}, {kNutSale}}));
    // Only the nut's figure on order changes, from 12 to 0. Its stock stays 19, as the order had
    // not added to it.
    EXPECT_EQ(Items(),
              ItemsFile({Derived(kBolt, 5, 7, 3, 13.5, 7.5), Derived(kBoltSmall, 0, 0, 0, 0, 0),
                         Derived(kNut, 0, 19, 1, 0.5, (0.5 - 0.25) * 1)}));

    // No row selected: nothing more happens after the confirmation.
    const std::string before = Activities();
    // Forgets the earlier questions, so that the count below covers this command alone.
    MessageBox::ClearShown();
    view.clearSelection();
    MessageBox::SetNextAnswer(MsgResult::Yes);
    ASSERT_TRUE(view.HandleCommand(ID_ACTIVITY_REMOVE));
    // The question itself is asked even without a selected row; no second message follows it.
    EXPECT_EQ(MessageBox::Shown().size(), 1u);
    EXPECT_EQ(view.RowCount(), 3);
    EXPECT_EQ(Activities(), before);
}

TEST_F(ActivityViewListTest, OfTwoEqualActivitiesTheFirstRecordedGoes) {
    // Equal in date, kind, figures and names; only the street, which the
    // comparison leaves out, tells them apart in the file.
    const Entry first{Entry::kSale, "2/2/1997", 1, "", 1, 2, "Smith", "1 First St"};
    const Entry second{Entry::kSale, "2/2/1997", 1, "", 1, 2, "Smith", "2 Second St"};
    CActivityViewList& view =
        Start(ItemsFile({testing::Item("Pipe", "P", 5)}), ActivityFile({{first, second}}));
    // The street is not part of a row, so the two sales look the same in the list and only the
    // file can show which one went.
    ASSERT_EQ(view.RowCells(0), view.RowCells(1));
    Remove(view, 1);
    EXPECT_EQ(view.RowCount(), 1);
    // The second row was selected and one row is left, so its position is gone.
    EXPECT_EQ(view.SelectedRow(), -1);
    // The second sale remains although its row was the selected one: the table looks for an equal
    // activity and takes the first it meets.
    EXPECT_EQ(Activities(), ActivityFile({{second}}));
}

TEST_F(ActivityViewListTest, AfterRemovingAnotherRowsEqualActivityTheListIsWhatAFillShows) {
    // Equal to the comparison (vendors ignore case), drawn differently, and
    // apart once sorted by date (equal dates come out in reverse).
    const Entry lower{Entry::kOrder, "2/2/1997", 5, "Acme"};
    const Entry upper{Entry::kOrder, "2/2/1997", 5, "ACME"};
    const Entry other{Entry::kOrder, "2/2/1997", 1, "Birch"};
    CActivityViewList& view = Start(ItemsFile({testing::Item("Pipe"), testing::Item("Rope")}),
                                    ActivityFile({{lower, upper}, {other}}));
    ClickHeader(view, 1);
    ASSERT_EQ(Column(view, 3),
              (Strings{"1.0 items from Birch", "5.0 items from ACME", "5.0 items from Acme"}));
    Remove(view, 1);  // the table removes the first recorded, "Acme"
    EXPECT_EQ(Activities(), ActivityFile({{upper}, {other}}));
    const Strings shown = Column(view, 3);
    // The selected row read "ACME", yet that activity is the one still in the file. Merely
    // dropping the selected row would leave "Acme" on the screen, so the list has to show the
    // table again.
    EXPECT_EQ(shown, (Strings{"1.0 items from Birch", "5.0 items from ACME"}));
    EXPECT_EQ(view.SelectedRow(), 1);

    // A newly made view fills from the table alone. It starts sorted by item, hence the click
    // before the comparison.
    CActivityViewList& fresh = frame_->ShowList<CActivityViewList>();
    ClickHeader(fresh, 1);
    EXPECT_EQ(Column(fresh, 3), shown);
}

TEST_F(ActivityViewListTest, QueryFormProposesTheEarliestDateTodayAndOrdered) {
    CActivityViewList& view = StartShop();
    ASSERT_TRUE(RunWithForm(view, ID_ACTIVITY_QUERY, [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Query Item Activities");
        EXPECT_EQ(qobject_cast<CBitmapDialog*>(&d)->BitmapId(), GetFishtankID());
        EXPECT_TRUE(ControlAs<QRadioButton>(d, kQueryByItem)->isChecked());
        // The earliest date of the whole table. It belongs to the nut, the last item, so looking
        // at the first item's activities would not find it.
        EXPECT_EQ(ControlAs<QLineEdit>(d, kQueryFromDate)->text(), "12/31/1996");
        EXPECT_EQ(ControlAs<QLineEdit>(d, kQueryToDate)->text(), "03/10/1997");
        EXPECT_EQ(ControlAs<QComboBox>(d, kQueryType)->currentText(), "ORDERED");
        EXPECT_EQ(ControlAs<QComboBox>(d, kQueryItem)->currentIndex(), 0);
        Press(d, kIdCancel);
    }));
    // Cancel fills the list anew too, and then no row is selected.
    EXPECT_FALSE(view.IsQueryActive());
    EXPECT_EQ(view.RowCount(), 5);
    EXPECT_EQ(view.SelectedRow(), -1);

    // An inventory without activities: today as both dates.
    CActivityViewList& empty = Start(ItemsFile({}), ActivityFile({}));
    // No items and no groups: Activity.DDG consists of the end mark only.
    EXPECT_EQ(empty.RowCount(), 0);
    ASSERT_TRUE(RunWithForm(empty, ID_ACTIVITY_QUERY, [](QDialog& d) {
        EXPECT_EQ(ControlAs<QLineEdit>(d, kQueryFromDate)->text(), "03/10/1997");
        EXPECT_EQ(ControlAs<QLineEdit>(d, kQueryToDate)->text(), "03/10/1997");
        EXPECT_EQ(ControlAs<QComboBox>(d, kQueryItem)->count(), 0);
        Press(d, kIdOk);
    }));
    // OK is accepted with an empty item box as well, and the query counts as active though it
    // finds nothing.
    EXPECT_TRUE(empty.IsQueryActive());
    EXPECT_EQ(empty.RowCount(), 0);
}

TEST_F(ActivityViewListTest, QueriesByItemNameTypeAndDateRangeUntilShowAll) {
    CActivityViewList& view = StartShop();
    // By the first item's name: the item of the same name in another case too.
    Query(view, kQueryByItem, [](QDialog&) {});
    EXPECT_EQ(Column(view, 0), (Strings{"Bolt", "Bolt", "bolt"}));
    EXPECT_EQ(view.SelectedRow(), -1);

    Query(view, kQueryByType, [](QDialog& d) {
        ControlAs<QComboBox>(d, kQueryType)->setCurrentIndex(2);  // SOLD
    });
    // The list is still sorted by item name, so the bolt's sale comes before the nut's.
    EXPECT_EQ(Dates(view), (Strings{"02/10/1997", "03/01/1997"}));

    // Both bounds included; the form opens with the defaults again, not the
    // criteria in force.
    ClickHeader(view, 1);
    // Goes through RunWithForm and not Query, because Query presses a radio button before the
    // defaults could be looked at.
    ASSERT_TRUE(RunWithForm(view, ID_ACTIVITY_QUERY, [](QDialog& d) {
        EXPECT_TRUE(ControlAs<QRadioButton>(d, kQueryByItem)->isChecked());
        EXPECT_EQ(ControlAs<QComboBox>(d, kQueryType)->currentText(), "ORDERED");
        Press(d, kQueryByDate);
        Type(d, kQueryFromDate, "1/5/1997");
        // Dashes and a two-digit year are accepted here; this reads as 2/10/1997, the date of the
        // bolt's sale, which is thereby the upper bound itself.
        Type(d, kQueryToDate, "2-10-97");
        Press(d, kIdOk);
    }));
    // Latest first, as the click on the date column also applies to the rows of the query. The
    // nut's two activities lie outside the range, one before it and one after.
    EXPECT_EQ(Dates(view), (Strings{"02/10/1997", "01/20/1997", "01/05/1997"}));
    EXPECT_EQ(view.SelectedRow(), -1);

    // The query stays in force across a removal.
    Remove(view, 0);
    EXPECT_EQ(Dates(view), (Strings{"01/20/1997", "01/05/1997"}));
    EXPECT_EQ(view.SelectedRow(), 0);

    ASSERT_TRUE(view.HandleCommand(ID_ACTIVITY_SHOW_ALL));
    EXPECT_FALSE(view.IsQueryActive());
    // Back to the whole table in date order, without the sale of 02/10/1997 that was removed while
    // the query was in force.
    EXPECT_EQ(Dates(view), (Strings{"03/01/1997", "01/20/1997", "01/05/1997", "12/31/1996"}));
    EXPECT_EQ(view.SelectedRow(), -1);
}

TEST_F(ActivityViewListTest, AnItemQueryOfTheItemListNarrowsNeitherTheRowsNorTheForm) {
    StartShop();
    ItemRecord criteria = ZeroRecord<ItemRecord>();
    SetField(criteria.itemName, "Nut");
    ASSERT_EQ(frame_->Inventory().QueryItems(criteria), 0);
    // Confirms that the item query is in force and leaves one item. Otherwise the rest of the test
    // would pass without showing anything.
    ASSERT_EQ(frame_->Inventory().GetItems().size(), 1u);
    CActivityViewList& view = frame_->ShowList<CActivityViewList>();
    EXPECT_EQ(Column(view, 0), (Strings{"Bolt", "Bolt", "bolt", "Nut", "Nut"}));

    // Entry i is item i of the whole table, in table order, though the list
    // keeps itself sorted.
    Query(view, kQueryByItem, [](QDialog& d) {
        auto* items = ControlAs<QComboBox>(d, kQueryItem);
        ASSERT_EQ(items->count(), 3);
        EXPECT_EQ(items->itemText(0), "Bolt");
        EXPECT_EQ(items->itemText(1), "bolt");
        EXPECT_EQ(items->itemText(2), "Nut");
        // Picks the nut by its index in the whole table. In the narrowed item list that index does
        // not exist, and the nut would be entry 0.
        items->setCurrentIndex(2);
    });
    EXPECT_EQ(Dates(view), (Strings{"12/31/1996", "03/01/1997"}));
}

TEST_F(ActivityViewListTest, QueryDatesThatDoNotReadAreRefusedNamingTheText) {
    CActivityViewList& view = StartShop();
    // Set inside the action and checked after it, since the form can only be asked whether it is
    // still open while the command runs.
    bool stayedOpen = false;
    ASSERT_TRUE(RunWithForm(view, ID_ACTIVITY_QUERY, [&](QDialog& d) {
        // Held to the 19 characters the criteria take.
        Type(d, kQueryFromDate, "01/01/1997 and a few more");
        EXPECT_EQ(ControlAs<QLineEdit>(d, kQueryFromDate)->text(), "01/01/1997 and a fe");
        Press(d, kQueryByDate);
        Type(d, kQueryFromDate, "13/1/1997");
        Press(d, kIdOk);
        stayedOpen = d.isVisible();
        // The first field is put right before the second is emptied, so each press of OK meets
        // exactly one date that does not read, and each message names a different text.
        Type(d, kQueryFromDate, "1/1/1997");
        Type(d, kQueryToDate, "");
        Press(d, kIdOk);
        // Stays true only if the form was still open after both refusals.
        stayedOpen = stayedOpen && d.isVisible();
        Type(d, kQueryToDate, "1/31/1997");
        Press(d, kIdOk);
    }));
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(MessageBox::Shown().size(), 2u);
    EXPECT_EQ(MessageBox::Shown()[0].text,
              "\"13/1/1997\" is not a date. Enter the date as month/day/year, for example "
              "01/31/1996.");
    EXPECT_EQ(MessageBox::Shown()[1].text,
              "\"\" is not a date. Enter the date as month/day/year, for example 01/31/1996.");
    // The nut's order of 12/31/1996 falls one day before the range; the other two activities left
    // out are later than 1/31/1997.
    EXPECT_EQ(Dates(view), (Strings{"01/05/1997", "01/20/1997"}));

    // The dates are no criteria of another query and are not checked then.
    MessageBox::ClearShown();
    Query(view, kQueryByType, [](QDialog& d) { Type(d, kQueryFromDate, "soon"); });
    EXPECT_TRUE(MessageBox::Shown().empty());
    EXPECT_EQ(Column(view, 2), (Strings{"ORDERED", "ORDERED"}));
}

TEST_F(ActivityViewListTest, PurgeAsksWithTheDateRemovesOlderActivitiesAndRefills) {
    CActivityViewList& view = StartShop();
    const std::string before = Activities();
    Select(view, 1);
    // Answers the question that follows the form. The form itself is confirmed with OK, and the
    // purge is still called off.
    MessageBox::SetNextAnswer(MsgResult::Cancel);
    ASSERT_TRUE(RunWithForm(view, ID_ACTIVITY_PURGE, [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Purge All Activities");
        // Earlier than the shop's first activity, so the proposed date would remove nothing here
        // even if the purge went ahead.
        EXPECT_EQ(ControlAs<QLineEdit>(d, kPurgeDateId)->text(), "01/01/1996");
        Press(d, kIdOk);
    }));
    ASSERT_EQ(MessageBox::Shown().size(), 1u);
    EXPECT_EQ(MessageBox::Shown()[0].text,
              "You are about to remove all activities which occurred before 01/01/1996");
    EXPECT_EQ(MessageBox::Shown()[0].title, "Purge Activities");
    EXPECT_EQ(MessageBox::Shown()[0].style, MsgStyle::OkCancel);
    EXPECT_EQ(Activities(), before);
    // Calling the purge off does not fill the list again, so the selection survives; after a purge
    // that is carried out, no row is selected.
    EXPECT_EQ(view.SelectedRow(), 1);

    MessageBox::ClearShown();
    MessageBox::SetNextAnswer(MsgResult::Ok);
    ASSERT_TRUE(RunWithForm(view, ID_ACTIVITY_PURGE, [](QDialog& d) {
        Type(d, kPurgeDateId, "1/20/1997");
        Press(d, kIdOk);
    }));
    // The question repeats the date as it was typed, without adding a leading zero.
    EXPECT_EQ(MessageBox::Shown()[0].text,
              "You are about to remove all activities which occurred before 1/20/1997");
    // The receipt of exactly 1/20/1997 stays, since only activities before the date go: the orders
    // of 12/31/1996 and 1/5/1997.
    EXPECT_EQ(Dates(view), (Strings{"02/10/1997", "01/20/1997", "03/01/1997"}));
    EXPECT_EQ(view.SelectedRow(), -1);
    EXPECT_EQ(Activities(), ActivityFile({{kBoltSale}, {kSmallReceipt}, {kNutSale}}));
    // The purge leaves the items' figures as they were; the refill reads the
    // files again, which counts only the activities left.
    EXPECT_EQ(Items(),
              ItemsFile({Derived(kBolt, 5, 7, 3, 13.5, 7.5), Derived(kBoltSmall, -4, 4, 0, 0, 0),
                         Derived(kNut, 12, 19, 1, 0.5, (0.5 - 0.25) * 1)}));
    // The loaded table no longer counts the purged orders, while Items.DDG still has 5 on order
    // for the bolt and 12 for the nut.
    EXPECT_EQ(frame_->Inventory().GetAllItems()[0].quantityOrdered, 0);
    EXPECT_EQ(frame_->Inventory().GetAllItems()[2].quantityOrdered, 0);
}

TEST_F(ActivityViewListTest, AFailedWriteAfterRemoveOrPurgeIsTold) {
    CActivityViewList& view = StartShop();
    const std::string before = Activities();
    // Put in place only after the shop's files are written and read, so that the failure hits the
    // saving done by the commands below and not the preparation.
    testing::FailingTemporary full("Activity.DDG");

    Remove(view, 0);
    // The question first, then the message about the failed write.
    ASSERT_EQ(MessageBox::Shown().size(), 2u);
    EXPECT_EQ(MessageBox::Shown()[1].title, "Saving Data");
    // The row is gone from the list even though the file still holds all five activities.
    EXPECT_EQ(view.RowCount(), 4);

    MessageBox::ClearShown();
    MessageBox::SetNextAnswer(MsgResult::Ok);
    ASSERT_TRUE(RunWithForm(view, ID_ACTIVITY_PURGE, [](QDialog& d) {
        Type(d, kPurgeDateId, "2/1/1997");
        Press(d, kIdOk);
    }));
    ASSERT_EQ(MessageBox::Shown().size(), 2u);
    EXPECT_EQ(MessageBox::Shown()[1].title, "Saving Data");
    // The removal took the bolt's order and the purge the receipt and the nut's order, which
    // leaves the two sales. The list shows the table in memory; reading the unchanged file again
    // would bring back five rows.
    EXPECT_EQ(view.RowCount(), 2);
    EXPECT_EQ(Activities(), before);
}

TEST_F(ActivityViewListTest, ColumnWidthsLiveUnderActivity) {
    CActivityViewList& first = StartShop();
    EXPECT_EQ(first.ColumnWidth(0), 192);
    EXPECT_EQ(first.ColumnWidth(3), 300);
    first.SetColumnWidth(3, 410);
    // The widths are looked up only after the view is closed. The default of -1 in the lookups
    // below is no real width, so it would reveal a setting that was not stored.
    frame_->CloseView();
    EXPECT_EQ(frame_->Settings().GetProfileInt("Activity", "Column3", -1), 410);
    // A column whose width was not touched is stored as well, at its default of 90.
    EXPECT_EQ(frame_->Settings().GetProfileInt("Activity", "Column1", -1), 90);
    EXPECT_EQ(frame_->ShowList<CActivityViewList>().ColumnWidth(3), 410);
}

TEST_F(ActivityViewListTest, ExportWritesTheItemActivityList) {
    CActivityViewList& view = StartShop();
    const fs::path out = Dir() / "activities.txt";
    // The path is queued before the command, which asks for it while it runs.
    FileDialog::SetNextPath(out.string());
    ASSERT_TRUE(view.HandleCommand(ID_FILE_EXPORT));
    const std::string text = ReadBytes(out);
    // With 0 as the last position to try, rfind matches only at the very start, so this checks
    // what the text begins with. Lines end in CR LF.
    EXPECT_EQ(text.rfind("3/10/1997\r\nItem Activity List\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("3.0 items @ $4.50 : Cost/Item $2.00"), std::string::npos) << text;

    PrintDialog::SetNextPrintToPdf((Dir() / "activities.pdf").string());
    ASSERT_TRUE(view.HandleCommand(ID_FILE_PRINT));
    // Printing leaves the same opening lines in temp.prn in the data directory, next to the PDF.
    EXPECT_EQ(ReadBytes(Dir() / "temp.prn").rfind("3/10/1997\r\nItem Activity List\r\n", 0), 0u);
}

// With TAVRIN_SCREENSHOTS set, the list and its two forms as a user sees them.
TEST_F(ActivityViewListTest, Screenshots) {
    if (test::ScreenshotFolder().isEmpty()) {
        GTEST_SKIP() << "TAVRIN_SCREENSHOTS not set";
    }
    CActivityViewList& view = StartShop();
    Select(view, 1);
    view.setCurrentIndex(view.model()->index(1, 0));
    view.setFocus();
    // Lets the pending events, painting among them, be handled before the picture is taken.
    QApplication::processEvents();
    EXPECT_TRUE(test::SaveScreenshot(*frame_, "activity_list"));
    ASSERT_TRUE(RunWithForm(view, ID_ACTIVITY_QUERY, [](QDialog& d) {
        EXPECT_TRUE(test::SaveScreenshot(d, "activity_query_dialog"));
    }));
    ASSERT_TRUE(RunWithForm(view, ID_ACTIVITY_SORT, [](QDialog& d) {
        EXPECT_TRUE(test::SaveScreenshot(d, "activity_sort_dialog"));
    }));
}

}  // namespace
}  // namespace tavrin
