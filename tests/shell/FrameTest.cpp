// The main frame: start-up, the menus and routing, view memory, bar state,
// and the frame's own commands over real data files.
#include <sys/stat.h>

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QWindow>

#include <functional>
#include <map>
#include <set>

#include "data/DataFixtures.h"
#include "forms/SplashDlg.h"
#include "platform/TemplateDialog.h"
#include "resources/CommandIds.h"
#include "resources/DialogTemplates.h"
#include "resources/MainMenu.h"
#include "resources/Toolbars.h"
#include "shell/FrameView.h"
#include "support/NextDialog.h"
#include "support/Screenshots.h"
#include "tests/shell/ShellFixture.h"

namespace tavrin::test {
namespace {

using tavrin::testing::Item;
using tavrin::testing::Ordered;
using tavrin::testing::Vendor;

// Sends a real left click to the button named "1", so the dialog's own checks run as they would
// for a user, which a call to accept() could bypass. The dialog may still be open afterwards; the
// purge test relies on that for a date that is too long.
void ClickOk(QDialog& dialog) {
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
}

// Watches the splash and the frame come up: when each was shown, and
// whether the splash had finished when the frame appeared.
class StartWatcher : public QObject {
public:
    // A filter on the application object sees the events of the other objects too, so the splash
    // and the frame can be watched before either exists. The watcher must be created before
    // Start().
    StartWatcher() { qApp->installEventFilter(this); }
    ~StartWatcher() override { qApp->removeEventFilter(this); }

    // The test must start this clock before Start(), since an elapsed time means nothing on a
    // timer that was never started.
    QElapsedTimer clock;
    // -1 means not shown yet. It is also what limits the recording to the first showing, here and
    // for the frame.
    qint64 splashShownAt = -1;
    qint64 frameShownAt = -1;
    QRect splashGeometry;
    bool splashGoneWhenFrameShown = false;
    std::size_t messagesWhenFrameShown = 0;

protected:
    // Show events arrive for menus, bars and other widgets as well; qobject_cast gives null for
    // those and they are passed over. The state of the splash and the count of messages are taken
    // at the moment of the frame's first show, because by the time Start() returns both may have
    // changed.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* splash = qobject_cast<CSplashDlg*>(watched); splash && splashShownAt < 0) {
                splashShownAt = clock.elapsed();
                splashGeometry = splash->geometry();
            } else if (auto* frame = qobject_cast<CMainFrame*>(watched);
                       frame && frameShownAt < 0) {
                frameShownAt = clock.elapsed();
                splashGoneWhenFrameShown = frame->Splash() == nullptr;
                messagesWhenFrameShown = MessageBox::Shown().size();
            }
        }
        // Returning false lets the event go on to its receiver; true would swallow it and the
        // window would miss its own show event.
        return false;
    }
};

TEST_F(ShellTest, FirstRunOpensMaximisedOnTheVendorListWithDefaultPrintSettings) {
    StartWatcher watch;
    watch.clock.start();
    CMainFrame& frame = Start();

    EXPECT_TRUE(frame.isMaximized());
    EXPECT_EQ(frame.CurrentView(), 0);
    EXPECT_NE(VendorList(), nullptr);
    EXPECT_EQ(frame.windowTitle(), "Tallyvane - Vendor List");
    // A display name set on the application would be appended to that title
    // by the desktop. Unset, it follows the application's name.
    const QString name = QCoreApplication::applicationName();
    // The rename proves the point: the display name falls back to the application name only while
    // nobody has set it, so it must now read "probe". The old name is put back at once because it
    // is shared by the whole process.
    QCoreApplication::setApplicationName(QStringLiteral("probe"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "probe");
    QCoreApplication::setApplicationName(name);
    EXPECT_EQ(name, "Tavrin");
    EXPECT_EQ(frame.CustomPrint().linesPerPage, 64);
    EXPECT_EQ(frame.CustomPrint().charsPerLine, 80);
    EXPECT_EQ(frame.CustomPrint().company, "");
    EXPECT_TRUE(MessageBox::Shown().empty());

    // The splash came first, centred at its fixed size; the frame only once
    // it had closed itself.
    ASSERT_GE(watch.splashShownAt, 0);
    EXPECT_EQ(watch.splashGeometry.size(), QSize(500, 225));
    EXPECT_EQ(watch.splashGeometry.center(), frame.screen()->availableGeometry().center());
    EXPECT_TRUE(watch.splashGoneWhenFrameShown);
    // Both times are whole milliseconds from the same clock, and the frame may come up to 5 ms
    // short of the full closing time before the check fails.
    EXPECT_GE(watch.frameShownAt - watch.splashShownAt, kSplashClose.count() - 5);
    EXPECT_EQ(frame.Splash(), nullptr);

    for (const ToolbarLayout& layout : ToolbarLayouts()) {
        EXPECT_TRUE(frame.IsControlBarVisible(layout.barId)) << layout.barId;
    }
    EXPECT_TRUE(frame.IsControlBarVisible(kStatusBarId));
    EXPECT_EQ(frame.centralWidget(), VendorList());
    QTest::qWait(20);  // lets the layout settle before the picture
    SaveScreenshot(frame, QStringLiteral("main_window"));
}

// The menu bar is the menu table, entry by entry: texts, ids, pop-ups.
void ExpectMenuMatches(const QList<QAction*>& actions, const std::vector<MenuEntry>& entries,
                       const QString& where) {
    // The sizes must agree before the loop indexes both lists by the same position. ASSERT returns
    // from this call only, so after a mismatch in a nested menu the callers carry on with their
    // remaining entries.
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(entries.size())) << where.toStdString();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const MenuEntry& e = entries[i];
        QAction* a = actions[static_cast<qsizetype>(i)];
        // The path grows with each level and names the failing entry: starting from an empty
        // `where`, entry "A" in pop-up "P" is reported as "/P/A".
        const QString at = where + "/" + QString::fromStdString(e.text);
        switch (e.kind) {
            case MenuEntry::Kind::Separator:
                EXPECT_TRUE(a->isSeparator()) << at.toStdString();
                break;
            case MenuEntry::Kind::Popup:
                ASSERT_NE(a->menu(), nullptr) << at.toStdString();
                EXPECT_EQ(a->text().toStdString(), e.text);
                // A pop-up is checked by the same function one level down, so the depth of the
                // menu table does not matter.
                ExpectMenuMatches(a->menu()->actions(), e.children, at);
                break;
            case MenuEntry::Kind::Command:
                EXPECT_EQ(a->text().toStdString(), e.text);
                // The action carries its command id as its data; the toolbar buttons are checked
                // through the same data below.
                EXPECT_EQ(a->data().toInt(), e.id) << at.toStdString();
                break;
        }
    }
}

TEST_F(ShellTest, CtrlQQuitsAsExitDoes) {
    CMainFrame& frame = Start();
    frame.activateWindow();
    // Shortcuts of a window are matched only while it is active, so the key press has to wait for
    // activation or it would do nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    QTest::keyClick(&frame, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(frame.isVisible());
}

TEST_F(ShellTest, MenusToolbarsAndRoutingFollowTheTables) {
    CMainFrame& frame = Start();
    ExpectMenuMatches(frame.menuBar()->actions(), MainMenu(), "");

    // Literal spot checks, odd spellings included.
    EXPECT_EQ(frame.Action(ID_FILE_PRINT)->text(), "&Print...\tCtrl+P");
    EXPECT_EQ(frame.Action(ID_ACTIVITY_QUERY)->text(), "&Query Activites");
    EXPECT_EQ(frame.Action(ID_VENDOR_REMOVE)->statusTip(), "Remove a venndor.");
    EXPECT_EQ(frame.Action(ID_VENDOR_MODIFY_TB)->toolTip(), " Edit vendor");
    EXPECT_EQ(frame.Action(ID_FILE_CUSTOM_PRINT)->statusTip(),
              "Setup necessary parameters for printing listed information.");
    // The text after the tab is only what the menu displays, while shortcut() is what reacts to
    // the keys. The two are set apart from each other, so both are checked.
    EXPECT_EQ(frame.Action(ID_FILE_PRINT)->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    EXPECT_EQ(frame.Action(ID_APP_EXIT)->text(), "E&xit\tCtrl+Q");
    EXPECT_EQ(frame.Action(ID_APP_EXIT)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));

    for (const ToolbarLayout& layout : ToolbarLayouts()) {
        QToolBar* bar = frame.Bar(layout.barId);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->windowTitle().toStdString(), layout.caption);
        // The equal size makes the indexing below valid, and it counts the separators as well as
        // the buttons.
        ASSERT_EQ(bar->actions().size(), static_cast<qsizetype>(layout.buttons.size()));
        for (std::size_t i = 0; i < layout.buttons.size(); ++i) {
            QAction* a = bar->actions()[static_cast<qsizetype>(i)];
            // An id of 0 in a layout stands for a separator, which has no command id to compare.
            if (layout.buttons[i] == 0) {
                EXPECT_TRUE(a->isSeparator());
            } else {
                EXPECT_EQ(a->data().toInt(), layout.buttons[i]);
            }
        }
    }
    // The toolbar area's own menu names every bar, the captionless file bar too.
    std::unique_ptr<QMenu> barMenu(frame.createPopupMenu());
    // createPopupMenu() hands the menu to its caller, hence the unique_ptr, and gives null when
    // there is nothing to list.
    ASSERT_NE(barMenu, nullptr);
    QStringList barNames;
    for (QAction* a : barMenu->actions()) {
        barNames << a->text();
    }
    EXPECT_EQ(barNames, QStringList({"File Toolbar", "Vendor Options", "Item Options",
                                     "View Options", "Customer Options", "Activity Options"}));

    // Enabled exactly when something on the route handles the command.
    struct Case {
        int id;
        bool enabled;
    };
    // These states hold for the vendor list, the view a first run opens on. That is why
    // ID_VENDOR_MODIFY is enabled and ID_ITEM_MODIFY is not, while ID_ITEM_ADD_TB works from here
    // too. Another starting view would need another table.
    const Case cases[] = {
        {ID_VENDOR_MODIFY, true},       {ID_VENDOR_SORT_TB, true},   {ID_FILE_EXPORT, true},
        {ID_FILE_PRINT, true},          {ID_FILE_BACKUP_TB, true},   {ID_FILE_RESTORE, true},
        {ID_ITEM_REMOVE_ALL, true},     {ID_ACTIVITY_PURGE, true},   {ID_APP_ABOUT, true},
        {ID_FILE_PRINT_SETUP, true},    {ID_HELP_MANUAL, true},      {ID_VIEW_TOOLBARS, true},
        {ID_ITEM_MODIFY, false},        {ID_ACTIVITY_SOLD, false},   {ID_CUSTOMER_SORT, false},
        {ID_CUSTOMER_PURCHASES, false}, {ID_EDIT_COPY, false},       {ID_NEXT_PANE, false},
        {ID_VIEW_ITEMS, true},          {ID_VIEW_ITEM_REPORT, true}, {ID_ITEM_ADD_TB, true},
        {ID_CUSTOMER_ADD, true},
    };
    for (const Case& c : cases) {
        ASSERT_NE(frame.Action(c.id), nullptr) << c.id;
        EXPECT_EQ(frame.Action(c.id)->isEnabled(), c.enabled) << c.id;
    }

    // New, Open and Save change no table, file or title.
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    for (const char* keys : {"Ctrl+N", "Ctrl+O", "Ctrl+S"}) {
        QTest::keySequence(&frame, QKeySequence(QString::fromLatin1(keys)));
    }
    EXPECT_EQ(frame.windowTitle(), "Tallyvane - Vendor List");
    // With no data to begin with, Vendors.DDG first appears when the program closes, so its
    // absence here shows that Ctrl+S wrote nothing.
    EXPECT_FALSE(std::filesystem::exists(Data("Vendors.DDG")));
    EXPECT_TRUE(FileDialog::Asked().empty());
}

// Numbers 2 and 4 belong to reports that do exist, yet a start does not reopen them; like 42 or -1
// they lead to the vendor list. Only 1, 3 and 5 come back as themselves, besides 0.
TEST_F(ShellTest, RemembersTheListViewAndOpensTheVendorListForAnyOtherNumber) {
    const struct {
        int stored;
        int opened;
        const char* title;
    } cases[] = {
        {0, 0, "Tallyvane - Vendor List"},  {1, 1, "Tallyvane - Inventory Item List"},
        {2, 0, "Tallyvane - Vendor List"},  {3, 3, "Tallyvane - Inventory Activity List"},
        {4, 0, "Tallyvane - Vendor List"},  {5, 5, "Tallyvane - Customer List"},
        {6, 0, "Tallyvane - Vendor List"},  {42, 0, "Tallyvane - Vendor List"},
        {-1, 0, "Tallyvane - Vendor List"},
    };
    for (const auto& c : cases) {
        // The number has to be stored before Start(), which is when it is read.
        Settings()->WriteProfileInt("View", "Current", c.stored);
        CMainFrame& frame = Start();
        EXPECT_EQ(frame.CurrentView(), c.opened) << c.stored;
        EXPECT_EQ(frame.windowTitle().toStdString(), c.title) << c.stored;
        Stop();
        // The close stores the view that was opened, not the number found: 42 comes back as 0. The
        // default of -7 matches no case, so a missing entry would fail.
        EXPECT_EQ(Settings()->GetProfileInt("View", "Current", -7), c.opened) << c.stored;
    }
}

TEST_F(ShellTest, AddVendorFromAnotherViewSwitchesToTheVendorList) {
    CMainFrame& frame = Start();
    ASSERT_TRUE(frame.ShowView(3));
    // The vendor form is cancelled, so the switch to the list must happen even though no vendor is
    // added.
    OnNextDialog cancel([](QDialog& d) { d.reject(); });
    frame.RunCommand(ID_VENDOR_ADD);
    EXPECT_TRUE(cancel.Ran());
    EXPECT_EQ(frame.CurrentView(), 0);
}

TEST_F(ShellTest, EverySwitchMakesANewViewAndTheOldOneSavesItsColumns) {
    CMainFrame& frame = Start();
    CVendorViewList* first = VendorList();
    ASSERT_NE(first, nullptr);
    first->SetColumnWidth(0, 123);
    // The QPointer turns null when the widget is deleted, which lets the test tell a hidden view
    // from a deleted one without touching freed memory.
    QPointer<QWidget> old = first;
    frame.RunCommand(ID_VIEW_VENDORS);
    // Hidden at once, deleted once control is back in the event loop.
    EXPECT_FALSE(old.isNull());
    EXPECT_TRUE(old->isHidden());
    // Delivers the pending deferred deletions now, without running an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    // `first` is only compared here, no longer followed. The old view was still alive when the
    // command returned, so the new one cannot have got the same address by reuse.
    EXPECT_NE(VendorList(), first);
    EXPECT_EQ(Settings()->GetProfileInt("Vendor", "Column0", 0), 123);
    EXPECT_EQ(VendorList()->ColumnWidth(0), 123);
}

TEST_F(ShellTest, HiddenBarsStayHiddenAcrossARestart) {
    CMainFrame& frame = Start();
    // The dialog opens with exactly the visible bars ticked; untick two.
    frame.ShowControlBar(kCustomerBarId, false);
    bool tickedAsShown = false;
    OnNextDialog untick([&](QDialog& d) {
        using namespace toolbars_dialog;
        auto box = [&](int id) { return d.findChild<QCheckBox*>(QString::number(id)); };
        // The ticks are read before the test changes any, with the customer bar as the one box
        // that must be clear. They are kept in a local and judged after the dialog has closed.
        tickedAsShown = box(kViewBar)->isChecked() && box(kVendorBar)->isChecked() &&
                        box(kItemBar)->isChecked() && box(kActivityBar)->isChecked() &&
                        !box(kCustomerBar)->isChecked() && box(kFileBar)->isChecked() &&
                        box(kStatusBar)->isChecked();
        box(kStatusBar)->setChecked(false);
        box(kVendorBar)->setChecked(false);
        SaveScreenshot(d, QStringLiteral("toolbars_dialog"));
        ClickOk(d);
    });
    frame.RunCommand(ID_VIEW_TOOLBARS);
    ASSERT_TRUE(untick.Ran());
    EXPECT_TRUE(tickedAsShown);
    EXPECT_FALSE(frame.IsControlBarVisible(kStatusBarId));
    EXPECT_FALSE(frame.IsControlBarVisible(kVendorBarId));

    // Cancel leaves every bar as it was.
    OnNextDialog cancel([](QDialog& d) {
        // The box is ticked before the cancel, so a dialog that applied changes as they were made
        // would bring the status bar back and fail.
        d.findChild<QCheckBox*>(QString::number(toolbars_dialog::kStatusBar))->setChecked(true);
        d.reject();
    });
    frame.RunCommand(ID_VIEW_TOOLBARS);
    EXPECT_FALSE(frame.IsControlBarVisible(kStatusBarId));

    Stop();
    CMainFrame& again = Start();
    EXPECT_FALSE(again.IsControlBarVisible(kStatusBarId));
    EXPECT_FALSE(again.IsControlBarVisible(kVendorBarId));
    EXPECT_FALSE(again.IsControlBarVisible(kCustomerBarId));
    // The bars left alone must still be there, or a restart that hid everything would pass as
    // well.
    EXPECT_TRUE(again.IsControlBarVisible(kItemBarId));
    EXPECT_TRUE(again.IsControlBarVisible(kFileBarId));
}

TEST_F(ShellTest, TheRestoredWindowFitsTheWorkAreaAndTheUsersGeometryIsRemembered) {
    CMainFrame& frame = Start();
    const QRect area = frame.screen()->availableGeometry();
    EXPECT_TRUE(frame.isMaximized());
    // The first run's normal geometry: four fifths of the work area, centred.
    const QRect normal = frame.normalGeometry();
    // The size is multiplied before it is divided: a work area of 1920 by 1080 gives 1536 by 864.
    EXPECT_EQ(normal.size(), area.size() * 4 / 5);
    // Centres are whole pixels, so an odd remainder may move one of them by a pixel; the sum of
    // both offsets may not exceed 1.
    EXPECT_LE((normal.center() - area.center()).manhattanLength(), 1);

    // The user restores the window and moves and sizes it.
    frame.showNormal();
    const QRect mine(area.left() + 30, area.top() + 40, 500, 380);
    frame.setGeometry(mine);
    // A window system may apply a new geometry later than the call, so the test waits up to a
    // second. Stopping earlier could save the old rectangle.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.geometry() == mine; }, 1000));
    Stop();

    CMainFrame& again = Start();
    EXPECT_TRUE(again.isMaximized()) << "the program always opens maximised";
    // The new frame is maximised, so its geometry() would be the maximised rectangle;
    // normalGeometry() is the one the user left.
    EXPECT_EQ(again.normalGeometry(), mine);
}

// Notes, when the frame is shown, whether its vendor bar is on screen then.
class BarWhenFrameShown : public QObject {
public:
    BarWhenFrameShown() { qApp->installEventFilter(this); }
    ~BarWhenFrameShown() override { qApp->removeEventFilter(this); }
    // Empty until the frame's first show, which also keeps later shows from overwriting the
    // answer. Compared with false, an empty value fails too, so a frame that was never seen cannot
    // pass.
    std::optional<bool> barOnScreen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (auto* frame = qobject_cast<CMainFrame*>(watched);
            frame && event->type() == QEvent::Show && !barOnScreen) {
            // A bar that has no native window of its own yet gives null here and counts as not on
            // screen.
            QWindow* bar = frame->Bar(kVendorBarId)->windowHandle();
            barOnScreen = bar != nullptr && bar->isVisible();
        }
        return false;
    }
};

// Each case leaves the bar floating, restarts, and looks at where it comes back. A place on the
// screen must be kept exactly; for {5000, 4000} only the size must be kept, and the bar has to lie
// within the work area. The settings carry over between cases, so the second one starts with the
// bar already floating and places it anew.
TEST_F(ShellTest, AFloatingBarComesBackWhereItWasLeftOnScreenAndAboveTheFrame) {
    struct Case {
        const char* what;
        QPoint at;
        bool sameplace;
    };
    const Case cases[] = {
        {"on screen", {120, 90}, true},
        {"on a screen no longer there", {5000, 4000}, false},
    };
    for (const Case& c : cases) {
        CMainFrame& frame = Start();
        QToolBar* bar = frame.Bar(kVendorBarId);
        // As the user's drag leaves it: a frameless tool window of its own.
        bar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        bar->move(c.at);
        // Changing the window flags hides a widget, so the bar must be shown again before its
        // geometry is taken and saved.
        bar->show();
        ASSERT_TRUE(bar->isFloating());
        const QRect left = bar->geometry();
        Stop();

        // Created after the first frame has closed, so that it records the show of the restarted
        // frame and not that of the first.
        BarWhenFrameShown watch;
        CMainFrame& again = Start();
        QToolBar* back = again.Bar(kVendorBarId);
        ASSERT_TRUE(back->isFloating()) << c.what;
        EXPECT_TRUE(back->isVisible()) << c.what;
        EXPECT_TRUE(again.IsControlBarVisible(kVendorBarId)) << c.what;
        EXPECT_EQ(watch.barOnScreen, false) << c.what << ": not before the frame";
        ASSERT_NE(back->windowHandle(), nullptr);
        EXPECT_TRUE(back->windowHandle()->isVisible()) << c.what;
        // The transient parent is what tells the window system to keep the bar above the frame. It
        // links native windows, so the bar's own must exist, as asserted above.
        EXPECT_EQ(back->windowHandle()->transientParent(), again.windowHandle()) << c.what;
        const QRect area = again.screen()->availableGeometry();
        EXPECT_TRUE(area.contains(back->geometry())) << c.what;
        EXPECT_EQ(back->size(), left.size()) << c.what;
        if (c.sameplace) {
            EXPECT_EQ(back->geometry(), left) << c.what;
        }
        Stop();
    }
}

// All four files are expected because the test begins without data: a missing file is written at
// close even when its table was never changed. With existing files only the changed ones are
// written, as a later test checks.
TEST_F(ShellTest, ClosingWritesEveryDataFileAndTheSettings) {
    Start();
    Stop();
    for (const char* name : {"Vendors.DDG", "Items.DDG", "Activity.DDG", "Customer.DDG"}) {
        EXPECT_TRUE(std::filesystem::exists(Data(name))) << name;
    }
    auto settings = Settings();
    // The default of -1 is no view number, so 0 can only come from a stored entry.
    EXPECT_EQ(settings->GetProfileInt("View", "Current", -1), 0);
    EXPECT_FALSE(settings->GetProfileString("Toolbars", "State").empty());
}

// --- Data commands -----------------------------------------------------------

class ShellDataTest : public ShellTest {
protected:
    // Two vendors; one item with an order from 1995 and one from 1997.
    void SetUp() override {
        ShellTest::SetUp();
        // The tables are saved to disk here, before a test calls Start(), so the frame loads them
        // as a program would that finds data from an earlier run.
        CVendorData vendors(Data(""));
        EXPECT_EQ(vendors.AddVendor(Vendor("Acme")), 0);
        EXPECT_EQ(vendors.AddVendor(Vendor("Bolt")), 0);
        ASSERT_EQ(vendors.SaveVendors(), 1);
        CInventoryData inventory(Data(""));
        ASSERT_EQ(inventory.AddItem(Item("Widget", "W1", 10, "Acme")), 0);
        // Success is 1 for AddOrdered and for the saves, but 0 for AddVendor and AddItem. The two
        // dates lie on either side of 01/01/1996, the date the purge form opens with, so a purge
        // with it removes exactly one of the two orders.
        ASSERT_EQ(inventory.AddOrdered(Ordered(5), 0, "12/15/1995", 1), 1);
        ASSERT_EQ(inventory.AddOrdered(Ordered(7), 0, "3/4/1997", 1), 1);
        ASSERT_EQ(inventory.WriteInventory(), 1);
    }
};

TEST_F(ShellDataTest, EachViewCommandShowsItsViewUnderItsTitle) {
    // `number` uses the same numbering as ShowView() and the stored current view; 6 does not occur
    // in it.
    const struct {
        int command;
        int number;
        const char* title;
    } cases[] = {
        {ID_VIEW_VENDORS, 0, "Tallyvane - Vendor List"},
        {ID_VIEW_ITEMS, 1, "Tallyvane - Inventory Item List"},
        {ID_VIEW_ITEM_REPORT, 2, "Tallyvane - Inventory Item Report"},
        {ID_VIEW_ACTIVITIES, 3, "Tallyvane - Inventory Activity List"},
        {ID_VIEW_INVENTORY_REPORT, 4, "Tallyvane - Entire Inventory Report"},
        {ID_VIEW_CUSTOMERS, 5, "Tallyvane - Customer List"},
        {ID_VIEW_SALES_REPORT, 7, "Tallyvane - Sales and Stock"},
        {ID_VIEW_REORDER, 8, "Tallyvane - Reorder"},
    };
    CMainFrame& frame = Start();
    for (const auto& c : cases) {
        // From the item list, its first row selected: the item report needs it.
        ASSERT_TRUE(frame.ShowView(1));
        ASSERT_TRUE(frame.RunCommand(c.command)) << c.command;
        EXPECT_EQ(frame.CurrentView(), c.number) << c.command;
        EXPECT_EQ(frame.windowTitle().toStdString(), c.title) << c.command;
    }
}

// Every write replaces its file through a temporary, so a file written has a
// new inode.
std::map<std::string, ino_t> DataInodes(const std::filesystem::path& dir) {
    std::map<std::string, ino_t> inodes;
    for (const char* name : {"Vendors.DDG", "Items.DDG", "Activity.DDG", "Customer.DDG"}) {
        struct stat st {};
        // A file that is not there gets 0, so its first writing shows as a change just like a
        // replacement does.
        inodes[name] = ::stat((dir / name).c_str(), &st) == 0 ? st.st_ino : 0;
    }
    return inodes;
}

TEST_F(ShellDataTest, ClosingWritesOnlyTheFilesThatChangedOrAreMissing) {
    std::filesystem::remove(Data("Customer.DDG"));
    // Taken after the removal, so Customer.DDG stands at 0 here. It is then dropped from both
    // maps, and the remaining three files must compare equal as a whole.
    auto before = DataInodes(Data(""));
    Start();
    Stop();
    auto after = DataInodes(Data(""));
    EXPECT_NE(after["Customer.DDG"], 0u);  // a missing file is written
    after.erase("Customer.DDG");
    before.erase("Customer.DDG");
    EXPECT_EQ(after, before);

    // Opened and closed with nothing changed: nothing is written.
    before = DataInodes(Data(""));
    Start();
    Stop();
    EXPECT_EQ(DataInodes(Data("")), before);

    struct Case {
        const char* change;
        std::function<void(CMainFrame&)> make;
        // The exact set: a file missing from it must not be written. Items.DDG and Activity.DDG go
        // together, so a changed price alone rewrites both.
        std::set<std::string> written;
    } cases[] = {
        {"a vendor",
         [](CMainFrame& f) { EXPECT_EQ(f.Vendors().AddVendor(Vendor("Cog")), 0); },
         {"Vendors.DDG"}},
        {"an item's price",
         [](CMainFrame& f) {
             // The record is a copy, so the new price reaches the inventory only through
             // ReplaceItem().
             ItemRecord item = f.Inventory().GetItems()[0];
             item.sellingPrice += 1;
             EXPECT_EQ(f.Inventory().ReplaceItem(item, 0), 0);
         },
         {"Items.DDG", "Activity.DDG"}},
        {"a sale with a new customer",
         [](CMainFrame& f) {
             // The sale starts zeroed and names a customer who is not on file yet. That adds
             // Customer.DDG to the two files that a sale changes anyway.
             SoldActivity sale{};
             sale.quantity = 1;
             SetField(sale.customer.lastName, "Ames");
             EXPECT_EQ(f.Inventory().AddSold(sale, 0, "1/2/1998", 1), 1);
         },
         {"Items.DDG", "Activity.DDG", "Customer.DDG"}},
        {"a customer",
         [](CMainFrame& f) {
             CustomerRecord c = ZeroRecord<CustomerRecord>();
             SetField(c.lastName, "Zorn");
             EXPECT_EQ(f.Inventory().AddCustomer(c), CInventoryData::kCustomerAdded);
         },
         {"Customer.DDG"}},
    };
    for (const Case& c : cases) {
        // The changes pile up from case to case in the same files, so every case needs a fresh
        // record of the inodes before it starts.
        before = DataInodes(Data(""));
        // The change is made in memory only; nothing here asks for a save, so the writing found
        // afterwards comes from the close.
        c.make(Start());
        Stop();
        after = DataInodes(Data(""));
        for (const auto& [name, inode] : after) {
            // Comparing the two truth values catches both errors: a listed file that was not
            // written, and an unlisted one that was. For "a vendor", Items.DDG must give false on
            // both sides.
            EXPECT_EQ(inode != before[name], c.written.count(name) == 1)
                << c.change << ": " << name;
        }
    }
}

// The form is run three times: with bad input, with the confirmation cancelled, and with it
// accepted. `before` and `rows` are taken first, so that the file and the list on screen can be
// compared with their original state at each stage.
TEST_F(ShellDataTest, PurgeFromTheFrameRemovesOlderActivitiesAndWrites) {
    CMainFrame& frame = Start();
    const std::string before = Read("Activity.DDG");
    const int rows = VendorList()->RowCount();

    // A date that does not read is refused; nothing is removed or written.
    OnNextDialog typeBad([](QDialog& d) {
        auto* edit = d.findChild<QLineEdit*>(QStringLiteral("1049"));
        EXPECT_EQ(edit->text(), "01/01/1996");
        // More than 10 characters keeps the form open.
        edit->setText(QStringLiteral("01/01/19960"));
        ClickOk(d);
        EXPECT_TRUE(d.isVisible());
        // Four characters pass the length check that stopped the 11 of "01/01/19960", so this
        // click gets as far as reading the date. The two messages are expected in that order.
        edit->setText(QStringLiteral("soon"));
        ClickOk(d);
    });
    frame.RunCommand(ID_ACTIVITY_PURGE);
    ASSERT_TRUE(typeBad.Ran());
    ASSERT_EQ(MessageBox::Shown().size(), 2u);
    EXPECT_EQ(MessageBox::Shown()[0].text, "Enter no more than 10 characters.");
    EXPECT_EQ(MessageBox::Shown()[1].title, "Purge Activities");
    EXPECT_EQ(MessageBox::Shown()[1].style, MsgStyle::IconExclamation);
    EXPECT_EQ(frame.Inventory().ActivityCount(), 2u);
    EXPECT_EQ(Read("Activity.DDG"), before);

    // Cancelling the confirmation changes nothing either.
    MessageBox::ClearShown();
    // The answer has to be set before the command, since the confirmation comes up while the
    // command is still running.
    MessageBox::SetNextAnswer(MsgResult::Cancel);
    OnNextDialog keep([](QDialog& d) { ClickOk(d); });
    frame.RunCommand(ID_ACTIVITY_PURGE);
    EXPECT_EQ(frame.Inventory().ActivityCount(), 2u);

    MessageBox::ClearShown();
    MessageBox::SetNextAnswer(MsgResult::Ok);
    // The date is left at 01/01/1996: the order of 12/15/1995 goes, the one of 3/4/1997 stays, and
    // the count falls from 2 to 1.
    OnNextDialog accept([](QDialog& d) {
        SaveScreenshot(d, QStringLiteral("purge_dialog"));
        ClickOk(d);
    });
    frame.RunCommand(ID_ACTIVITY_PURGE);
    ASSERT_EQ(MessageBox::Shown().size(), 1u);
    EXPECT_EQ(MessageBox::Shown()[0].text,
              "You are about to remove all activities which occurred before 01/01/1996");
    EXPECT_EQ(MessageBox::Shown()[0].title, "Purge Activities");
    EXPECT_EQ(MessageBox::Shown()[0].style, MsgStyle::OkCancel);
    EXPECT_EQ(frame.Inventory().ActivityCount(), 1u);
    EXPECT_NE(Read("Activity.DDG"), before);
    // A second inventory loads the files while the frame is still open, so the purge must have
    // written them itself and not left that to the close.
    CInventoryData onDisk(Data(""));
    ASSERT_EQ(onDisk.LoadInventory(), 1);
    EXPECT_EQ(onDisk.ActivityCount(), 1u);
    // The list shown stays as it was until its next refill.
    EXPECT_EQ(frame.CurrentView(), 0);
    EXPECT_EQ(VendorList()->RowCount(), rows);
}

TEST_F(ShellDataTest, RemoveAllAsksThenEmptiesTheItemsAndWrites) {
    CMainFrame& frame = Start();
    // No comes first, while there is still an item to lose; the item must survive it.
    MessageBox::SetNextAnswer(MsgResult::No);
    frame.RunCommand(ID_ITEM_REMOVE_ALL);
    EXPECT_EQ(frame.Inventory().GetAllItems().size(), 1u);

    MessageBox::ClearShown();
    MessageBox::SetNextAnswer(MsgResult::Yes);
    frame.RunCommand(ID_ITEM_REMOVE_ALL);
    const auto& shown = MessageBox::Shown();
    // After Yes there are two messages, the question and then the report that the items are gone.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text,
              "You are about to permanatley remove all items from the inventory. Are you sure "
              "you wish to continue?");
    EXPECT_EQ(shown[0].title, "Remove All Items");
    EXPECT_EQ(shown[0].style, MsgStyle::YesNo);
    EXPECT_EQ(shown[1].text, "All inventory items have been removed.");
    EXPECT_EQ(shown[1].title, "Remove All Items");
    EXPECT_EQ(shown[1].style, MsgStyle::Ok);
    EXPECT_TRUE(frame.Inventory().GetAllItems().empty());
    EXPECT_TRUE(Read("Items.DDG").empty());
}

TEST_F(ShellDataTest, BackupAndRestoreRoundTripThroughTheDialogs) {
    CMainFrame& frame = Start();
    const std::string backup = (dir_ / "copy.inv").string();
    // The path stands for the user's choice in the next file dialog and must be set before the
    // command that opens it.
    FileDialog::SetNextPath(backup);
    frame.RunCommand(ID_FILE_BACKUP_TB);
    ASSERT_EQ(FileDialog::Asked().size(), 1u);
    const FileDialogRequest& save = FileDialog::Asked()[0];
    EXPECT_TRUE(save.save);
    EXPECT_EQ(save.title, "Backup Inventory");
    EXPECT_EQ(save.defaultExtension, "inv");
    EXPECT_EQ(save.fileName, "backup.inv");
    EXPECT_EQ(save.filter, "Inventory Backup Files (*.inv)|*.inv|All Files (*.*)|*.*||");
    EXPECT_EQ(save.flags, FileFlag::HideReadOnly | FileFlag::OverwritePrompt);
    ASSERT_TRUE(std::filesystem::exists(backup));
    EXPECT_TRUE(MessageBox::Shown().empty());

    // Change everything, then restore: No first, which changes nothing.
    EXPECT_EQ(frame.Vendors().RemoveVendor(0), 0);
    frame.Inventory().RemoveAllItems();
    FileDialog::SetNextPath(backup);
    MessageBox::SetNextAnswer(MsgResult::No);
    frame.RunCommand(ID_FILE_RESTORE);
    EXPECT_EQ(frame.Vendors().AllVendors().size(), 1u);

    // The records still hold the dialogs of the backup and of the refused restore; without
    // clearing them the sizes and the [0] entries below would describe those.
    FileDialog::ClearAsked();
    MessageBox::ClearShown();
    FileDialog::SetNextPath(backup);
    MessageBox::SetNextAnswer(MsgResult::Yes);
    // The refused restore used the menu command, this one uses the toolbar's, so both ids are
    // exercised.
    frame.RunCommand(ID_FILE_RESTORE_TB);
    ASSERT_EQ(FileDialog::Asked().size(), 1u);
    const FileDialogRequest& open = FileDialog::Asked()[0];
    EXPECT_FALSE(open.save);
    EXPECT_EQ(open.title, "Restore Inventory");
    EXPECT_EQ(open.defaultExtension, ".inv");
    EXPECT_EQ(open.fileName, "");
    EXPECT_EQ(open.flags, FileFlag::HideReadOnly);
    ASSERT_EQ(MessageBox::Shown().size(), 1u);
    EXPECT_EQ(MessageBox::Shown()[0].text,
              "Continuing with this operation will cause all of the current inventory "
              "information to be overwritten with new information. Do you want to continue?");
    EXPECT_EQ(MessageBox::Shown()[0].title, "Restoring Inventory");
    EXPECT_EQ(MessageBox::Shown()[0].style, MsgStyle::YesNo | MsgStyle::IconQuestion);

    EXPECT_EQ(frame.Vendors().AllVendors().size(), 2u);
    EXPECT_EQ(frame.Inventory().GetAllItems().size(), 1u);
    EXPECT_EQ(frame.Inventory().ActivityCount(), 2u);
    EXPECT_EQ(frame.CurrentView(), 0);
    // Unlike a purge, a restore refills the list on screen: both vendors are back without a change
    // of view.
    EXPECT_EQ(VendorList()->RowCount(), 2);

    // Closing writes the restored tables.
    Stop();
    CVendorData vendors(Data(""));
    ASSERT_EQ(vendors.LoadVendors(), 1);
    EXPECT_EQ(vendors.AllVendors().size(), 2u);
}

TEST_F(ShellDataTest, RestoringAFileThatIsNoBackupChangesNothing) {
    CMainFrame& frame = Start();
    const std::string junk = (dir_ / "junk.inv").string();
    {
        // The block closes the stream, so the bytes are in the file before the restore reads it.
        std::ofstream out(junk, std::ios::binary);
        // The length is given because the text contains zero bytes, at which a plain C string
        // would end after its first byte: 4 bytes and the 7 of "garbage" make 11.
        out << std::string("\x02\x00\x00\x00garbage", 11);
    }
    const std::string vendorsBefore = Read("Vendors.DDG");
    FileDialog::SetNextPath(junk);
    // Yes is ready in case the question is asked. A single message, the refusal, then shows that
    // it was not.
    MessageBox::SetNextAnswer(MsgResult::Yes);
    frame.RunCommand(ID_FILE_RESTORE);
    // Told at once, without first asking to overwrite everything with it.
    ASSERT_EQ(MessageBox::Shown().size(), 1u);
    const ShownMessage& refusal = MessageBox::Shown()[0];
    EXPECT_EQ(refusal.title, "Restoring Inventory");
    EXPECT_EQ(refusal.style, MsgStyle::Ok | MsgStyle::IconExclamation);
    EXPECT_TRUE(refusal.text.starts_with("The file " + junk +
                                         " is not a Tallyvane backup, so nothing was restored."))
        << refusal.text;
    EXPECT_EQ(frame.Vendors().AllVendors().size(), 2u);
    EXPECT_EQ(frame.Inventory().GetAllItems().size(), 1u);
    EXPECT_EQ(frame.Inventory().ActivityCount(), 2u);
    EXPECT_EQ(Read("Vendors.DDG"), vendorsBefore);
}

TEST_F(ShellDataTest, AFailedBackupIsReported) {
    CMainFrame& frame = Start();
    // The parent folder does not exist, so the file cannot be created whatever rights the test
    // runs with.
    FileDialog::SetNextPath((dir_ / "no-such-folder" / "b.inv").string());
    frame.RunCommand(ID_FILE_BACKUP);
    ASSERT_EQ(MessageBox::Shown().size(), 1u);
    EXPECT_EQ(MessageBox::Shown()[0].title, "Backup Inventory");
    EXPECT_NE(MessageBox::Shown()[0].text.find("could not be written"), std::string::npos);
}

TEST_F(ShellDataTest, ADamagedActivityFileIsToldOnceAfterTheSplash) {
    std::string activity = Read("Activity.DDG");
    activity.resize(activity.size() - 30);  // cut inside the last activity
    Write("Activity.DDG", activity);

    StartWatcher watch;
    watch.clock.start();
    Start();
    // No message had come up when the frame appeared, yet there is one after Start() returns, so
    // it was held back until the frame was there.
    EXPECT_EQ(watch.messagesWhenFrameShown, 0u);
    ASSERT_EQ(MessageBox::Shown().size(), 1u);
    const ShownMessage& m = MessageBox::Shown()[0];
    EXPECT_NE(m.text.find("Activity.DDG"), std::string::npos) << m.text;
    EXPECT_NE(m.text.find((Data("Activity.DDG.damaged")).string()), std::string::npos) << m.text;
    EXPECT_EQ(m.style, MsgStyle::IconExclamation);
    EXPECT_TRUE(std::filesystem::exists(Data("Activity.DDG.damaged")));

    // Once: the next start finds a sound file (written at close).
    Stop();
    MessageBox::ClearShown();
    // This start must be silent, which also shows that the close replaced the shortened file with
    // one that loads.
    Start();
    EXPECT_TRUE(MessageBox::Shown().empty());
}

// Directories stand for files that cannot be read (root reads any file).
TEST_F(ShellDataTest, UnreadableFilesAreToldInTheSameMessageAndSurviveTheClose) {
    // The activity file is intact, but it is set aside together with the unreadable items file.
    // Its contents are kept here to check that the copy is exact.
    const std::string activityBefore = Read("Activity.DDG");
    for (const char* name : {"Vendors.DDG", "Items.DDG"}) {
        std::filesystem::remove(Data(name));
        std::filesystem::create_directory(Data(name));
    }
    // The directory is given something inside, so that the check after the close can tell a
    // directory moved with its contents from an empty one made anew.
    std::filesystem::create_directory(Data("Vendors.DDG") / "inside");

    Start();
    // Three files are affected, and they must share one message.
    ASSERT_EQ(MessageBox::Shown().size(), 1u);
    const ShownMessage& m = MessageBox::Shown()[0];
    EXPECT_EQ(m.title, "Damaged Data File");
    const std::string vendorsPart =
        "The data file Vendors.DDG was found damaged (cannot be read: Is "
        "a directory). Its damaged contents were kept in " +
        Data("Vendors.DDG.damaged").string() + ".";
    // Position 0 means that the message begins with the vendors; the other two files may follow
    // anywhere after that.
    EXPECT_EQ(m.text.find(vendorsPart), 0u) << m.text;
    for (const char* name : {"Items.DDG", "Activity.DDG"}) {
        EXPECT_NE(m.text.find(std::string("The data file ") + name), std::string::npos) << m.text;
        EXPECT_NE(m.text.find(Data(std::string(name) + ".damaged").string()), std::string::npos);
    }

    // Closing writes fresh files beside the ones set aside.
    Stop();
    // Asks for a regular file because the directory put there by the test would also count as
    // existing.
    EXPECT_TRUE(std::filesystem::is_regular_file(Data("Vendors.DDG")));
    EXPECT_TRUE(std::filesystem::is_directory(Data("Vendors.DDG.damaged") / "inside"));
    EXPECT_TRUE(std::filesystem::is_directory(Data("Items.DDG.damaged")));
    EXPECT_EQ(Read("Activity.DDG.damaged"), activityBefore);
}

TEST_F(ShellTest, F10OpensTheFirstMenu) {
    CMainFrame& frame = Start();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    // value(0) gives null for an empty menu bar, where an index would be out of range.
    QAction* file = frame.menuBar()->actions().value(0);
    ASSERT_NE(file, nullptr);
    QTest::keyClick(&frame, Qt::Key_F10);
    EXPECT_EQ(frame.menuBar()->activeAction(), file);
    ASSERT_NE(file->menu(), nullptr);
    // The pop-up may appear a little after the key press, so the test allows it up to a second.
    EXPECT_TRUE(QTest::qWaitFor([&] { return file->menu()->isVisible(); }, 1000));
    file->menu()->close();
}

// --- Help ----------------------------------------------------------------------

TEST_F(ShellTest, HelpOpensTheDocumentsFromTheWorkingDirectory) {
    CMainFrame& frame = Start();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    struct Case {
        std::function<void()> ask;
        const char* document;
    };
    // The manual is asked for in three ways, by command, F1 and Shift+F1, and all must lead to the
    // same document. The key presses depend on the window having been activated above.
    const Case cases[] = {
        {[&] { frame.RunCommand(ID_HELP_GETTING_STARTED); }, "tavrin20.doc"},
        {[&] { frame.RunCommand(ID_HELP_MANUAL); }, "manual.doc"},
        {[&] { QTest::keyClick(&frame, Qt::Key_F1); }, "manual.doc"},
        {[&] { QTest::keyClick(&frame, Qt::Key_F1, Qt::ShiftModifier); }, "manual.doc"},
    };
    for (const Case& c : cases) {
        DocumentOpener::ClearAsked();
        // The result is set in advance, so the test sees the path asked for and the frame's
        // reaction without depending on a program to show the document.
        DocumentOpener::SetNextResult(true);
        c.ask();
        ASSERT_EQ(DocumentOpener::Asked().size(), 1u) << c.document;
        EXPECT_EQ(DocumentOpener::Asked()[0], Data(c.document).string());
    }
    EXPECT_TRUE(MessageBox::Shown().empty());

    // The four successful cases left no message, so the single one expected below belongs to this
    // failure.
    DocumentOpener::SetNextResult(false);
    frame.RunCommand(ID_HELP_MANUAL);
    ASSERT_EQ(MessageBox::Shown().size(), 1u);
    EXPECT_EQ(MessageBox::Shown()[0].text,
              "Unable to locate document. Please ensure that the working directory is set "
              "correctly if you are running  this program froma shortcut.");
    EXPECT_EQ(MessageBox::Shown()[0].title, "File Error");
    EXPECT_EQ(MessageBox::Shown()[0].style, MsgStyle::IconExclamation);
}

TEST_F(ShellTest, AHelpDocumentThatNoProgramOpensIsToldAsThereButUnshown) {
    CMainFrame& frame = Start();
    // A desktop with no viewer for Word documents, and chromium as its only
    // browser when there is one: an HTML document goes there, anything else
    // cannot be opened.
    auto desktopWith = [&](bool browser) {
        DocumentOpener::Desktop desktop;
        desktop.query = [](const DesktopCommand& c) -> std::optional<std::string> {
            // The file type is reported as Word for each document, even the HTML one. The first
            // and third cases then differ only in their contents, so it is the contents that must
            // decide whether the browser is used.
            return c.arguments.at(1) == "filetype" ? "application/msword" : "";
        };
        // `browser` is captured by value because the lambda outlives the call to desktopWith()
        // that it belongs to.
        desktop.launch = [browser](const DesktopCommand& c) {
            return browser && c.program == "chromium" ? LaunchOutcome::Started
                                                      : LaunchOutcome::NotStarted;
        };
        desktop.linkDirectory = (dir_ / "links").string();
        return desktop;
    };
    const char* const html = "<!DOCTYPE html><html><title>Manual</title></html>";
    struct Case {
        const char* contents;
        bool browser;
        bool told;
    };
    // HTML with a browser opens; HTML without one, or a Word file even with one, ends in the
    // message.
    const Case cases[] = {
        {html, true, false},
        {html, false, true},
        {"\xD0\xCF\x11\xE0 a Word file", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contents);
        Write("manual.doc", c.contents);
        MessageBox::ClearShown();
        DocumentOpener::ClearAsked();
        // A new desktop is set for each case, since its launcher keeps the browser choice it was
        // made with.
        DocumentOpener::SetDesktop(desktopWith(c.browser));
        frame.RunCommand(ID_HELP_MANUAL);
        ASSERT_EQ(MessageBox::Shown().size(), c.told ? 1u : 0u);
        if (c.told) {
            // The document is there: it is not called missing.
            EXPECT_EQ(MessageBox::Shown()[0].text,
                      "The document " + Data("manual.doc").string() +
                          " is there, but no program to show it is installed. The help "
                          "documents are web pages: install a web browser, such as Firefox, to "
                          "read them.");
            EXPECT_EQ(MessageBox::Shown()[0].title, "File Error");
            EXPECT_EQ(MessageBox::Shown()[0].style, MsgStyle::IconExclamation);
        } else {
            // The list must not be empty before back() is called. The last launch is the one
            // checked, so programs tried before chromium do no harm.
            ASSERT_FALSE(DocumentOpener::Launched().empty());
            EXPECT_EQ(DocumentOpener::Launched().back().program, "chromium");
        }
    }
}

}  // namespace
}  // namespace tavrin::test
