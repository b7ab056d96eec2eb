// The run lock over whatever stands under its name, whom it names to those
// it keeps out, and a reader's bounded wait behind a writer.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "data/DataLock.h"
#include "tests/data/DataFixtures.h"
#include "tests/support/ChildProcesses.h"

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;
using Outcome = RunLock::Outcome;
using namespace std::chrono_literals;

class DataLockTest : public DataDirTest {
protected:
    // The limit is set through a static call, so one test's short deadline would outlast its
    // fixture and reach the next test. Clearing it here covers tests that stop at a failed ASSERT
    // too, since gtest runs TearDown for them as well.
    void TearDown() override {
        ReaderWait::SetLimitForTesting(std::nullopt);
        DataDirTest::TearDown();
    }
    fs::path LockPath() const { return dir_ / RunLock::kFileName; }
};

TEST_F(DataLockTest, ALockFileThatIsNotAPlainFileIsRefusedAndLeftAlone) {
    Write("outside", "someone's file");
    const struct {
        const char* what;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"a link to a file", [&](const fs::path& p) { fs::create_symlink(Path("outside"), p); }},
        {"a link to nothing", [&](const fs::path& p) { fs::create_symlink(Path("nowhere"), p); }},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
    };
    for (const auto& c : cases) {
        // remove_all takes away a link itself and not what it points to, so "outside" survives
        // from one case to the next. It also accepts a path with nothing there, as in the first
        // round.
        fs::remove_all(LockPath());
        c.make(LockPath());
        HeldLock lock;
        RunLock::Attempt attempt;
        attempt.holder = RunLock::kToolHolder;
        EXPECT_EQ(RunLock::TryAcquire(dir_, lock, &attempt), Outcome::kRefused) << c.what;
        EXPECT_FALSE(lock.IsHeld()) << c.what;
        // is_symlink looks at the link without following it, so the link to nothing expects the
        // same words as the link to a file. The folder and the FIFO expect the other text.
        EXPECT_EQ(attempt.problem,
                  fs::is_symlink(LockPath()) ? "is a symbolic link" : "is not a regular file")
            << c.what;
    }
    // Neither link may be followed: writing a holder's name through the first would change
    // "outside", and creating a lock file through the second would bring "nowhere" into being.
    EXPECT_EQ(Read("outside"), "someone's file");
    EXPECT_FALSE(Exists("nowhere"));
}

TEST_F(DataLockTest, TheHolderIsNamedToThoseItKeepsOut) {
    HeldLock tool;
    RunLock::Attempt first;
    first.holder = RunLock::kToolHolder;
    ASSERT_EQ(RunLock::TryAcquire(dir_, tool, &first), Outcome::kHeld);
    EXPECT_EQ(Read(RunLock::kFileName), "tavrin-cli " + std::to_string(::getpid()) + "\n");
    HeldLock second;
    RunLock::Attempt attempt;
    // Both attempts come from this one process, so the lock has to keep out a second opening of
    // the file and not just another process. That is also why the holder's process number is our
    // own.
    EXPECT_EQ(RunLock::TryAcquire(dir_, second, &attempt), Outcome::kBusy);
    EXPECT_EQ(attempt.heldBy, "tavrin-cli");
    EXPECT_EQ(attempt.heldByProcess, ::getpid());
    // The next holder's name replaces the last one's.
    tool.Release();
    // The lock object that just got kBusy is used again and must still be able to take the lock.
    // The new line is four bytes shorter than the old one, so a file that was overwritten but not
    // cut would show the old line's tail here.
    RunLock::Attempt program;
    program.holder = RunLock::kProgramHolder;
    ASSERT_EQ(RunLock::TryAcquire(dir_, second, &program), Outcome::kHeld);
    EXPECT_EQ(Read(RunLock::kFileName), "tavrin " + std::to_string(::getpid()) + "\n");
}

TEST_F(DataLockTest, OnlyAWellFormedHolderReachesTheMessage) {
    const struct {
        std::string bytes;
        std::string name;
        long process;
    } cases[] = {
        {"tavrin 77\n", "tavrin", 77},
        {"tavrin-cli 4242\nmore", "tavrin-cli", 4242},
        {"", "", 0},
        {"tavrin-cli 4242", "", 0},  // cut short
        {"tavrin-cli 42x\n", "", 0},
        {"tavrin-cli -1\n", "", 0},
        {"rm -rf 1\n", "", 0},
        {"tavrin\x1b[2J 5\n", "", 0},
        {std::string(100, 'a') + " 5\n", "", 0},
    };
    // The lock is held in every case, so the outcome stays kBusy whatever the bytes say. A line
    // that does not parse costs only the name and the number, which come back as "" and 0.
    for (const auto& c : cases) {
        Write(RunLock::kFileName, c.bytes);
        // flock belongs to the opened file and not to its name, so the descriptor is opened after
        // the case's bytes are written. Closing it at the end of the round drops the lock before
        // the next case.
        const int fd = ::open(LockPath().c_str(), O_RDONLY);
        ASSERT_EQ(::flock(fd, LOCK_EX), 0);
        HeldLock lock;
        RunLock::Attempt attempt;
        EXPECT_EQ(RunLock::TryAcquire(dir_, lock, &attempt), Outcome::kBusy) << c.bytes;
        EXPECT_EQ(attempt.heldBy, c.name) << c.bytes;
        EXPECT_EQ(attempt.heldByProcess, c.process) << c.bytes;
        ::close(fd);
    }
}

// Outcomes as a child's exit status, with 9 for a refusal that does not give
// the system's reason.
int TryAcquireAsChild(const fs::path& dir) {
    HeldLock lock;
    RunLock::Attempt attempt;
    const Outcome outcome = RunLock::TryAcquire(dir, lock, &attempt);
    // The problem text stays in the child and only a number reaches the parent, so the text has to
    // be checked on this side.
    if (outcome == Outcome::kRefused &&
        attempt.problem.find("cannot be opened: Permission denied") == std::string::npos)
        return 9;
    return static_cast<int>(outcome);
}

TEST_F(DataLockTest, PermissionsDecideBetweenARefusalAndAReadOnlyPlace) {
    // The child runs as another user and needs search permission on the fixture's folder to reach
    // the folders made inside it.
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    // Another user's private lock file in a folder the child may write.
    fs::create_directory(Path("shared"));
    ASSERT_TRUE(OpenToChild(Path("shared"), true));
    ASSERT_TRUE(MakeOthersPrivateFile(Path("shared") / RunLock::kFileName));
    EXPECT_EQ(InUnprivilegedChild([&] { return TryAcquireAsChild(Path("shared")); }),
              static_cast<int>(Outcome::kRefused));

    // A folder the child may only read, with no lock file: nothing can be
    // written there at all.
    fs::create_directory(Path("readonly"));
    ASSERT_TRUE(OpenToChild(Path("readonly"), false));
    EXPECT_EQ(InUnprivilegedChild([&] { return TryAcquireAsChild(Path("readonly")); }),
              static_cast<int>(Outcome::kUnavailable));

    // There, a lock file the child can read still locks, against a holder.
    ASSERT_EQ(::chmod(Path("readonly").c_str(), 0755), 0);
    // The folder was given its owner's write permission back just before this, so that the file
    // can be added. It is closed to the child's writing again below.
    Write("readonly/.tavrin.lock", "");
    // With mode 0444 the child can open the file for reading only, so the kHeld below shows that
    // taking the lock does not depend on being able to write a holder's name.
    ASSERT_EQ(::chmod(Path("readonly/.tavrin.lock").c_str(), 0444), 0);
    ASSERT_TRUE(OpenToChild(Path("readonly"), false));
    EXPECT_EQ(InUnprivilegedChild([&] { return TryAcquireAsChild(Path("readonly")); }),
              static_cast<int>(Outcome::kHeld));
    // This time the parent holds the same file, so the child's read-only lock must collide with a
    // lock taken by a process that has more rights.
    HeldLock holder;
    ASSERT_EQ(RunLock::TryAcquire(Path("readonly"), holder), Outcome::kHeld);
    EXPECT_EQ(InUnprivilegedChild([&] { return TryAcquireAsChild(Path("readonly")); }),
              static_cast<int>(Outcome::kBusy));
    holder.Release();
    ASSERT_EQ(::chmod(Path("readonly").c_str(), 0755), 0);  // so that it can go
}

TEST_F(DataLockTest, AReaderWaitsForAStalledWriterOnlyUntilItsDeadline) {
    ReaderWait::SetLimitForTesting(300ms);
    StalledWriter writer(dir_);
    ASSERT_TRUE(writer.Holds());
    int told = 0;
    ReaderWait wait([&] { ++told; });
    int error = 0;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(FilesLock::Shared(dir_, wait, &error).IsHeld());
    EXPECT_EQ(error, FilesLock::kTimedOut);
    // Only the lower bound is checked: a loaded machine may wake the reader late, but giving up
    // before 300 ms would mean the limit was not honoured.
    EXPECT_GE(std::chrono::steady_clock::now() - started, 300ms);
    // The deadline covers every wait of the read, and the word is said once.
    EXPECT_FALSE(FilesLock::Exclusive(dir_, wait, &error).IsHeld());
    EXPECT_EQ(error, FilesLock::kTimedOut);
    EXPECT_EQ(told, 1);
}

TEST_F(DataLockTest, AWriterThatFinishesInTimeIsWaitedFor) {
    // The limit is a hundred times the writer's 100 ms, so the read can end well only because the
    // writer let go.
    ReaderWait::SetLimitForTesting(10s);
    int told = 0;
    {
        StalledWriter writer(dir_, 100ms);
        ASSERT_TRUE(writer.Holds());
        ReaderWait wait([&] { ++told; });
        // The lock is a temporary and is released at the end of this statement, so neither it nor
        // the writer, which ends with the block, stands in the way of the second read.
        EXPECT_TRUE(FilesLock::Shared(dir_, wait).IsHeld());
    }
    EXPECT_EQ(told, 1);
    // Nobody in the way: no word.
    ReaderWait free([&] { ++told; });
    EXPECT_TRUE(FilesLock::Shared(dir_, free).IsHeld());
    EXPECT_EQ(told, 1);
}

}  // namespace
}  // namespace tavrin::testing
