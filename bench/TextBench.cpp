// The list text of a long list, written in UTF-8 from record bytes, beside
// the same lines written as the bytes they are (the anchor).
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "reports/text/ListText.h"

namespace tavrin::bench {
namespace {

constexpr int kRows = 100000;

// Seven cells of a vendor row, one in three with Western European letters.
std::vector<std::string> RowCells(int row) {
    const bool accented = row % 3 == 0;
    return {accented ? "M\xfcller & S\xf6hne \x80" : "Harbour & Finch Supply",
            "HF-" + std::to_string(row),
            accented ? "Ren\xe9 L\xe9vesque" : "Ada Merrow",
            accented ? "K\xf6ln" : "Portsmouth",
            "NH",
            "03801",
            "555-0142"};
}

const std::vector<std::string> kCaptions{"Vendor Name", "Vendor ID", "Contact", "City",
                                         "State",       "Zip",       "Phone"};
const std::vector<int> kWidths{150, 80, 100, 100, 40, 60, 90};

void BM_ListTextUtf8(benchmark::State& state) {
    const std::vector<std::vector<std::string>> rows = [] {
        std::vector<std::vector<std::string>> r;
        for (int i = 0; i < kRows; ++i)
            r.push_back(RowCells(i));
        return r;
    }();
    for (auto _ : state) {
        std::ostringstream out;
        ListTextWriter writer(out, kCaptions, kWidths, {80, 64, ""}, "Vendor List", 0);
        writer.WritePageHeader();
        for (const auto& row : rows)
            writer.WriteRow(row);
        benchmark::DoNotOptimize(out.str().size());
    }
}
BENCHMARK(BM_ListTextUtf8)->Unit(benchmark::kMillisecond);

// Anchor: the same layout, each line written as its bytes.
void BM_ListTextBytesAnchor(benchmark::State& state) {
    const std::vector<std::vector<std::string>> rows = [] {
        std::vector<std::vector<std::string>> r;
        for (int i = 0; i < kRows; ++i)
            r.push_back(RowCells(i));
        return r;
    }();
    const std::vector<int> starts = LayoutColumns(kWidths, 80);
    for (auto _ : state) {
        std::ostringstream out;
        for (const auto& row : rows) {
            std::string line(80, ' ');
            for (std::size_t c = 0; c < row.size(); ++c) {
                int pos = starts[c];
                for (char ch : row[c]) {
                    if (pos >= 80)
                        break;
                    line[static_cast<std::size_t>(pos++)] = ch;
                }
                for (int b = 0; b < 30 && pos < 80; ++b)
                    line[static_cast<std::size_t>(pos++)] = ' ';
            }
            out << line << "\r\n";
        }
        benchmark::DoNotOptimize(out.str().size());
    }
}
BENCHMARK(BM_ListTextBytesAnchor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrin::bench
