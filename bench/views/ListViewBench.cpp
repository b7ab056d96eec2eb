// Timings of the item list's fill path at the large size (100,000 items with
// 1,000,000 activities), each beside the vendor list doing the same over
// 100,000 vendors, and beside the one-second budget a user notices. The
// views run offscreen, shown, with their forms scripted: a refill, a column
// click that sorts, and an add through the form (add, write, refill with the
// re-read the write causes, select the new row), each with the paint that
// follows.
//
//   tavrin_view_bench [benchmark flags]
//
// Measured on the shared 15-core build machine (load average about 13),
// RelWithDebInfo, with files committed as sets and one-pass loading:
//
//   step         item list   vendor list   ratio
//   refill        0.005 s      0.040 s     x0.13   (no re-read: nothing changed)
//   column sort   0.044 s      0.192 s     x0.23
//   add           1.043 s      0.425 s     x2.45
//
// The add is x1.41 the one inventory write every change makes (0.739 s: the
// three files committed together and synced to the disk). Without that write
// the command takes 0.055 s (the form, the add, the refill and the
// selection); the other 0.249 s is the re-read of the written files that the
// refill after every change does, as the vendor list re-reads its own file.
// Only the rows on screen are ever asked for.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "bench/Generate.h"
#include "data/FileCommit.h"
#include "data/FixedText.h"
#include "data/InventoryData.h"
#include "data/VendorData.h"
#include "platform/MessageBox.h"
#include "platform/TemplateDialog.h"
#include "platform/settings/SettingsStore.h"
#include "resources/CommandIds.h"
#include "resources/ItemTemplates.h"
#include "resources/VendorTemplates.h"
#include "views/ItemViewList.h"
#include "views/ListHost.h"
#include "views/VendorViewList.h"

namespace tavrin::bench {
namespace {

namespace fs = std::filesystem;

fs::path MakeScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "tavrin-view-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        std::abort();
    return pattern;
}

std::map<std::size_t, fs::path>& Written() {
    static std::map<std::size_t, fs::path> dirs;
    return dirs;
}

// A data directory of the given sizes, written once per size.
const fs::path& DataDir(const InventorySizes& sizes) {
    auto [it, fresh] = Written().try_emplace(sizes.items * 7 + sizes.vendors);
    if (fresh) {
        it->second = MakeScratchDir();
        if (!WriteDataDirectory(it->second, GenerateInventory(sizes)))
            std::abort();
    }
    return it->second;
}

// The large inventory: 100,000 items, a million activities.
const fs::path& LargeItems() {
    return DataDir(InventorySizes{});
}
// The vendor list's anchor: 100,000 vendors (and a handful of items).
const fs::path& LargeVendors() {
    InventorySizes sizes;
    sizes.vendors = 100000;
    sizes.items = 10;
    sizes.activities = 10;
    sizes.customers = 10;
    return DataDir(sizes);
}

// What the main frame gives a view: its tables over one data directory.
class BenchHost : public QWidget, public IListHost {
public:
    explicit BenchHost(const fs::path& dir)
        : dir_(dir), vendors_(dir), inventory_(dir), settings_((dir / "settings.ini").string()) {
        (void)vendors_.LoadVendors();  // not measured; missing, it is empty
        if (inventory_.LoadInventory() != kDone)
            std::abort();
        resize(900, 600);
    }
    CVendorData& Vendors() override { return vendors_; }
    CInventoryData& Inventory() override { return inventory_; }
    SettingsStore& Settings() override { return settings_; }
    ListPrintSettings PrintSettings() const override { return {}; }
    fs::path DataDirectory() const override { return dir_; }

    template <typename View>
    View& Show() {
        auto view = std::make_unique<View>(*this, this);
        View& shown = *view;
        view->resize(size());
        view_ = std::move(view);
        show();
        QApplication::processEvents();
        shown.OnInitialUpdate();
        QApplication::processEvents();
        return shown;
    }

private:
    fs::path dir_;
    CVendorData vendors_;
    CInventoryData inventory_;
    SettingsStore settings_;
    std::unique_ptr<QWidget> view_;  // last: goes before the tables
};

// Clicks a column header and lets the list paint.
void ClickColumn(COwnerDrawListView& view, int column) {
    emit view.horizontalHeader()->sectionClicked(column);
    QApplication::processEvents();
}

// Answers the next form with `texts` (control id to text) and OK.
void ScriptForm(std::map<int, std::string> texts) {
    TemplateDialog::ScriptNextModal([texts = std::move(texts)](TemplateDialog& d) {
        for (const auto& [id, text] : texts) {
            if (auto* edit = d.ControlAs<QLineEdit>(id))
                edit->setText(QString::fromStdString(text));
        }
        d.accept();
    });
}

template <typename View>
void Refill(benchmark::State& state, const fs::path& dir, int showAll) {
    BenchHost host(dir);
    View& view = host.Show<View>();
    for (auto _ : state) {
        view.HandleCommand(showAll);  // clears a query, refills, reselects
        QApplication::processEvents();
    }
    state.counters["rows"] = view.RowCount();
}

void BM_ItemListRefill(benchmark::State& state) {
    Refill<CItemViewList>(state, LargeItems(), ID_ITEM_SHOW_ALL);
}
BENCHMARK(BM_ItemListRefill)->Unit(benchmark::kMillisecond);

void BM_VendorListRefill(benchmark::State& state) {
    Refill<CVendorViewList>(state, LargeVendors(), ID_VENDOR_SHOW_ALL);
}
BENCHMARK(BM_VendorListRefill)->Unit(benchmark::kMillisecond);

// Each click sorts by another key, so every one does the work.
template <typename View>
void ColumnSort(benchmark::State& state, const fs::path& dir) {
    BenchHost host(dir);
    View& view = host.Show<View>();
    view.SelectRow(view.RowCount() / 2);
    int column = 0;
    for (auto _ : state) {
        column = column == 0 ? 1 : 0;
        ClickColumn(view, column);
    }
    state.counters["rows"] = view.RowCount();
}

void BM_ItemListColumnSort(benchmark::State& state) {
    ColumnSort<CItemViewList>(state, LargeItems());
}
BENCHMARK(BM_ItemListColumnSort)->Unit(benchmark::kMillisecond);

void BM_VendorListColumnSort(benchmark::State& state) {
    ColumnSort<CVendorViewList>(state, LargeVendors());
}
BENCHMARK(BM_VendorListColumnSort)->Unit(benchmark::kMillisecond);

// The whole add command on a copy of the data, so the large files stay as
// generated for the other benchmarks.
template <typename View>
void AddThroughForm(benchmark::State& state, const fs::path& source, int command,
                    std::map<int, std::string> (*texts)(int n)) {
    const fs::path dir = MakeScratchDir();
    fs::copy(source, dir);
    {
        BenchHost host(dir);
        View& view = host.Show<View>();
        int n = 0;
        for (auto _ : state) {
            ScriptForm(texts(n++));
            view.HandleCommand(command);
            QApplication::processEvents();
        }
        state.counters["rows"] = view.RowCount();
        if (view.SelectedRow() < 0)
            state.SkipWithError("the new row was not selected");
    }
    fs::remove_all(dir);
}

std::map<int, std::string> NewItem(int n) {
    using namespace item_ids;
    return {{kName, FormatC("Bench %d", n)}, {kCost, "1.5"}, {kBaseQuantity, "10"}};
}
std::map<int, std::string> NewVendor(int n) {
    return {{vendor_ids::kName, FormatC("Bench %d", n)}};
}

void BM_ItemListAdd(benchmark::State& state) {
    AddThroughForm<CItemViewList>(state, LargeItems(), ID_ITEM_ADD, NewItem);
}
BENCHMARK(BM_ItemListAdd)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_VendorListAdd(benchmark::State& state) {
    AddThroughForm<CVendorViewList>(state, LargeVendors(), ID_VENDOR_ADD, NewVendor);
}
BENCHMARK(BM_VendorListAdd)->Unit(benchmark::kMillisecond)->Iterations(5);

// The view's own share of the add: the same command with the write refused
// at its first step (so nothing is written and nothing re-read).
void BM_ItemListAddUnwritten(benchmark::State& state) {
    LargeItems();  // written before writes are refused
    SetCommitStepHookForTesting([](CommitStep, const fs::path&) { return StepOutcome::kFail; });
    AddThroughForm<CItemViewList>(state, LargeItems(), ID_ITEM_ADD, NewItem);
    SetCommitStepHookForTesting({});
    MessageBox::ClearShown();
}
BENCHMARK(BM_ItemListAddUnwritten)->Unit(benchmark::kMillisecond)->Iterations(5);

// The anchor of the add: the one write of the inventory files every change
// makes (through temporaries, each synced to the disk).
void BM_ItemWriteAnchor(benchmark::State& state) {
    const fs::path dir = MakeScratchDir();
    fs::copy(LargeItems(), dir);
    {
        CInventoryData inventory(dir);
        if (inventory.LoadInventory() != kDone)
            state.SkipWithError("load failed");
        for (auto _ : state) {
            if (inventory.WriteInventory() != kDone)
                state.SkipWithError("write failed");
        }
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_ItemWriteAnchor)->Unit(benchmark::kMillisecond)->Iterations(5);

std::map<std::string, double>& Seconds() {
    static std::map<std::string, double> seconds;
    return seconds;
}

class Recorder : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            Seconds()[run.run_name.function_name] =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

void PrintRatios() {
    std::printf(
        "\nItem list (100,000 items, 1,000,000 activities) beside the vendor list (100,000\n"
        "vendors); budget 1 s:\n");
    for (const char* step : {"Refill", "ColumnSort", "Add"}) {
        const double items = Seconds()[std::string("BM_ItemList") + step];
        const double vendors = Seconds()[std::string("BM_VendorList") + step];
        std::printf("  %-10s items %.3f s, vendors %.3f s (x%.2f); %.0f%% of the budget\n", step,
                    items, vendors, vendors > 0 ? items / vendors : 0.0, items * 100);
    }
    const double add = Seconds()["BM_ItemListAdd"];
    const double write = Seconds()["BM_ItemWriteAnchor"];
    const double own = Seconds()["BM_ItemListAddUnwritten"];
    std::printf(
        "  Add is x%.2f the inventory write it makes (%.3f s); without the write (and so\n"
        "  without the re-read after it) the command takes %.3f s: the form, the add, the\n"
        "  refill and the selection. The re-read of the written files is the other %.3f s.\n",
        write > 0 ? add / write : 0.0, write, own, add - write - own);
}

}  // namespace
}  // namespace tavrin::bench

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Forms are answered by script and messages recorded, never shown.
    tavrin::TemplateDialog::SetTestMode(true);
    tavrin::MessageBox::SetTestMode(true);
    benchmark::Initialize(&argc, argv);
    tavrin::bench::Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    tavrin::bench::PrintRatios();
    for (const auto& [size, dir] : tavrin::bench::Written())
        std::filesystem::remove_all(dir);
    benchmark::Shutdown();
    return 0;
}
