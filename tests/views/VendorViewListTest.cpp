// The vendor list driven through its commands, as the main frame will send
// them: forms typed into and confirmed, messages answered, and the rows, the
// selection, the messages and the bytes of Vendors.DDG read back.
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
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
#include "resources/VendorTemplates.h"
#include "support/NextDialog.h"
#include "support/Screenshots.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ListViewHost.h"
#include "tests/support/SeenFiles.h"
#include "views/ListHost.h"
#include "views/VendorViewList.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using testing::FileOf;
using testing::ReadBytes;
using testing::SeenBytes;
using testing::WriteBytes;
using namespace vendor_ids;
using test::OnNextDialog;

// Drives a vendor list view through command ids and checks what comes of it. Rec turns a V, whose
// texts default to empty, into a zero-filled record, and the fixture writes such records to
// Vendors.DDG in a temporary directory before it makes the frame and the view. A handler or an
// answer has to be in place before a command is sent, because forms and messages are dealt with
// while the command runs. Afterwards the tests read back the rows, the selected row, the recorded
// messages and the bytes on disk.
struct V {
    const char* name;
    const char* id = "";
    const char* contact = "";
    const char* city = "";
    const char* state = "";
    const char* zip = "";
    const char* phone = "";
};

// A vendor as a form builds it: every byte zero but its texts.
VendorRecord Rec(const V& v) {
    // Zeroed first, so that the fields not named here and the bytes after a short text are known.
    // The tests compare whole files byte for byte, and stray bytes would make equal vendors
    // differ.
    VendorRecord r = ZeroRecord<VendorRecord>();
    SetField(r.vendorName, v.name);
    SetField(r.vendorId, v.id);
    SetField(r.primaryContact, v.contact);
    SetField(r.primaryCity, v.city);
    SetField(r.primaryState, v.state);
    SetField(r.primaryZip, v.zip);
    SetField(r.primaryPhone, v.phone);
    return r;
}

// The four are chosen to tell the rules apart. By name they are already in order; by zip Birch
// (12207) goes last. Acme and Cobalt have the same city but for case, and Delta's city merely
// begins with it. Changing a text here shifts the expected rows in many tests.
const VendorRecord kAcme = Rec({"Acme Tools", "A-1", "Ann", "Portsmouth", "NH", "03801", "555-1"});
const VendorRecord kBirch = Rec({"Birch Lumber", "B-2", "Bob", "Albany", "NY", "12207", "555-2"});
const VendorRecord kCobalt = Rec({"Cobalt Paint", "C-3", "Cid", "portsmouth", "NH", "03802"});
const VendorRecord kDelta = Rec({"Delta Nails", "D-4", "Dee", "Portsmouth East", "NH", "03803"});

using TestFrame = testing::ListViewHost;

class VendorViewListTest : public ::testing::Test {
protected:
    // The fixed time gives the export and print tests a known date for the head of their text.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        Clock::SetNowForTesting(std::time_t{858000000});  // 3/10/1997, midday
    }
    // Drops the fixed time, so that it does not carry over into other tests run in the same
    // process.
    void TearDown() override { Clock::SetNowForTesting(std::nullopt); }

    // Starts the program's list over a Vendors.DDG holding these vendors.
    CVendorViewList& Start(std::initializer_list<VendorRecord> vendors) {
        // Written before the frame is made, since the frame is given this directory to find its
        // vendors in. An empty list of vendors gives a table without rows.
        WriteBytes(VendorFile(), FileOf(vendors));
        frame_ = std::make_unique<TestFrame>(Dir(), QSize(900, 320));
        return frame_->ShowList<CVendorViewList>();
    }
    CVendorViewList& StartWithFour() { return Start({kAcme, kBirch, kCobalt, kDelta}); }

    fs::path Dir() const { return fs::path(dir_.path().toStdString()); }
    fs::path VendorFile() const { return Dir() / "Vendors.DDG"; }
    // Returns a copy read at the time of the call, so a test can keep one from before a command
    // and compare it with a later one.
    std::string FileBytes() const { return SeenBytes(Dir(), "Vendors.DDG"); }

    // The names the list's rows show, top to bottom.
    static std::vector<std::string> Names(const CVendorViewList& view) {
        // Read from column 0 of the model, not from what is painted, so rows scrolled out of sight
        // are included and the order is the one the view shows.
        std::vector<std::string> names;
        const QAbstractItemModel* model = view.model();
        for (int r = 0; r < model->rowCount(); ++r) {
            names.push_back(model->index(r, 0).data().toString().toStdString());
        }
        return names;
    }

    // Replaces the text of a box by key clicks, so the edit control's own input handling takes
    // part. It clears first because an edit form comes filled in, and the keys would otherwise add
    // to the old text. A failed ASSERT returns from this helper alone; the caller carries on.
    static void Type(QDialog& d, int id, const QString& text) {
        auto* edit = ControlAs<QLineEdit>(d, id);
        ASSERT_NE(edit, nullptr) << id;
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // The id must belong to a push button of the form, as the result of the lookup is used
    // unchecked.
    static void Press(QDialog& d, int id) {
        QTest::mouseClick(ControlAs<QPushButton>(d, id), Qt::LeftButton);
    }
    // Runs `command` with `action` driving the form it opens; false when no
    // form opened.
    static bool RunWithForm(CVendorViewList& view, int command, OnNextDialog::Action action) {
        // Set up before the command is sent: the form opens and is driven inside HandleCommand,
        // and by the time that returns it is too late to reach it.
        OnNextDialog next(std::move(action));
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return a bool.
        EXPECT_TRUE(view.HandleCommand(command));
        return next.Ran();
    }
    // Fills in the city alone and leaves the other criteria as the form has them. An empty city
    // therefore confirms the form with no criterion at all.
    static void Query(CVendorViewList& view, const QString& city) {
        ASSERT_TRUE(RunWithForm(view, ID_VENDOR_QUERY, [&](QDialog& d) {
            Type(d, kPrimaryCity, city);
            Press(d, kIdOk);
        }));
    }
    // Clicks 5 pixels inside the left edge of the column, at half the header's height. The
    // position is relative to the viewport, so a list scrolled sideways is allowed for.
    static void ClickHeader(CVendorViewList& view, int column) {
        QHeaderView* header = view.horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

    // Members are destroyed from the last to the first. The frame goes before the three test
    // scopes and the directory, so a view that saves its column widths on the way out still has a
    // place to save them.
    QTemporaryDir dir_;
    MessageBox::TestScope messages_;
    FileDialog::TestScope files_;
    PrintDialog::TestScope printing_;
    std::unique_ptr<TestFrame> frame_;
};

using Strings = std::vector<std::string>;

// Runs the commands that open a form, under both of their ids, with Birch selected, and backs out
// of each form.
TEST_F(VendorViewListTest, EachCommandOpensItsFormOverTheVendorPictureAndCancelChangesNothing) {
    CVendorViewList& view = StartWithFour();
    const std::string before = FileBytes();
    const struct {
        int command;
        const char* title;
    } cases[] = {
        {ID_VENDOR_ADD, "Add A New Vendor"},
        {ID_VENDOR_ADD_TB, "Add A New Vendor"},
        {ID_VENDOR_MODIFY, "Edit Vendor Information"},
        {ID_VENDOR_MODIFY_TB, "Edit Vendor Information"},
        {ID_VENDOR_DETAILS, "Vendor Details"},
        {ID_VENDOR_DETAILS_TB, "Vendor Details"},
        {ID_VENDOR_SORT, "Sort Vendor Information"},
        {ID_VENDOR_SORT_TB, "Sort Vendor Information"},
        {ID_VENDOR_SEARCH, "Vendor Search"},
        {ID_VENDOR_SEARCH_TB, "Vendor Search"},
        {ID_VENDOR_QUERY, "Vendor Query"},
        {ID_VENDOR_QUERY_TB, "Vendor Query"},
    };
    // The modify and details commands need a selected row; without one they show a message and no
    // form opens.
    view.clearSelection();
    view.SelectRow(1);
    for (const auto& c : cases) {
        EXPECT_TRUE(view.CanHandle(c.command));
        const bool opened = RunWithForm(view, c.command, [&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), c.title);
            EXPECT_EQ(d.parentWidget(), &view);
            // An ASSERT in this lambda leaves the lambda only. The form is then not pressed shut
            // here, and the loop goes on to the checks below.
            auto* form = qobject_cast<CBitmapDialog*>(&d);
            ASSERT_NE(form, nullptr);
            EXPECT_EQ(form->BitmapId(), GetMbosID());
            EXPECT_EQ(form->BitmapInstance(), GetInstance());
            if (c.command == ID_VENDOR_SORT) {  // the view presets the name
                EXPECT_TRUE(ControlAs<QRadioButton>(d, kSortByName)->isChecked());
            }
            // Typing before the cancel shows that the text stays in the form: the file and the
            // names are compared with the old ones after the loop.
            if (c.command == ID_VENDOR_MODIFY) {
                EXPECT_EQ(ControlAs<QLineEdit>(d, kName)->text(), "Birch Lumber");
                Type(d, kName, "Changed");  // then cancelled
            }
            // The details form is left by OK, the others by Cancel, so no form that could change
            // the table is confirmed.
            Press(d, d.windowTitle() == "Vendor Details" ? kIdOk : kIdCancel);
        });
        EXPECT_TRUE(opened) << c.command;
        // Cancelling must leave the selection alone too, and the next command in the table relies
        // on row 1 still being selected.
        EXPECT_EQ(view.SelectedRow(), 1) << c.command;
    }
    EXPECT_EQ(FileBytes(), before);
    EXPECT_EQ(Names(view), (Strings{"Acme Tools", "Birch Lumber", "Cobalt Paint", "Delta Nails"}));
    EXPECT_TRUE(MessageBox::Shown().empty());

    // These three open none of the forms in the table above, so here it is only asked whether the
    // view takes them.
    EXPECT_TRUE(view.CanHandle(ID_VENDOR_SHOW_ALL));
    EXPECT_TRUE(view.CanHandle(ID_FILE_PRINT));
    EXPECT_TRUE(view.CanHandle(ID_FILE_EXPORT));
    // Commands that are not the vendor list's are declined: CanHandle says no, and HandleCommand
    // returns false. RunWithForm relies on that result being true for a command that was handled.
    EXPECT_FALSE(view.CanHandle(ID_ITEM_ADD));
    EXPECT_FALSE(view.HandleCommand(ID_VIEW_ITEMS));
}

TEST_F(VendorViewListTest, AddingToAnEmptyTableGivesOneSelectedRowAndItsRecordInTheFile) {
    CVendorViewList& view = Start({});
    EXPECT_EQ(view.SelectedRow(), -1);
    ASSERT_TRUE(RunWithForm(view, ID_VENDOR_ADD, [](QDialog& d) {
        Type(d, kName, "Acme Tools");
        Type(d, kId, "A-1");
        Type(d, kPrimaryContact, "Ann");
        Type(d, kPrimaryCity, "Portsmouth");
        Type(d, kPrimaryState, "NH");
        Type(d, kPrimaryZip, "03801");
        Type(d, kPrimaryPhone, "555-1");
        Press(d, kIdOk);
    }));
    EXPECT_EQ(Names(view), Strings{"Acme Tools"});
    EXPECT_EQ(view.RowCells(0),
              (Strings{"Acme Tools", "A-1", "Ann", "Portsmouth", "NH", "03801", "555-1"}));
    EXPECT_EQ(view.SelectedRow(), 0);
    // Compared as bytes with a record built by Rec, so the fields that were not typed have to
    // reach the file as zeros.
    EXPECT_EQ(FileBytes(), FileOf({kAcme}));
}

TEST_F(VendorViewListTest, AddRefusesANameTheRecordSetCannotHoldAndStoresOneItCan) {
    CVendorViewList& view = Start({});
    ASSERT_TRUE(RunWithForm(view, ID_VENDOR_ADD, [](QDialog& d) {
        // (Typed as an input method would put it there: key clicks are ASCII.)
        ControlAs<QLineEdit>(d, kName)->setText(QStringLiteral("北京五金公司"));
        // Both attempts run in the same form. The first press returns with the form still open, so
        // the lambda can correct the name and press again.
        Press(d, kIdOk);
        // Refused at OK, the name box focused, the form still open.
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.focusWidget(), ControlAs<QLineEdit>(d, kName));
        ControlAs<QLineEdit>(d, kName)->setText(QStringLiteral("Müller & Söhne €"));
        Press(d, kIdOk);
    }));
    // One message for two presses: the second name was accepted without a word.
    ASSERT_EQ(MessageBox::Shown().size(), 1u);
    const std::string& told = MessageBox::Shown()[0].textUtf8;
    // The message spells the name with a space between the characters, so a search for it as typed
    // would fail.
    EXPECT_NE(told.find("北 京 五 金 公 司"), std::string::npos) << told;
    EXPECT_NE(told.find("\"Vendor Name\""), std::string::npos) << told;
    // Stored as the record set's bytes, and shown as typed.
    EXPECT_EQ(Names(view), Strings{"Müller & Söhne €"});
    // In Windows-1252 the three characters outside ASCII take one byte each: FC, F6 and 80. The
    // hex escapes end where they should because the next characters, l, h and the closing quote,
    // are not hex digits.
    EXPECT_NE(FileBytes().find("M\xfcller & S\xf6hne \x80"), std::string::npos);
}

TEST_F(VendorViewListTest, AddSelectsTheFirstVendorOfTheNameAndLandsAtItsSortedPlace) {
    CVendorViewList& view = StartWithFour();
    auto add = [&](const char* name, const char* city) {
        ASSERT_TRUE(RunWithForm(view, ID_VENDOR_ADD, [&](QDialog& d) {
            Type(d, kName, name);
            Type(d, kPrimaryCity, city);
            Press(d, kIdOk);
        }));
    };
    // A name another vendor already has, in another case: the older one is
    // the first of that name in table order.
    add("ACME TOOLS", "Zurich");
    // A name that is already taken is accepted. The two compare as equal without regard to case,
    // so the newer one stands behind the older; by plain byte order the capitals would have come
    // first.
    EXPECT_EQ(Names(view),
              (Strings{"Acme Tools", "ACME TOOLS", "Birch Lumber", "Cobalt Paint", "Delta Nails"}));
    // The selection is looked up by name, so it lands on the older Acme in row 0 and not on the
    // vendor just added in row 1.
    EXPECT_EQ(view.SelectedRow(), 0);

    ClickHeader(view, 3);  // by city
    add("Eagle Glass", "Boston");
    // The order by city is kept for the new row: Boston goes after Albany and before the
    // Portsmouths, which makes it row 1.
    EXPECT_EQ(Names(view)[1], "Eagle Glass");
    EXPECT_EQ(view.SelectedRow(), 1);
    // Four vendors and two added make six records of fixed size, with nothing before or after
    // them.
    EXPECT_EQ(FileBytes().size(), 6 * sizeof(VendorRecord));
}

TEST_F(VendorViewListTest, QueryNarrowsTheListUntilShowAllAndAddsOutsideItOnlyReachTheFile) {
    CVendorViewList& view = StartWithFour();
    view.clearSelection();
    view.SelectRow(2);  // Cobalt
    Query(view, "PORTSMOUTH");
    // Equal in any case, not merely beginning with it.
    EXPECT_EQ(Names(view), (Strings{"Acme Tools", "Cobalt Paint"}));
    // Cobalt was row 2 of the full list and is row 1 of the narrowed one: the selection follows
    // the vendor, not the row number.
    EXPECT_EQ(view.SelectedRow(), 1);  // the vendor selected before

    ASSERT_TRUE(RunWithForm(view, ID_VENDOR_ADD, [](QDialog& d) {
        Type(d, kName, "Zeta Rope");
        Type(d, kPrimaryCity, "Dover");
        Press(d, kIdOk);
    }));
    EXPECT_EQ(Names(view), (Strings{"Acme Tools", "Cobalt Paint"}));
    // The new vendor is not in the list shown, so there is no row to select, and Cobalt does not
    // keep its selection either.
    EXPECT_EQ(view.SelectedRow(), -1);
    EXPECT_EQ(FileBytes(),
              FileOf({kAcme, kBirch, kCobalt, kDelta, Rec({"Zeta Rope", "", "", "Dover"})}));

    // No row selected: the first vendor that matches is selected.
    Query(view, "Albany");
    // Birch was not in the Portsmouth list, so a new query looks through the whole table and does
    // not narrow the earlier result further.
    EXPECT_EQ(Names(view), Strings{"Birch Lumber"});
    EXPECT_EQ(view.SelectedRow(), 0);

    // No criterion at all: nothing matches.
    view.clearSelection();
    Query(view, "");
    EXPECT_TRUE(Names(view).empty());

    ASSERT_TRUE(view.HandleCommand(ID_VENDOR_SHOW_ALL));
    // The four vendors of the start and Zeta, which until now was in the table but not in the
    // list.
    EXPECT_EQ(Names(view).size(), 5u);
    EXPECT_EQ(view.SelectedRow(), -1);

    Query(view, "Dover");
    view.SelectRow(0);
    ASSERT_TRUE(view.HandleCommand(ID_VENDOR_SHOW_ALL));
    EXPECT_EQ(Names(view).size(), 5u);
    // Row 0 of the query's list becomes row 4 of the full one, because Zeta comes last by name.
    EXPECT_EQ(view.SelectedRow(), 4);  // Zeta, kept selected
    EXPECT_TRUE(MessageBox::Shown().empty());
}

TEST_F(VendorViewListTest, ModifyUnderAQueryChangesThatVendorAndCarriesTheNameIntoItems) {
    {
        // In a block of its own, so this table is written and gone before the frame is started on
        // the same directory.
        CInventoryData inventory(Dir());
        ItemRecord item = ZeroRecord<ItemRecord>();
        SetField(item.itemName, "Primer");
        // The item names the vendor about to be renamed and also one that is not, so the test can
        // tell a replaced name from one that must stay.
        SetField(item.primaryVendor, "Cobalt Paint");
        SetField(item.secondaryVendor, "Acme Tools");
        ASSERT_EQ(inventory.AddItem(item), 0);
        ASSERT_EQ(inventory.WriteInventory(), 1);
    }
    CVendorViewList& view = StartWithFour();
    Query(view, "Portsmouth");
    view.clearSelection();
    view.SelectRow(1);  // Cobalt, the third vendor of the table
    ASSERT_TRUE(RunWithForm(view, ID_VENDOR_MODIFY, [](QDialog& d) {
        // Row 1 of the narrowed list is Cobalt, while the second vendor of the table is Birch.
        // Finding Cobalt's city and id here proves that the row was translated to the right
        // vendor.
        EXPECT_EQ(ControlAs<QLineEdit>(d, kPrimaryCity)->text(), "portsmouth");
        EXPECT_EQ(ControlAs<QLineEdit>(d, kId)->text(), "C-3");
        Type(d, kName, "Cobalt Coatings");
        Type(d, kPrimaryCity, "Dover");
        Press(d, kIdOk);
    }));
    const VendorRecord changed = Rec({"Cobalt Coatings", "C-3", "Cid", "Dover", "NH", "03802"});
    // The changed record keeps its place as the third in the file, and its neighbours are
    // untouched.
    EXPECT_EQ(FileBytes(), FileOf({kAcme, kBirch, changed, kDelta}));
    // It no longer matches and has left the list; row 1 is then beyond it.
    EXPECT_EQ(Names(view), Strings{"Acme Tools"});
    EXPECT_EQ(view.SelectedRow(), -1);

    // A second table read from disk, so the check is on what was written and not on what the frame
    // holds in memory.
    CInventoryData reread(Dir());
    ASSERT_EQ(reread.LoadInventory(), 1);
    ASSERT_EQ(reread.GetAllItems().size(), 1u);
    EXPECT_EQ(FieldText(reread.GetAllItems()[0].primaryVendor), "Cobalt Coatings");
    EXPECT_EQ(FieldText(reread.GetAllItems()[0].secondaryVendor), "Acme Tools");

    // Still matching: the same row number stays selected.
    ASSERT_TRUE(view.HandleCommand(ID_VENDOR_SHOW_ALL));
    view.clearSelection();
    view.SelectRow(3);
    ASSERT_TRUE(RunWithForm(view, ID_VENDOR_MODIFY_TB, [](QDialog& d) {
        Type(d, kPrimaryPhone, "555-4");
        Press(d, kIdOk);
    }));
    // Cell 6 is the phone, the last of the seven columns.
    EXPECT_EQ(view.RowCells(3)[6], "555-4");
    EXPECT_EQ(view.SelectedRow(), 3);
}

TEST_F(VendorViewListTest, ModifyThatMovesTheVendorInTheSortKeepsItSelected) {
    CVendorViewList& view = StartWithFour();
    view.clearSelection();
    view.SelectRow(0);  // Acme Tools
    ASSERT_TRUE(RunWithForm(view, ID_VENDOR_MODIFY, [](QDialog& d) {
        Type(d, kName, "Tools Acme");
        Press(d, kIdOk);
    }));
    EXPECT_EQ(Names(view), (Strings{"Birch Lumber", "Cobalt Paint", "Delta Nails", "Tools Acme"}));
    // The new name sorts behind Delta, so the vendor goes from row 0 to row 3 and the selection
    // goes with it.
    EXPECT_EQ(view.SelectedRow(), 3);
}

TEST_F(VendorViewListTest, CommandsThatNeedASelectedRowSaySoAndChangeNothing) {
    CVendorViewList& view = StartWithFour();
    view.clearSelection();
    const std::string before = FileBytes();
    const struct {
        int command;
        const char* title;
    } cases[] = {
        {ID_VENDOR_MODIFY, "Edit Vendor"},
        {ID_VENDOR_REMOVE, "Remove Vendor"},
        {ID_VENDOR_DETAILS, "View Vendor Details"},
    };
    for (const auto& c : cases) {
        // Cleared on each pass, so the count of one below is this command's message alone.
        MessageBox::ClearShown();
        // Armed with an action that does nothing, only to notice a form that opens when none
        // should.
        OnNextDialog form([](QDialog&) {});
        ASSERT_TRUE(view.HandleCommand(c.command));
        EXPECT_FALSE(form.Ran());
        ASSERT_EQ(MessageBox::Shown().size(), 1u);
        EXPECT_EQ(MessageBox::Shown()[0].text, "You must first select a vendor.");
        EXPECT_EQ(MessageBox::Shown()[0].title, c.title);
        EXPECT_EQ(MessageBox::Shown()[0].style, MsgStyle::IconExclamation);
    }
    EXPECT_EQ(FileBytes(), before);
}

TEST_F(VendorViewListTest, RemoveAsksFirstAndSelectsTheRowThatTakesItsPlace) {
    CVendorViewList& view = StartWithFour();
    view.clearSelection();
    view.SelectRow(3);
    // The answer is set before the command, because the question is put and answered while
    // HandleCommand runs.
    MessageBox::SetNextAnswer(MsgResult::No);
    ASSERT_TRUE(view.HandleCommand(ID_VENDOR_REMOVE));
    ASSERT_EQ(MessageBox::Shown().size(), 1u);
    EXPECT_EQ(MessageBox::Shown()[0].text,
              "You are about to permanately remove this vendor. Are you sure you wish to "
              "contine?");
    EXPECT_EQ(MessageBox::Shown()[0].title, "Remove a vendor");
    EXPECT_EQ(MessageBox::Shown()[0].style, MsgStyle::YesNo | MsgStyle::IconExclamation);
    EXPECT_EQ(Names(view).size(), 4u);

    // The last row: the new last row is selected.
    MessageBox::SetNextAnswer(MsgResult::Yes);
    ASSERT_TRUE(view.HandleCommand(ID_VENDOR_REMOVE_TB));
    EXPECT_EQ(Names(view), (Strings{"Acme Tools", "Birch Lumber", "Cobalt Paint"}));
    // With row 3 gone the list ends at row 2, so the selection has to step back by one.
    EXPECT_EQ(view.SelectedRow(), 2);
    EXPECT_EQ(FileBytes(), FileOf({kAcme, kBirch, kCobalt}));

    // A middle row: the next vendor moves up into it.
    view.clearSelection();
    view.SelectRow(1);
    MessageBox::SetNextAnswer(MsgResult::Yes);
    ASSERT_TRUE(view.HandleCommand(ID_VENDOR_REMOVE));
    EXPECT_EQ(Names(view), (Strings{"Acme Tools", "Cobalt Paint"}));
    // The row number stays the same and the vendor behind it changes: Cobalt has moved up from row
    // 2 to row 1.
    EXPECT_EQ(view.SelectedRow(), 1);

    // Under a query, the vendor behind the row leaves the file.
    Query(view, "Portsmouth");
    view.clearSelection();
    view.SelectRow(1);
    MessageBox::SetNextAnswer(MsgResult::Yes);
    ASSERT_TRUE(view.HandleCommand(ID_VENDOR_REMOVE));
    // The table held Acme and Cobalt, and both match the query. Row 1 was Cobalt, so Acme is what
    // remains.
    EXPECT_EQ(FileBytes(), FileOf({kAcme}));

    // The only vendor: an empty list, nothing selected, an empty file.
    view.SelectRow(0);
    MessageBox::SetNextAnswer(MsgResult::Yes);
    ASSERT_TRUE(view.HandleCommand(ID_VENDOR_REMOVE));
    EXPECT_TRUE(Names(view).empty());
    EXPECT_EQ(view.SelectedRow(), -1);
    // Removing the last vendor leaves the file in place with a length of zero; it is not deleted.
    EXPECT_TRUE(fs::exists(VendorFile()));
    EXPECT_EQ(FileBytes(), "");
}

TEST_F(VendorViewListTest, SortCommandWritesTheOrderAndColumnClicksSortWithoutWriting) {
    CVendorViewList& view = StartWithFour();
    const std::string before = FileBytes();
    view.clearSelection();
    view.SelectRow(1);  // Birch

    ClickHeader(view, 6);  // "Phone": no key
    // A click on a column without a sort key changes neither the order nor the selection.
    EXPECT_EQ(Names(view), (Strings{"Acme Tools", "Birch Lumber", "Cobalt Paint", "Delta Nails"}));
    EXPECT_EQ(view.SelectedRow(), 1);

    ClickHeader(view, 3);  // "City"; equal cities keep their order
    // Case is ignored here as well: Albany, then the two Portsmouths with Acme still ahead of
    // Cobalt, then Portsmouth East.
    EXPECT_EQ(Names(view), (Strings{"Birch Lumber", "Acme Tools", "Cobalt Paint", "Delta Nails"}));
    EXPECT_EQ(view.SelectedRow(), 0);
    // A column click reorders the view alone, so the file is still in the order it was started
    // with.
    EXPECT_EQ(FileBytes(), before);

    ASSERT_TRUE(RunWithForm(view, ID_VENDOR_SORT, [](QDialog& d) {
        QTest::mouseClick(ControlAs<QRadioButton>(d, kSortByZip), Qt::LeftButton);
        Press(d, kIdOk);
    }));
    // By zip: 03801, 03802, 03803, 12207. Birch is still the selected vendor and moves from row 0
    // to row 3.
    EXPECT_EQ(Names(view), (Strings{"Acme Tools", "Cobalt Paint", "Delta Nails", "Birch Lumber"}));
    EXPECT_EQ(view.SelectedRow(), 3);
    // Unlike a column click, the sort command rewrites the table in the new order.
    EXPECT_EQ(FileBytes(), FileOf({kAcme, kCobalt, kDelta, kBirch}));

    // No row selected: none afterwards.
    view.clearSelection();
    ClickHeader(view, 0);
    EXPECT_EQ(Names(view)[0], "Acme Tools");
    EXPECT_EQ(view.SelectedRow(), -1);
}

TEST_F(VendorViewListTest, TheFocusRowFollowsTheRowEachRefillSelects) {
    CVendorViewList& view = StartWithFour();
    // A widget gets the keyboard focus only in an active window, so the window is activated and
    // waited for before any focus row is read.
    frame_->activateWindow();
    view.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame_.get()));
    // The focus row once the command's forms and messages are gone and the
    // focus is back in the list.
    auto focusRow = [&] {
        // Lets the event loop run for a moment, so that focus changes still queued are delivered.
        // The current index is the focus row, which Qt keeps apart from the selection.
        QTest::qWait(10);
        return view.currentIndex().row();
    };
    EXPECT_EQ(focusRow(), 0);

    ClickHeader(view, 3);  // by city: Birch, Acme, Cobalt, Delta
    ASSERT_TRUE(RunWithForm(view, ID_VENDOR_ADD, [](QDialog& d) {
        Type(d, kName, "Eagle Glass");
        Type(d, kPrimaryCity, "Boston");
        Press(d, kIdOk);
    }));
    EXPECT_EQ(view.SelectedRow(), 1) << "add";
    EXPECT_EQ(focusRow(), 1) << "add";

    view.clearSelection();
    // By city the rows are now Birch, Eagle, Acme, Cobalt, Delta, so row 3 is Cobalt. A new phone
    // does not move it.
    view.SelectRow(3);
    ASSERT_TRUE(RunWithForm(view, ID_VENDOR_MODIFY, [](QDialog& d) {
        Type(d, kPrimaryPhone, "555-9");
        Press(d, kIdOk);
    }));
    EXPECT_EQ(view.SelectedRow(), 3) << "modify";
    EXPECT_EQ(focusRow(), 3) << "modify";

    MessageBox::SetNextAnswer(MsgResult::Yes);
    ASSERT_TRUE(view.HandleCommand(ID_VENDOR_REMOVE));
    // Cobalt is gone and Delta has moved up into row 3, now the last of four rows.
    EXPECT_EQ(view.SelectedRow(), 3) << "remove";
    EXPECT_EQ(focusRow(), 3) << "remove";

    ASSERT_TRUE(RunWithForm(view, ID_VENDOR_SORT, [](QDialog& d) {
        QTest::mouseClick(ControlAs<QRadioButton>(d, kSortByName), Qt::LeftButton);
        Press(d, kIdOk);
    }));
    // By name the rows are Acme, Birch, Delta, Eagle, so Delta goes from row 3 to row 2 and the
    // focus row has to follow.
    ASSERT_EQ(Names(view)[view.SelectedRow()], "Delta Nails") << "sort";
    EXPECT_EQ(focusRow(), view.SelectedRow()) << "sort";
}

TEST_F(VendorViewListTest, SearchSelectsTheFirstMatchOrSaysNoneMatches) {
    CVendorViewList& view = StartWithFour();
    auto search = [&](const QString& city) {
        ASSERT_TRUE(RunWithForm(view, ID_VENDOR_SEARCH_TB, [&](QDialog& d) {
            Type(d, kPrimaryCity, city);
            Press(d, kIdOk);
        }));
    };
    view.clearSelection();
    search("portsmouth east");
    // Only Delta's city equals the criterion, and case is ignored.
    EXPECT_EQ(view.SelectedRow(), 3);
    EXPECT_TRUE(MessageBox::Shown().empty());

    search("Boston");
    ASSERT_EQ(MessageBox::Shown().size(), 1u);
    EXPECT_EQ(MessageBox::Shown()[0].text, "No vendors match the supplied criteria.");
    EXPECT_EQ(MessageBox::Shown()[0].title, "Search Vendors");
    EXPECT_EQ(MessageBox::Shown()[0].style, MsgStyle::IconExclamation);
    // A search that finds nothing also drops the selection the earlier search made on row 3.
    EXPECT_EQ(view.SelectedRow(), -1);
    EXPECT_EQ(Names(view).size(), 4u);  // neither filtered nor reordered

    // Found in the table but not in the query's list: nothing to select.
    Query(view, "Albany");
    search("Portsmouth");
    EXPECT_EQ(Names(view), Strings{"Birch Lumber"});
    // The query had left Birch selected in row 0. The search finds a Portsmouth vendor in the
    // table, but as that vendor has no row here, the selection ends up empty and the query stays
    // in force.
    EXPECT_EQ(view.SelectedRow(), -1);
}

TEST_F(VendorViewListTest, DoubleClickShowsDetailsAndRightDoubleClickEditsTheRow) {
    CVendorViewList& view = StartWithFour();
    // The middle of a cell in row 2, in viewport coordinates. It serves both double clicks, as the
    // order of the rows does not change between them.
    const QPoint row2 = view.visualRect(view.model()->index(2, 1)).center();
    std::string shown;
    {
        OnNextDialog details([&](QDialog& d) {
            shown = d.windowTitle().toStdString() + ": " +
                    ControlAs<QLabel>(d, kDetailsName)->text().toStdString();
        });
        // Sent to the viewport, which is where an item view receives its mouse events.
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, row2);
        EXPECT_TRUE(details.Ran());
    }
    EXPECT_EQ(shown, "Vendor Details: Cobalt Paint");
    {
        OnNextDialog edit([&](QDialog& d) {
            shown = d.windowTitle().toStdString() + ": " +
                    ControlAs<QLineEdit>(d, kName)->text().toStdString();
        });
        QTest::mouseDClick(view.viewport(), Qt::RightButton, {}, row2);
        EXPECT_TRUE(edit.Ran());
    }
    EXPECT_EQ(shown, "Edit Vendor Information: Cobalt Paint");
    EXPECT_TRUE(MessageBox::Shown().empty());
}

TEST_F(VendorViewListTest, ColumnWidthsOutliveTheView) {
    CVendorViewList& first = StartWithFour();
    EXPECT_EQ(first.ColumnWidth(0), 133);
    EXPECT_EQ(first.ColumnWidth(4), 50);
    first.SetColumnWidth(0, 210);
    first.SetColumnWidth(5, 0);  // dragged shut
    frame_->CloseView();
    // The fallback of -1 tells a width that was never saved from one saved as 0, which column 5
    // needs.
    EXPECT_EQ(frame_->Settings().GetProfileInt("Vendor", "Column0", -1), 210);
    EXPECT_EQ(frame_->Settings().GetProfileInt("Vendor", "Column5", -1), 0);
    // Column 6 was not touched, and its width is saved all the same.
    EXPECT_EQ(frame_->Settings().GetProfileInt("Vendor", "Column6", -1), 133);

    CVendorViewList& second = frame_->ShowList<CVendorViewList>();
    EXPECT_EQ(second.ColumnWidth(0), 210);
    EXPECT_EQ(second.ColumnWidth(5), 0);
    // A saved 0 is taken as a real width and comes back as a hidden column, not as the default of
    // 133.
    EXPECT_TRUE(second.isColumnHidden(5));
    EXPECT_EQ(second.ColumnWidth(1), 133);
}

// A line of the list text: `cells` written from their column starts.
std::string Line(std::initializer_list<std::pair<int, const char*>> cells) {
    // A line is 80 spaces with the texts laid over them. Each text replaces as many characters as
    // it has, so the length stays 80 as long as the text ends within the line; a later cell
    // overwrites an earlier one that runs into it.
    std::string line(80, ' ');
    for (const auto& [start, text] : cells) {
        line.replace(static_cast<std::size_t>(start), std::strlen(text), text);
    }
    return line + "\r\n";
}

TEST_F(VendorViewListTest, ExportWritesTheListAsTextToTheChosenFile) {
    CVendorViewList& view = Start({kAcme, kBirch});
    const fs::path out = Dir() / "vendors.txt";
    // Queued before the command, which asks for the path while it runs.
    FileDialog::SetNextPath(out.string());
    ASSERT_TRUE(view.HandleCommand(ID_FILE_EXPORT));
    ASSERT_EQ(FileDialog::Asked().size(), 1u);
    const FileDialogRequest& asked = FileDialog::Asked()[0];
    EXPECT_TRUE(asked.save);
    EXPECT_EQ(asked.defaultExtension, "txt");
    EXPECT_EQ(asked.fileName, "*.txt");
    EXPECT_EQ(asked.filter, "");
    EXPECT_EQ(asked.flags, FileFlag::HideReadOnly | FileFlag::OverwritePrompt);

    // Widths 133 x 5 and 50 x 2 share 80 characters as 13, 13, 13, 13, 5, 5, 13.
    const std::string expected = "3/10/1997\r\nVendor List\r\n\r\n" +
                                 Line({{0, "Vendor Name"},
                                       {13, "Vendor ID"},
                                       {26, "Primary Contact"},
                                       {39, "City"},
                                       {52, "State"},
                                       {57, "Zip"},
                                       {62, "Phone"}}) +
                                 std::string(80, '-') + "\r\n" +
                                 Line({{0, "Acme Tools"},
                                       {13, "A-1"},
                                       {26, "Ann"},
                                       {39, "Portsmouth"},
                                       {52, "NH"},
                                       {57, "03801"},
                                       {62, "555-1"}}) +
                                 Line({{0, "Birch Lumber"},
                                       {13, "B-2"},
                                       {26, "Bob"},
                                       {39, "Albany"},
                                       {52, "NY"},
                                       {57, "12207"},
                                       {62, "555-2"}});
    // The widths add up to 5 x 133 + 2 x 50 = 765. A wide column gets 80 x 133 / 765 = 13.9, cut
    // to 13, and a narrow one 80 x 50 / 765 = 5.2, cut to 5. The columns thus start at 0, 13, 26,
    // 39, 52, 57 and 62 and fill 75 characters, and the last 5 stay blank.
    EXPECT_EQ(ReadBytes(out), expected);

    // Cancelling writes nothing.
    fs::remove(out);
    // The first export's file was removed above; left there, it would look like one written after
    // the cancel.
    FileDialog::SetNextCancel();
    ASSERT_TRUE(view.HandleCommand(ID_FILE_EXPORT));
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(VendorViewListTest, PrintWritesTheWorkingFileAndPrintsItToPdf) {
    CVendorViewList& view = StartWithFour();
    const fs::path pdf = Dir() / "vendors.pdf";
    PrintDialog::SetNextPrintToPdf(pdf.string());
    ASSERT_TRUE(view.HandleCommand(ID_FILE_PRINT));
    EXPECT_EQ(PrintDialog::Asked().size(), 1u);
    // The working file is still in the data directory after printing, so its text can be checked
    // without reading the PDF.
    const std::string prn = ReadBytes(Dir() / "temp.prn");
    // With a start position of 0, rfind can match nowhere but at the beginning, so this tests that
    // the text starts with the date and the title.
    EXPECT_EQ(prn.rfind("3/10/1997\r\nVendor List\r\n", 0), 0u);
    EXPECT_NE(prn.find("Delta Nails"), std::string::npos);
    ASSERT_TRUE(fs::exists(pdf));
    ASSERT_GT(fs::file_size(pdf), 0u);

    // What follows needs an outside program. The checks on the working file and on the PDF's size
    // come first, so they are made even where the rest is skipped.
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty()) {
        GTEST_SKIP() << "pdftotext not installed: the PDF's text is not checked";
    }
    QProcess extract;
    // The final dash sends the text to standard output, and -layout keeps the columns side by
    // side.
    extract.start(pdftotext, {"-layout", QString::fromStdString(pdf.string()), "-"});
    ASSERT_TRUE(extract.waitForFinished(20000));
    const std::string text = extract.readAllStandardOutput().toStdString();
    EXPECT_NE(text.find("Vendor List"), std::string::npos) << text;
    EXPECT_NE(text.find("Birch Lumber"), std::string::npos) << text;
    EXPECT_NE(text.find("Delta Nails"), std::string::npos) << text;
    // pdftotext ends each page with a form feed. If the first one is also the last character,
    // there is a single page.
    EXPECT_EQ(text.find('\f'), text.size() - 1) << "one page";
}

// With TAVRIN_SCREENSHOTS set, the vendor list as a user sees it.
TEST_F(VendorViewListTest, Screenshot) {
    // Makes pictures to look at and compares them with nothing, so it is skipped unless a folder
    // is given.
    if (test::ScreenshotFolder().isEmpty()) {
        GTEST_SKIP() << "TAVRIN_SCREENSHOTS not set";
    }
    CVendorViewList& view =
        Start({kAcme, kBirch, kCobalt, kDelta,
               Rec({"Northwind Hardware and Fastener Supply Co", "NW-77", "Maria Anders", "Seattle",
                    "WA", "98101", "206-555-0100"})});
    view.clearSelection();
    view.SelectRow(1);
    view.setCurrentIndex(view.model()->index(1, 0));
    view.setFocus();
    // Lets the pending paint and focus events run, so the picture shows the state just set.
    QApplication::processEvents();
    EXPECT_TRUE(test::SaveScreenshot(*frame_, "vendor_list"));
    // The focus on another row than the selected one.
    view.selectionModel()->setCurrentIndex(view.model()->index(3, 0),
                                           QItemSelectionModel::NoUpdate);
    // NoUpdate moves the current index to row 3 and leaves row 1 selected, so the second picture
    // shows the two marks on different rows.
    QApplication::processEvents();
    EXPECT_TRUE(test::SaveScreenshot(*frame_, "vendor_list_focus_apart"));
}

}  // namespace
}  // namespace tavrin
