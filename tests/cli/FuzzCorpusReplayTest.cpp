// Replays every input of the fuzz corpus through the loaders the fuzzers
// drive. Inputs named "damaged-..." must be reported as damaged and inputs
// named "sound-..." must not; any other input (the fuzzers' own finds) must
// only load without fault, which the sanitizer build checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/fuzz/FuzzLoaders.h"

namespace tavrin::fuzz {
namespace {

using Loader = LoadOutcome (*)(std::string_view);

struct Target {
    const char* folder;
    Loader load;
};

constexpr Target kTargets[] = {
    {"vendors", LoadVendorsInput},
    {"inventory", LoadInventoryInput},
    {"customers", LoadCustomersInput},
    {"backup", LoadBackupInput},
};

TEST(FuzzCorpusReplay, EveryInputLoadsAndDamageIsReported) {
    const std::filesystem::path corpus =
        std::filesystem::path(TAVRIN_SOURCE_DIR) / "tests" / "fuzz" / "corpus";
    for (const Target& target : kTargets) {
        const auto folder = corpus / target.folder;
        ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
        int damaged = 0, sound = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes(std::istreambuf_iterator<char>(in), {});
            const std::string name = entry.path().filename().string();
            LoadOutcome outcome = target.load(bytes);
            if (name.starts_with("damaged-")) {
                ++damaged;
                EXPECT_TRUE(outcome.damaged) << target.folder << "/" << name;
            } else if (name.starts_with("sound-")) {
                ++sound;
                EXPECT_FALSE(outcome.damaged)
                    << target.folder << "/" << name << ": " << outcome.problems;
            }
        }
        // Each folder shows both sides, so a loader that reports everything
        // or nothing fails here.
        EXPECT_GT(damaged, 0) << target.folder;
        EXPECT_GT(sound, 0) << target.folder;
    }
}

}  // namespace
}  // namespace tavrin::fuzz
