// Timings of the customer commands on 10,000 customers and 1,000,000
// activities, each beside an anchor run on the same table: one copy of every
// activity (GetAllActivities), the least any step over all the sales costs,
// or the literal algorithm (an exchange sort; each sale's customer looked up
// by walking the table).
//
// The figures, on the shared 15-core build machine (RelWithDebInfo), are in
// the comment at the end of this file. Writing the files after a change is
// WriteInventory's own benchmark (DataBench.cpp).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/Generate.h"
#include "data/CustomerSorting.h"
#include "data/FixedText.h"
#include "data/InventoryData.h"
#include "tests/support/ExchangeSort.h"

namespace tavrin::bench {
namespace {

// The large inventory in a scratch directory, removed at exit.
struct CustomerTable {
    CustomerTable() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tavrin-customers-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        dir = pattern;
        if (!WriteDataDirectory(dir, GenerateInventory(InventorySizes{})))
            std::abort();
        table = std::make_unique<CInventoryData>(dir);
        if (table->LoadInventory() != kDone)
            std::abort();
    }
    ~CustomerTable() { std::filesystem::remove_all(dir); }
    CustomerTable(const CustomerTable&) = delete;
    CustomerTable& operator=(const CustomerTable&) = delete;

    std::filesystem::path dir;
    std::unique_ptr<CInventoryData> table;
};

// Written and loaded once, at the first benchmark that asks.
CInventoryData& Table() {
    static CustomerTable large;
    return *large.table;
}

// --- Anchor -------------------------------------------------------------

void BM_CustomerAnchorCopyAllActivities(benchmark::State& state) {
    CInventoryData& table = Table();
    for (auto _ : state)
        benchmark::DoNotOptimize(table.GetAllActivities().size());
}
BENCHMARK(BM_CustomerAnchorCopyAllActivities)->Unit(benchmark::kMillisecond);

// --- The list's fill: reload check, sort by last name, the rows' copy -----

void BM_CustomerFill(benchmark::State& state) {
    CInventoryData& table = Table();
    for (auto _ : state) {
        state.PauseTiming();
        table.SortCustomers(kCustomerByZip);  // as a Sort left it
        state.ResumeTiming();
        table.ReloadIfChanged();
        table.SortCustomers(kCustomerByLastName);
        const auto customers = table.GetCustomers();
        std::vector<CustomerRecord> rows(customers.begin(), customers.end());
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["customers"] = static_cast<double>(table.GetCustomers().size());
}
BENCHMARK(BM_CustomerFill)->Unit(benchmark::kMillisecond);

// The same order by the literal exchange sort.
void BM_LiteralCustomerSort(benchmark::State& state) {
    CInventoryData& table = Table();
    table.SortCustomers(kCustomerByZip);
    const auto customers = table.GetCustomers();
    for (auto _ : state) {
        std::vector<CustomerRecord> rows(customers.begin(), customers.end());
        testing::ExchangeSort(rows, [](const CustomerRecord& i, const CustomerRecord& j) {
            return CompareCustomerKey(i, j, kCustomerByLastName) > 0;
        });
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_LiteralCustomerSort)->Unit(benchmark::kMillisecond)->Iterations(1);

// --- Modify: the change carried into that customer's sales ----------------

void BM_ModifyCustomer(benchmark::State& state) {
    CInventoryData& table = Table();
    table.SortCustomers(kCustomerByLastName);
    int n = 0;
    for (auto _ : state) {
        // Every run changes the phone, so every run finds the sales again.
        CustomerRecord c = table.GetCustomers()[5000];
        SetField(c.phone, FormatC("775-000-%04d", n++ % 10000));
        if (table.ModifyCustomer(c, 5000) != kChangeMade)
            state.SkipWithError("modify failed");
    }
}
BENCHMARK(BM_ModifyCustomer)->Unit(benchmark::kMillisecond);

// --- Rebuild from every sale --------------------------------------------

void BM_RebuildCustomers(benchmark::State& state) {
    CInventoryData& table = Table();
    for (auto _ : state) {
        if (table.RebuildCustomers() != kChangeMade)
            state.SkipWithError("rebuild failed");
    }
    state.counters["customers"] = static_cast<double>(table.GetCustomers().size());
}
BENCHMARK(BM_RebuildCustomers)->Unit(benchmark::kMillisecond);

// Each sale's customer looked up by walking the table, then put at its
// sorted place: a sale-by-customer step.
void BM_LiteralRebuildCustomers(benchmark::State& state) {
    CInventoryData& table = Table();
    const std::vector<ActivityRecord> all = table.GetAllActivities();
    auto less = [](const CustomerRecord& a, const CustomerRecord& b) {
        return CompareCustomerKey(a, b, kCustomerByLastName) < 0;
    };
    for (auto _ : state) {
        std::vector<CustomerRecord> rebuilt;
        for (const ActivityRecord& a : all) {
            if (a.kind != kSold)
                continue;
            const CustomerRecord& c = a.sold.customer;
            if (FieldText(c.lastName).empty() && FieldText(c.street).empty() &&
                FieldText(c.phone).empty())
                continue;
            bool listed = false;
            for (const CustomerRecord& r : rebuilt) {
                if (EqualNoCase(FieldText(r.lastName), FieldText(c.lastName)) &&
                    EqualNoCase(FieldText(r.firstName), FieldText(c.firstName)) &&
                    EqualNoCase(FieldText(r.street), FieldText(c.street))) {
                    listed = true;
                    break;
                }
            }
            if (!listed)
                rebuilt.insert(std::upper_bound(rebuilt.begin(), rebuilt.end(), c, less), c);
        }
        benchmark::DoNotOptimize(rebuilt.data());
    }
}
BENCHMARK(BM_LiteralRebuildCustomers)->Unit(benchmark::kMillisecond)->Iterations(1);

// --- One customer's purchases ---------------------------------------------

void BM_CustomerPurchases(benchmark::State& state) {
    CInventoryData& table = Table();
    const CustomerRecord who = table.GetCustomers()[1234];
    std::size_t found = 0;
    for (auto _ : state) {
        std::vector<ActivityRecord> bought = table.CustomerPurchases(who);
        found = bought.size();
        benchmark::DoNotOptimize(bought.data());
    }
    state.counters["sales"] = static_cast<double>(found);
}
BENCHMARK(BM_CustomerPurchases)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrin::bench

// Figures (ms per run; the anchor, one copy of all 1,000,000 activities, took
// 233 ms):
//   fill with its sort, 10,000 customers    1.15 ms; literal exchange sort
//                                           1,335 ms (x1,160)
//   Modify, carried into the sales          14.6 ms (0.06 x anchor)
//   Rebuild from 333,000 sales              86 ms   (0.37 x anchor); literal
//                                           walk per sale 15,247 ms (x177)
//   one customer's purchases (41 sales)     16.3 ms (0.07 x anchor)
