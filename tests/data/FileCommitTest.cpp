// Sets of files replaced together: a commit failed or stopped after any of
// its steps, a torn record, a rename that fails part-way, and what a load
// finds afterwards.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "data/DataLock.h"
#include "data/FileCommit.h"
#include "data/FileIO.h"
#include "tests/data/DataFixtures.h"

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;

using Set = std::map<std::string, std::string>;

const Set kOld = {{"Items.DDG", "old items"},
                  {"Activity.DDG", "old activities, longer"},
                  {"Customer.DDG", "old customers"}};
const Set kNew = {{"Items.DDG", "new items!"},
                  {"Activity.DDG", "new activities"},
                  {"Customer.DDG", std::string(100000, 'c')}};  // more than one buffer

class FileCommitTest : public DataDirTest {
protected:
    void TearDown() override {
        SetCommitStepHookForTesting({});
        DataDirTest::TearDown();
    }

    void Put(const Set& set) {
        for (const auto& [name, bytes] : set)
            Write(name, bytes);
    }
    std::vector<FileToCommit> Files(const Set& set) {
        std::vector<FileToCommit> files;
        for (const auto& [name, bytes] : set) {
            std::string_view view = bytes;
            files.push_back({Path(name), [view](FileSink& out) { return out.Write(view); }});
        }
        return files;
    }
    Set OnDisk() {
        Set found;
        for (const auto& [name, bytes] : kOld)
            found[name] = Read(name);
        return found;
    }
    // Everything in the directory that is not a data file.
    std::vector<std::string> Leftovers() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (!kOld.contains(name))
                names.push_back(name);
        }
        return names;
    }
};

// Every step in turn fails, or stops the commit as a kill would; then a load.
TEST_F(FileCommitTest, AnInterruptedCommitLeavesTheOldSetOrTheNew) {
    for (StepOutcome outcome : {StepOutcome::kFail, StepOutcome::kStop}) {
        std::map<std::string, int> outcomes;  // what the load found, for the log
        for (int failAt = 0;; ++failAt) {
            Put(kOld);
            int step = 0;
            bool fired = false;
            SetCommitStepHookForTesting([&](CommitStep, const fs::path&) {
                if (step++ != failAt)
                    return StepOutcome::kGo;
                fired = true;
                return outcome;
            });
            const auto files = Files(kNew);
            const SaveResult result = CommitFiles(dir_, files);
            SetCommitStepHookForTesting({});
            const std::string where = (outcome == StepOutcome::kFail ? "fail" : "stop") +
                                      std::string(" at step ") + std::to_string(failAt);
            if (outcome == StepOutcome::kFail) {
                // What the commit says is the truth before any load.
                if (result.Saved()) {
                    EXPECT_EQ(OnDisk(), kNew) << where;
                } else if (result.state == SaveResult::State::kFailed) {
                    EXPECT_EQ(OnDisk(), kOld) << where;
                    EXPECT_EQ(Leftovers(), std::vector<std::string>()) << where;
                    EXPECT_EQ(result.error, EIO) << where;
                    EXPECT_FALSE(result.file.empty()) << where;
                }
            }
            {
                const ConsistentRead load(dir_);
                ASSERT_TRUE(load.Recovery().Saved()) << where;
                const Set found = OnDisk();
                EXPECT_TRUE(found == kOld || found == kNew) << where;
                ++outcomes[found == kOld ? "old" : "new"];
                if (result.state == SaveResult::State::kPending) {
                    EXPECT_EQ(found, kNew) << where;
                }
                EXPECT_EQ(Leftovers(), std::vector<std::string>()) << where;
            }
            if (!fired) {
                EXPECT_TRUE(result.Saved());
                EXPECT_GT(failAt, 10);  // every write, sync, rename and the record
                std::cout << "[ steps    ] "
                          << (outcome == StepOutcome::kFail ? "failed" : "stopped")
                          << " at each of " << failAt << " steps: " << outcomes["old"]
                          << " old sets, " << outcomes["new"] - 1 << " new\n";
                break;
            }
        }
    }
}

TEST_F(FileCommitTest, ATornRecordIsIgnoredAndACompleteOneFinished) {
    Put(kOld);
    // Stopped at its first rename: the record is complete, no file replaced.
    SetCommitStepHookForTesting([](CommitStep step, const fs::path&) {
        return step == CommitStep::kRename ? StepOutcome::kStop : StepOutcome::kGo;
    });
    const auto files = Files(kNew);
    CommitFiles(dir_, files);
    SetCommitStepHookForTesting({});
    const std::string record = Read(kCommitRecordName);
    std::map<std::string, std::string> temporaries;
    for (const std::string& name : Leftovers())
        if (name != kCommitRecordName)
            temporaries[name] = Read(name);
    ASSERT_EQ(temporaries.size(), 3u);

    for (std::size_t length = 0; length <= record.size(); ++length) {
        Put(kOld);
        for (const auto& [name, bytes] : temporaries)
            Write(name, bytes);
        Write(kCommitRecordName, record.substr(0, length));
        EXPECT_TRUE(CommitRecordStands(dir_));
        const ConsistentRead load(dir_);
        EXPECT_TRUE(load.Recovery().Saved());
        EXPECT_EQ(OnDisk(), length == record.size() ? kNew : kOld) << length;
        EXPECT_EQ(Leftovers(), std::vector<std::string>()) << length;
    }

    // A recovery killed after its first rename is finished by the next one.
    Put(kOld);
    for (const auto& [name, bytes] : temporaries)
        Write(name, bytes);
    Write(kCommitRecordName, record);
    const std::string first = temporaries.begin()->first;
    fs::rename(Path(first), Path(first.substr(0, first.find(".DDG") + 4)));
    const ConsistentRead load(dir_);
    EXPECT_TRUE(load.Recovery().Saved());
    EXPECT_EQ(OnDisk(), kNew);
}

TEST_F(FileCommitTest, ARenameThatFailsPartWayIsFinishedByTheNextLoad) {
    Put(kOld);
    fs::remove(Path("Items.DDG"));
    fs::create_directory(Path("Items.DDG"));  // nothing can be renamed over it
    Write("Items.DDG/inside", "x");
    Set old = kOld;
    old.erase("Items.DDG");
    const auto files = Files(kNew);
    const SaveResult result = CommitFiles(dir_, files);
    EXPECT_EQ(result.state, SaveResult::State::kPending);
    EXPECT_EQ(result.file, "Items.DDG");
    EXPECT_NE(result.error, 0);
    EXPECT_TRUE(CommitRecordStands(dir_));
    {
        const ConsistentRead load(dir_);  // still cannot: the set must not be read
        EXPECT_EQ(load.Recovery().state, SaveResult::State::kPending);
        EXPECT_EQ(load.Recovery().file, "Items.DDG");
    }
    // A change of fewer files than the unfinished set would mix with it.
    const auto one = Files({{"Customer.DDG", "other"}});
    EXPECT_EQ(CommitFiles(dir_, one).state, SaveResult::State::kFailed);

    fs::remove_all(Path("Items.DDG"));
    {
        const ConsistentRead load(dir_);
        EXPECT_TRUE(load.Recovery().Saved());
        EXPECT_EQ(OnDisk(), kNew);
        EXPECT_FALSE(CommitRecordStands(dir_));
    }
}

TEST_F(FileCommitTest, ANewSetOfTheSameFilesReplacesAnUnfinishedOne) {
    Put(kOld);
    fs::remove(Path("Activity.DDG"));
    fs::create_directory(Path("Activity.DDG"));
    Write("Activity.DDG/inside", "x");
    const auto files = Files(kNew);
    ASSERT_EQ(CommitFiles(dir_, files).state, SaveResult::State::kPending);
    fs::remove_all(Path("Activity.DDG"));
    const Set newer = {{"Items.DDG", "3"}, {"Activity.DDG", "3"}, {"Customer.DDG", "3"}};
    const auto again = Files(newer);
    EXPECT_TRUE(CommitFiles(dir_, again).Saved());
    EXPECT_EQ(OnDisk(), newer);
    EXPECT_EQ(Leftovers(), std::vector<std::string>());
}

TEST_F(FileCommitTest, ALinkedFileIsWrittenAtItsTargetAndStaysALink) {
    Put(kOld);
    fs::create_directory(Path("elsewhere"));
    Write("elsewhere/items", "old items");
    fs::remove(Path("Items.DDG"));
    fs::create_symlink(Path("elsewhere/items"), Path("Items.DDG"));
    const auto files = Files(kNew);
    ASSERT_TRUE(CommitFiles(dir_, files).Saved());
    EXPECT_TRUE(fs::is_symlink(Path("Items.DDG")));
    EXPECT_EQ(Read("elsewhere/items"), kNew.at("Items.DDG"));
    EXPECT_EQ(OnDisk(), kNew);
}

TEST_F(FileCommitTest, ReadingTellsADanglingLinkFromAMissingFile) {
    fs::create_symlink(Path("gone"), Path("Items.DDG"));
    FileContents dangling = ReadFileContents(Path("Items.DDG"));
    EXPECT_EQ(dangling.state, FileContents::State::kUnreadable);
    EXPECT_NE(dangling.reason.find("link"), std::string::npos);
    EXPECT_EQ(ReadFileContents(Path("none")).state, FileContents::State::kMissing);
}

TEST_F(FileCommitTest, NamesAsLongAsTheFileSystemAllowsCanBeWritten) {
    const std::string name(255, 'b');
    EXPECT_EQ(WriteFileReplacing(Path(name), "backup"), 0);
    EXPECT_EQ(Read(name), "backup");
    EXPECT_EQ(Leftovers(), std::vector<std::string>{name});
    EXPECT_EQ(WriteFileReplacing(Path("no-such-folder/f"), "x"), ENOENT);
}

TEST_F(FileCommitTest, AFolderDeviceOrPipeIsNeverReplacedByAFile) {
    std::filesystem::create_directory(Path("folder"));
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    EXPECT_EQ(WriteFileReplacing(Path("folder"), "x"), EISDIR);
    EXPECT_EQ(WriteFileReplacing(Path("pipe"), "x"), EPERM);
    EXPECT_TRUE(std::filesystem::is_directory(Path("folder")));
    EXPECT_TRUE(std::filesystem::is_fifo(Path("pipe")));
}

TEST_F(FileCommitTest, OneRunLockHolderAtATime) {
    HeldLock first, second;
    EXPECT_EQ(RunLock::TryAcquire(dir_, first), RunLock::Outcome::kHeld);
    EXPECT_EQ(RunLock::TryAcquire(dir_, second), RunLock::Outcome::kBusy);
    // Loads and commits are not held up by the run lock.
    EXPECT_TRUE(FilesLock::Shared(dir_).IsHeld());
    const auto files = Files(kNew);
    EXPECT_TRUE(CommitFiles(dir_, files).Saved());
    first.Release();
    EXPECT_EQ(RunLock::TryAcquire(dir_, second), RunLock::Outcome::kHeld);
}

TEST(Crc32Test, MatchesTheStandardCheckValue) {
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc32("6789", Crc32("12345")), 0xCBF43926u);
    // Against the bit-at-a-time definition, over every length and start
    // that the eight-byte steps and their tail can meet.
    const auto reference = [](std::string_view bytes) {
        std::uint32_t crc = 0xFFFFFFFFu;
        for (unsigned char byte : bytes) {
            crc ^= byte;
            for (int k = 0; k < 8; ++k)
                crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
        }
        return ~crc;
    };
    std::string bytes;
    for (int i = 0; i < 300; ++i)
        bytes += static_cast<char>((i * 7919 + 13) & 0xFF);
    for (std::size_t start = 0; start < 9; ++start)
        for (std::size_t length = 0; start + length <= bytes.size(); length += 7)
            ASSERT_EQ(Crc32(std::string_view(bytes).substr(start, length)),
                      reference(std::string_view(bytes).substr(start, length)))
                << start << "+" << length;
}

}  // namespace
}  // namespace tavrin::testing
