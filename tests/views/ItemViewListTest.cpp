// The item list driven through its commands, as the main frame sends them:
// forms typed into and confirmed, messages answered, and the rows, the
// selection, the colours, the messages and the bytes of the three inventory
// files read back. The files are checked against a second table that makes
// the same changes directly, so each command is seen to change exactly what
// it should.
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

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
#include "resources/ItemTemplates.h"
#include "support/NextDialog.h"
#include "support/Screenshots.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ListViewHost.h"
#include "tests/support/SeenFiles.h"
#include "views/ItemViewList.h"
#include "views/ListHost.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::SeenBytes;
using namespace item_ids;
using test::OnNextDialog;
using Strings = std::vector<std::string>;

// Fixed as "now" in SetUp, so the forms preset "3/10/1997" and the automatic commands date their
// records "03/10/1997", whatever day the tests run.
constexpr std::time_t kToday = 858000000;  // 3/10/1997, midday
// The longest names have 12 characters, which with the terminator fit in 14. FileBytes returns its
// strings in this order, so two of its results can be compared directly. Vendors.DDG is left out:
// Start writes it to Dir() alone, and the reference table has no copy.
constexpr char kInventoryFiles[][14] = {"Items.DDG", "Activity.DDG", "Customer.DDG"};

// An aggregate whose defaults let a test name only the leading fields: {"Bolts"} gets cost 2,
// price 3, reorder quantity 10, level 4 and base 8. The last five are all doubles, so a swapped
// pair still compiles; the order quantity comes before the level. Hammer's 9, 15, 4, 2, 2 reads as
// cost 9, price 15, order 4, level 2, base 2.
struct I {
    const char* name;
    const char* number = "";
    const char* primary = "Acme Tools";
    const char* secondary = "Birch Lumber";
    double cost = 2;
    double price = 3;
    double reorderQuantity = 10;
    double reorderLevel = 4;
    double base = 8;
};

// Starts from ZeroRecord and sets the rest by hand because the raw bytes of a record matter here:
// the large list test writes them straight to a file, and the files are compared byte for byte.
ItemRecord Item(const I& i) {
    ItemRecord r = ZeroRecord<ItemRecord>();
    SetField(r.itemName, i.name);
    SetField(r.itemNumber, i.number);
    SetField(r.primaryVendor, i.primary);
    SetField(r.secondaryVendor, i.secondary);
    r.cost = i.cost;
    r.sellingPrice = i.price;
    r.reorderQuantity = i.reorderQuantity;
    r.reorderLevel = i.reorderLevel;
    r.baseQuantity = i.base;
    // An item without activities has its base quantity in stock. The large list test writes the
    // record without going through AddItem, so the two must already agree.
    r.quantityInStock = i.base;
    return r;
}

// Start writes this record raw to Vendors.DDG.
VendorRecord Vendor(const char* name) {
    VendorRecord r = ZeroRecord<VendorRecord>();
    SetField(r.vendorName, name);
    return r;
}

// Counts the data files a write puts in place: each write renames its
// temporary over the file.
class WriteCounter {
public:
    // Non-blocking, so that the read loop in Replaced ends when the queue is empty instead of
    // waiting for another event. Watching begins here: a counter made after the setup has written
    // its files does not count those writes.
    explicit WriteCounter(const fs::path& dir) : fd_(inotify_init1(IN_NONBLOCK)) {
        // Two kinds of event are needed: a data file arrives by rename, while the journal is
        // appended to in place and is seen only when it is closed after writing.
        inotify_add_watch(fd_, dir.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~WriteCounter() { close(fd_); }
    // The descriptor is owned; a copy would close it a second time.
    WriteCounter(const WriteCounter&) = delete;
    WriteCounter& operator=(const WriteCounter&) = delete;

    // How often `name` was replaced since the counter was made.
    int Replaced(const std::string& name) {
        // The events are read through a cast pointer, so the buffer needs the alignment of
        // inotify_event. It is large enough for many events in one read.
        alignas(inotify_event) char buffer[4096];
        // Drains whatever has queued up since the last call. With nothing left, read returns -1
        // and the loop ends.
        for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* p = buffer; p < buffer + n;) {
                auto* event = reinterpret_cast<inotify_event*>(p);
                // A data file counts when renamed into place; the replaced
                // one's release after the commit is no write of it.
                const std::string_view name = event->len > 0 ? event->name : "";
                // A close after writing counts only for names without the .DDG ending, such as the
                // journal; a rename into place counts for any name. Here `name` is the event's
                // file and hides the parameter.
                if (!name.empty() && ((event->mask & IN_MOVED_TO) != 0 || !name.ends_with(".DDG")))
                    ++counts_[std::string(name)];
                // Events vary in length: a fixed header, then `len` bytes holding the padded name.
                // Stepping by the header alone would land inside the name.
                p += sizeof(inotify_event) + event->len;
            }
        }
        // A running total since the counter was made, not since the last call, so a later check
        // that still finds 1 means that nothing more was written. A name never seen gives 0.
        return counts_[name];
    }
    // How often the items were recorded: Items.DDG replaced or an entry
    // appended to the journal.
    int ItemsRecorded() { return Replaced("Items.DDG") + counts_["Tavrin.journal"]; }

private:
    int fd_;
    std::map<std::string, int> counts_;
};

using TestFrame = testing::ListViewHost;

// Each test drives the view in frame_, which works on dir_, and repeats the expected changes on
// reference_, which works on refDir_. Start must come before Reference() or frame_ is used, as
// both pointers are null until then.
class ItemViewListTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without its folders. The clock is set
    // before any list or form is made, so they all see the same day.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(refDir_.isValid());
        Clock::SetNowForTesting(kToday);
    }
    // The frame goes first, while the fixed time still holds and its folder still exists; the
    // members themselves are destroyed only after this.
    void TearDown() override {
        frame_.reset();
        Clock::SetNowForTesting(std::nullopt);
    }

    // Starts the list over these vendors (in table order) and items; the
    // reference table starts from the same files.
    CItemViewList& Start(std::initializer_list<const char*> vendors,
                         std::initializer_list<I> items) {
        // The vendors go into the file in the order given, not sorted, so a test can see that the
        // forms do the sorting.
        std::string vendorBytes;
        for (const char* name : vendors) {
            const VendorRecord r = Vendor(name);
            vendorBytes.append(reinterpret_cast<const char*>(&r), sizeof r);
        }
        // The stream is a temporary, closed at the end of the statement, so the bytes are in the
        // file before anything opens it.
        std::ofstream(Dir() / "Vendors.DDG", std::ios::binary) << vendorBytes;
        {
            // The block ends the seeding table before its files are copied and opened by the
            // frame. The success values differ: AddItem answers 0, while WriteInventory and
            // LoadInventory answer 1.
            CInventoryData seed(Dir());
            for (const I& i : items) {
                EXPECT_EQ(seed.AddItem(Item(i)), 0);
            }
            EXPECT_EQ(seed.WriteInventory(), 1);
        }
        // copy_file throws if the target exists, so Start can run only once in a test.
        for (const char* file : kInventoryFiles) {
            fs::copy_file(Dir() / file, RefDir() / file);
        }
        // Loaded from the copied files rather than taken over from the seeding table, so both
        // sides start from the same bytes read the same way.
        reference_ = std::make_unique<CInventoryData>(RefDir());
        EXPECT_EQ(reference_->LoadInventory(), 1);
        // Made last, when the vendor and inventory files it opens are in place.
        frame_ = std::make_unique<TestFrame>(Dir(), QSize(760, 260));
        return frame_->ShowList<CItemViewList>();
    }
    // Rows 0, 1 and 2 are Bolts, Hammer and Nails by name. The values are chosen so that other
    // keys give other orders: stock gives Hammer, Bolts, Nails; primary vendor gives Nails, Bolts,
    // Hammer; secondary vendor gives Hammer, Nails, Bolts. Hammer stands exactly at its reorder
    // level of 2, the other two above theirs. Changing a value here upsets many tests below.
    CItemViewList& StartWithThree() {
        return Start({"Birch Lumber", "Acme Tools", "Acme"},
                     {{"Bolts", "B-7", "Acme Tools"},
                      {"Hammer", "H-1", "Birch Lumber", "Acme", 9, 15, 4, 2, 2},
                      {"Nails", "N-3", "Acme", "Acme Tools", 1, 2, 50, 10, 30}});
    }

    fs::path Dir() const { return fs::path(dir_.path().toStdString()); }
    fs::path RefDir() const { return fs::path(refDir_.path().toStdString()); }
    CInventoryData& Reference() { return *reference_; }

    // The three inventory files hold what the reference table writes.
    void ExpectFilesAsReference() {
        // The reference is written only now, so a test must have made all its expected changes on
        // Reference() before calling this. The assertion leaves this helper only, not the test
        // that called it.
        ASSERT_EQ(Reference().WriteInventory(), 1);
        for (const char* file : kInventoryFiles) {
            EXPECT_EQ(SeenBytes(Dir(), file), ReadBytes(RefDir() / file)) << file;
        }
    }
    // Taken before and after a command, the two vectors show that no byte of the inventory files
    // changed.
    std::vector<std::string> FileBytes() const {
        std::vector<std::string> bytes;
        for (const char* file : kInventoryFiles) {
            bytes.push_back(SeenBytes(Dir(), file));
        }
        return bytes;
    }

    // Reads the first column through the model, so it gives the rows as shown: in the current sort
    // and without those a query leaves out.
    static Strings Names(const CItemViewList& view) {
        Strings names;
        const QAbstractItemModel* model = view.model();
        for (int r = 0; r < model->rowCount(); ++r) {
            names.push_back(model->index(r, 0).data().toString().toStdString());
        }
        return names;
    }
    // SelectRow adds to the selection, which is how several rows are picked for the automatic
    // orders. Clearing first makes `rows` the whole selection.
    static void Select(CItemViewList& view, std::initializer_list<int> rows) {
        view.clearSelection();
        for (int row : rows) {
            view.SelectRow(row);
        }
    }
    // Sends key events instead of setting the text, so the field reacts as it does to a user.
    // Clearing first matters where a form presets a value: typing "2.75" after "2.00" would
    // otherwise append to it.
    static void Type(QDialog& d, int id, const QString& text) {
        auto* edit = ControlAs<QLineEdit>(d, id);
        ASSERT_NE(edit, nullptr) << id;
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    static void Press(QDialog& d, int id) {
        QTest::mouseClick(ControlAs<QPushButton>(d, id), Qt::LeftButton);
    }
    // findText matches the whole text by default, so "Acme" does not pick "Acme Tools". A text
    // that is not in the list gives -1, which leaves nothing chosen.
    static void Choose(QDialog& d, int id, const QString& text) {
        auto* combo = ControlAs<QComboBox>(d, id);
        ASSERT_NE(combo, nullptr) << id;
        combo->setCurrentIndex(combo->findText(text));
    }
    // The action is set up before the command because the form opens inside HandleCommand. The
    // result tells whether a form appeared at all, so callers assert it; otherwise the checks
    // inside an action that never ran would pass unnoticed.
    static bool RunWithForm(CItemViewList& view, int command, OnNextDialog::Action action) {
        OnNextDialog next(std::move(action));
        EXPECT_TRUE(view.HandleCommand(command));
        return next.Ran();
    }
    // Aims 5 pixels inside the left edge of the section, at mid height. The click goes to the
    // header's viewport, the widget that receives the mouse, and sectionViewportPosition gives x
    // in its coordinates.
    static void ClickHeader(CItemViewList& view, int column) {
        QHeaderView* header = view.horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    // Types a whole item into the add form.
    static void FillItem(QDialog& d, const QString& name, const QString& number) {
        // The vendors are left as the form presets them, so a test sees the default choice or
        // makes its own. These values must stay equal to those in Typed.
        Type(d, kName, name);
        Type(d, kNumber, number);
        Type(d, kDescription, "Zinc, boxed");
        Type(d, kCost, "1.25");
        Type(d, kSellingPrice, "2.5");
        Type(d, kBaseQuantity, "12");
        Type(d, kReorderQuantity, "6");
        Type(d, kReorderLevel, "3");
    }
    // The record that FillItem's input should produce. The braces follow the order of the struct,
    // not that of the form: order quantity 6, level 3, then base 12. The vendors are passed in
    // because they depend on what the form had chosen.
    static ItemRecord Typed(const char* name, const char* number, const char* primary,
                            const char* secondary) {
        ItemRecord r = Item({name, number, primary, secondary, 1.25, 2.5, 6, 3, 12});
        SetField(r.description, "Zinc, boxed");
        return r;
    }
    // Counts since the last ClearShown, or since the start of the test.
    static std::size_t Messages() { return MessageBox::Shown().size(); }

    // The folders are declared first and so destroyed last, after the table and the frame that
    // work in them.
    QTemporaryDir dir_;
    QTemporaryDir refDir_;
    MessageBox::TestScope messages_;
    FileDialog::TestScope files_;
    PrintDialog::TestScope printing_;
    std::unique_ptr<CInventoryData> reference_;
    // The large list test builds a frame of its own and leaves this one null.
    std::unique_ptr<TestFrame> frame_;
};

TEST_F(ItemViewListTest, EachCommandOpensItsFormOverItsPictureAndCancelChangesNothing) {
    CItemViewList& view = StartWithThree();
    const std::vector<std::string> before = FileBytes();
    // `parented` records which forms belong to the view: the add form and the three recording
    // forms have no parent. The picture is kept as a function and called when compared.
    const struct {
        int command;
        const char* title;
        bool parented;
        int (*picture)();
    } cases[] = {
        {ID_ITEM_ADD, "Add Inventory Item", false, GetGraffitiID},
        {ID_ITEM_ADD_TB, "Add Inventory Item", false, GetGraffitiID},
        {ID_ITEM_MODIFY, "Modify Item Information", true, GetGraffitiID},
        {ID_ITEM_MODIFY_TB, "Modify Item Information", true, GetGraffitiID},
        {ID_ITEM_DETAILS, "Inventory Item Details", true, GetGraffitiID},
        {ID_ITEM_DETAILS_TB, "Inventory Item Details", true, GetGraffitiID},
        {ID_ITEM_SORT, "Sort Inventory Items", true, GetGraffitiID},
        {ID_ITEM_SORT_TB, "Sort Inventory Items", true, GetGraffitiID},
        {ID_ITEM_SEARCH, "Item Search", true, GetGraffitiID},
        {ID_ITEM_SEARCH_TB, "Item Search", true, GetGraffitiID},
        {ID_ITEM_QUERY, "Query Inventory Items", true, GetGraffitiID},
        {ID_ITEM_QUERY_TB, "Query Inventory Items", true, GetGraffitiID},
        {ID_ACTIVITY_SOLD, "Items Sold", false, GetFishtankID},
        {ID_ACTIVITY_PLACE_ORDER, "Place Order", false, GetFishtankID},
        {ID_ACTIVITY_RECEIVE_ORDER, "Receive Order", false, GetFishtankID},
    };
    // Modify, details and the recording forms need a selected row. The middle row is used so that
    // a selection lost or reset to the first row would show.
    Select(view, {1});
    for (const auto& c : cases) {
        EXPECT_TRUE(view.CanHandle(c.command)) << c.command;
        const bool opened = RunWithForm(view, c.command, [&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), c.title);
            EXPECT_EQ(d.parentWidget(), c.parented ? &view : nullptr) << c.command;
            auto* form = qobject_cast<CBitmapDialog*>(&d);
            ASSERT_NE(form, nullptr);
            EXPECT_EQ(form->BitmapId(), c.picture()) << c.command;
            EXPECT_EQ(form->BitmapInstance(), GetInstance());
            if (c.command == ID_ITEM_SORT) {  // the view presets the name
                EXPECT_TRUE(ControlAs<QRadioButton>(d, kSortByName)->isChecked());
            }
            // The typed name must not survive the cancel; the checks of the files and names after
            // the loop would show it.
            if (c.command == ID_ITEM_MODIFY) {
                EXPECT_EQ(ControlAs<QLineEdit>(d, kName)->text(), "Hammer");
                Type(d, kName, "Changed");  // then cancelled
            }
            if (c.command == ID_ACTIVITY_SOLD) {
                EXPECT_EQ(ControlAs<QLabel>(d, recording_ids::kItemName)->text(), "Hammer");
            }
            Press(d, kIdCancel);
        });
        EXPECT_TRUE(opened) << c.command;
        EXPECT_EQ(view.SelectedRow(), 1) << c.command;
    }
    EXPECT_EQ(FileBytes(), before);
    EXPECT_EQ(Names(view), (Strings{"Bolts", "Hammer", "Nails"}));
    EXPECT_TRUE(MessageBox::Shown().empty());
    // These commands open no item form, so they are only asked about here; the tests below run
    // them.
    for (int id : {ID_ITEM_SHOW_ALL, ID_ITEM_REMOVE, ID_ITEM_REMOVE_TB, ID_ITEM_REMOVE_ALL,
                   ID_ACTIVITY_PLACE_AUTO_ORDER, ID_ACTIVITY_RECEIVE_AUTO_ORDER, ID_FILE_PRINT,
                   ID_FILE_EXPORT}) {
        EXPECT_TRUE(view.CanHandle(id)) << id;
    }
    // Commands the list does not take, so CanHandle is shown to refuse as well as accept.
    EXPECT_FALSE(view.CanHandle(ID_VENDOR_ADD));
    EXPECT_FALSE(view.CanHandle(ID_ACTIVITY_PURGE));
}

TEST_F(ItemViewListTest, NextRecordsTheItemSelectsItAndOpensAFreshFormUntilCancel) {
    CItemViewList& view = StartWithThree();
    WriteCounter writes(Dir());
    // Held outside the first action, so that it outlives it and can be asked afterwards whether it
    // ran.
    std::unique_ptr<OnNextDialog> second;
    OnNextDialog first([&](QDialog& d) {
        FillItem(d, "Anvil", "A-9");
        Choose(d, kSecondaryVendor, "Birch Lumber");
        // Pressing Next only ends this form; the next one opens after the action has returned.
        // That is why the second handler can still be set up after the press.
        Press(d, kNext);
        // The next form opens at once, empty, with the first vendor chosen.
        second = std::make_unique<OnNextDialog>([&](QDialog& again) {
            EXPECT_TRUE(ControlAs<QLineEdit>(again, kName)->text().isEmpty());
            EXPECT_EQ(ControlAs<QComboBox>(again, kPrimaryVendor)->currentText(), "Acme");
            EXPECT_EQ(ControlAs<QComboBox>(again, kSecondaryVendor)->currentText(), "Acme");
            Press(again, kIdCancel);
        });
    });
    ASSERT_TRUE(view.HandleCommand(ID_ITEM_ADD));
    EXPECT_TRUE(first.Ran());
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->Ran());
    EXPECT_EQ(Names(view), (Strings{"Anvil", "Bolts", "Hammer", "Nails"}));
    EXPECT_EQ(view.SelectedRow(), 0);
    // One item, one recording: the second form, cancelled, adds none.
    EXPECT_EQ(writes.ItemsRecorded(), 1);

    // The vendors come sorted; the first one is chosen unless changed.
    EXPECT_EQ(Reference().AddItem(Typed("Anvil", "A-9", "Acme", "Birch Lumber")), 0);
    ExpectFilesAsReference();
}

TEST_F(ItemViewListTest, AddWithoutVendorsSaysSoAndOpensNoForm) {
    // An empty vendor list still leaves a Vendors.DDG, with no bytes in it. The item is there to
    // show that having items makes no difference.
    CItemViewList& view = Start({}, {{"Bolts"}});
    OnNextDialog form([](QDialog&) {});
    ASSERT_TRUE(view.HandleCommand(ID_ITEM_ADD_TB));
    EXPECT_FALSE(form.Ran());
    ASSERT_EQ(Messages(), 1u);
    EXPECT_EQ(MessageBox::Shown()[0].text,
              "You must add vendors before you can add inventory items.");
    EXPECT_EQ(MessageBox::Shown()[0].title, "Add Inventory Item");
    EXPECT_EQ(MessageBox::Shown()[0].style, MsgStyle::IconExclamation);
}

TEST_F(ItemViewListTest, AnAddedItemIsFoundByItsNameAsAPrefix) {
    // Sorted by number, Bolts stands before the new Bolt: the search for the
    // new name finds Bolts first and selects its row.
    CItemViewList& view = Start({"Acme"}, {{"Bolts", "B-1"}, {"Washer", "W-1"}});
    // By number the order is B-1, W-1 and then the new Z-9, so the new item lands in row 2 while
    // the match for "Bolt" is in row 0.
    ClickHeader(view, 1);
    ASSERT_TRUE(RunWithForm(view, ID_ITEM_ADD, [](QDialog& d) {
        FillItem(d, "Bolt", "Z-9");
        Press(d, kIdOk);
    }));
    EXPECT_EQ(Names(view), (Strings{"Bolts", "Washer", "Bolt"}));
    EXPECT_EQ(view.SelectedRow(), 0);

    // Under a query that leaves the new item out, nothing is selected.
    ASSERT_TRUE(RunWithForm(view, ID_ITEM_QUERY, [](QDialog& d) {
        Type(d, kName, "washer");
        Press(d, kIdOk);
    }));
    ASSERT_TRUE(RunWithForm(view, ID_ITEM_ADD, [](QDialog& d) {
        FillItem(d, "Clamp", "C-1");
        Press(d, kIdOk);
    }));
    // Adding does not lift the query: Clamp is recorded but not shown.
    EXPECT_EQ(Names(view), Strings{"Washer"});
    EXPECT_EQ(view.SelectedRow(), -1);
}

TEST_F(ItemViewListTest, ModifyChangesTheRowsItemKeepsItsActivitiesAndItsRowSelected) {
    CItemViewList& view = StartWithThree();
    OrderedActivity order = ZeroRecord<OrderedActivity>();
    order.quantity = 5;
    SetField(order.vendor, "Acme");
    // The order goes into both tables, as the reference copied its files before this. Index 2 is
    // Nails in both, and AddOrdered answers 1 on success.
    ASSERT_EQ(frame_->Inventory().AddOrdered(order, 2, "3/1/1997", 1), 1);
    ASSERT_EQ(frame_->Inventory().WriteInventory(), 1);
    ASSERT_EQ(Reference().AddOrdered(order, 2, "3/1/1997", 1), 1);

    Select(view, {2});
    ASSERT_TRUE(RunWithForm(view, ID_ITEM_MODIFY, [](QDialog& d) {
        // The form shows the record's own values and vendors, not the presets of the add form.
        EXPECT_EQ(ControlAs<QLineEdit>(d, kCost)->text(), "1.00");
        EXPECT_EQ(ControlAs<QLineEdit>(d, kBaseQuantity)->text(), "30.00");
        EXPECT_EQ(ControlAs<QComboBox>(d, kPrimaryVendor)->currentText(), "Acme");
        EXPECT_EQ(ControlAs<QComboBox>(d, kSecondaryVendor)->currentText(), "Acme Tools");
        Type(d, kSellingPrice, "2.75");
        Type(d, kBaseQuantity, "40");
        Press(d, kIdOk);
    }));
    ItemRecord changed = Item({"Nails", "N-3", "Acme", "Acme Tools", 1, 2.75, 50, 10, 40});
    // ReplaceItem answers 0 on success, and index 2 still means Nails because the name did not
    // change.
    ASSERT_EQ(Reference().ReplaceItem(changed, 2), 0);
    ExpectFilesAsReference();
    EXPECT_EQ(view.SelectedRow(), 2);
    // The stock is recomputed from the new base and the order kept.
    EXPECT_EQ(view.RowCells(2), (Strings{"Nails", "N-3", "Acme", "$1.00", "40.0", "5.0", "$2.75"}));
}

TEST_F(ItemViewListTest, ModifyThatMovesTheItemInTheSortKeepsItSelectedForTheNextCommand) {
    CItemViewList& view = StartWithThree();
    Select(view, {0});  // Bolts, renamed past the other two
    ASSERT_TRUE(RunWithForm(view, ID_ITEM_MODIFY, [](QDialog& d) {
        Type(d, kName, "Pliers");
        Press(d, kIdOk);
    }));
    // Pliers sorts after Nails, so the changed item moves from row 0 to row 2 and the selection
    // has to follow it. Had it stayed at row 0, the removal below would take Hammer.
    EXPECT_EQ(Names(view), (Strings{"Hammer", "Nails", "Pliers"}));
    EXPECT_EQ(view.SelectedRow(), 2);

    // The remove prompt does not name the item: it must be the one changed.
    MessageBox::SetNextAnswer(MsgResult::Yes);
    ASSERT_TRUE(view.HandleCommand(ID_ITEM_REMOVE));
    EXPECT_EQ(Names(view), (Strings{"Hammer", "Nails"}));

    // A change that takes the item out of the query in force leaves no row
    // selected, rather than another item.
    ASSERT_TRUE(RunWithForm(view, ID_ITEM_QUERY, [](QDialog& d) {
        Type(d, kName, "nails");
        Press(d, kIdOk);
    }));
    ASSERT_EQ(Names(view), Strings{"Nails"});
    Select(view, {0});
    ASSERT_TRUE(RunWithForm(view, ID_ITEM_MODIFY, [](QDialog& d) {
        Type(d, kName, "Tacks");
        Press(d, kIdOk);
    }));
    // Tacks no longer matches the query "nails", so its row is gone.
    EXPECT_EQ(view.SelectedRow(), -1);
}

TEST_F(ItemViewListTest, CommandsThatNeedARowSaySoOrDoNothingAtAll) {
    CItemViewList& view = StartWithThree();
    view.clearSelection();
    const std::vector<std::string> before = FileBytes();
    const struct {
        int command;
        const char* title;  // nullptr: nothing at all
    } cases[] = {
        {ID_ITEM_MODIFY, "Edit Item"},        {ID_ITEM_MODIFY_TB, "Edit Item"},
        {ID_ITEM_REMOVE, "Remove Item"},      {ID_ITEM_DETAILS, "Item Details"},
        {ID_ACTIVITY_SOLD, nullptr},          {ID_ACTIVITY_PLACE_ORDER, nullptr},
        {ID_ACTIVITY_RECEIVE_ORDER, nullptr},
    };
    for (const auto& c : cases) {
        // Cleared on each pass, so the counts and the index 0 below refer to this command alone.
        MessageBox::ClearShown();
        // The action is empty because only Ran matters: no form may open without a row.
        OnNextDialog form([](QDialog&) {});
        ASSERT_TRUE(view.HandleCommand(c.command));
        EXPECT_FALSE(form.Ran()) << c.command;
        if (c.title == nullptr) {
            EXPECT_EQ(Messages(), 0u) << c.command;
            continue;
        }
        ASSERT_EQ(Messages(), 1u) << c.command;
        EXPECT_EQ(MessageBox::Shown()[0].text, "You must first select an item.");
        EXPECT_EQ(MessageBox::Shown()[0].title, c.title);
        EXPECT_EQ(MessageBox::Shown()[0].style, MsgStyle::IconExclamation);
    }
    EXPECT_EQ(FileBytes(), before);
}

TEST_F(ItemViewListTest, RemoveAsksAndSelectsTheRowThatTakesItsPlaceAndRemoveAllKeepsCustomers) {
    CItemViewList& view = StartWithThree();
    // The sale to a new customer gives the removals something to keep: the item and its sale go,
    // the customer must stay.
    SoldActivity sale = ZeroRecord<SoldActivity>();
    sale.quantity = 1;
    SetField(sale.customer.lastName, "Reed");
    ASSERT_EQ(frame_->Inventory().AddSold(sale, 2, "3/2/1997", 1), 1);
    ASSERT_EQ(frame_->Inventory().WriteInventory(), 1);
    ASSERT_EQ(Reference().AddSold(sale, 2, "3/2/1997", 1), 1);

    Select(view, {2});
    MessageBox::SetNextAnswer(MsgResult::No);
    ASSERT_TRUE(view.HandleCommand(ID_ITEM_REMOVE));
    ASSERT_EQ(Messages(), 1u);
    EXPECT_EQ(MessageBox::Shown()[0].text,
              "You are about to permanately remove this item. Are you sure you wish to contine?");
    EXPECT_EQ(MessageBox::Shown()[0].title, "Remove Inventory Item");
    EXPECT_EQ(MessageBox::Shown()[0].style, MsgStyle::YesNo | MsgStyle::IconExclamation);
    // The answer No leaves all three rows.
    EXPECT_EQ(Names(view).size(), 3u);

    // The last row goes with its sale: the new last row is selected.
    MessageBox::SetNextAnswer(MsgResult::Yes);
    ASSERT_TRUE(view.HandleCommand(ID_ITEM_REMOVE_TB));
    EXPECT_EQ(Names(view), (Strings{"Bolts", "Hammer"}));
    EXPECT_EQ(view.SelectedRow(), 1);
    ASSERT_EQ(Reference().RemoveItem(2), 0);
    ExpectFilesAsReference();

    MessageBox::ClearShown();
    MessageBox::SetNextAnswer(MsgResult::Yes);
    ASSERT_TRUE(view.HandleCommand(ID_ITEM_REMOVE_ALL));
    // The question first, then the report that the items are gone.
    ASSERT_EQ(Messages(), 2u);
    EXPECT_EQ(MessageBox::Shown()[0].text,
              "You are about to permanatley remove all items from the inventory. Are you sure you "
              "wish to continue?");
    EXPECT_EQ(MessageBox::Shown()[0].title, "Remove All Items");
    EXPECT_EQ(MessageBox::Shown()[0].style, MsgStyle::YesNo);
    EXPECT_EQ(MessageBox::Shown()[1].text, "All inventory items have been removed.");
    EXPECT_EQ(MessageBox::Shown()[1].title, "Remove All Items");
    EXPECT_EQ(MessageBox::Shown()[1].style, MsgStyle::Ok);
    EXPECT_TRUE(Names(view).empty());
    Reference().RemoveAllItems();
    ExpectFilesAsReference();
    // Reed is still there after both the removal of the item sold and Remove All.
    EXPECT_EQ(frame_->Inventory().GetCustomers().size(), 1u);
}

TEST_F(ItemViewListTest, ColumnClicksSortWithoutWritingAndTheSortFormWrites) {
    CItemViewList& view = StartWithThree();
    const std::vector<std::string> before = FileBytes();
    Select(view, {0});              // Bolts
    // The starting order is by name, so a click that wrongly sorted by cost would show as Nails
    // (1), Bolts (2), Hammer (9).
    for (int column : {3, 5, 6}) {  // cost, ordered, price: no key
        ClickHeader(view, column);
        EXPECT_EQ(Names(view), (Strings{"Bolts", "Hammer", "Nails"})) << column;
        EXPECT_EQ(view.SelectedRow(), 0) << column;
    }
    ClickHeader(view, 4);  // stock: 2, 8, 30
    EXPECT_EQ(Names(view), (Strings{"Hammer", "Bolts", "Nails"}));
    // The selection follows the item, not the row: Bolts moved from row 0 to row 1.
    EXPECT_EQ(view.SelectedRow(), 1);
    ClickHeader(view, 2);  // primary vendor: Acme, Acme Tools, Birch Lumber
    EXPECT_EQ(Names(view), (Strings{"Nails", "Bolts", "Hammer"}));
    // Two real sorts have been made by now, and the files still have the bytes from the start.
    EXPECT_EQ(FileBytes(), before);

    ASSERT_TRUE(RunWithForm(view, ID_ITEM_SORT_TB, [](QDialog& d) {
        QTest::mouseClick(ControlAs<QRadioButton>(d, kSortBySecondaryVendor), Qt::LeftButton);
        Press(d, kIdOk);
    }));
    // Acme (Hammer), Acme Tools (Nails), Birch Lumber (Bolts).
    EXPECT_EQ(Names(view), (Strings{"Hammer", "Nails", "Bolts"}));
    EXPECT_EQ(view.SelectedRow(), 2);
    // The 3 is the sort key for the secondary vendor, not column 3 of the list, which is the cost.
    // The form's sort changes the order in the files, so the reference must be sorted the same
    // way.
    Reference().SortItems(3);
    ExpectFilesAsReference();

    view.clearSelection();
    ClickHeader(view, 0);
    EXPECT_EQ(Names(view), (Strings{"Bolts", "Hammer", "Nails"}));
    // With nothing selected before the sort there is no item to follow, so no row gets selected.
    EXPECT_EQ(view.SelectedRow(), -1);
}

TEST_F(ItemViewListTest, SearchSelectsTheFirstMatchQueryNarrowsAndShowAllKeepsTheItem) {
    CItemViewList& view = StartWithThree();
    auto search = [&](const QString& name, bool tickPrimary, const QString& vendor) {
        ASSERT_TRUE(RunWithForm(view, ID_ITEM_SEARCH, [&](QDialog& d) {
            // Checked on each call, so a box ticked in one search must not come back ticked in the
            // next.
            EXPECT_FALSE(ControlAs<QCheckBox>(d, kUsePrimaryVendor)->isChecked());
            EXPECT_FALSE(ControlAs<QCheckBox>(d, kUseSecondaryVendor)->isChecked());
            Type(d, kName, name);
            Choose(d, kPrimaryVendor, vendor);
            ControlAs<QCheckBox>(d, kUsePrimaryVendor)->setChecked(tickPrimary);
            Press(d, kIdOk);
        }));
    };
    view.clearSelection();
    // "n" finds Nails in row 2 by prefix and in any case. Had the unticked vendor counted, nothing
    // would match, since Nails has Acme as its primary vendor.
    search("n", false, "Birch Lumber");  // the vendor counts only when ticked
    EXPECT_EQ(view.SelectedRow(), 2);
    EXPECT_EQ(Messages(), 0u);

    // An empty name is no condition, so the ticked vendor alone decides: only Hammer has Birch
    // Lumber as its primary vendor.
    search("", true, "Birch Lumber");
    EXPECT_EQ(view.SelectedRow(), 1);

    // The conditions must hold together. Nails fits the name and Hammer the vendor, but no item
    // fits both.
    search("n", true, "Birch Lumber");
    ASSERT_EQ(Messages(), 1u);
    EXPECT_EQ(MessageBox::Shown()[0].text, "No Items match the supplied criteria.");
    EXPECT_EQ(MessageBox::Shown()[0].title, "Search Items");
    EXPECT_EQ(MessageBox::Shown()[0].style, MsgStyle::IconExclamation);
    EXPECT_EQ(view.SelectedRow(), -1);

    // A query matches whole names in any case; the selected item stays.
    Select(view, {2});
    ASSERT_TRUE(RunWithForm(view, ID_ITEM_QUERY, [](QDialog& d) {
        ControlAs<QCheckBox>(d, kUsePrimaryVendor)->setChecked(true);
        Choose(d, kPrimaryVendor, "Acme");
        Press(d, kIdOk);
    }));
    EXPECT_EQ(Names(view), Strings{"Nails"});
    // Nails was selected in row 2 and is now the only row, so the same item has row 0. Show All
    // below brings it back to row 2.
    EXPECT_EQ(view.SelectedRow(), 0);
    ASSERT_TRUE(view.HandleCommand(ID_ITEM_SHOW_ALL));
    EXPECT_EQ(Names(view).size(), 3u);
    EXPECT_EQ(view.SelectedRow(), 2);

    // Nothing selected before the query: nothing selected after it.
    view.clearSelection();
    ASSERT_TRUE(RunWithForm(view, ID_ITEM_QUERY_TB, [](QDialog& d) {
        // The number alone is enough, and the case is ignored here too: "h-1" finds H-1.
        Type(d, kNumber, "h-1");
        Press(d, kIdOk);
    }));
    EXPECT_EQ(Names(view), Strings{"Hammer"});
    EXPECT_EQ(view.SelectedRow(), -1);
}

TEST_F(ItemViewListTest, RecordingFormsRecordAgainstTheSelectedItemAndKeepItsRow) {
    CItemViewList& view = StartWithThree();
    Select(view, {1});  // Hammer
    ASSERT_TRUE(RunWithForm(view, ID_ACTIVITY_PLACE_ORDER, [](QDialog& d) {
        using namespace recording_ids;
        // The presets come from the item: its reorder quantity of 4, today's date and its primary
        // vendor.
        EXPECT_EQ(ControlAs<QLineEdit>(d, kQuantity)->text(), "4.0");
        EXPECT_EQ(ControlAs<QLineEdit>(d, kDate)->text(), "3/10/1997");
        EXPECT_EQ(ControlAs<QComboBox>(d, kVendor)->currentText(), "Birch Lumber");
        Type(d, kQuantity, "3.7");
        Press(d, kIdOk);
    }));
    EXPECT_EQ(view.SelectedRow(), 1);
    EXPECT_EQ(view.RowCells(1)[5], "3.7");

    ASSERT_TRUE(RunWithForm(view, ID_ACTIVITY_RECEIVE_ORDER, [](QDialog& d) {
        using namespace recording_ids;
        // Preset to what is on order, the 3.7 just placed, with the item's cost of 9. The test
        // changes the cost and vendor so that the receipt differs from the presets.
        EXPECT_EQ(ControlAs<QLineEdit>(d, kQuantity)->text(), "3.7");
        EXPECT_EQ(ControlAs<QLineEdit>(d, recording_ids::kReceiptCost)->text(), "9.00");
        Type(d, recording_ids::kReceiptCost, "8.5");
        Choose(d, kVendor, "Acme");
        Press(d, kIdOk);
    }));
    ASSERT_TRUE(RunWithForm(view, ID_ACTIVITY_SOLD, [](QDialog& d) {
        using namespace recording_ids;
        EXPECT_EQ(ControlAs<QLineEdit>(d, kPrice)->text(), "15.00");
        EXPECT_EQ(ControlAs<QLineEdit>(d, kSoldQuantity)->text(), "1");
        // The last name is an editable combo box, not a line edit, so Type cannot fill it.
        ControlAs<QComboBox>(d, kLastName)->setEditText("Reed");
        Type(d, kFirstName, "Tom");
        Type(d, kSoldQuantity, "2");
        Press(d, kIdOk);
    }));
    EXPECT_EQ(view.SelectedRow(), 1);

    // The same three records go into the reference in the order the forms were confirmed, with the
    // date written as the forms preset it.
    OrderedActivity order = ZeroRecord<OrderedActivity>();
    order.quantity = 3.7;
    SetField(order.vendor, "Birch Lumber");
    ASSERT_EQ(Reference().AddOrdered(order, 1, "3/10/1997", 1), 1);
    ReceivedActivity receipt = ZeroRecord<ReceivedActivity>();
    receipt.quantity = 3.7;
    receipt.cost = 8.5;
    SetField(receipt.vendor, "Acme");
    ASSERT_EQ(Reference().AddReceived(receipt, 1, "3/10/1997", 1), 1);
    SoldActivity sale = ZeroRecord<SoldActivity>();
    sale.price = 15;
    // The sale carries the item's cost of 9, not the 8.5 of the receipt before it.
    sale.cost = 9;
    sale.quantity = 2;
    SetField(sale.customer.lastName, "Reed");
    SetField(sale.customer.firstName, "Tom");
    ASSERT_EQ(Reference().AddSold(sale, 1, "3/10/1997", 1), 1);
    ExpectFilesAsReference();
    EXPECT_EQ(frame_->Inventory().GetCustomers().size(), 1u);
}

TEST_F(ItemViewListTest, PlaceAutoOrderAsksOnceAsksAgainAboveTheLevelAndWritesOnce) {
    // Bolts 8 in stock over level 4 (answered No), Hammer 2 over 2, Nails 30
    // over 10 (answered Yes).
    CItemViewList& view = StartWithThree();
    Select(view, {0, 1, 2});
    WriteCounter writes(Dir());
    // The answers are used in order: Yes to the whole command, No for Bolts, Yes for Nails.
    // Hammer, at its level and not above it, is ordered without a question and must use up no
    // answer.
    MessageBox::SetNextAnswer(MsgResult::Yes);
    MessageBox::SetNextAnswer(MsgResult::No);
    MessageBox::SetNextAnswer(MsgResult::Yes);
    ASSERT_TRUE(view.HandleCommand(ID_ACTIVITY_PLACE_AUTO_ORDER));
    ASSERT_EQ(Messages(), 3u);
    EXPECT_EQ(MessageBox::Shown()[0].text,
              "You are about to automatically order all of the currently selected inventory "
              "items. Order quantities are based on each items specific information.  Do you "
              "wish to continue?");
    EXPECT_EQ(MessageBox::Shown()[0].title, "Automatically Place Orders");
    EXPECT_EQ(MessageBox::Shown()[0].style, MsgStyle::YesNo | MsgStyle::IconQuestion);
    EXPECT_EQ(MessageBox::Shown()[1].text,
              "The quantity of item 'Bolts' stocked is above the reorder level.  Do you wish to "
              "order this item anyway?");
    EXPECT_EQ(MessageBox::Shown()[1].title, "Auto Order");
    EXPECT_EQ(MessageBox::Shown()[1].style, MsgStyle::YesNo);
    EXPECT_EQ(MessageBox::Shown()[2].text,
              "The quantity of item 'Nails' stocked is above the reorder level.  Do you wish to "
              "order this item anyway?");
    // Two orders were placed but recorded together, in one write.
    EXPECT_EQ(writes.ItemsRecorded(), 1);
    EXPECT_EQ(view.SelectedRow(), -1);

    // The table index equals the row here, as the list is sorted by name and no query is in force.
    const auto& hammer = frame_->Inventory().ActivitiesOf(1);
    ASSERT_EQ(hammer.size(), 1u);
    EXPECT_EQ(hammer.At(0).kind, kOrdered);
    // The automatic commands write the month with two digits, where the forms preset "3/10/1997".
    // The files are compared byte for byte, so the reference must use this same text.
    EXPECT_EQ(FieldText(hammer.At(0).date), "03/10/1997");
    EXPECT_EQ(hammer.At(0).ordered.quantity, 4);
    EXPECT_EQ(FieldText(hammer.At(0).ordered.vendor), "Birch Lumber");
    EXPECT_TRUE(frame_->Inventory().ActivitiesOf(0).empty());
    ASSERT_EQ(frame_->Inventory().ActivitiesOf(2).size(), 1u);
    EXPECT_EQ(frame_->Inventory().ActivitiesOf(2).At(0).ordered.quantity, 50);
    for (int row : {1, 2}) {
        // Taken as a copy, so the values used for the order do not change when AddOrdered updates
        // the table.
        const ItemRecord item = Reference().GetItems()[static_cast<std::size_t>(row)];
        OrderedActivity order = ZeroRecord<OrderedActivity>();
        order.quantity = item.reorderQuantity;
        SetField(order.vendor, FieldText(item.primaryVendor));
        ASSERT_EQ(Reference().AddOrdered(order, row, "03/10/1997", 1), 1);
    }
    ExpectFilesAsReference();

    // No to the first question: nothing at all.
    Select(view, {0});
    MessageBox::ClearShown();
    MessageBox::SetNextAnswer(MsgResult::No);
    ASSERT_TRUE(view.HandleCommand(ID_ACTIVITY_PLACE_AUTO_ORDER));
    EXPECT_EQ(Messages(), 1u);
    EXPECT_EQ(writes.ItemsRecorded(), 1);

    // No row: the message, and nothing more to record (the files already
    // hold every change).
    view.clearSelection();
    MessageBox::ClearShown();
    // The question comes before the check for a row, so an answer is needed even with nothing
    // selected, and the refusal is the second message.
    MessageBox::SetNextAnswer(MsgResult::Yes);
    ASSERT_TRUE(view.HandleCommand(ID_ACTIVITY_PLACE_AUTO_ORDER));
    ASSERT_EQ(Messages(), 2u);
    EXPECT_EQ(MessageBox::Shown()[1].text, "You must first select an item.");
    EXPECT_EQ(MessageBox::Shown()[1].title, "Automatically Place Orders");
    EXPECT_EQ(MessageBox::Shown()[1].style, MsgStyle::IconExclamation);
    EXPECT_EQ(writes.ItemsRecorded(), 1);
}

TEST_F(ItemViewListTest, ReceiveAutoOrderReceivesWhatIsOnOrderEvenNothingAndWritesOnce) {
    CItemViewList& view = StartWithThree();
    OrderedActivity order = ZeroRecord<OrderedActivity>();
    order.quantity = 5;
    SetField(order.vendor, "Acme");
    ASSERT_EQ(frame_->Inventory().AddOrdered(order, 2, "3/1/1997", 1), 1);
    ASSERT_EQ(frame_->Inventory().WriteInventory(), 1);
    ASSERT_EQ(Reference().AddOrdered(order, 2, "3/1/1997", 1), 1);

    Select(view, {1, 2});
    // Made after the setup has written the order, so that only the command's own write is counted.
    WriteCounter writes(Dir());
    MessageBox::SetNextAnswer(MsgResult::Yes);
    ASSERT_TRUE(view.HandleCommand(ID_ACTIVITY_RECEIVE_AUTO_ORDER));
    ASSERT_EQ(Messages(), 1u);
    EXPECT_EQ(MessageBox::Shown()[0].text,
              "You are about to automatically receive the entire ordered quantity of all of the "
              "currently selected inventory items. Do you wish to continue?");
    EXPECT_EQ(MessageBox::Shown()[0].title, "Automatically Receive Items");
    EXPECT_EQ(MessageBox::Shown()[0].style, MsgStyle::YesNo | MsgStyle::IconQuestion);
    EXPECT_EQ(writes.ItemsRecorded(), 1);
    EXPECT_EQ(view.SelectedRow(), -1);

    // Hammer had nothing on order: a receipt of 0 at its cost.
    for (int row : {1, 2}) {
        // A copy taken before AddReceived, which changes the quantity on order. It gives 0 for
        // Hammer and 5 for Nails.
        const ItemRecord item = Reference().GetItems()[static_cast<std::size_t>(row)];
        ReceivedActivity receipt = ZeroRecord<ReceivedActivity>();
        receipt.quantity = item.quantityOrdered;
        receipt.cost = item.cost;
        SetField(receipt.vendor, FieldText(item.primaryVendor));
        ASSERT_EQ(Reference().AddReceived(receipt, row, "03/10/1997", 1), 1);
    }
    ExpectFilesAsReference();
    const auto& hammer = frame_->Inventory().ActivitiesOf(1);
    ASSERT_EQ(hammer.size(), 1u);
    EXPECT_EQ(hammer.At(0).kind, kReceived);
    EXPECT_EQ(hammer.At(0).received.quantity, 0);
    EXPECT_EQ(hammer.At(0).received.cost, 9);
    // Nails had 5 on order and 30 in stock; after the receipt 0 are on order and 35 in stock.
    EXPECT_EQ(view.RowCells(2)[5], "0.0");
    EXPECT_EQ(view.RowCells(2)[4], "35.0");

    view.clearSelection();
    MessageBox::ClearShown();
    MessageBox::SetNextAnswer(MsgResult::Yes);
    ASSERT_TRUE(view.HandleCommand(ID_ACTIVITY_RECEIVE_AUTO_ORDER));
    ASSERT_EQ(Messages(), 2u);
    EXPECT_EQ(MessageBox::Shown()[1].text, "You must first select an item.");
    EXPECT_EQ(MessageBox::Shown()[1].title, "Automatically Receive Items");
    EXPECT_EQ(writes.ItemsRecorded(), 1);
}

// Whether the painted cell holds a pixel of exactly this colour.
bool CellShows(CItemViewList& view, int row, int column, const QColor& colour) {
    const QImage image = view.viewport()->grab().toImage();
    // Clipped to the picture, so that pixelColor is not asked for a point outside it. A cell
    // wholly outside gives an empty rectangle, and the loops do not run.
    const QRect cell = view.visualRect(view.model()->index(row, column)) & image.rect();
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            // rgb() compares the 8-bit values; comparing the QColor objects would also compare how
            // each colour is stored.
            if (image.pixelColor(x, y).rgb() == colour.rgb()) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(ItemViewListTest, OnOrderShowsTheNameGreenAndStockAtTheLevelShowsRed) {
    // Both items have level 3: the first has 3 in stock, exactly at the level, and the second has
    // 4, just above it.
    CItemViewList& view = Start({"Acme"}, {{"Level", "1", "Acme", "Acme", 1, 1, 1, 3, 3},
                                           {"Over", "2", "Acme", "Acme", 1, 1, 1, 3, 4}});
    OrderedActivity order = ZeroRecord<OrderedActivity>();
    order.quantity = 5;
    ASSERT_EQ(frame_->Inventory().AddOrdered(order, 1, "3/1/1997", 1), 1);
    ASSERT_EQ(frame_->Inventory().WriteInventory(), 1);
    // The order was added to the table directly, without the list knowing. Show All makes it show
    // the new state.
    ASSERT_TRUE(view.HandleCommand(ID_ITEM_SHOW_ALL));
    // Selected rows use the other pair of colours, so the plain ones can be seen only without a
    // selection.
    view.clearSelection();
    const QColor& green = CItemViewList::kOnOrder;
    const QColor& red = CItemViewList::kReorder;
    EXPECT_EQ(green, QColor(0, 155, 0));
    EXPECT_EQ(red, QColor(155, 0, 0));
    EXPECT_EQ(CItemViewList::kOnOrderSelected, QColor(255, 100, 255));
    EXPECT_EQ(CItemViewList::kReorderSelected, QColor(100, 255, 255));

    EXPECT_TRUE(CellShows(view, 0, 4, red));  // 3.0 at level 3
    EXPECT_FALSE(CellShows(view, 1, 4, red));
    EXPECT_TRUE(CellShows(view, 1, 0, green));  // 5 on order
    EXPECT_FALSE(CellShows(view, 0, 0, green));
    // The other columns stay in the window text colour.
    EXPECT_FALSE(CellShows(view, 1, 1, green));
    EXPECT_FALSE(CellShows(view, 0, 5, red));

    view.SelectRow(0);
    view.SelectRow(1);
    EXPECT_TRUE(CellShows(view, 0, 4, CItemViewList::kReorderSelected));
    EXPECT_TRUE(CellShows(view, 1, 0, CItemViewList::kOnOrderSelected));
    // The selected colour replaces the plain one; it is not drawn beside it.
    EXPECT_FALSE(CellShows(view, 0, 4, red));

    // Once the whole order is in, the name is back to normal.
    MessageBox::SetNextAnswer(MsgResult::Yes);
    view.clearSelection();
    view.SelectRow(1);
    ASSERT_TRUE(view.HandleCommand(ID_ACTIVITY_RECEIVE_AUTO_ORDER));
    EXPECT_FALSE(CellShows(view, 1, 0, green));
}

TEST_F(ItemViewListTest, AFailedWriteIsToldAndTheChangeStaysInTheList) {
    CItemViewList& view = StartWithThree();
    // Recording either replaces Items.DDG or appends to the journal, so both ways are made to
    // fail.
    testing::FailingTemporary full("Items.DDG");
    testing::FailingJournal fullToo;
    Select(view, {1});
    // Confirmed as preset, so the order is for Hammer's reorder quantity of 4. The list shows it
    // although it could not be written.
    ASSERT_TRUE(RunWithForm(view, ID_ACTIVITY_PLACE_ORDER, [](QDialog& d) { Press(d, kIdOk); }));
    ASSERT_EQ(Messages(), 1u);
    // Masked, so only the icon is checked and not the buttons.
    EXPECT_EQ(MessageBox::Shown()[0].style & MsgStyle::IconMask, MsgStyle::IconExclamation);
    EXPECT_EQ(view.RowCells(1)[5], "4.0");

    // A thousand rows would tell it once, not once per item.
    MessageBox::ClearShown();
    Select(view, {0, 1, 2});
    MessageBox::SetNextAnswer(MsgResult::Yes);
    ASSERT_TRUE(view.HandleCommand(ID_ACTIVITY_RECEIVE_AUTO_ORDER));
    // The question and one report of the failure, for three rows.
    EXPECT_EQ(Messages(), 2u);
}

// Counts the rows the list asks for.
class CountingItemList : public CItemViewList {
public:
    using CItemViewList::CItemViewList;
    // Counts a row each time its cells are asked for, then answers as the base does. This works
    // because the base calls RowCells virtually.
    std::vector<std::string> RowCells(int row) const override {
        ++fetched;
        return CItemViewList::RowCells(row);
    }
    // Mutable because the counting happens in a const method. The test sets it back to 0 between
    // its two measurements.
    mutable int fetched = 0;
};

TEST_F(ItemViewListTest, AHundredThousandItemsFillWithoutReadingEveryRow) {
    {
        // Written as the file holds them; the load sorts them by name.
        std::ofstream out(Dir() / "Items.DDG", std::ios::binary);
        // Written from "Item 099999" down to "Item 000000", the reverse of the name order, so the
        // load has real sorting to do. The leading zeros make the text order the same as the
        // number order.
        for (int i = 0; i < 100000; ++i) {
            const ItemRecord item = Item({FormatC("Item %06d", 99999 - i).c_str()});
            out.write(reinterpret_cast<const char*>(&item), sizeof item);
        }
    }
    // A local frame instead of Start: this test needs the counting list and has no reference
    // table. The stream above is closed by then, so the file is complete.
    TestFrame frame(Dir(), QSize(760, 260));
    CountingItemList* view = &frame.Show(std::make_unique<CountingItemList>(frame, &frame));
    ASSERT_TRUE(frame.isVisible());
    // Lets the list paint, which is when it fetches the rows it shows.
    QApplication::processEvents();
    EXPECT_EQ(view->model()->rowCount(), 100000);
    EXPECT_EQ(view->SelectedRow(), 0);
    // Far more than a window of this height shows, and far less than 100000, so the limit holds
    // for different fonts but fails if the whole table is read.
    EXPECT_LT(view->fetched, 200);
    view->fetched = 0;
    // Raises the header's signal directly, without a mouse click. All the numbers are empty and so
    // equal, and the sort must leave the items in name order: row 0 stays "Item 000000" and stays
    // selected.
    view->horizontalHeader()->sectionClicked(1);
    QApplication::processEvents();
    EXPECT_LT(view->fetched, 200);
    EXPECT_EQ(view->RowCells(0)[0], "Item 000000");
    EXPECT_EQ(view->SelectedRow(), 0);
}

TEST_F(ItemViewListTest, PrintAndExportTitleTheListInventoryItemList) {
    CItemViewList& view = StartWithThree();
    const fs::path out = Dir() / "items.txt";
    FileDialog::SetNextPath(out.string());
    ASSERT_TRUE(view.HandleCommand(ID_FILE_EXPORT));
    const std::string text = ReadBytes(out);
    // Searching backwards from position 0 can only match at the very start, so a result of 0 means
    // that the text begins with these lines.
    EXPECT_EQ(text.rfind("3/10/1997\r\nInventory Item List\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("Hammer"), std::string::npos);
    EXPECT_NE(text.find("$15.00"), std::string::npos);

    PrintDialog::SetNextPrintToPdf((Dir() / "items.pdf").string());
    ASSERT_TRUE(view.HandleCommand(ID_FILE_PRINT));
    // Printing leaves the text it printed in temp.prn in the data folder. That is what is read
    // back, rather than the PDF.
    EXPECT_EQ(ReadBytes(Dir() / "temp.prn").rfind("3/10/1997\r\nInventory Item List\r\n", 0), 0u);
}

TEST_F(ItemViewListTest, DoubleClickShowsDetailsAndRightDoubleClickModifies) {
    CItemViewList& view = StartWithThree();
    // The test selects no row itself, so the double click has to pick Nails on its own.
    const QPoint row2 = view.visualRect(view.model()->index(2, 1)).center();
    std::string shown;
    {
        // Each handler has its own block, so the first is gone before the second waits for its
        // form.
        OnNextDialog details([&](QDialog& d) {
            shown = d.windowTitle().toStdString() + ": " +
                    ControlAs<QLabel>(d, kName)->text().toStdString() + ", " +
                    ControlAs<QLabel>(d, kDetailsInStock)->text().toStdString();
        });
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, row2);
        EXPECT_TRUE(details.Ran());
    }
    // The details form shows the stock with two decimals, where the list shows one.
    EXPECT_EQ(shown, "Inventory Item Details: Nails, 30.00");
    {
        OnNextDialog modify([&](QDialog& d) {
            shown = d.windowTitle().toStdString() + ": " +
                    ControlAs<QLineEdit>(d, kName)->text().toStdString();
        });
        QTest::mouseDClick(view.viewport(), Qt::RightButton, {}, row2);
        EXPECT_TRUE(modify.Ran());
    }
    EXPECT_EQ(shown, "Modify Item Information: Nails");
}

// With TAVRIN_SCREENSHOTS set, the item list with both colour marks, on a
// selected and on an unselected row.
TEST_F(ItemViewListTest, Screenshot) {
    if (test::ScreenshotFolder().isEmpty()) {
        GTEST_SKIP() << "TAVRIN_SCREENSHOTS not set";
    }
    // The rows cover the cases: Bolts has no mark, Claw Hammer is at its level, the nails are
    // below their level and also on order, and Wood Glue is only on order.
    CItemViewList& view =
        Start({"Acme", "Birch Lumber"},
              {{"Bolts", "B-7", "Acme", "Birch Lumber", 0.12, 0.25, 500, 200, 1200},
               {"Claw Hammer", "H-1", "Birch Lumber", "Acme", 9, 15, 4, 2, 2},
               {"Galvanised Roofing Nails", "N-3", "Acme", "Acme", 1, 2, 50, 10, 6},
               {"Wood Glue", "G-2", "Acme", "Acme", 3.5, 6.25, 12, 4, 20}});
    OrderedActivity order = ZeroRecord<OrderedActivity>();
    order.quantity = 50;
    ASSERT_EQ(frame_->Inventory().AddOrdered(order, 2, "3/1/1997", 1), 1);
    ASSERT_EQ(frame_->Inventory().AddOrdered(order, 3, "3/1/1997", 1), 1);
    ASSERT_EQ(frame_->Inventory().WriteInventory(), 1);
    ASSERT_TRUE(view.HandleCommand(ID_ITEM_SHOW_ALL));
    // The nails carry both marks and are selected; the hammer and the glue show one mark each
    // unselected.
    Select(view, {2});
    view.setCurrentIndex(view.model()->index(2, 0));
    view.setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(test::SaveScreenshot(*frame_, "item_list"));
}

}  // namespace
}  // namespace tavrin
