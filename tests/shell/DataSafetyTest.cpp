// The program over its data directory: one window at a time, failed saves
// told with their file and reason, closing on a failed save, restores and
// safety copies, and a change stopped half-way completed at start.
#include <QApplication>
#include <fstream>
#include <iterator>

#include "data/DataFiles.h"
#include "data/DataFixtures.h"
#include "data/FileCommit.h"
#include "data/SafetyBackup.h"
#include "resources/CommandIds.h"
#include "tests/shell/ShellFixture.h"

namespace tavrin::test {
namespace {

using tavrin::testing::FailingTemporary;
using tavrin::testing::Item;
using tavrin::testing::Ordered;
using tavrin::testing::Vendor;

class DataSafetyTest : public ShellTest {
protected:
    // Two vendors; one item with two orders.
    void SetUp() override {
        ShellTest::SetUp();
        CVendorData vendors(Data(""));
        EXPECT_EQ(vendors.AddVendor(Vendor("Acme")), 0);
        EXPECT_EQ(vendors.AddVendor(Vendor("Bolt")), 0);
        ASSERT_EQ(vendors.SaveVendors(), 1);
        CInventoryData inventory(Data(""));
        ASSERT_EQ(inventory.AddItem(Item("Widget", "W1", 10, "Acme")), 0);
        ASSERT_EQ(inventory.AddOrdered(Ordered(5), 0, "12/15/1995", 1), 1);
        ASSERT_EQ(inventory.WriteInventory(), 1);
    }
    void TearDown() override {
        SetCommitStepHookForTesting({});
        ShellTest::TearDown();
    }

    std::map<std::string, std::string> DataFiles() const {
        std::map<std::string, std::string> files;
        for (const char* name : {"Vendors.DDG", "Items.DDG", "Activity.DDG", "Customer.DDG"})
            files[name] = Read(name);
        return files;
    }
    std::vector<std::filesystem::path> SafetyCopies() const {
        std::vector<std::filesystem::path> copies;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(Data("Backups"), ec))
            copies.push_back(entry.path());
        return copies;
    }
};

TEST_F(DataSafetyTest, ASecondWindowOnTheSameDataQuitsWithoutTouchingAFile) {
    Start();
    const auto before = DataFiles();
    MessageBox::ClearShown();
    CTavrinApp second;
    EXPECT_FALSE(second.InitInstance());
    EXPECT_EQ(second.MainFrame(), nullptr);
    ASSERT_EQ(MessageBox::Shown().size(), 1u);
    const std::string dir = std::filesystem::current_path().string();
    EXPECT_NE(MessageBox::Shown()[0].text.find(dir), std::string::npos);
    EXPECT_NE(MessageBox::Shown()[0].text.find("open in another Tallyvane window"),
              std::string::npos);
    EXPECT_EQ(DataFiles(), before);
}

TEST_F(DataSafetyTest, AFailedSaveIsToldWithFileAndReasonAndCloseAsks) {
    CMainFrame& frame = Start();
    const auto before = DataFiles();
    FailingTemporary full("Activity.DDG");
    MessageBox::ClearShown();
    MessageBox::SetNextAnswer(MsgResult::Yes);
    frame.RunCommand(ID_ITEM_REMOVE_ALL);
    ASSERT_EQ(MessageBox::Shown().size(), 3u);
    EXPECT_EQ(MessageBox::Shown()[1].text,
              "The inventory could not be saved to Activity.DDG in " +
                  std::filesystem::current_path().string() +
                  ": Input/output error. Your change is kept in this window and will be saved "
                  "with your next change or when you close the program.");
    EXPECT_EQ(MessageBox::Shown()[1].title, "Saving Data");
    EXPECT_TRUE(frame.Inventory().GetAllItems().empty());  // as it is in memory
    EXPECT_EQ(DataFiles(), before);

    // No keeps the window open; Yes closes it, and nothing was written.
    MessageBox::ClearShown();
    MessageBox::SetNextAnswer(MsgResult::No);
    EXPECT_FALSE(frame.close());
    ASSERT_EQ(MessageBox::Shown().size(), 1u);
    EXPECT_NE(MessageBox::Shown()[0].text.find("Close anyway"), std::string::npos);
    EXPECT_EQ(MessageBox::Shown()[0].style, MsgStyle::YesNo | MsgStyle::IconExclamation);
    MessageBox::SetNextAnswer(MsgResult::Yes);
    EXPECT_TRUE(frame.close());
    EXPECT_EQ(DataFiles(), before);
}

TEST_F(DataSafetyTest, RestoreWritesAllFourFilesAtOnceAfterASafetyCopy) {
    CMainFrame& frame = Start();
    const auto backedUp = DataFiles();
    const std::string backup = (dir_ / "copy.inv").string();
    FileDialog::SetNextPath(backup);
    frame.RunCommand(ID_FILE_BACKUP);
    EXPECT_EQ(frame.Vendors().RemoveVendor(0), 0);
    frame.Inventory().RemoveAllItems();
    ASSERT_TRUE(WriteAllDataFiles(frame.Vendors(), frame.Inventory()).Saved());
    const auto changed = DataFiles();

    FileDialog::SetNextPath(backup);
    MessageBox::SetNextAnswer(MsgResult::Yes);
    frame.RunCommand(ID_FILE_RESTORE);
    // On file at once, not at the close.
    EXPECT_EQ(Read("Vendors.DDG"), backedUp.at("Vendors.DDG"));
    EXPECT_EQ(Read("Items.DDG"), backedUp.at("Items.DDG"));
    EXPECT_EQ(Read("Activity.DDG"), backedUp.at("Activity.DDG"));
    const auto copies = SafetyCopies();
    ASSERT_EQ(copies.size(), 1u);
    CVendorData vendors(Data(""));
    CInventoryData inventory(Data(""));
    ASSERT_EQ(inventory.ReadBackup(copies[0], vendors), 1);
    EXPECT_EQ(vendors.AllVendors().size(), 1u);  // the data as it was before
    EXPECT_TRUE(inventory.GetAllItems().empty());
}

// Files that are what the window holds are kept by links, not written
// again; the file dialog picks such a copy by any of its files.
TEST_F(DataSafetyTest, ASafetyCopyByLinksIsRestoredByPickingOneOfItsFiles) {
    CMainFrame& frame = Start();
    const auto before = DataFiles();
    MessageBox::SetNextAnswer(MsgResult::Yes);
    frame.RunCommand(ID_ITEM_REMOVE_ALL);
    ASSERT_TRUE(frame.Inventory().GetAllItems().empty());
    const auto copies = SafetyCopies();
    ASSERT_EQ(copies.size(), 1u);
    ASSERT_TRUE(std::filesystem::is_directory(copies[0]));
    for (const auto& [name, bytes] : before) {
        std::ifstream in(copies[0] / name, std::ios::binary);
        EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == bytes) << name;
    }

    FileDialog::SetNextPath((copies[0] / "Items.DDG").string());
    MessageBox::SetNextAnswer(MsgResult::Yes);
    frame.RunCommand(ID_FILE_RESTORE);
    EXPECT_EQ(frame.Inventory().GetAllItems().size(), 1u);
    EXPECT_EQ(frame.Inventory().ActivityCount(), 1u);
    EXPECT_EQ(SafetyCopies().size(), 2u);  // the restore's own
    CVendorData vendors(Data(""));
    CInventoryData inventory(Data(""));
    ASSERT_EQ(inventory.LoadInventory(), 1);
    EXPECT_EQ(inventory.GetAllItems().size(), 1u);  // on file at once
}

// The copy a restore takes is the sixth: the oldest, which may be the one
// being restored, goes only once the restore is over.
TEST_F(DataSafetyTest, TheOldestOfFiveSafetyCopiesCanBeRestored) {
    CMainFrame& frame = Start();
    for (int i = 0; i < 5; ++i) {
        MessageBox::SetNextAnswer(MsgResult::Yes);
        frame.RunCommand(ID_ITEM_REMOVE_ALL);
        ASSERT_EQ(frame.Inventory().AddItem(Item("Widget" + std::to_string(i), "W", 1, "Acme")), 0);
        ASSERT_TRUE(WriteAllDataFiles(frame.Vendors(), frame.Inventory()).Saved());
    }
    auto copies = SafetyCopies();
    ASSERT_EQ(copies.size(), 5u);
    std::sort(copies.begin(), copies.end());
    MessageBox::ClearShown();
    // A file dialog opens files: a copy by links is picked by one of its own.
    FileDialog::SetNextPath(std::filesystem::is_directory(copies[0])
                                ? (copies[0] / "Vendors.DDG").string()
                                : copies[0].string());
    MessageBox::SetNextAnswer(MsgResult::Yes);
    frame.RunCommand(ID_FILE_RESTORE);
    ASSERT_EQ(frame.Inventory().GetAllItems().size(), 1u)
        << (MessageBox::Shown().empty() ? "" : MessageBox::Shown().back().text);
    EXPECT_EQ(frame.Inventory().ActivityCount(), 1u);  // the fixture's item, as it began
    EXPECT_EQ(SafetyCopies().size(), 5u);
    EXPECT_FALSE(std::filesystem::exists(copies[0]));
}

TEST_F(DataSafetyTest, RemoveAllKeepsASafetyCopyOnlyWhenConfirmed) {
    CMainFrame& frame = Start();
    MessageBox::SetNextAnswer(MsgResult::No);
    frame.RunCommand(ID_ITEM_REMOVE_ALL);
    EXPECT_TRUE(SafetyCopies().empty());
    MessageBox::SetNextAnswer(MsgResult::Yes);
    frame.RunCommand(ID_ITEM_REMOVE_ALL);
    const auto copies = SafetyCopies();
    ASSERT_EQ(copies.size(), 1u);
    CVendorData vendors(Data(""));
    CInventoryData inventory(Data(""));
    ASSERT_EQ(inventory.ReadBackup(copies[0], vendors), 1);
    EXPECT_EQ(inventory.GetAllItems().size(), 1u);
    EXPECT_EQ(inventory.ActivityCount(), 1u);
}

// Remove All is one command wherever it is chosen: from the item list it
// once removed every item without a safety copy.
TEST_F(DataSafetyTest, RemoveAllFromEveryViewKeepsASafetyCopyFirst) {
    CMainFrame& frame = Start();
    using namespace view_number;
    for (int view :
         {kVendors, kItems, kItemReport, kActivities, kInventoryReport, kCustomers, kPurchases}) {
        std::filesystem::remove_all(Data("Backups"));
        if (frame.Inventory().GetAllItems().empty()) {
            ASSERT_EQ(frame.Inventory().AddItem(Item("Widget", "W1", 10, "Acme")), 0);
            ASSERT_EQ(frame.Inventory().WriteInventory(), 1);
        }
        if (view == kItemReport) {
            ASSERT_TRUE(frame.ShowView(kItems));  // its first row is selected
            frame.RunCommand(ID_VIEW_ITEM_REPORT);
        } else if (view == kPurchases) {
            frame.ShowCustomerPurchases(ZeroRecord<CustomerRecord>());
        } else {
            ASSERT_TRUE(frame.ShowView(view));
        }
        ASSERT_EQ(frame.CurrentView(), view);
        MessageBox::SetNextAnswer(MsgResult::Yes);
        frame.RunCommand(ID_ITEM_REMOVE_ALL);
        EXPECT_TRUE(frame.Inventory().GetAllItems().empty()) << view;
        const auto copies = SafetyCopies();
        ASSERT_EQ(copies.size(), 1u) << view;
        CVendorData vendors(Data(""));
        CInventoryData inventory(Data(""));
        ASSERT_EQ(inventory.ReadBackup(copies[0], vendors), 1) << view;
        EXPECT_EQ(inventory.GetAllItems().size(), 1u) << view;
    }
}

TEST_F(DataSafetyTest, ABackupOntoADataFileIsRefused) {
    CMainFrame& frame = Start();
    const auto before = DataFiles();
    const std::string lock = Read(".tavrin.lock");
    // The run lock is the window's own while it is open.
    for (const char* name : {"Items.DDG", "Customer.DDG", ".tavrin.lock"}) {
        MessageBox::ClearShown();
        FileDialog::SetNextPath(Data(name).string());
        frame.RunCommand(ID_FILE_BACKUP);
        // After the dialog's own question whether to replace the file.
        ASSERT_EQ(MessageBox::Shown().size(), 2u) << name;
        EXPECT_NE(MessageBox::Shown()[1].text.find("is one of the data files"), std::string::npos);
    }
    EXPECT_EQ(DataFiles(), before);
    EXPECT_EQ(Read(".tavrin.lock"), lock);
}

TEST_F(DataSafetyTest, APrintToAFileOntoADataFileIsRefused) {
    CMainFrame& frame = Start();
    const auto before = DataFiles();
    for (const char* name : {"Vendors.DDG", "Tavrin.commit"}) {
        MessageBox::ClearShown();
        PrintDialog::SetNextPrintToPdf(Data(name).string());
        frame.RunCommand(ID_FILE_PRINT);
        ASSERT_EQ(MessageBox::Shown().size(), 1u) << name;
        EXPECT_NE(MessageBox::Shown()[0].text.find("cannot hold the printout"), std::string::npos);
    }
    EXPECT_EQ(DataFiles(), before);
    EXPECT_FALSE(std::filesystem::exists(Data("Tavrin.commit")));
}

TEST_F(DataSafetyTest, AChangeStoppedHalfWayIsCompletedAtStart) {
    {
        CInventoryData inventory(Data(""));
        ASSERT_EQ(inventory.LoadInventory(), 1);
        ASSERT_EQ(inventory.AddItem(Item("Gadget")), 0);
        // Killed after the first file was replaced.
        int renames = 0;
        SetCommitStepHookForTesting([&](CommitStep step, const std::filesystem::path&) {
            return step == CommitStep::kRename && renames++ == 1 ? StepOutcome::kStop
                                                                 : StepOutcome::kGo;
        });
        EXPECT_EQ(inventory.WriteInventory(), 0);  // stopped half-way
        SetCommitStepHookForTesting({});
    }
    ASSERT_TRUE(CommitRecordStands(Data("")));
    CMainFrame& frame = Start();
    const auto items = frame.Inventory().GetAllItems();
    ASSERT_EQ(items.size(), 2u);
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The order stays with Widget: the activity file is as new as the items.
        EXPECT_EQ(frame.Inventory().ActivitiesOf(static_cast<int>(i)).size(),
                  FieldText(items[i].itemName) == "Widget" ? 1u : 0u);
    }
    EXPECT_FALSE(CommitRecordStands(Data("")));
}

// A record damaged after the first rename: the program must neither load
// the mix nor touch it, and must say what holds what and where the way out is.
TEST_F(DataSafetyTest, AStartOverADamagedChangeStopsAndNamesTheWayOut) {
    {
        CInventoryData inventory(Data(""));
        ASSERT_EQ(inventory.LoadInventory(), 1);
        ASSERT_EQ(inventory.AddItem(Item("Gadget")), 0);
        int renames = 0;
        SetCommitStepHookForTesting([&](CommitStep step, const std::filesystem::path&) {
            return step == CommitStep::kRename && renames++ == 1 ? StepOutcome::kStop
                                                                 : StepOutcome::kGo;
        });
        EXPECT_EQ(inventory.WriteInventory(), 0);  // stopped half-way
        SetCommitStepHookForTesting({});
    }
    const auto record = Data(kCommitRecordName);
    std::filesystem::resize_file(record, std::filesystem::file_size(record) - 10);
    const auto before = DataFiles();
    MessageBox::ClearShown();
    CTavrinApp app;
    EXPECT_FALSE(app.InitInstance());
    ASSERT_EQ(MessageBox::Shown().size(), 1u);
    const std::string& text = MessageBox::Shown()[0].text;
    for (const char* told : {"Items.DDG: new", "Activity.DDG: old; its new data is kept in",
                             "\"tavrin-cli recover\"", "\"tavrin-cli recover --discard\""})
        EXPECT_NE(text.find(told), std::string::npos) << told << "\n" << text;
    EXPECT_EQ(DataFiles(), before);
    EXPECT_TRUE(std::filesystem::exists(record));
}

}  // namespace
}  // namespace tavrin::test
