// Real runs of the tool while another program keeps cutting the file it
// reads short and writing it back: `list activities` over Activity.DDG and
// `restore` of a backup. A run reads the whole file or fails with a message
// and exit 1, writing nothing; it is never killed by the cut.
//
// TAVRIN_SHRINK_RUNS sets the number of runs of each (default 40).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "tests/cli/CliFixture.h"

extern char** environ;

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;

class ShrinkingFileTest : public CliTest {
protected:
    // 3000 items of 20 activities: some megabytes of stream.
    void WriteInventory() {
        std::vector<ItemRecord> items;
        std::vector<ActivityList> lists;
        for (int i = 0; i < 3000; ++i) {
            items.push_back(Item("Item " + std::to_string(i), std::to_string(i), 100));
            ActivityList list;
            for (int a = 0; a < 20; ++a) {
                ActivityRecord r = a % 3 ? Activity(kOrdered, "6/1/1997", Ordered(a))
                                         : Activity(kSold, "6/1/1997", Sold(1, 2, 1, "Doe", "Jo"));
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
        WriteData("Customer.DDG", RecordBytes(std::vector{Customer("Doe", "Jo")}));
    }
    std::map<std::string, std::string> DataFiles() const {
        std::map<std::string, std::string> files;
        for (const char* name : kFiles)
            files[name] = ReadData(name);
        return files;
    }
    // Runs the tool with `args`; its wait status, and what it said on stderr.
    std::pair<int, std::string> RunTool(std::vector<std::string> args) const {
        const std::string dir = data_.string();
        const std::string err = (dir_ / "stderr").string();
        args.insert(args.begin(), {TAVRIN_CLI_PATH, "-C", dir});
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        pid_t pid = -1;
        EXPECT_EQ(posix_spawn(&pid, TAVRIN_CLI_PATH, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        waitpid(pid, &status, 0);
        std::ifstream in(err);
        return {status, std::string(std::istreambuf_iterator<char>(in), {})};
    }
    static int Runs() {
        const char* wanted = std::getenv("TAVRIN_SHRINK_RUNS");
        return wanted != nullptr ? std::atoi(wanted) : 40;
    }
};

// Cuts `path` to nothing and writes its bytes back, over and over, in place.
class Shrinker {
public:
    Shrinker(const fs::path& path, std::string bytes)
        : bytes_(std::move(bytes)), fd_(::open(path.c_str(), O_WRONLY)) {
        EXPECT_GE(fd_, 0);
        thread_ = std::thread([this] {
            while (!stop_) {
                EXPECT_EQ(::ftruncate(fd_, 0), 0);
                std::this_thread::sleep_for(std::chrono::microseconds(300));
                EXPECT_EQ(::pwrite(fd_, bytes_.data(), bytes_.size(), 0),
                          static_cast<ssize_t>(bytes_.size()));
                std::this_thread::sleep_for(std::chrono::milliseconds(3));
            }
        });
    }
    Shrinker(const Shrinker&) = delete;
    Shrinker& operator=(const Shrinker&) = delete;
    ~Shrinker() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }

private:
    std::string bytes_;
    int fd_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A listing copies the activities out of the mapped file; a report adds up
// their figures where they lie in it.
TEST_F(ShrinkingFileTest, ReadingActivitiesWhileTheFileIsCutReadsItWholeOrFails) {
    WriteInventory();
    const auto before = DataFiles();
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"list", "activities"}, {"report", "inventory"}}) {
        int failed = 0;
        {
            Shrinker shrinker(data_ / "Activity.DDG", before.at("Activity.DDG"));
            for (int run = 0; run < Runs(); ++run) {
                const auto [status, err] = RunTool(command);
                ASSERT_TRUE(WIFEXITED(status))
                    << command[0] << " run " << run << " killed by signal " << WTERMSIG(status);
                const int code = WEXITSTATUS(status);
                ASSERT_TRUE(code == 0 || code == 1) << command[0] << " " << run;
                if (code == 1) {
                    EXPECT_FALSE(err.empty()) << command[0] << " " << run;
                    ++failed;
                }
            }
        }
        EXPECT_EQ(DataFiles(), before);
        for (const auto& entry : fs::directory_iterator(data_))
            EXPECT_EQ(entry.path().filename().string().find(".damaged"), std::string::npos);
        std::cout << "[ shrinks  ] " << Runs() << " runs of " << command[0] << ", " << failed
                  << " failed\n";
    }
}

TEST_F(ShrinkingFileTest, RestoringABackupWhileItIsCutRestoresItWholeOrChangesNothing) {
    WriteInventory();
    const fs::path backup = dir_ / "copy.inv";
    ASSERT_EQ(Run({"backup", backup.string()}).status, 0);
    // Once restored, the files are as the backup makes them.
    ASSERT_EQ(Run({"restore", backup.string()}).status, 0);
    const auto before = DataFiles();
    std::ifstream in(backup, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    int failed = 0;
    {
        Shrinker shrinker(backup, bytes);
        for (int run = 0; run < Runs(); ++run) {
            const auto [status, err] = RunTool({"restore", backup.string()});
            ASSERT_TRUE(WIFEXITED(status))
                << "run " << run << " killed by signal " << WTERMSIG(status);
            const int code = WEXITSTATUS(status);
            ASSERT_TRUE(code == 0 || code == 1) << run << ": " << err;
            if (code == 1) {
                EXPECT_FALSE(err.empty()) << run;
                ++failed;
            }
            // The backup holds these very files: a restore of what was read
            // whole leaves them as they are, and a failed one touches nothing.
            ASSERT_EQ(DataFiles(), before) << run;
            fs::remove_all(data_ / "Backups");
        }
    }
    std::cout << "[ shrinks  ] " << Runs() << " restores, " << failed << " failed\n";
}

}  // namespace
}  // namespace tavrin::testing
