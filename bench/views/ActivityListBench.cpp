// The activity list over the large inventory (100,000 items, 1,000,000
// activities), offscreen: the fill with each sort key, a column click, a
// date-range query through its form, and Remove Activity with its write;
// each beside the literal algorithm (copy, exchange sort, one stored row of
// texts per activity) on a size that it can finish.
//
//   tavrin_activity_bench [benchmark flags]
//   tavrin_activity_bench --memory DIR   the peak memory of a process that
//                                        loads DIR and shows its activity
//                                        list, beside the size of its files
//
// A run on a shared 15-core machine (load 3 to 5), seconds per command:
//   fill by item name 0.26, by type 0.25, by date 0.26; column click 0.26
//   (at load 11 to 15, after the copies and orders were kept between sorts:
//   fills 0.14, 0.11, 0.14; a column click 0.002, the first on a key after
//   a fill 0.041, beside 0.086 for sorting 1,000,000 integer keys; peak
//   memory with the list shown 249 MiB for 123 MiB of files, from 298;
//   at load 8, after the rows read the loaded activities in place instead
//   of copies: fills 0.03, 0.025, 0.065 from 0.13, 0.12, 0.18 in the same
//   run; a column click 0.003 either way, the first after a fill 0.054 beside
//   0.067 for the integer keys; the first fill after a write 0.13 from 0.26;
//   peak memory with the list shown 188 MiB, 1.54x the files, and with a
//   purge of half the activities 189 MiB, from 249);
//   the first fill after a write, which reads the files again, 0.34;
//   date-range query through its form (one year of ten, 99,740 rows) 0.25;
//   Remove Activity 0.38, nearly all of it the write of the three files
//   (the list's own part is about 0.02); Purge with its write and fill 1.14.
//   33 of the 1,000,000 rows drawn after a fill.
//   The literal fill at 20,000 activities (a run at load 14): 5.3 s by item
//   name, 2.5 s by type, 14 s by date; grown by its quadratic sort to
//   1,000,000, about 13,000 s, 6,300 s and 35,000 s (x51,000, x25,000,
//   x135,000 the fills above). A literal Remove
//   builds the list and fills it again: two such sorts (~70,000 s).
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QStandardItemModel>

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "bench/BenchSupport.h"
#include "bench/Generate.h"
#include "data/Clock.h"
#include "data/InventoryData.h"
#include "data/VendorData.h"
#include "platform/MessageBox.h"
#include "platform/QtText.h"
#include "platform/TemplateDialog.h"
#include "platform/settings/SettingsStore.h"
#include "resources/ActivityListTemplates.h"
#include "resources/CommandIds.h"
#include "resources/DialogTemplates.h"
#include "tests/support/ExchangeSort.h"
#include "views/ActivityViewList.h"
#include "views/ListHost.h"
#include "views/text/RowCells.h"

namespace tavrin::bench {
namespace {

namespace fs = std::filesystem;

// The frame's part for the view: the two tables over the large data
// directory and a settings file of its own.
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

// The view with its refill and column click in reach, counting the rows it
// is asked to draw.
class BenchView : public CActivityViewList {
public:
    using CActivityViewList::CActivityViewList;
    using CActivityViewList::OnColumnClick;
    using CActivityViewList::RefillList;
    std::vector<std::string> RowCells(int row) const override {
        ++fetched;
        return CActivityViewList::RowCells(row);
    }
    mutable long fetched = 0;
};

struct Large {
    fs::path dir = MakeScratchDir();
    std::unique_ptr<BenchHost> host;
    std::unique_ptr<BenchView> view;
};

Large& TheLarge() {
    static Large large = [] {
        Large l;
        if (!WriteDataDirectory(l.dir, GenerateInventory(InventorySizes{})))
            std::abort();
        l.host = std::make_unique<BenchHost>(l.dir);
        l.view = std::make_unique<BenchView>(*l.host);
        l.view->resize(800, 600);
        l.view->show();
        l.view->OnInitialUpdate();
        return l;
    }();
    return large;
}

// Lets the view paint what it shows.
void Paint(BenchView& view) {
    view.viewport()->repaint();
    QApplication::processEvents();
}

void BM_ActivityFill(benchmark::State& state) {
    BenchView& view = *TheLarge().view;
    const int clicked = static_cast<int>(state.range(0));  // the column of the key
    view.OnColumnClick(clicked);
    for (auto _ : state) {
        view.RefillList();
        Paint(view);
    }
    view.fetched = 0;
    Paint(view);
    state.counters["rows"] = view.RowCount();
    state.counters["rows_drawn"] = static_cast<double>(view.fetched);
}
// Columns 0, 2 and 1 are the keys 0 (item name), 5 (type) and 6 (date).
BENCHMARK(BM_ActivityFill)->Arg(0)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ActivityColumnClick(benchmark::State& state) {
    BenchView& view = *TheLarge().view;
    int column = 0;
    for (auto _ : state) {
        column = column == 1 ? 0 : 1;  // item name and date in turn
        view.OnColumnClick(column);
        Paint(view);
    }
}
BENCHMARK(BM_ActivityColumnClick)->Unit(benchmark::kMillisecond);

// The first click on a key after a fill: that key's order is not known yet.
void BM_ActivityFirstClickAfterFill(benchmark::State& state) {
    BenchView& view = *TheLarge().view;
    for (auto _ : state) {
        state.PauseTiming();
        view.OnColumnClick(0);
        view.RefillList();
        state.ResumeTiming();
        view.OnColumnClick(1);
        Paint(view);
    }
}
BENCHMARK(BM_ActivityFirstClickAfterFill)->Unit(benchmark::kMillisecond);

// The anchor of a column click: sorting 1,000,000 random integer keys.
void BM_AnchorSortIntegerKeys(benchmark::State& state) {
    std::mt19937 random(1);
    std::vector<std::uint32_t> keys(1000000);
    for (std::uint32_t& k : keys)
        k = static_cast<std::uint32_t>(random());
    std::vector<std::uint32_t> sorted;
    for (auto _ : state) {
        sorted = keys;
        std::sort(sorted.begin(), sorted.end());
        benchmark::DoNotOptimize(sorted.data());
    }
}
BENCHMARK(BM_AnchorSortIntegerKeys)->Unit(benchmark::kMillisecond);

// The first fill after the files were written: it reads them all again.
void BM_ActivityFillAfterWrite(benchmark::State& state) {
    BenchView& view = *TheLarge().view;
    for (auto _ : state) {
        state.PauseTiming();
        if (TheLarge().host->Inventory().WriteInventory() != kDone)
            state.SkipWithError("write failed");
        state.ResumeTiming();
        view.RefillList();
        Paint(view);
    }
}
BENCHMARK(BM_ActivityFillAfterWrite)->Unit(benchmark::kMillisecond)->Iterations(3);

// The Query command as a user runs it: the form opens over every item name
// with the earliest date, a year of dates is typed, OK, the list fills.
void BM_ActivityDateRangeQuery(benchmark::State& state) {
    BenchView& view = *TheLarge().view;
    for (auto _ : state) {
        TemplateDialog::ScriptNextModal([](TemplateDialog& d) {
            d.ControlAs<QRadioButton>(activity_list_ids::kQueryByDate)->setChecked(true);
            d.ControlAs<QLineEdit>(activity_list_ids::kQueryFromDate)->setText("1/1/1999");
            d.ControlAs<QLineEdit>(activity_list_ids::kQueryToDate)->setText("12/31/1999");
            d.accept();
        });
        view.HandleCommand(ID_ACTIVITY_QUERY);
        Paint(view);
    }
    state.counters["rows"] = view.RowCount();
    view.HandleCommand(ID_ACTIVITY_SHOW_ALL);
}
BENCHMARK(BM_ActivityDateRangeQuery)->Unit(benchmark::kMillisecond);

// Confirmation, removal, the write of the three inventory files and the
// fill, with the list sorted by date.
void BM_ActivityRemove(benchmark::State& state) {
    BenchView& view = *TheLarge().view;
    view.OnColumnClick(1);
    MessageBox::TestScope messages;
    for (auto _ : state) {
        view.clearSelection();
        view.SelectRow(1000);
        MessageBox::SetNextAnswer(MsgResult::Yes);
        view.HandleCommand(ID_ACTIVITY_REMOVE);
        Paint(view);
    }
    state.counters["rows"] = view.RowCount();
}
BENCHMARK(BM_ActivityRemove)->Unit(benchmark::kMillisecond)->Iterations(5);

// Purge through its form and confirmation, with a date before every
// activity: the walk, the write and the fill that reads the files again.
void BM_ActivityPurge(benchmark::State& state) {
    BenchView& view = *TheLarge().view;
    MessageBox::TestScope messages;
    for (auto _ : state) {
        TemplateDialog::ScriptNextModal([](TemplateDialog& d) {
            d.ControlAs<QLineEdit>(kPurgeDateId)->setText("1/1/1990");
            d.accept();
        });
        MessageBox::SetNextAnswer(MsgResult::Ok);
        view.HandleCommand(ID_ACTIVITY_PURGE);
        Paint(view);
    }
    state.counters["rows"] = view.RowCount();
}
BENCHMARK(BM_ActivityPurge)->Unit(benchmark::kMillisecond)->Iterations(2);

// --- The literal algorithm ------------------------------------------------

// The first `count` activities, as a list filled the old way would hold them.
std::vector<ActivityRecord> FirstActivities(std::size_t count) {
    std::vector<ActivityRecord> all = TheLarge().host->Inventory().GetAllActivities();
    all.resize(std::min(all.size(), count));
    return all;
}

// Copy, exchange sort, and every row's four texts stored in the list.
void LiteralFill(std::vector<ActivityRecord> activities, int key, QStandardItemModel& rows) {
    const auto items = TheLarge().host->Inventory().GetAllItems();
    testing::ExchangeSortActivities(activities, key, items);
    rows.clear();
    rows.setColumnCount(4);
    for (const ActivityRecord& a : activities) {
        QList<QStandardItem*> row;
        for (const std::string& cell : ActivityRowCells(a, items))
            row.append(new QStandardItem(ToQString(cell)));
        rows.appendRow(row);
    }
}

void BM_LiteralActivityFill(benchmark::State& state) {
    const std::vector<ActivityRecord> activities =
        FirstActivities(static_cast<std::size_t>(state.range(1)));
    QStandardItemModel rows;
    for (auto _ : state)
        LiteralFill(activities, static_cast<int>(state.range(0)), rows);
}
BENCHMARK(BM_LiteralActivityFill)
    ->ArgsProduct({{0, 5, 6}, {20000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void PrintFigures() {
    const auto get = SecondsOf;
    std::printf(
        "\nActivity list over 1,000,000 activities (literal: exchange sort and stored rows,\n"
        "measured at 20,000 and grown by its quadratic sort, x2,500):\n");
    const struct { int column, key; } keys[] = {{0, 0}, {2, 5}, {1, 6}};
    double slowestLiteral = 0;
    for (const auto& k : keys) {
        const double ours = get("BM_ActivityFill/" + std::to_string(k.column));
        const double literal20k =
            get("BM_LiteralActivityFill/" + std::to_string(k.key) + "/20000/iterations:1");
        const double literal = literal20k * 2500.0;
        slowestLiteral = std::max(slowestLiteral, literal);
        std::printf("  fill, key %d: %.3f s vs %.2f s at 20,000, ~%.0f s at 1,000,000 (x%.0f)\n",
                    k.key, ours, literal20k, literal, ours > 0 ? literal / ours : 0);
    }
    const double click = get("BM_ActivityColumnClick");
    std::printf(
        "  column click: %.3f s (a literal fill, ~%.0f s); the first on a key after a fill: %.3f "
        "s\n",
        click, slowestLiteral, get("BM_ActivityFirstClickAfterFill"));
    std::printf(
        "  sorting 1,000,000 integer keys, the same run: %.3f s (goal for a click: 0.100 s)\n",
        get("BM_AnchorSortIntegerKeys"));
    std::printf("  the first fill after a write, reading the files again: %.3f s\n",
                get("BM_ActivityFillAfterWrite/iterations:3"));
    const double query = get("BM_ActivityDateRangeQuery");
    std::printf(
        "  date-range query (form over 100,000 items, one year of ten): %.3f s (literal: its\n"
        "  ~100,000 rows exchange-sorted, ~%.0f s)\n",
        query, get("BM_LiteralActivityFill/0/20000/iterations:1") * 25.0);
    const double remove = get("BM_ActivityRemove/iterations:5");
    std::printf("  Remove Activity with its write: %.3f s (literal: two fills, ~%.0f s)\n", remove,
                2 * slowestLiteral);
    std::printf("  Purge (nothing old enough) with its write and fill: %.3f s\n",
                get("BM_ActivityPurge/iterations:2"));
}

}  // namespace

// Loads `dir`, shows its activity list as a window does and prints the
// process's peak memory beside the four files. Run in a process of its own,
// so that nothing else this program does counts.
int MeasureShownListMemory(const fs::path& dir) {
    std::uintmax_t fileBytes = 0;
    for (const char* name : {"Vendors.DDG", "Items.DDG", "Activity.DDG", "Customer.DDG"}) {
        std::error_code error;
        const std::uintmax_t size = fs::file_size(dir / name, error);
        fileBytes += error ? 0 : size;
    }
    {
        BenchHost host(dir);
        BenchView view(host);
        view.resize(800, 600);
        view.show();
        view.OnInitialUpdate();
        Paint(view);
        view.OnColumnClick(1);  // and sorted by date once
        Paint(view);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    const double filesMiB = static_cast<double>(fileBytes) / (1024.0 * 1024.0);
    std::printf(
        "peak memory with the activity list shown: %.0f MiB, the files %.0f MiB (%.2fx, goal "
        "1.6x)\n",
        peakMiB, filesMiB, filesMiB > 0 ? peakMiB / filesMiB : 0);
    return 0;
}

}  // namespace tavrin::bench

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tavrin::Clock::SetNowForTesting(std::time_t{1262347200});  // 1/1/2010
    if (argc == 3 && std::strcmp(argv[1], "--memory") == 0)
        return tavrin::bench::MeasureShownListMemory(argv[2]);
    benchmark::Initialize(&argc, argv);
    tavrin::bench::Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    tavrin::bench::PrintFigures();
    const std::filesystem::path dir = tavrin::bench::TheLarge().dir;
    tavrin::bench::TheLarge().view.reset();
    tavrin::bench::TheLarge().host.reset();
    std::filesystem::remove_all(dir);
    benchmark::Shutdown();
    return 0;
}
