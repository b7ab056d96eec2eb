// Sets of files replaced together: a commit failed or stopped after any of
// its steps, a torn record, a rename that fails part-way, and what a load
// finds afterwards.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/DataLock.h"
#include "data/FileCommit.h"
#include "data/FileIO.h"
#include "data/InventoryData.h"
#include "data/SafetyBackup.h"
#include "data/VendorData.h"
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
    // Stops a commit of kNew after `renames` of its renames, as a kill would.
    void StopAfter(int renames) {
        int seen = 0;
        SetCommitStepHookForTesting([&](CommitStep step, const fs::path&) {
            return step == CommitStep::kRename && seen++ == renames ? StepOutcome::kStop
                                                                    : StepOutcome::kGo;
        });
        const auto files = Files(kNew);
        EXPECT_FALSE(CommitFiles(dir_, files).Saved());  // stopped: nothing is told as saved
        SetCommitStepHookForTesting({});
    }
    // The data temporaries a stopped commit left, with their bytes.
    std::map<std::string, std::string> Temporaries() {
        std::map<std::string, std::string> found;
        for (const std::string& name : Leftovers())
            if (name.find(".DDG.") != std::string::npos)
                found[name] = Read(name);
        return found;
    }
    // Every entry of the directory with the size and CRC of its bytes.
    std::map<std::string, std::string> Everything() {
        std::map<std::string, std::string> found;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            const std::string bytes = entry.is_directory() ? "<folder>" : Read(name);
            found[name] = std::to_string(bytes.size()) + " " + std::to_string(Crc32(bytes));
        }
        return found;
    }
    // Everything in the directory that is not a data file.
    std::vector<std::string> Leftovers() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (!kOld.contains(name) && name != ".tavrin.lock")
                names.push_back(name);
        }
        std::sort(names.begin(), names.end());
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

TEST_F(FileCommitTest, ACompleteRecordIsFinishedEvenAfterARecoveryWasKilled) {
    Put(kOld);
    StopAfter(0);
    ASSERT_TRUE(CommitRecordStands(dir_));
    {
        const ConsistentRead load(dir_);
        EXPECT_TRUE(load.Recovery().Saved());
        EXPECT_EQ(OnDisk(), kNew);
        EXPECT_EQ(Leftovers(), std::vector<std::string>());
    }
    // A recovery killed after its first rename is finished by the next one.
    Put(kOld);
    StopAfter(0);
    const std::string first = Temporaries().begin()->first;
    fs::rename(Path(first), Path(first.substr(0, first.find(".DDG") + 4)));
    const ConsistentRead load(dir_);
    EXPECT_TRUE(load.Recovery().Saved());
    EXPECT_EQ(OnDisk(), kNew);
}

// A record that was cut, changed, emptied or removed after some of the
// renames: the load must not take the mix for a set, must touch nothing, and
// must tell which file holds which set.
TEST_F(FileCommitTest, AMixedSetUnderADamagedOrLostRecordIsReportedAndKept) {
    struct Damage {
        const char* what;
        std::function<std::string(std::string)> record;  // nullopt-like "<gone>"
        bool dropCopy = false;
    };
    const std::vector<Damage> damages = {
        {"cut by 1", [](std::string r) { return r.substr(0, r.size() - 1); }},
        {"cut by 10", [](std::string r) { return r.substr(0, r.size() - 10); }},
        {"cut by 60", [](std::string r) { return r.substr(0, r.size() - 60); }},
        {"one bit flipped",
         [](std::string r) {
             r[r.size() / 2] ^= 0x04;
             return r;
         }},
        {"emptied", [](std::string) { return std::string(); }},
        {"deleted", [](std::string) { return std::string("<gone>"); }},
        {"cut by 10, no copy", [](std::string r) { return r.substr(0, r.size() - 10); }, true},
    };
    for (int renames = 0; renames <= 2; ++renames) {
        for (const Damage& d : damages) {
            const std::string where = std::string(d.what) + " after " + std::to_string(renames);
            for (const auto& entry : fs::directory_iterator(dir_))
                fs::remove_all(entry.path());
            Put(kOld);
            StopAfter(renames);
            const std::string record = Read(kCommitRecordName);
            const std::string changed = d.record(record);
            if (changed == "<gone>")
                fs::remove(Path(kCommitRecordName));
            else
                Write(kCommitRecordName, changed);
            if (d.dropCopy)
                for (const std::string& name : Leftovers())
                    if (name.starts_with("Tavrin.commit."))
                        fs::remove(Path(name));
            const auto before = Everything();
            const bool lostBeforeAnyRename = changed == "<gone>" && renames == 0;
            {
                const ConsistentRead load(dir_);
                if (lostBeforeAnyRename) {
                    // The copy shows every file still old: one set, settled.
                    EXPECT_TRUE(load.Recovery().Saved()) << where;
                    EXPECT_EQ(OnDisk(), kOld) << where;
                    EXPECT_EQ(Leftovers(), std::vector<std::string>()) << where;
                    continue;
                }
                EXPECT_FALSE(load.Recovery().Saved()) << where;
                EXPECT_EQ(load.Recovery().file, kCommitRecordName) << where;
            }
            EXPECT_EQ(Everything(), before) << where;
            // Another commit must not bury the evidence either.
            const auto again = Files(kOld);
            EXPECT_EQ(CommitFiles(dir_, again).state, SaveResult::State::kFailed) << where;
            EXPECT_EQ(Everything(), before) << where;

            const CommitInspection in = InspectCommit(dir_);
            ASSERT_EQ(in.files.size(), 3u) << where;
            int fresh = 0;
            for (const CommitFileState& f : in.files) {
                EXPECT_NE(f.state, CommitFileState::State::kNeither) << where;
                if (f.state == CommitFileState::State::kNew) {
                    ++fresh;
                    EXPECT_EQ(Read(f.file.filename().string()),
                              kNew.at(f.file.filename().string()));
                } else {
                    EXPECT_TRUE(fs::exists(f.temporary)) << where;
                }
            }
            EXPECT_EQ(fresh, renames) << where;
            const auto lines = DescribeCommit(in, dir_);
            const std::string told = ::testing::PrintToString(lines);
            EXPECT_NE(told.find("Items.DDG: old; its new data is kept in Items.DDG."),
                      std::string::npos)
                << told;
        }
    }
}

TEST_F(FileCommitTest, AFileThatCannotBeReplacedStopsTheCommitBeforeAnyRename) {
    Put(kOld);
    fs::remove(Path("Items.DDG"));
    fs::create_directory(Path("Items.DDG"));  // nothing can be renamed over it
    Write("Items.DDG/inside", "x");
    const auto files = Files(kNew);
    const SaveResult result = CommitFiles(dir_, files);
    EXPECT_EQ(result.state, SaveResult::State::kFailed);
    EXPECT_EQ(result.file, "Items.DDG");
    EXPECT_EQ(result.error, EISDIR);
    EXPECT_EQ(Read("Activity.DDG"), kOld.at("Activity.DDG"));
    EXPECT_EQ(Read("Customer.DDG"), kOld.at("Customer.DDG"));
    EXPECT_EQ(Leftovers(), std::vector<std::string>());
    EXPECT_EQ(Read("Items.DDG/inside"), "x");
}

// A file staged beside a commit (the safety copy) is synced and in place
// before the commit's change takes effect: before the record is placed, or
// before the one file of a set without a record is renamed. A commit that
// fails before that leaves it staged for its owner, the data files old.
TEST_F(FileCommitTest, ACompanionIsInPlaceBeforeTheChangeTakesEffect) {
    fs::create_directory(Path("Backups"));
    const Set kOneNew = {{"Items.DDG", "new items!"}};
    struct Case {
        const char* what;
        const Set& set;
        CommitStep takesEffect;
    };
    for (const Case& c : {Case{"a set with a record", kNew, CommitStep::kPlaceRecord},
                          Case{"one file", kOneNew, CommitStep::kRename}}) {
        SCOPED_TRACE(c.what);
        Put(kOld);
        StagedFile copy(Path("Backups/copy.inv"),
                        [](FileSink& out) { return out.Write("the old set"); });
        ASSERT_EQ(copy.Error(), 0);
        EXPECT_FALSE(Exists("Backups/copy.inv"));
        bool inPlace = false;
        SetCommitStepHookForTesting([&](CommitStep step, const fs::path&) {
            if (step == c.takesEffect && !inPlace)
                inPlace = Exists("Backups/copy.inv") && Read("Backups/copy.inv") == "the old set";
            return StepOutcome::kGo;
        });
        const auto files = Files(c.set);
        {
            const CommitCompanion rides(copy);
            EXPECT_TRUE(CommitFiles(dir_, files).Saved());
        }
        SetCommitStepHookForTesting({});
        EXPECT_TRUE(inPlace);
        EXPECT_TRUE(copy.Placed());
        for (const auto& [name, bytes] : c.set)
            EXPECT_EQ(Read(name), bytes) << name;
        fs::remove(Path("Backups/copy.inv"));
    }

    Put(kOld);
    std::optional<StagedFile> copy;
    copy.emplace(Path("Backups/copy.inv"), [](FileSink& out) { return out.Write("the old set"); });
    SetCommitStepHookForTesting([&](CommitStep step, const fs::path& path) {
        return step == CommitStep::kSyncTemporary && path == copy->Path() ? StepOutcome::kFail
                                                                          : StepOutcome::kGo;
    });
    const auto files = Files(kNew);
    SaveResult failed;
    {
        const CommitCompanion rides(*copy);
        failed = CommitFiles(dir_, files);
    }
    EXPECT_EQ(failed.state, SaveResult::State::kFailed);
    EXPECT_EQ(failed.file, "Backups/copy.inv");
    EXPECT_EQ(failed.error, EIO);
    EXPECT_EQ(OnDisk(), kOld);
    EXPECT_EQ(Leftovers(), std::vector<std::string>{"Backups"});
    EXPECT_FALSE(copy->Placed());
    copy.reset();
    EXPECT_TRUE(fs::is_empty(Path("Backups")));  // its temporary went with it
}

// In a sticky, world-writable folder only a file's owner may replace it: a
// set with one file of another user must fail before the first rename.
TEST_F(FileCommitTest, InAStickyFolderAFileOfAnotherUserStopsTheCommitBeforeAnyRename) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to hand the files to two users";
    std::string pattern = "/tmp/tavrin-sticky-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path sticky = pattern;
    ASSERT_EQ(::chmod(sticky.c_str(), 01777), 0);
    const uid_t user = 65534;  // nobody
    for (const auto& [name, bytes] : kOld) {
        std::ofstream(sticky / name, std::ios::binary) << bytes;
        ::chmod((sticky / name).c_str(), 0666);
        // Items.DDG and Activity.DDG are the user's, Customer.DDG another's.
        if (name != "Customer.DDG") {
            ASSERT_EQ(::chown((sticky / name).c_str(), user, user), 0);
        }
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(user) != 0 || ::setuid(user) != 0)
            ::_exit(2);
        std::vector<FileToCommit> files;
        for (const auto& [name, bytes] : kNew) {
            std::string_view view = bytes;
            files.push_back({sticky / name, [view](FileSink& out) { return out.Write(view); }});
        }
        const SaveResult result = CommitFiles(sticky, files);
        ::_exit(result.state == SaveResult::State::kFailed && result.file == "Customer.DDG" &&
                        result.error == EPERM
                    ? 0
                    : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    for (const auto& [name, bytes] : kOld) {
        std::ifstream in(sticky / name, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes) << name;
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(sticky))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names.size(), kOld.size()) << ::testing::PrintToString(names);
    fs::remove_all(sticky);
}

TEST_F(FileCommitTest, ARenameThatFailsPartWayIsFinishedByTheNextLoad) {
    Put(kOld);
    int renames = 0;  // the second rename fails
    SetCommitStepHookForTesting([&](CommitStep step, const fs::path&) {
        return step == CommitStep::kRename && renames++ == 1 ? StepOutcome::kFail
                                                             : StepOutcome::kGo;
    });
    const auto files = Files(kNew);
    const SaveResult result = CommitFiles(dir_, files);
    SetCommitStepHookForTesting({});
    EXPECT_EQ(result.state, SaveResult::State::kPending);
    EXPECT_EQ(result.file, "Customer.DDG");
    EXPECT_NE(result.error, 0);
    EXPECT_TRUE(CommitRecordStands(dir_));
    // The next load, too, checks every file before it renames one.
    fs::remove(Path("Items.DDG"));
    fs::create_directory(Path("Items.DDG"));
    Write("Items.DDG/inside", "x");
    {
        const ConsistentRead load(dir_);  // still cannot: the set must not be read
        EXPECT_EQ(load.Recovery().state, SaveResult::State::kPending);
        EXPECT_EQ(load.Recovery().file, "Items.DDG");
        EXPECT_EQ(Read("Customer.DDG"), kOld.at("Customer.DDG"));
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

// A replaced file edited by hand, or its temporary gone: the change cannot
// be finished. A new set of every file still replaces it, and the record and
// its temporaries can be set aside.
TEST_F(FileCommitTest, AChangeThatCannotBeFinishedCanBeReplacedOrSetAside) {
    for (bool discard : {false, true}) {
        Put(kOld);
        StopAfter(1);  // Activity.DDG replaced
        Write("Activity.DDG", "edited by hand");
        {
            const ConsistentRead load(dir_);
            EXPECT_EQ(load.Recovery().state, SaveResult::State::kPending);
            EXPECT_EQ(load.Recovery().file, "Activity.DDG");
        }
        const CommitInspection in = InspectCommit(dir_);
        EXPECT_EQ(in.record, CommitInspection::Record::kComplete);
        EXPECT_TRUE(in.Any(CommitFileState::State::kNeither));
        const auto leftovers = Leftovers();
        if (!discard) {
            const Set newer = {{"Items.DDG", "3"}, {"Activity.DDG", "3"}, {"Customer.DDG", "3"}};
            const auto again = Files(newer);
            EXPECT_TRUE(CommitFiles(dir_, again).Saved());
            EXPECT_EQ(OnDisk(), newer);
            EXPECT_EQ(Leftovers(), std::vector<std::string>());
            continue;
        }
        const Set mixed = OnDisk();
        fs::path folder;
        ASSERT_TRUE(DiscardCommit(dir_, Path("Backups"), folder).Saved());
        EXPECT_EQ(folder.parent_path(), Path("Backups"));
        EXPECT_EQ(OnDisk(), mixed);  // left as they are
        EXPECT_EQ(Leftovers(), std::vector<std::string>{"Backups"});
        std::vector<std::string> aside;
        for (const auto& entry : fs::directory_iterator(folder))
            aside.push_back(entry.path().filename().string());
        std::sort(aside.begin(), aside.end());
        EXPECT_EQ(aside, leftovers);
        const ConsistentRead load(dir_);
        EXPECT_TRUE(load.Recovery().Saved());
    }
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

// A replaced file someone still holds, open (a reader of the old set) or
// under a second name (a kept copy), keeps every byte it had.
TEST_F(FileCommitTest, AReplacedFileStillHeldKeepsItsBytes) {
    const std::string old(std::size_t{5} << 20, 'o');  // larger than a release step
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "second link" : "open descriptor");
        Put(kOld);
        Write("Activity.DDG", old);
        fs::remove(Path("kept"));
        int fd = -1;
        if (linked)
            fs::create_hard_link(Path("Activity.DDG"), Path("kept"));
        else
            fd = ::open(Path("Activity.DDG").c_str(), O_RDONLY | O_CLOEXEC);
        const auto files = Files(kNew);
        ASSERT_TRUE(CommitFiles(dir_, files).Saved());
        EXPECT_EQ(OnDisk(), kNew);
        if (linked) {
            EXPECT_EQ(Read("kept"), old);
            continue;
        }
        struct stat st;
        ASSERT_EQ(::fstat(fd, &st), 0);
        std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
        EXPECT_EQ(::pread(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(old.size()));
        EXPECT_EQ(bytes, old);
        ::close(fd);
    }
    fs::remove(Path("kept"));
}

// A large file is written out and synced in steps as it is produced: it
// still holds every byte, whatever pieces it comes in, and a commit stopped
// after some of those steps leaves the old set.
TEST_F(FileCommitTest, AFileSyncedInStepsAsItIsWrittenHoldsEveryByte) {
    std::string large;  // several steps, and not a whole number of them
    while (large.size() < (std::size_t{9} << 20) + 12345)
        large += static_cast<char>((large.size() * 2654435761u) >> 24);
    std::vector<FileToCommit> files = Files(kNew);
    for (FileToCommit& file : files) {
        if (file.path.filename() != "Activity.DDG")
            continue;
        file.produce = [&large](FileSink& out) {
            // From single bytes to pieces larger than the sink's buffer.
            const std::string_view all = large;
            for (std::size_t at = 0, piece = 1;
                 at<all.size(); at += piece, piece = piece>(1 << 20) ? 1 : piece * 3 + 1) {
                if (!out.Write(all.substr(at, piece)))
                    return false;
            }
            return true;
        };
    }
    Put(kOld);
    int writes = 0;
    SetCommitStepHookForTesting([&](CommitStep step, const fs::path& path) {
        const bool late = step == CommitStep::kWriteTemporary &&
                          path.filename() == "Activity.DDG" && ++writes == 10;
        return late ? StepOutcome::kStop : StepOutcome::kGo;
    });
    EXPECT_FALSE(CommitFiles(dir_, files).Saved());
    SetCommitStepHookForTesting({});
    ASSERT_EQ(writes, 10);  // 4.5 MB in, past two syncs
    {
        const ConsistentRead load(dir_);
        ASSERT_TRUE(load.Recovery().Saved());
        EXPECT_EQ(OnDisk(), kOld);
        EXPECT_EQ(Leftovers(), std::vector<std::string>());
    }
    ASSERT_TRUE(CommitFiles(dir_, files).Saved());
    EXPECT_TRUE(Read("Activity.DDG") == large);  // no diff of megabytes on failure
    EXPECT_EQ(Read("Customer.DDG"), kNew.at("Customer.DDG"));
}

// A writer killed half-way leaves its temporary: in Backups/ a safety copy's
// (as large as the inventory), beside a linked file's target a commit's.
TEST_F(FileCommitTest, WhatKilledWritersLeftIsRemovedByTheNextLoadOrSafetyCopy) {
    Put(kOld);
    fs::create_directory(Path("elsewhere"));
    fs::create_directory(Path("Backups"));
    fs::rename(Path("Items.DDG"), Path("elsewhere/items"));
    fs::create_symlink(Path("elsewhere/items"), Path("Items.DDG"));
    fs::rename(Path("Activity.DDG"), Path("activities"));  // a link to a file beside it
    fs::create_symlink("activities", Path("Activity.DDG"));
    const std::vector<std::string> abandoned = {"Backups/.tavrin-Ab12Cd.tmp", ".tavrin-Qq11Ww.tmp",
                                                "elsewhere/items.Gh56Ij.tmp",
                                                "activities.Xy12Zz.tmp"};
    // A live writer's, and names that are not a commit's of this folder.
    const std::vector<std::string> kept = {"Backups/.tavrin-Cd34Ef.tmp",
                                           "elsewhere/other.Gh56Ij.tmp", "elsewhere/items.txt",
                                           "Backups/.tavrin-toolong.tmp"};
    for (const auto& name : abandoned)
        Write(name, std::string(4096, 'x'));
    for (const auto& name : kept)
        Write(name, "keep");
    const int live = ::open(Path("Backups/.tavrin-Cd34Ef.tmp").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    {
        const ConsistentRead load(dir_);
        EXPECT_TRUE(load.Recovery().Saved());
    }
    for (const auto& name : abandoned)
        EXPECT_FALSE(Exists(name)) << name;
    for (const auto& name : kept)
        EXPECT_TRUE(Exists(name)) << name;

    Write(abandoned[0], "again");
    CVendorData vendors(dir_);
    CInventoryData inventory(dir_);
    std::string problem;
    EXPECT_FALSE(WriteSafetyBackup(inventory, vendors, problem).empty()) << problem;
    EXPECT_FALSE(Exists(abandoned[0]));
    EXPECT_TRUE(Exists(kept[0]));
    ::close(live);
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
    // A file's worth in the pieces a writer hands over, each continuing the
    // last: the long runs take the wide steps, the pieces' edges the narrow.
    std::string large;
    for (int i = 0; i < 200000; ++i)
        large += static_cast<char>((i * 2654435761u) >> 24);
    std::uint32_t chained = 0;
    for (std::size_t at = 0, piece = 1; at < large.size(); at += piece, piece = piece * 3 + 1)
        chained = Crc32(std::string_view(large).substr(at, piece), chained);
    EXPECT_EQ(chained, reference(large));
    EXPECT_EQ(Crc32(large), reference(large));
}

}  // namespace
}  // namespace tavrin::testing
