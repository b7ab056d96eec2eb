// What the benchmark programs share: a scratch directory, and a reporter
// that keeps each benchmark's seconds per iteration for the figures a program
// prints at its end.
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tavrin::bench {

// A fresh directory under the system's temporary one; the caller removes it.
inline std::filesystem::path MakeScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavrin-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        std::abort();
    return pattern;
}

// Seconds per iteration of each benchmark run so far, by its name.
inline std::map<std::string, double>& Seconds() {
    static std::map<std::string, double> seconds;
    return seconds;
}

// The seconds of benchmark `name`, or 0 when it did not run.
inline double SecondsOf(const std::string& name) {
    auto it = Seconds().find(name);
    return it == Seconds().end() ? 0.0 : it->second;
}

// The console reporter that also fills Seconds().
class Recorder : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            Seconds()[run.benchmark_name()] =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace tavrin::bench
