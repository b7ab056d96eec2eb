// Timings of the data core on a large inventory, each beside the literal
// algorithm (exchange sort, record-at-a-time files, one add per activity) on
// a size that it can finish.
//
//   tavrin_bench [benchmark flags]       runs the benchmarks
//   tavrin_bench --write-data DIR [--shuffled]
//                                        writes the large inventory into DIR
//                                        (--shuffled: items in random order)
//   tavrin_bench --close-unchanged DIR   times a close after a load of DIR
//                                        (milliseconds, files rewritten)
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>

#include "bench/BenchSupport.h"
#include "bench/Generate.h"
#include "data/DataFiles.h"
#include "data/Dates.h"
#include "data/FileIO.h"
#include "data/FixedText.h"
#include "data/InventoryData.h"
#include "data/Sorting.h"
#include "data/VendorData.h"
#include "tests/support/ExchangeSort.h"

namespace tavrin::bench {
namespace {

// The large data directory, written once.
const std::filesystem::path& LargeDir() {
    // The lambda runs at the first call alone, and later calls return the same path. Benchmarks
    // fetch the path or the table before their timed loop, so generating the files stays out of
    // the figures.
    static const std::filesystem::path dir = [] {
        std::filesystem::path d = MakeScratchDir();
        if (!WriteDataDirectory(d, GenerateInventory(InventorySizes{})))
            std::abort();
        return d;
    }();
    return dir;
}

// One loaded inventory serves all the benchmarks that call this, so a change made by one is seen
// by those that run later. BM_AddItem, which grows the table, is registered after the load, write,
// sort and query benchmarks and so by default runs after them.
CInventoryData& LargeTable() {
    static std::unique_ptr<CInventoryData> table = [] {
        auto t = std::make_unique<CInventoryData>(LargeDir());
        if (t->LoadInventory() != kDone)
            std::abort();
        return t;
    }();
    return *table;
}

// --- Loading ------------------------------------------------------------

void BM_LoadAllFiles(benchmark::State& state) {
    const auto& dir = LargeDir();
    for (auto _ : state) {
        // New objects in each iteration make every load start from nothing. Their destruction at
        // the end of the body is timed too.
        CVendorData vendors(dir);
        CInventoryData inventory(dir);
        benchmark::DoNotOptimize(vendors.LoadVendors());
        benchmark::DoNotOptimize(inventory.LoadInventory());
    }
}
// MinTime(2) adds "/min_time:2.000" to the reported name, and PrintRatios looks the result up by
// that full name. Change the two together.
BENCHMARK(BM_LoadAllFiles)->Unit(benchmark::kMillisecond)->MinTime(2);

// The old way: records one at a time with stdio, every item's activities in
// a singly linked list appended at its end, and the item recomputed by
// walking its list after every add.
struct LiteralNode {
    ActivityRecord activity;
    std::unique_ptr<LiteralNode> next;
};

// Starts again from zero and baseQuantity at each call rather than adjusting the old figures. With
// a base of 10, 5 received and 3 sold at 2.00, it leaves 12 in stock, 3 sold and a gross of 6.00.
// As LiteralLoad calls it after every add, an item with ten activities costs 1+2+...+10 = 55 node
// visits.
void LiteralRecompute(ItemRecord& item, const LiteralNode* node) {
    item.quantityOrdered = item.soldToDate = item.grossToDate = item.netToDate = 0;
    item.quantityInStock = item.baseQuantity;
    for (; node != nullptr; node = node->next.get()) {
        const ActivityRecord& a = node->activity;
        if (a.kind == kOrdered)
            item.quantityOrdered += a.ordered.quantity;
        if (a.kind == kReceived)
            item.quantityInStock += a.received.quantity;
        if (a.kind == kSold) {
            item.soldToDate += a.sold.quantity;
            item.grossToDate += a.sold.quantity * a.sold.price;
            item.quantityInStock -= a.sold.quantity;
        }
    }
}

std::size_t LiteralLoad(const std::filesystem::path& dir) {
    std::vector<ItemRecord> items;
    std::FILE* f = std::fopen((dir / "Items.DDG").c_str(), "rb");
    std::fseek(f, 0, SEEK_END);
    // Integer division counts whole records only, so a partial record at the end of the file is
    // not read.
    long count = std::ftell(f) / static_cast<long>(sizeof(ItemRecord));
    std::fseek(f, 0, SEEK_SET);
    for (long i = 0; i < count; ++i) {
        ItemRecord item;
        if (std::fread(&item, sizeof item, 1, f) != 1)
            break;
        items.push_back(item);  // grown one record at a time
    }
    std::fclose(f);
    // One list head per item, at the item's own index: the activity file names no item, so its nth
    // group belongs to the nth record of Items.DDG.
    std::vector<std::unique_ptr<LiteralNode>> heads(items.size());
    f = std::fopen((dir / "Activity.DDG").c_str(), "rb");
    std::size_t group = 0;
    std::size_t added = 0;
    // Byte 0x01 opens an item's group and 0x05 comes before each activity. Any other byte ends the
    // group and is consumed by the inner loop, so the outer loop then reads the next group's 0x01
    // or the closing 0x00. For example, 01 05 (activity) 06 01 06 00 is one item with one
    // activity, then one with none.
    for (int t = std::fgetc(f); t == 0x01 && group < items.size(); t = std::fgetc(f), ++group) {
        for (int b = std::fgetc(f); b == 0x05; b = std::fgetc(f)) {
            auto node = std::make_unique<LiteralNode>();
            ActivityRecord& a = node->activity;
            // The file holds only BodySize(kind) bytes of the body, so the rest of the record must
            // be cleared first.
            std::memset(&a, 0, sizeof a);
            a.kind = static_cast<std::uint8_t>(std::fgetc(f));
            a.itemIndex = static_cast<int>(group);
            if (std::fread(a.date, kDateFileBytes, 1, f) != 1)
                break;
            // The kind has to be read before this, since it decides how many bytes the body takes.
            if (std::fread(a.body, BodySize(a.kind), 1, f) != 1)
                break;
            // `end` points at the owning pointer itself, not at a node, so the walk stops at the
            // empty slot where the new node belongs. An empty list needs no special case: the slot
            // is then the head.
            std::unique_ptr<LiteralNode>* end = &heads[group];
            while (*end)
                end = &(*end)->next;
            *end = std::move(node);
            LiteralRecompute(items[group], heads[group].get());
            ++added;
        }
    }
    std::fclose(f);
    std::vector<CustomerRecord> customers;
    f = std::fopen((dir / "Customer.DDG").c_str(), "rb");
    CustomerRecord c;
    while (std::fread(&c, sizeof c, 1, f) == 1)
        customers.push_back(c);
    std::fclose(f);
    // Long lists would be freed recursively: unlink them one by one.
    for (auto& head : heads) {
        // The move takes `next` out of the old head before that head is deleted, so each deleted
        // node has nothing left to free in turn.
        while (head)
            head = std::move(head->next);
    }
    // The count depends on everything read, and the caller hands it to DoNotOptimize so that the
    // work is kept.
    return added + customers.size();
}

void BM_LiteralLoadAllFiles(benchmark::State& state) {
    const auto& dir = LargeDir();
    for (auto _ : state) {
        // Vendors load through CVendorData here as in BM_LoadAllFiles, so the ratio of the two
        // reflects the items, activities and customers alone.
        CVendorData vendors(dir);
        benchmark::DoNotOptimize(vendors.LoadVendors());
        benchmark::DoNotOptimize(LiteralLoad(dir));
    }
}
BENCHMARK(BM_LiteralLoadAllFiles)->Unit(benchmark::kMillisecond)->MinTime(2);

// --- Writing --------------------------------------------------------------

void BM_WriteInventory(benchmark::State& state) {
    CInventoryData& table = LargeTable();
    for (auto _ : state) {
        // A failed write marks the benchmark as failed, so its time is not taken for a good one.
        if (table.WriteInventory() != kDone)
            state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_WriteInventory)->Unit(benchmark::kMillisecond);

// Create-or-truncate and fwrite record by record, no sync: the old way.
void BM_LiteralWriteInventory(benchmark::State& state) {
    CInventoryData& table = LargeTable();
    // Writes to a directory of its own, leaving the files in LargeDir alone. Making and removing
    // it fall outside the timed loop.
    std::filesystem::path dir = MakeScratchDir();
    for (auto _ : state) {
        std::FILE* f = std::fopen((dir / "Items.DDG").c_str(), "wb");
        for (const ItemRecord& item : table.GetAllItems())
            std::fwrite(&item, sizeof item, 1, f);
        std::fclose(f);
        f = std::fopen((dir / "Activity.DDG").c_str(), "wb");
        // An item without activities still gets its 0x01 and 0x06. Leaving them out would shift
        // every later group onto the wrong item, as LiteralLoad matches them by position.
        for (std::size_t i = 0; i < table.GetAllItems().size(); ++i) {
            std::fputc(0x01, f);
            for (const ActivityRecord& a : table.ActivitiesOf(static_cast<int>(i))) {
                std::fputc(0x05, f);
                std::fputc(a.kind, f);
                std::fwrite(a.date, kDateFileBytes, 1, f);
                std::fwrite(a.body, BodySize(a.kind), 1, f);
            }
            std::fputc(0x06, f);
        }
        std::fputc(0x00, f);
        std::fclose(f);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LiteralWriteInventory)->Unit(benchmark::kMillisecond);

// --- Sorting activities -------------------------------------------------

void BM_SortActivities(benchmark::State& state) {
    CInventoryData& table = LargeTable();
    int key = static_cast<int>(state.range(0));
    std::vector<ActivityRecord> all = table.GetAllActivities();
    // The min keeps resize from growing the list with blank records if the table holds fewer
    // activities than asked for.
    all.resize(std::min<std::size_t>(all.size(), static_cast<std::size_t>(state.range(1))));
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration sorts a fresh copy, since a second sort of the same vector would meet
        // input already in order. The copying is done with the clock paused.
        std::vector<ActivityRecord> copy = all;
        state.ResumeTiming();
        table.SortActivities(copy, key);
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(all.size()));
}
// Every key is paired with every size, giving six runs with names such as
// "BM_SortActivities/5/20000", which PrintRatios looks up.
BENCHMARK(BM_SortActivities)
    ->ArgsProduct({{0, 5, 6}, {20000, 1000000}})
    ->Unit(benchmark::kMillisecond);

void BM_ExchangeSortActivities(benchmark::State& state) {
    CInventoryData& table = LargeTable();
    int key = static_cast<int>(state.range(0));
    std::vector<ActivityRecord> all = table.GetAllActivities();
    all.resize(static_cast<std::size_t>(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<ActivityRecord> copy = all;
        state.ResumeTiming();
        testing::ExchangeSortActivities(copy, key, table.GetAllItems());
        benchmark::DoNotOptimize(copy.data());
    }
}
// The quadratic sort runs only at 20,000 and only once; PrintRatios scales that time up to
// 1,000,000.
BENCHMARK(BM_ExchangeSortActivities)
    ->ArgsProduct({{0, 5, 6}, {20000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// --- Date-range query ---------------------------------------------------

ActivityQuery Year1999() {
    // The generated dates run evenly over the years 1995 to 2004, so this range should pass about
    // a tenth of the activities.
    ActivityQuery q{};
    q.type = 6;
    SetField(q.fromDate, "1/1/1999");
    SetField(q.toDate, "12/31/1999");
    return q;
}

void BM_QueryActivitiesByDate(benchmark::State& state) {
    CInventoryData& table = LargeTable();
    ActivityQuery q = Year1999();
    for (auto _ : state)
        benchmark::DoNotOptimize(table.QueryActivities(6, q).size());
}
BENCHMARK(BM_QueryActivitiesByDate)->Unit(benchmark::kMillisecond);

// Every activity's date read anew, as the old walk did.
void BM_LiteralQueryActivitiesByDate(benchmark::State& state) {
    CInventoryData& table = LargeTable();
    ActivityQuery q = Year1999();
    for (auto _ : state) {
        std::time_t from = 0, to = 0;
        // The year's bounds always read; the walk below is what is measured.
        (void)ParseDate(FieldText(q.fromDate), from);
        (void)ParseDate(FieldText(q.toDate), to);
        std::vector<ActivityRecord> passed;
        for (const ActivityRecord& a : table.GetAllActivities()) {
            std::time_t t = 0;
            // Both ends count, so a sale dated 12/31/1999 passes. An activity whose date does not
            // parse is left out.
            if (ParseDate(ActivityDateField(a), t) == kDone && t >= from && t <= to)
                passed.push_back(a);
        }
        benchmark::DoNotOptimize(passed.size());
    }
}
BENCHMARK(BM_LiteralQueryActivitiesByDate)->Unit(benchmark::kMillisecond);

// --- Adding an item -------------------------------------------------------

ItemRecord NewItem(std::size_t n) {
    // Only the name is set, from M0 upward. Generated names are letters only, so these cannot
    // match one of them.
    ItemRecord item = ZeroRecord<ItemRecord>();
    SetField(item.itemName, FormatC("M%zu", n));
    return item;
}

void BM_AddItem(benchmark::State& state) {
    CInventoryData& table = LargeTable();
    table.SortItems(kItemByName);
    // The count restarts at each call, and the library may call the function several times to
    // settle the iteration count. Names therefore differ within one call, while the shared table
    // keeps the items of earlier calls.
    std::size_t n = 0;
    for (auto _ : state) {
        if (table.AddItem(NewItem(n++)) != kChangeMade)
            state.SkipWithError("add failed");
    }
    state.counters["items"] = static_cast<double>(table.GetAllItems().size());
}
BENCHMARK(BM_AddItem)->Unit(benchmark::kMillisecond);

// Append, then the exchange sort of the whole table.
void BM_LiteralAddItem(benchmark::State& state) {
    // Works on a copy of the first 10,000 items, so the shared table is untouched. The sort before
    // the loop means that each timed pass puts one new item into a table already in order.
    std::vector<ItemRecord> items(LargeTable().GetAllItems().begin(),
                                  LargeTable().GetAllItems().begin() + state.range(0));
    testing::ExchangeSortItems(items, kItemByName);
    std::size_t n = 0;
    for (auto _ : state) {
        items.push_back(NewItem(n++));
        testing::ExchangeSortItems(items, kItemByName);
    }
}
BENCHMARK(BM_LiteralAddItem)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Finds each time by its full reported name, arguments and suffixes included, so renaming a
// benchmark or changing its iterations or minimum time means changing the string here. A benchmark
// left out by a filter reads as 0, and the checks on the divisors then print a ratio of 0 instead
// of dividing by zero.
void PrintRatios() {
    auto& s = Seconds();
    auto get = [&](const std::string& name) {
        auto it = s.find(name);
        return it == s.end() ? 0.0 : it->second;
    };
    std::printf(
        "\nRatios (literal / ours; a literal time at the large size is extrapolated\n"
        "from its measured size by its quadratic growth):\n");
    for (int key : {0, 5, 6}) {
        std::string k = std::to_string(key);
        double ours20 = get("BM_SortActivities/" + k + "/20000");
        double ours1m = get("BM_SortActivities/" + k + "/1000000");
        double lit20 = get("BM_ExchangeSortActivities/" + k + "/20000/iterations:1");
        // 1,000,000 is 50 times 20,000, and quadratic growth makes that 50 x 50 = 2,500 times the
        // time: 2 s would become 5,000 s.
        double lit1m = lit20 * 2500.0;
        std::printf(
            "  SortActivities key %d: 20,000: %.4f s vs %.3f s (x%.0f); 1,000,000: %.3f s "
            "vs ~%.0f s (x%.0f)\n",
            key, ours20, lit20, ours20 > 0 ? lit20 / ours20 : 0, ours1m, lit1m,
            ours1m > 0 ? lit1m / ours1m : 0);
    }
    double add = get("BM_AddItem");
    double litAdd10k = get("BM_LiteralAddItem/10000/iterations:3");
    // Ten times the items, so 10 x 10 = 100 times the time.
    double litAdd100k = litAdd10k * 100.0;
    std::printf(
        "  AddItem: %.4f s into 100,000 items vs %.3f s into 10,000 (~%.0f s into "
        "100,000, x%.0f)\n",
        add, litAdd10k, litAdd100k, add > 0 ? litAdd100k / add : 0);
    double q = get("BM_QueryActivitiesByDate");
    double lq = get("BM_LiteralQueryActivitiesByDate");
    std::printf("  Date-range query, 1,000,000: %.3f s vs %.3f s (x%.1f)\n", q, lq,
                q > 0 ? lq / q : 0);
    double l = get("BM_LoadAllFiles/min_time:2.000");
    double ll = get("BM_LiteralLoadAllFiles/min_time:2.000");
    std::printf("  Loading all files: %.3f s vs %.3f s (x%.1f)\n", l, ll, l > 0 ? ll / l : 0);
    double w = get("BM_WriteInventory");
    double lw = get("BM_LiteralWriteInventory");
    // A ratio under 1 means WriteInventory was the slower: 0.5 s against 0.1 s prints x0.20.
    std::printf("  WriteInventory (temporaries + fsync) %.3f s vs unsynced stdio %.3f s (x%.2f)\n",
                w, lw, w > 0 ? lw / w : 0);
}

}  // namespace
}  // namespace tavrin::bench

namespace tavrin::bench {
namespace {

// What closing the program costs after a load with nothing changed: the
// time of the close's writes and how many data files they replaced.
int MeasureUnchangedClose(const std::filesystem::path& dir) {
    CVendorData vendors(dir);
    CInventoryData inventory(dir);
    // Gives up only on kNotDone; any other result of a load goes on to the measurement.
    if (vendors.LoadVendors() == kNotDone || inventory.LoadInventory() == kNotDone) {
        std::fprintf(stderr, "could not read the data files in %s\n", dir.c_str());
        return 1;
    }
    // A file replaced by renaming a new one over it gets another inode number, while one left
    // alone or written in place keeps its own. A file that cannot be examined counts as 0, so one
    // missing both before and after is not counted as rewritten.
    auto inodes = [&dir] {
        std::vector<ino_t> found;
        for (const char* name : {"Vendors.DDG", "Items.DDG", "Activity.DDG", "Customer.DDG"}) {
            struct stat st {};
            found.push_back(::stat((dir / name).c_str(), &st) == 0 ? st.st_ino : 0);
        }
        return found;
    };
    const std::vector<ino_t> before = inodes();
    const auto start = std::chrono::steady_clock::now();
    const bool ok = WriteChangedDataFiles(vendors, inventory).Saved();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    const std::vector<ino_t> after = inodes();
    int rewritten = 0;
    for (std::size_t i = 0; i < before.size(); ++i)
        rewritten += before[i] != after[i] ? 1 : 0;
    // The line is printed even when the save failed; the exit status alone tells the caller.
    std::printf("%.3f %d\n", took.count(), rewritten);
    return ok ? 0 : 1;
}

}  // namespace
}  // namespace tavrin::bench

// The two special modes are checked before the benchmark library sees the arguments, and return
// without running a benchmark.
int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--close-unchanged") == 0)
        return tavrin::bench::MeasureUnchangedClose(argv[2]);
    if ((argc == 3 || (argc == 4 && std::strcmp(argv[3], "--shuffled") == 0)) &&
        std::strcmp(argv[1], "--write-data") == 0) {
        using namespace tavrin::bench;
        std::filesystem::create_directories(argv[2]);
        // `argc == 3` is the sortedItems argument: with --shuffled there are four arguments, so
        // the items keep their random order.
        if (!WriteDataDirectory(argv[2], GenerateInventory(InventorySizes{}, 1, argc == 3))) {
            std::fprintf(stderr, "could not write the data files into %s\n", argv[2]);
            return 1;
        }
        // These counts are plain text that repeats the defaults of InventorySizes; a change there
        // must be made here too.
        std::printf(
            "wrote 1,000 vendors, 100,000 items, 1,000,000 activities and 10,000 "
            "customers into %s\n",
            argv[2]);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    tavrin::bench::Recorder recorder;
    // The recorder must be passed in, as it fills the map that PrintRatios reads next.
    benchmark::RunSpecifiedBenchmarks(&recorder);
    tavrin::bench::PrintRatios();
    // Comes after the last benchmark, because the load benchmarks read these files again in every
    // iteration.
    std::filesystem::remove_all(tavrin::bench::LargeDir());
    benchmark::Shutdown();
    return 0;
}
