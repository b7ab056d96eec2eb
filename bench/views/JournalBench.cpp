// Recording changes at the large inventory (100,000 items, 1,000,000
// activities, 128 MB), offscreen, in the window's own part: a sale or a new
// item from the table operation through the durable save to the item list
// refilled and painted, beside its anchor (appending the same bytes to a file
// of the same directory with fdatasync); the bytes each sale writes; the
// longest step of the window's thread while a background checkpoint runs,
// beside the same steps with no checkpoint, and sales at a user's pace
// during a second one; and 1,000 sales in a row, then close.
//
//   tavrin_journal_bench [sales]        (TAVRIN_BENCH_STEPS=1: every step's time)
//
// A run on a shared 15-core machine, 100 sales (data in /tmp):
//   first sale of a run, which takes the files' checksums for the journal's
//   base: 0.46 s; then one sale, OK to list repainted: median 3.5 ms, max
//   4.4 ms; its durable save 0.13 ms beside the anchor's 0.11 ms (x1.2);
//   one new item 16.5 ms (the table's AddItem alone 8 ms); 506 bytes written
//   per sale, the data files untouched; 1,000 sales in a row 0.16-0.35 s,
//   then close 0.29-0.51 s (0.45-0.83 s in all).
// A background checkpoint, 0.45-0.7 s, 120-190 sales recorded meanwhile
// (16 runs, the disk otherwise quiet): window steps median 3 ms, 95th
// 4-12 ms; the longest 7-10 ms in 12 runs, 26-79 ms in four, of which the
// worst had a 72 ms step with no checkpoint too (a single fdatasync waiting
// for the disk's cache flush while others write). A sale every 40 ms during
// a checkpoint: longest 4.5-12.5 ms. Before the files were synced in steps
// as they are written: 95th 8-18 ms, longest 12-37 ms, and at a user's pace
// 16-72 ms (median 57), each sale's fdatasync carrying what the checkpoint
// had written since the last sync.
#include <QApplication>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/Generate.h"
#include "data/Checkpoint.h"
#include "data/Clock.h"
#include "data/DataFiles.h"
#include "data/FixedText.h"
#include "data/InventoryData.h"
#include "data/Journal.h"
#include "data/VendorData.h"
#include "platform/settings/SettingsStore.h"
#include "views/ItemViewList.h"
#include "views/ListHost.h"
#include "views/Saving.h"

namespace tavrin::bench {
namespace {

namespace fs = std::filesystem;

// A refused change would leave nothing to measure.
void Recorded(DoneResult result) {
    if (result != kDone)
        std::abort();
}
void Changed(ChangeResult result) {
    if (result != kChangeMade)
        std::abort();
}
using Steady = std::chrono::steady_clock;

double Ms(Steady::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

class BenchHost : public IListHost {
public:
    explicit BenchHost(const fs::path& dir)
        : dir_(dir), vendors_(dir), inventory_(dir), settings_((dir / "settings.ini").string()) {
        (void)vendors_.LoadVendors();  // not measured; missing, it is empty
        if (inventory_.LoadInventory() != kDone)
            std::abort();
    }
    CVendorData& Vendors() override { return vendors_; }
    CInventoryData& Inventory() override { return inventory_; }
    SettingsStore& Settings() override { return settings_; }
    ListPrintSettings PrintSettings() const override { return {}; }
    fs::path DataDirectory() const override { return dir_; }

private:
    fs::path dir_;
    CVendorData vendors_;
    CInventoryData inventory_;
    SettingsStore settings_;
};

class BenchView : public CItemViewList {
public:
    using CItemViewList::CItemViewList;
    using CItemViewList::RefillList;
};

struct Figures {
    std::vector<double> ms;
    double Median() {
        std::sort(ms.begin(), ms.end());
        return ms.empty() ? 0 : ms[ms.size() / 2];
    }
    double Max() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
    double Percentile(double p) {
        std::sort(ms.begin(), ms.end());
        return ms.empty() ? 0
                          : ms[static_cast<std::size_t>(p * static_cast<double>(ms.size() - 1))];
    }
};

SoldActivity ASale() {
    SoldActivity s{};
    s.quantity = 1;
    s.price = 9.5;
    s.cost = 4.25;
    SetField(s.customer.lastName, "Bench");
    SetField(s.customer.firstName, "Customer");
    return s;
}

std::uint64_t JournalSize(const fs::path& dir) {
    auto stamp = JournalStampOf(dir);
    return stamp ? stamp->size : 0;
}

// The window's own part of one command: the change, its save, the refill and
// the paint.
double lastChangeMs = 0;  // the table operation's part of the last command
double lastSaveMs = 0;    // and its durable save's

template <typename Change>
double Command(BenchHost& host, BenchView& view, Change change) {
    const auto start = Steady::now();
    change();
    const auto changed = Steady::now();
    lastChangeMs = Ms(changed - start);
    if (!SaveInventory(host, nullptr))
        std::abort();
    lastSaveMs = Ms(Steady::now() - changed);
    view.RefillList();
    view.viewport()->repaint();
    QApplication::processEvents();
    return Ms(Steady::now() - start);
}

// Appending `bytes` bytes to a file of the directory, each made durable.
Figures Anchor(const fs::path& dir, std::size_t bytes, int times) {
    const fs::path path = dir / "anchor.bin";
    const std::string entry(bytes, 'x');
    Figures f;
    for (int i = 0; i < times; ++i) {
        const auto start = Steady::now();
        int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, entry.data(), entry.size()) != static_cast<ssize_t>(bytes) ||
            ::fdatasync(fd) != 0)
            std::abort();
        ::close(fd);
        f.ms.push_back(Ms(Steady::now() - start));
    }
    fs::remove(path);
    return f;
}

}  // namespace
}  // namespace tavrin::bench

int main(int argc, char** argv) {
    using namespace tavrin;
    using namespace tavrin::bench;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tavrin::Clock::SetNowForTesting(std::time_t{1262347200});  // 1/1/2010
    const int sales = argc > 1 ? std::atoi(argv[1]) : 50;

    const fs::path dir = MakeScratchDir();
    if (!WriteDataDirectory(dir, GenerateInventory(InventorySizes{})))
        return 1;
    auto host = std::make_unique<BenchHost>(dir);
    auto view = std::make_unique<BenchView>(*host);
    view->resize(800, 600);
    view->show();
    view->OnInitialUpdate();
    QApplication::processEvents();
    CInventoryData& inventory = host->Inventory();

    // The first change of a run takes the files' checksums for the journal,
    // unless the program took them in the background after its load (as
    // the frame does); both are shown.
    const double first =
        Command(*host, *view, [&] { Recorded(inventory.AddSold(ASale(), 0, "1/1/2010", 1)); });
    double firstAfterBase = 0;
    {
        const fs::path again = MakeScratchDir();
        for (const char* name : kDataFiles)
            fs::copy_file(dir / name, again / name);
        BenchHost fresh(again);
        BackgroundCheckpoint base(again);
        base.StartTakingBase();
        base.Wait();
        const auto start = Steady::now();
        Recorded(fresh.Inventory().AddSold(ASale(), 0, "1/1/2010", 1));
        if (!RecordChanges(fresh.Vendors(), fresh.Inventory()).Saved())
            return 1;
        firstAfterBase = Ms(Steady::now() - start);
        fs::remove_all(again);
    }

    struct stat before;
    ::stat((dir / kActivityFile).c_str(), &before);
    const std::uint64_t journalBefore = JournalSize(dir);
    Figures sale, save;
    // The first command after other work also pays for the view's deferred
    // layout; the figures are of the commands that follow.
    Command(*host, *view, [&] { Recorded(inventory.AddSold(ASale(), 1, "1/1/2010", 1)); });
    for (int i = 0; i < sales; ++i) {
        sale.ms.push_back(Command(
            *host, *view, [&] { Recorded(inventory.AddSold(ASale(), i % 1000, "1/1/2010", 1)); }));
    }
    const double perSale = static_cast<double>(JournalSize(dir) - journalBefore) / sales;
    if (std::getenv("TAVRIN_BENCH_STEPS") != nullptr) {
        for (std::size_t i = 0; i < sale.ms.size(); ++i)
            std::printf("sale %zu: %.2f ms\n", i, sale.ms[i]);
    }
    for (int i = 0; i < sales; ++i) {
        Recorded(inventory.AddSold(ASale(), i % 1000, "1/1/2010", 1));
        const auto start = Steady::now();
        if (!SaveInventory(*host, nullptr))
            return 1;
        save.ms.push_back(Ms(Steady::now() - start));
    }
    struct stat after;
    ::stat((dir / kActivityFile).c_str(), &after);
    const bool filesUntouched = before.st_mtim.tv_nsec == after.st_mtim.tv_nsec &&
                                before.st_mtim.tv_sec == after.st_mtim.tv_sec;
    Figures anchor = Anchor(dir, static_cast<std::size_t>(perSale), sales);

    Figures item, itemTable;
    Command(*host, *view, [&] { Recorded(inventory.AddSold(ASale(), 1, "1/1/2010", 1)); });
    for (int i = 0; i < std::max(5, sales / 5); ++i) {
        item.ms.push_back(Command(*host, *view, [&] {
            ItemRecord it{};
            SetField(it.itemName, "Bench item " + std::to_string(i));
            Changed(inventory.AddItem(it));
        }));
        itemTable.ms.push_back(lastChangeMs);
    }

    // A checkpoint in the background while the window records and repaints.
    Figures stall, stallChange, stallSave;
    std::vector<double> stallAt;  // each step's start, from the checkpoint's
    double checkpointMs = 0;
    {
        Command(*host, *view, [&] { Recorded(inventory.AddSold(ASale(), 1, "1/1/2010", 1)); });
        BackgroundCheckpoint checkpoint(dir);
        const auto start = Steady::now();
        checkpoint.Start();
        int i = 0;
        while (checkpoint.Running()) {
            stallAt.push_back(Ms(Steady::now() - start));
            stall.ms.push_back(Command(*host, *view, [&] {
                Recorded(inventory.AddSold(ASale(), i++ % 1000, "1/1/2010", 1));
            }));
            stallChange.ms.push_back(lastChangeMs);
            stallSave.ms.push_back(lastSaveMs);
        }
        checkpointMs = Ms(Steady::now() - start);
        if (std::getenv("TAVRIN_BENCH_STEPS") != nullptr) {
            for (std::size_t k = 0; k < stall.ms.size(); ++k)
                std::printf("step %zu at %.1f ms: %.2f ms (sale %.2f, save %.2f)\n", k, stallAt[k],
                            stall.ms[k], stallChange.ms[k], stallSave.ms[k]);
        }
    }
    const int salesDuringCheckpoint = static_cast<int>(stall.ms.size());
    // The same steps with no checkpoint, at once: on a shared machine other
    // programs' writes stall a sync too, and this shows how much.
    Figures quiet;
    for (int i = 0; i < salesDuringCheckpoint; ++i) {
        quiet.ms.push_back(Command(
            *host, *view, [&] { Recorded(inventory.AddSold(ASale(), i % 1000, "1/1/2010", 1)); }));
    }

    // Sales at a user's pace while a checkpoint runs: between them nothing
    // else syncs, so the next one carries whatever the checkpoint has
    // written since and not yet made durable.
    Figures paced, pacedSave;
    {
        BackgroundCheckpoint checkpoint(dir);
        checkpoint.Start();
        int i = 0;
        while (checkpoint.Running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
            paced.ms.push_back(Command(*host, *view, [&] {
                Recorded(inventory.AddSold(ASale(), i++ % 1000, "1/1/2010", 1));
            }));
            pacedSave.ms.push_back(lastSaveMs);
        }
        if (std::getenv("TAVRIN_BENCH_STEPS") != nullptr) {
            for (std::size_t k = 0; k < paced.ms.size(); ++k)
                std::printf("paced step %zu: %.2f ms (save %.2f)\n", k, paced.ms[k],
                            pacedSave.ms[k]);
        }
    }

    // 1,000 sales in a row (table and durable save), then close.
    const auto burst = Steady::now();
    for (int i = 0; i < 1000; ++i) {
        Recorded(inventory.AddSold(ASale(), i % 1000, "1/1/2010", 1));
        if (!SaveInventory(*host, nullptr))
            return 1;
    }
    const double thousand = Ms(Steady::now() - burst);
    const auto closing = Steady::now();
    if (!WriteChangedDataFiles(host->Vendors(), inventory).Saved())
        return 1;
    const double close = Ms(Steady::now() - closing);

    std::printf("Recording changes at 100,000 items, 1,000,000 activities (%d sales):\n", sales);
    std::printf(
        "  first sale of the run: %.1f ms taking the files' checksums itself, %.2f ms\n"
        "    (table and save) once they were taken in the background after the load\n",
        first, firstAfterBase);
    std::printf("  one sale, OK to list repainted: median %.2f ms, 95th %.2f ms, max %.2f ms\n",
                sale.Median(), sale.Percentile(0.95), sale.Max());
    std::printf(
        "    of which the durable save: median %.3f ms, max %.3f ms; anchor (append %.0f\n"
        "    bytes + fdatasync): median %.3f ms, max %.3f ms; ratio of medians %.2f\n",
        save.Median(), save.Max(), perSale, anchor.Median(), anchor.Max(),
        save.Median() / anchor.Median());
    std::printf(
        "  one new item, OK to list repainted: median %.2f ms, max %.2f ms (the\n"
        "    table's AddItem alone: median %.2f ms)\n",
        item.Median(), item.Max(), itemTable.Median());
    std::printf("  bytes written per sale: %.0f (the data files %s)\n", perSale,
                filesUntouched ? "untouched" : "WRITTEN");
    std::printf(
        "  background checkpoint: %.0f ms; %d sales recorded meanwhile, window steps\n"
        "    (sale, save, refill, paint) median %.2f ms, 95th %.2f ms, longest %.2f ms\n",
        checkpointMs, salesDuringCheckpoint, stall.Median(), stall.Percentile(0.95), stall.Max());
    std::printf(
        "    of which the table's change: longest %.2f ms; the durable save: median %.2f ms,\n"
        "    longest %.2f ms\n",
        stallChange.Max(), stallSave.Median(), stallSave.Max());
    std::printf(
        "    the same number of steps with no checkpoint, right after: median %.2f ms,\n"
        "    95th %.2f ms, longest %.2f ms\n",
        quiet.Median(), quiet.Percentile(0.95), quiet.Max());
    std::printf(
        "    a sale every 40 ms while another checkpoint runs: %zu sales, longest %.2f ms\n"
        "    (its durable save: longest %.2f ms)\n",
        paced.ms.size(), paced.Max(), pacedSave.Max());
    std::printf("  1,000 sales in a row %.0f ms, then close %.0f ms: %.2f s in all\n", thousand,
                close, (thousand + close) / 1000);
    view.reset();
    host.reset();
    fs::remove_all(dir);
    return 0;
}
