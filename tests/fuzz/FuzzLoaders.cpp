#include "tests/fuzz/FuzzLoaders.h"

#include <stdlib.h>
#include <unistd.h>
#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <system_error>

#include "cli/DataSession.h"
#include "data/ActivityStream.h"
#include "data/Records.h"
#include "views/text/RowCells.h"

namespace tavrin::fuzz {
namespace fs = std::filesystem;
namespace {

void RemoveWorkFolder();

const fs::path& WorkFolder() {
    static const fs::path folder = [] {
        std::error_code ec;
        fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path(ec);
        std::string pattern = (base / "tavrin-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            abort();
        std::atexit(RemoveWorkFolder);
        return fs::path(pattern);
    }();
    return folder;
}

void RemoveWorkFolder() {
    std::error_code ec;
    fs::remove_all(WorkFolder(), ec);
}

// Makes the working folder hold exactly the given data files.
void PutFiles(std::initializer_list<std::pair<const char*, std::string_view>> files) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(WorkFolder(), ec))
        fs::remove_all(entry.path(), ec);
    for (const auto& [name, bytes] : files) {
        std::ofstream out(WorkFolder() / name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
}

// Every text the lists would show, so that reading the records is exercised
// as far as the screen.
std::size_t WalkTexts(DataSession& session) {
    std::size_t total = 0;
    const auto add = [&](const std::vector<std::string>& cells) {
        for (const std::string& cell : cells)
            total += cell.size();
    };
    for (const VendorRecord& v : session.Vendors().AllVendors())
        add(VendorRowCells(v));
    CInventoryData& inventory = session.Inventory();
    const auto items = inventory.GetAllItems();
    for (const ItemRecord& item : items)
        add(ItemRowCells(item));
    std::vector<ActivityRecord> activities = inventory.GetAllActivities();
    for (int key : {0, 5, 6}) {
        inventory.SortActivities(activities, key);
        for (const ActivityRecord& a : activities)
            add(ActivityRowCells(a, items));
    }
    for (int key = 7; key <= 13; ++key)
        inventory.SortCustomers(key);
    for (const CustomerRecord& c : inventory.GetCustomers()) {
        add(CustomerRowCells(c));
        for (const ActivityRecord& sale : inventory.CustomerPurchases(c))
            add(PurchaseRowCells(sale, items));
    }
    for (int key = 0; key <= 5; ++key)
        session.Vendors().SortVendors(key);
    for (int key = 0; key <= 4; ++key)
        inventory.SortItems(key);
    inventory.ComputeInventoryTotals();
    return total;
}

// `verify` sees the loaded tables of an input that loaded without damage.
LoadOutcome LoadPut(const std::function<void(DataSession&)>& verify = {}) {
    LoadOutcome outcome;
    try {
        DataSession session(WorkFolder());
        std::string problem;
        if (!session.Load(problem))
            abort();  // the folder could not be read as one set: not the input's doing
        for (const FileDamage& d : session.Damage())
            outcome.problems += d.file + ": " + d.problem + "\n";
        outcome.damaged = !session.Damage().empty();
        if (!outcome.damaged && verify)
            verify(session);
        WalkTexts(session);
    } catch (const std::bad_alloc&) {
        outcome.damaged = true;
        outcome.problems += "out of memory\n";
    }
    return outcome;
}

}  // namespace

LoadOutcome LoadVendorsInput(std::string_view bytes) {
    PutFiles({{kVendorsFile, bytes}});
    return LoadPut();
}

LoadOutcome LoadInventoryInput(std::string_view bytes) {
    std::size_t count = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]) % 32;
    bytes.remove_prefix(bytes.empty() ? 0 : 1);
    std::string items(count * sizeof(ItemRecord), '\0');
    std::size_t taken = std::min(items.size(), bytes.size());
    items.replace(0, taken, bytes.substr(0, taken));
    bytes.remove_prefix(taken);
    // Names in ascending order keep the load from re-sorting the items, so
    // that the groups stay in file order for the check below.
    for (std::size_t i = 0; i < count; ++i) {
        items[i * sizeof(ItemRecord)] = static_cast<char>('A' + i);
        items[i * sizeof(ItemRecord) + 1] = '\0';
    }
    const std::string activity(bytes);
    PutFiles({{kItemsFile, items}, {kActivityFile, activity}});
    return LoadPut([&](DataSession& session) {
        // A file that loads as sound must come back byte for byte at the next
        // write; anything else was misread without a word.
        CInventoryData& inventory = session.Inventory();
        std::vector<ActivityList> lists;
        for (std::size_t i = 0; i < inventory.GetAllItems().size(); ++i)
            lists.push_back(inventory.ActivitiesOf(static_cast<int>(i)));
        std::string again;
        AppendActivityStream(lists, again);
        if (again != activity)
            abort();
    });
}

LoadOutcome LoadCustomersInput(std::string_view bytes) {
    PutFiles({{kCustomerFile, bytes}});
    return LoadPut();
}

LoadOutcome LoadBackupInput(std::string_view bytes) {
    PutFiles({{"backup.inv", bytes}});
    LoadOutcome outcome;
    try {
        DataSession session(WorkFolder());
        std::string problem;
        if (!session.Load(problem))
            abort();
        if (!session.Inventory().ReadBackup(WorkFolder() / "backup.inv", session.Vendors(),
                                            &problem)) {
            outcome.damaged = true;
            outcome.problems = problem + "\n";
            return outcome;
        }
        WalkTexts(session);
        // A restored inventory must write back as a backup.
        if (!session.Inventory().WriteBackup(WorkFolder() / "again.inv", session.Vendors()))
            abort();
    } catch (const std::bad_alloc&) {
        outcome.damaged = true;
        outcome.problems += "out of memory\n";
    }
    return outcome;
}

}  // namespace tavrin::fuzz
