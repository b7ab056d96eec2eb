// Data files that another program cuts short while they are read, and
// fixed-record files far longer than any shop's: both end as a reported read
// failure, never as a crash, a misread table or a silent pass.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "data/FileDamage.h"
#include "data/InventoryData.h"
#include "data/VendorData.h"
#include "tests/data/DataFixtures.h"

namespace tavrin::testing {
namespace {

using ::testing::ElementsAreArray;

// "file: problem", for whole-list comparisons.
std::vector<std::string> Described(const std::vector<FileDamage>& damage) {
    std::vector<std::string> lines;
    for (const FileDamage& d : damage)
        lines.push_back(d.file + ": " + d.problem);
    return lines;
}

// Shortens `victim` to nothing as soon as it is mapped, as a program writing
// it in place might.
class CutOnMap {
public:
    explicit CutOnMap(std::filesystem::path victim) {
        SetMappedHookForTesting([victim](const std::filesystem::path& path) {
            if (path == victim) {
                EXPECT_EQ(::truncate(path.c_str(), 0), 0);
            }
        });
    }
    CutOnMap(const CutOnMap&) = delete;
    CutOnMap& operator=(const CutOnMap&) = delete;
    ~CutOnMap() { SetMappedHookForTesting({}); }
};

class ShortenedFilesTest : public DataDirTest {
protected:
    // Several pages of each file: 40 vendors, 40 items, a sale each, and
    // their customers.
    void WriteShop() {
        Bytes vendors, items, stream, customers;
        for (int i = 0; i < 40; ++i) {
            const std::string n = std::to_string(i);
            vendors.Record_(Vendor("Vendor " + n));
            items.Record_(Item("Item " + n, n, 10));
            stream.Byte(kGroupStart);
            SoldEntry(stream, "1/10/1997", 4.00, 2.50, 3, "Doe " + n, "Jo");
            stream.Byte(kGroupEnd);
            CustomerRecord c = ZeroRecord<CustomerRecord>();
            SetField(c.lastName, "Doe " + n);
            SetField(c.firstName, "Jo");
            customers.Record_(c);
        }
        stream.Byte(kStreamEnd);
        Write("Vendors.DDG", vendors.str());
        Write("Items.DDG", items.str());
        Write("Activity.DDG", stream.str());
        Write("Customer.DDG", customers.str());
    }
};

TEST_F(ShortenedFilesTest, AMappingCutShortReadsZerosPastTheCutAndSaysSo) {
    const std::string bytes(3 * 4096, 'x');
    Write("f", bytes);
    FileContents whole = ReadFileContents(Path("f"));
    FileContents cut = ReadFileContents(Path("f"));
    ASSERT_EQ(cut.state, FileContents::State::kRead);
    ASSERT_EQ(::truncate(Path("f").c_str(), 4096), 0);
    // Every byte is touched: past the new end they are gone.
    std::string seen(cut.bytes);
    EXPECT_TRUE(cut.Shortened());
    EXPECT_EQ(seen.substr(0, 4096), bytes.substr(0, 4096));
    EXPECT_EQ(seen.substr(4096), std::string(2 * 4096, '\0'));
    // Another mapping that was not touched past the cut is not marked.
    EXPECT_FALSE(whole.Shortened());
    EXPECT_EQ(ReadWholeFile(Path("f")), bytes.substr(0, 4096));
}

TEST_F(ShortenedFilesTest, ABusErrorThatIsNoMappedReadStillEndsTheProcess) {
    Write("f", "x");
    FileContents file = ReadFileContents(Path("f"));  // the handler is in place
    // The handler before ours takes it: the default kills, a sanitizer's
    // reports and exits.
    EXPECT_DEATH(::raise(SIGBUS), "");
}

TEST_F(ShortenedFilesTest, EachDataFileCutShortIsReportedAndSetAsideNotHalfRead) {
    const std::string cut = "cannot be read: another program shortened it while it was read";
    struct Case {
        const char* file;
        std::vector<std::string> damage;
    } cases[] = {
        {"Vendors.DDG", {"Vendors.DDG: " + cut}},
        {"Items.DDG",
         {"Items.DDG: " + cut, "Activity.DDG: not read because Items.DDG cannot be read"}},
        {"Activity.DDG", {"Activity.DDG: " + cut}},
        {"Customer.DDG", {"Customer.DDG: " + cut}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directory(dir_);
        WriteShop();
        CutOnMap cutting(Path(c.file));
        CVendorData vendors(dir_);
        CInventoryData inventory(dir_);
        EXPECT_EQ(vendors.LoadVendors(), std::string(c.file) == "Vendors.DDG" ? 0 : 1);
        EXPECT_EQ(inventory.LoadInventory(), std::string(c.file) == "Items.DDG" ? 0 : 1);
        std::vector<FileDamage> damage = vendors.LoadDamage();
        for (const FileDamage& d : inventory.LoadDamage())
            damage.push_back(d);
        EXPECT_THAT(Described(damage), ElementsAreArray(c.damage));
        EXPECT_TRUE(Exists(std::string(c.file) + ".damaged"));
        const std::string name = c.file;
        EXPECT_EQ(vendors.AllVendors().size(), name == "Vendors.DDG" ? 0u : 40u);
        EXPECT_EQ(inventory.GetAllItems().size(), name == "Items.DDG" ? 0u : 40u);
        // Nothing read past the cut stands as data: no activity of zeros, no
        // blank customer (the sales' customers stand in for a lost list).
        EXPECT_EQ(inventory.ActivityCount(),
                  name == "Items.DDG" || name == "Activity.DDG" ? 0u : 40u);
        EXPECT_EQ(inventory.GetCustomers().size(), 40u);
        for (const CustomerRecord& customer : inventory.GetCustomers())
            EXPECT_NE(customer.lastName[0], '\0');
    }
}

TEST_F(ShortenedFilesTest, ABackupCutShortIsNoBackupAndChangesNothing) {
    WriteShop();
    CVendorData vendors(dir_);
    CInventoryData inventory(dir_);
    ASSERT_EQ(vendors.LoadVendors(), 1);
    ASSERT_EQ(inventory.LoadInventory(), 1);
    ASSERT_EQ(inventory.WriteBackup(Path("copy.inv"), vendors), 1);
    inventory.RemoveAllItems();
    CutOnMap cutting(Path("copy.inv"));
    std::string problem;
    EXPECT_EQ(inventory.ReadBackup(Path("copy.inv"), vendors, &problem), 0);
    EXPECT_EQ(problem, "the file cannot be read: another program shortened it while it was read");
    EXPECT_TRUE(inventory.GetAllItems().empty());
    EXPECT_EQ(vendors.AllVendors().size(), 40u);
}

class HugeFilesTest : public DataDirTest {
protected:
    // A sparse file of `records` empty records: it takes no room on disk.
    void Sparse(std::string_view name, std::size_t recordSize, std::size_t records) {
        Write(name, "");
        ASSERT_EQ(::truncate(Path(name).c_str(), static_cast<off_t>(records * recordSize)), 0);
    }
};

TEST_F(HugeFilesTest, AFixedRecordFileBeyondTheBoundIsRefusedUnreadAndSetAside) {
    struct Case {
        const char* file;
        std::size_t recordSize;
    } cases[] = {{"Vendors.DDG", sizeof(VendorRecord)},
                 {"Items.DDG", sizeof(ItemRecord)},
                 {"Customer.DDG", sizeof(CustomerRecord)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directory(dir_);
        // An exact multiple of the record size: every record reads.
        Sparse(c.file, c.recordSize, kMaxFileRecords + 1);
        const std::size_t size = (kMaxFileRecords + 1) * c.recordSize;
        CVendorData vendors(dir_);
        CInventoryData inventory(dir_);
        EXPECT_EQ(vendors.LoadVendors(), 0);  // refused or missing: only one file is there
        EXPECT_EQ(inventory.LoadInventory(), 0);
        std::vector<FileDamage> damage = vendors.LoadDamage();
        for (const FileDamage& d : inventory.LoadDamage())
            damage.push_back(d);
        ASSERT_FALSE(damage.empty());
        EXPECT_EQ(Described(damage)[0], std::string(c.file) + ": it is " + std::to_string(size) +
                                            " bytes long, more than the 10000000 records of " +
                                            std::to_string(c.recordSize) +
                                            " bytes a data file may hold");
        EXPECT_TRUE(vendors.AllVendors().empty());
        EXPECT_TRUE(inventory.GetAllItems().empty());
        EXPECT_TRUE(inventory.GetCustomers().empty());
        EXPECT_TRUE(Exists(std::string(c.file) + ".damaged"));
    }
}

TEST_F(HugeFilesTest, ABackupCountingMoreRecordsThanAFileMayHoldIsRefused) {
    // A vendor count one past the bound, and bytes enough behind it.
    std::string head(4, '\0');
    const std::uint32_t count = kMaxFileRecords + 1;
    std::memcpy(head.data(), &count, 4);
    Write("big.inv", head);
    ASSERT_EQ(::truncate(Path("big.inv").c_str(),
                         static_cast<off_t>(4 + count * sizeof(VendorRecord) + 8)),
              0);
    CVendorData vendors(dir_);
    CInventoryData inventory(dir_);
    std::string problem;
    EXPECT_EQ(inventory.ReadBackup(Path("big.inv"), vendors, &problem), 0);
    EXPECT_EQ(problem,
              "the vendor count at byte 0 says 10000001 records, more than the 10000000 a data "
              "file may hold");
}

}  // namespace
}  // namespace tavrin::testing
