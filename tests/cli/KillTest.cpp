// Real runs of `tavrin-cli purge` over a sizeable inventory, killed with
// SIGKILL at random moments: the next load must find the old set of files
// or the new one, byte for byte, never a mix.
//
// TAVRIN_KILL_RUNS sets the number of kills (default 25).
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <random>
#include <thread>

#include "data/FileCommit.h"
#include "tests/cli/CliFixture.h"

extern char** environ;

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;
using Set = std::map<std::string, std::string>;

const char* const kSet[] = {"Items.DDG", "Activity.DDG", "Customer.DDG"};

class KillTest : public CliTest {
protected:
    // 3000 items of 20 activities; the stored stock figures are stale and
    // there is no customer file yet, so the purge changes every file of the
    // set.
    void WriteInventory() {
        std::vector<ItemRecord> items;
        std::vector<ActivityList> lists;
        for (int i = 0; i < 3000; ++i) {
            ItemRecord item = Item("Item " + std::to_string(i), std::to_string(i), 100);
            item.quantityInStock = -1;
            items.push_back(item);
            ActivityList list;
            for (int a = 0; a < 20; ++a) {
                const std::string date = a % 2 ? "6/1/1995" : "6/1/1997";
                ActivityRecord r = a % 3 ? Activity(kOrdered, date, Ordered(a))
                                         : Activity(kSold, date, Sold(1, 2, 1, "Doe", "Jo"));
                r.itemIndex = i;
                list.push_back(r);
            }
            lists.push_back(std::move(list));
        }
        WriteData("Items.DDG", RecordBytes(items));
        std::string stream;
        AppendActivityStream(lists, stream);
        WriteData("Activity.DDG", stream);
        WriteData("Vendors.DDG", "");
    }
    Set Files() const {
        Set set;
        for (const char* name : kSet)
            set[name] = fs::exists(data_ / name) ? ReadData(name) : "<missing>";
        return set;
    }
    void Reset(const Set& set) {
        for (const auto& entry : fs::directory_iterator(data_))
            fs::remove_all(entry.path());
        for (const auto& [name, bytes] : set)
            if (bytes != "<missing>")
                WriteData(name, bytes);
        WriteData("Vendors.DDG", "");
    }
    pid_t StartPurge() const {
        const std::string dir = data_.string();
        const char* argv[] = {TAVRIN_CLI_PATH, "-C", dir.c_str(), "purge", "1/1/1997", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        EXPECT_EQ(posix_spawn(&pid, TAVRIN_CLI_PATH, &actions, nullptr,
                              const_cast<char* const*>(argv), environ),
                  0);
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }
    static int Wait(pid_t pid) {
        int status = 0;
        waitpid(pid, &status, 0);
        return status;
    }
};

TEST_F(KillTest, APurgeKilledAtAnyMomentLeavesTheOldSetOrTheNew) {
    WriteInventory();
    const Set oldSet = Files();
    auto started = std::chrono::steady_clock::now();
    const int status = Wait(StartPurge());
    const auto whole = std::chrono::steady_clock::now() - started;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const Set newSet = Files();
    for (const char* name : kSet)
        ASSERT_NE(oldSet.at(name), newSet.at(name)) << name;

    const char* wanted = std::getenv("TAVRIN_KILL_RUNS");
    const int runs = wanted != nullptr ? std::atoi(wanted) : 25;
    std::mt19937 random(20260101);
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(whole).count();
    // Half of the kills land in the last part of the run, where the files
    // are written; loading and the safety copy take most of it.
    std::uniform_int_distribution<long> anywhere(0, span + span / 5);
    std::uniform_int_distribution<long> late(span * 3 / 5, span + span / 5);
    int old = 0, done = 0, finished = 0;
    for (int run = 0; run < runs; ++run) {
        Reset(oldSet);
        const pid_t pid = StartPurge();
        const long wait = run % 2 ? late(random) : anywhere(random);
        std::this_thread::sleep_for(std::chrono::microseconds(wait));
        kill(pid, SIGKILL);
        Wait(pid);
        if (CommitRecordStands(data_))
            ++finished;
        {
            const ConsistentRead load(data_);
            ASSERT_TRUE(load.Recovery().Saved()) << run;
        }
        const Set found = Files();
        ASSERT_TRUE(found == oldSet || found == newSet) << "a mixed set after kill " << run;
        (found == oldSet ? old : done) += 1;
        // Nor what a killed commit or safety copy left, in Backups/ too.
        for (const auto& entry : fs::recursive_directory_iterator(data_)) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
        }
    }
    std::cout << "[ kills    ] " << runs << " kills over " << span / 1000 << " ms: " << old
              << " old, " << done << " new (" << finished << " finished by the next load)\n";
}

}  // namespace
}  // namespace tavrin::testing
