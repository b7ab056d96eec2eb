// What showing a report costs on a large inventory (100,000 items, 1,000,000
// activities): the figures the frame hands to a report when it is made, the
// nine totals and the earliest activity date. Each run also times the
// anchor, one bare pass that touches every item and every activity's date
// text, and reports the ratio as "x_anchor".
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

#include "bench/Generate.h"
#include "data/Dates.h"
#include "data/InventoryData.h"
#include "data/Reorder.h"
#include "data/SalesHistory.h"
#include "reports/text/SalesChartText.h"

namespace tavrin::bench {
namespace {

// The large inventory, loaded once; its scratch directory goes at exit.
class ReportTable {
public:
    ReportTable() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tavrin-report-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        dir_ = pattern;
        if (!WriteDataDirectory(dir_, GenerateInventory(InventorySizes{})))
            std::abort();
        table_ = std::make_unique<CInventoryData>(dir_);
        if (table_->LoadInventory() != kDone)
            std::abort();
    }
    ~ReportTable() {
        table_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const CInventoryData& Table() const { return *table_; }

private:
    std::filesystem::path dir_;
    std::unique_ptr<CInventoryData> table_;
};

const CInventoryData& Large() {
    static ReportTable table;
    return table.Table();
}

// Every item's cost and every activity's first date character, summed.
double AnchorPass(const CInventoryData& table) {
    double sum = 0;
    const auto items = table.GetAllItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        sum += items[i].cost;
        for (const ActivityRecord& a : table.ActivitiesOf(static_cast<int>(i)))
            sum += static_cast<unsigned char>(a.date[0]);
    }
    return sum;
}

void BM_ReportFigures(benchmark::State& state) {
    const CInventoryData& table = Large();
    double anchorSeconds = 0;
    double oursSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        InventoryTotals totals = table.ComputeInventoryTotals();
        std::time_t earliest = 0;
        table.GetEarliestActivityDate(earliest);
        benchmark::DoNotOptimize(totals);
        benchmark::DoNotOptimize(earliest);
        const auto middle = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(AnchorPass(table));
        const auto end = std::chrono::steady_clock::now();
        oursSeconds += std::chrono::duration<double>(middle - start).count();
        anchorSeconds += std::chrono::duration<double>(end - middle).count();
    }
    state.counters["ours_ms"] = 1000 * oursSeconds / static_cast<double>(state.iterations());
    state.counters["anchor_ms"] = 1000 * anchorSeconds / static_cast<double>(state.iterations());
    state.counters["x_anchor"] = anchorSeconds > 0 ? oursSeconds / anchorSeconds : 0;
}
BENCHMARK(BM_ReportFigures)->Unit(benchmark::kMillisecond)->MinTime(2);

// Times `ours` and the anchor pass in turn, as BM_ReportFigures does.
template <typename Ours>
void BesideAnchor(benchmark::State& state, const CInventoryData& table, Ours ours) {
    double anchorSeconds = 0;
    double oursSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ours();
        const auto middle = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(AnchorPass(table));
        const auto end = std::chrono::steady_clock::now();
        oursSeconds += std::chrono::duration<double>(middle - start).count();
        anchorSeconds += std::chrono::duration<double>(end - middle).count();
    }
    state.counters["ours_ms"] = 1000 * oursSeconds / static_cast<double>(state.iterations());
    state.counters["anchor_ms"] = 1000 * anchorSeconds / static_cast<double>(state.iterations());
    state.counters["x_anchor"] = anchorSeconds > 0 ? oursSeconds / anchorSeconds : 0;
}

// The whole shop's sales and stock chart: its month figures and texts.
void BM_SalesChartFigures(benchmark::State& state) {
    const CInventoryData& table = Large();
    BesideAnchor(state, table, [&table] {
        SalesHistory history = ComputeSalesHistory(table, -1);
        SalesChartText text = MakeSalesChartText(history, "");
        benchmark::DoNotOptimize(history);
        benchmark::DoNotOptimize(text);
    });
}
BENCHMARK(BM_SalesChartFigures)->Unit(benchmark::kMillisecond)->MinTime(2);

// The reorder list, "today" the end of the last month with activity so that
// the last 13 weeks hold sales.
void BM_ReorderList(benchmark::State& state) {
    const CInventoryData& table = Large();
    const SalesHistory history = ComputeSalesHistory(table, -1);
    const std::time_t today =
        history.months.empty()
            ? std::time_t{0}
            : MakeLocalDate(history.months.back().year, history.months.back().month + 1, 0);
    std::size_t rows = 0;
    BesideAnchor(state, table, [&] {
        std::vector<ReorderRow> list = ComputeReorder(table, today, ReorderSettings{});
        rows = list.size();
        benchmark::DoNotOptimize(list);
    });
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_ReorderList)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
}  // namespace tavrin::bench
