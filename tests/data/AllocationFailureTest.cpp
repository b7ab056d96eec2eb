// Transient out-of-memory runs: each operation is run again and again with
// its first, second, third... allocation failing, until a run makes no
// allocation that fails. Every run must either fail whole (its failure
// result, the table and the directory as they were) or succeed whole.
//
// This binary replaces the global operator new; only a thread inside a
// FailingAllocation scope is ever refused.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "data/DataFiles.h"
#include "data/InventoryData.h"
#include "data/Sorting.h"
#include "data/VendorData.h"
#include "tests/data/DataFixtures.h"

namespace {

// Allocations left before the one that fails; 0 while no scope is armed.
thread_local std::size_t allocationsBeforeFailure = 0;
thread_local bool allocationRefused = false;

}  // namespace

// Not inlined, so that the compiler never pairs an operator new it sees with
// the free() here.
[[gnu::noinline]] void* operator new(std::size_t size) {
    if (allocationsBeforeFailure != 0 && --allocationsBeforeFailure == 0) {
        allocationRefused = true;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    return ::operator new(size);
}
// The nothrow forms too, so that every form meets the same free() (the
// sanitizer's own would not).
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return ::operator new(size, std::nothrow);
}
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace tavrin::testing {
namespace {

using ::testing::ElementsAre;

// While it lives, the `nth` allocation of this thread (counting from 1)
// fails with std::bad_alloc; the ones before and after it succeed.
class FailingAllocation {
public:
    explicit FailingAllocation(std::size_t nth) {
        allocationRefused = false;
        allocationsBeforeFailure = nth;
    }
    ~FailingAllocation() { allocationsBeforeFailure = 0; }
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;

    // Whether the allocation was refused so far.
    bool Refused() const { return allocationRefused; }
};

// No operation here needs anywhere near this many allocations.
constexpr std::size_t kMostAllocations = 20000;

template <typename Record>
std::string BytesOf(std::span<const Record> records) {
    return std::string(reinterpret_cast<const char*>(records.data()),
                       records.size() * sizeof(Record));
}

// What a table holds, byte for byte.
struct TableImage {
    std::string items;
    std::string shownItems;
    std::string activities;
    std::string customers;

    explicit TableImage(const CInventoryData& table)
        : items(BytesOf(table.GetAllItems())),
          shownItems(BytesOf(table.GetItems())),
          customers(BytesOf(table.GetCustomers())) {
        const std::vector<ActivityRecord> all = table.GetAllActivities();
        activities = BytesOf(std::span<const ActivityRecord>(all));
    }
    bool operator==(const TableImage&) const = default;
};

CustomerRecord Customer(std::string_view last, std::string_view first) {
    CustomerRecord c = ZeroRecord<CustomerRecord>();
    SetField(c.lastName, last);
    SetField(c.firstName, first);
    return c;
}

class AllocationFailureTest : public DataDirTest {
protected:
    static constexpr const char* kFiles[] = {"Items.DDG", "Activity.DDG", "Customer.DDG"};

    void SetUp() override {
        DataDirTest::SetUp();
        CInventoryData seed(dir_);
        ASSERT_EQ(seed.AddItem(Item("Nails", "N-3", 40, "Acme")), 0);
        ASSERT_EQ(seed.AddItem(Item("Bolts", "B-7", 10, "Acme")), 0);
        ASSERT_EQ(seed.AddItem(Item("Hammer", "H-1", 2, "Birch")), 0);
        ASSERT_EQ(seed.AddOrdered(Ordered(5), 1, "1/5/1997", 1), 1);
        ASSERT_EQ(seed.AddSold(Sold(2, 4, 2.5, "Doe", "Jo"), 0, "2/1/1997", 1), 1);
        ASSERT_EQ(seed.AddSold(Sold(1, 9, 5, "Roe", "Al"), 2, "2/3/1997", 1), 1);
        ASSERT_EQ(seed.WriteInventory(), 1);
        for (const char* file : kFiles)
            seedFiles_[file] = Read(file);
    }

    // Every file of the directory with its bytes.
    std::map<std::string, std::string> DirectoryImage() const {
        std::map<std::string, std::string> image;
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            image[entry.path().filename().string()] = Read(entry.path().filename().string());
        return image;
    }

    // The seed files, a table loaded from them, then `prepare` on it.
    std::unique_ptr<CInventoryData> Fresh(const std::function<void(CInventoryData&)>& prepare) {
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            std::filesystem::remove(entry.path());
        for (const auto& [name, bytes] : seedFiles_)
            Write(name, bytes);
        auto table = std::make_unique<CInventoryData>(dir_);
        EXPECT_EQ(table->LoadInventory(), 1);
        if (prepare)
            prepare(*table);
        return table;
    }

    std::map<std::string, std::string> seedFiles_;
};

TEST_F(AllocationFailureTest, EachTableOperationFailsWholeOrSucceedsWhole) {
    struct Case {
        const char* name;
        std::function<void(CInventoryData&)> prepare;
        std::function<int(CInventoryData&)> run;
        int failure;
    };
    const Case cases[] = {
        {"AddItem in order", {}, [](CInventoryData& t) { return t.AddItem(Item("Drill")); }, 1},
        // A renamed item leaves the table out of order: adding sorts it whole.
        {"AddItem out of order",
         [](CInventoryData& t) { ASSERT_EQ(t.ReplaceItem(Item("Zinc"), 0), 0); },
         [](CInventoryData& t) { return t.AddItem(Item("Axe")); }, 1},
        // The first activity of an item: its list has no room yet.
        {"AddOrdered", [](CInventoryData& t) { ASSERT_EQ(t.AddItem(Item("Drill")), 0); },
         [](CInventoryData& t) { return t.AddOrdered(Ordered(3), 1, "3/3/1997", 1); }, 0},
        {"AddCustomer",
         {},
         [](CInventoryData& t) { return t.AddCustomer(Customer("Poe", "Ed")); },
         CInventoryData::kCustomerNoMemory},
        {"RebuildCustomers",
         [](CInventoryData& t) {
             ASSERT_EQ(t.AddCustomer(Customer("Zed", "Ann")), CInventoryData::kCustomerAdded);
         },
         [](CInventoryData& t) { return t.RebuildCustomers(); }, 1},
        // Another program rewrote the files: a failed reload keeps what the
        // table held.
        {"LoadInventory",
         [](CInventoryData& t) {
             CInventoryData other(t.Directory());
             ASSERT_EQ(other.LoadInventory(), 1);
             ASSERT_EQ(other.AddItem(Item("Saw", "S-1", 3)), 0);
             ASSERT_EQ(other.AddSold(Sold(1, 8, 4, "Kim", "Lee"), 3, "3/1/1997", 1), 1);
             ASSERT_EQ(other.WriteInventory(), 1);
         },
         [](CInventoryData& t) { return t.LoadInventory(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CInventoryData> reference = Fresh(c.prepare);
        ASSERT_NE(c.run(*reference), c.failure);
        const TableImage succeeded(*reference);
        reference.reset();

        int failedRuns = 0;
        std::size_t nth = 1;
        for (; nth < kMostAllocations; ++nth) {
            std::unique_ptr<CInventoryData> table = Fresh(c.prepare);
            const TableImage before(*table);
            const auto filesBefore = DirectoryImage();
            int result = 0;
            bool refused = false;
            {
                FailingAllocation fail(nth);
                result = c.run(*table);
                refused = fail.Refused();
            }
            if (!refused) {
                EXPECT_NE(result, c.failure);
                EXPECT_TRUE(TableImage(*table) == succeeded);
                break;
            }
            if (result == c.failure) {
                ++failedRuns;
                EXPECT_TRUE(TableImage(*table) == before) << "allocation " << nth;
                EXPECT_EQ(DirectoryImage(), filesBefore) << "allocation " << nth;
            } else {
                EXPECT_TRUE(TableImage(*table) == succeeded) << "allocation " << nth;
            }
            if (::testing::Test::HasFailure())
                break;
        }
        EXPECT_LT(nth, kMostAllocations);
        EXPECT_GT(failedRuns, 0);
    }
}

// A reload empties the tables before it reads; one that runs out of memory
// must then refuse to write them, or the next save would replace the files
// another program just wrote with an empty (or nearly empty) table.
TEST_F(AllocationFailureTest, AReloadWithoutMemoryNeverWritesOverTheFiles) {
    {
        CVendorData seedVendors(dir_);
        ASSERT_EQ(seedVendors.AddVendor(Vendor("Acme")), 0);
        ASSERT_EQ(seedVendors.SaveVendors(), 1);
    }
    std::map<std::string, std::string> seedWithVendors = DirectoryImage();
    int emptiedReloads = 0;
    for (std::size_t nth = 1; nth < kMostAllocations; ++nth) {
        SCOPED_TRACE(nth);
        for (const auto& [name, bytes] : seedWithVendors)
            Write(name, bytes);
        CInventoryData table(dir_);
        CVendorData vendors(dir_);
        ASSERT_EQ(table.LoadInventory(), 1);
        ASSERT_EQ(vendors.LoadVendors(), 1);
        {
            CInventoryData other(dir_);
            CVendorData otherVendors(dir_);
            ASSERT_EQ(other.LoadInventory(), 1);
            ASSERT_EQ(otherVendors.LoadVendors(), 1);
            ASSERT_EQ(other.AddItem(Item("Saw", "S-1", 3)), 0);
            ASSERT_EQ(other.WriteInventory(), 1);
            ASSERT_EQ(otherVendors.AddVendor(Vendor("Birch")), 0);
            ASSERT_EQ(otherVendors.SaveVendors(), 1);
        }
        // Within one tick of the file system's clock: said apart by hand.
        SetTime("Items.DDG", 2000000000, static_cast<long>(nth));
        SetTime("Vendors.DDG", 2000000000, static_cast<long>(nth));
        const auto written = DirectoryImage();
        bool refused = false;
        {
            FailingAllocation fail(nth);
            vendors.ReloadIfChanged();
            table.ReloadIfChanged();
            refused = fail.Refused();
        }
        if (!refused) {
            EXPECT_EQ(table.GetAllItems().size(), 4u);
            EXPECT_EQ(vendors.GetVendors().size(), 2u);
            break;
        }
        // A check that ran out of memory leaves a table as it was, to be
        // refilled at the next check; one emptied for the reload is the case.
        const bool emptied = table.GetAllItems().empty() || vendors.GetVendors().empty();
        if (!emptied)
            continue;
        ++emptiedReloads;
        (void)table.AddItem(Item("Drill"));
        (void)vendors.AddVendor(Vendor("Cole"));
        EXPECT_FALSE(RecordChanges(vendors, table).Saved());
        EXPECT_FALSE(WriteAllDataFiles(vendors, table).Saved());
        EXPECT_EQ(DirectoryImage(), written);
        if (::testing::Test::HasFailure())
            break;
    }
    EXPECT_GT(emptiedReloads, 0);
}

// Without memory to number the days, the date sort falls back to sorting
// by time; it must give the same order.
TEST_F(AllocationFailureTest, DateSortGivesItsOrderOrKeepsTheArray) {
    auto sale = [](const char* date, double quantity) {
        ActivityRecord a = ZeroRecord<ActivityRecord>();
        a.kind = kSold;
        SetField(a.date, kDateCapacity, date);
        SoldActivity body = Sold(quantity, 1, 1);
        std::memcpy(a.body, &body, sizeof body);
        return a;
    };
    // Latest first, equal days in reverse order, a date that does not read last.
    const std::vector<ActivityRecord> given = {
        sale("junk", 1),     sale("1/1/1997", 2), sale("2/1/1997", 3),
        sale("01/01/97", 4), sale("3/2/1997", 5), sale("2/30/1997", 6),
    };
    auto quantities = [](const std::vector<ActivityRecord>& as) {
        std::vector<double> q;
        for (const ActivityRecord& a : as) {
            SoldActivity body;
            std::memcpy(&body, a.body, sizeof body);
            q.push_back(body.quantity);
        }
        return q;
    };
    const std::vector<double> sorted = {6, 5, 3, 4, 2, 1};
    const CInventoryData table(dir_);
    int sortedDespiteRefusal = 0;
    std::size_t nth = 1;
    for (; nth < kMostAllocations; ++nth) {
        std::vector<ActivityRecord> activities = given;
        bool refused = false;
        {
            FailingAllocation fail(nth);
            table.SortActivities(activities, kActivityByDate);
            refused = fail.Refused();
        }
        const std::vector<double> got = quantities(activities);
        if (!refused) {
            EXPECT_EQ(got, sorted);
            break;
        }
        if (got == sorted)
            ++sortedDespiteRefusal;
        else
            EXPECT_EQ(got, quantities(given)) << "allocation " << nth;
    }
    EXPECT_LT(nth, kMostAllocations);
    // Some refusals hit only the numbering of days: the fallback sorted then.
    EXPECT_GT(sortedDespiteRefusal, 0);
}

}  // namespace
}  // namespace tavrin::testing
