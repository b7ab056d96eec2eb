// The tool against a lock file that cannot be taken, and behind a writer
// that stopped while it held the data files.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <unistd.h>

#include "data/DataLock.h"
#include "data/FileCommit.h"
#include "tests/cli/CliFixture.h"
#include "tests/support/ChildProcesses.h"

namespace tavrin::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Commands run here while the lock file cannot be opened or while a StalledWriter holds the data
// files, and the tests check their exit status and messages and compare snapshots of the
// directory. RunTool starts the built tool as a process of its own and collects its streams
// through files in dir_. The limit given to ReaderWait::SetLimitForTesting lives in the test
// process, so a tool started by RunTool keeps its own ten seconds; the tests that shorten or
// lengthen the wait call Run instead.
std::size_t Occurrences(const std::string& text, std::string_view part) {
    std::size_t count = 0;
    // Going on by one character, not by the length of the part, counts overlapping matches too:
    // "aa" occurs twice in "aaa".
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The tool's exit status; -1, with the tool killed, when it is still running
// after a minute (a wait without end).
int WaitAtMostAMinute(pid_t pid) {
    // The steady clock keeps the minute a minute even when the system time is set during the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    int raw = 0;
    // With WNOHANG, waitpid gives 0 for as long as the child runs, so the loop can look at the
    // deadline between polls.
    while (::waitpid(pid, &raw, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &raw, 0);
            return -1;
        }
        std::this_thread::sleep_for(10ms);
    }
    // A tool ended by a signal gives -1 as well, the same value as one that ran out of time.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

class CliLockTest : public CliTest {
protected:
    void TearDown() override {
        // The limit outlasts a single test, so it is cleared here; otherwise the 200ms of one test
        // would also hold for the tests after it.
        ReaderWait::SetLimitForTesting(std::nullopt);
        CliTest::TearDown();
    }

    // Runs the real tool on the data directory; with `unprivileged`, as a
    // user whom file permissions stop.
    CliResult RunTool(std::vector<std::string> args, bool unprivileged = false) const {
        // The insertion must come before argv is filled: argv points into these strings, and a
        // growing vector may move them.
        args.insert(args.begin(), {TAVRIN_CLI_PATH, "-C", data_.string()});
        const fs::path out = dir_ / "tool.out", err = dir_ / "tool.err";
        // O_CLOEXEC closes this descriptor at the exec; the copies dup2 makes on 1 and 2 do not
        // inherit the flag and stay open for the tool.
        const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // Runs in the child only. A successful execv does not return, so 126 means that the
        // streams could not be set up and 127 that the tool could not be started.
        auto run = [&] {
            if (::dup2(outFd, 1) < 0 || ::dup2(errFd, 2) < 0)
                return 126;
            ::execv(TAVRIN_CLI_PATH, argv.data());
            return 127;
        };
        // Stays -1 when the fork fails.
        int status = -1;
        if (unprivileged) {
            status = InUnprivilegedChild(run);
        } else if (const pid_t pid = ::fork(); pid == 0) {
            ::_exit(run());
        } else if (pid > 0) {
            status = WaitAtMostAMinute(pid);
        }
        ::close(outFd);
        ::close(errFd);
        auto read = [](const fs::path& p) {
            std::ifstream in(p, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        return {status, read(out), read(err)};
    }
};

TEST_F(CliLockTest, ALinkInPlaceOfTheLockFileStopsEveryWriter) {
    WriteShop();
    ASSERT_EQ(Run({"backup", "shop.inv"}).status, 0);
    // The link points to a file that does not exist. An open that followed the link could create
    // it, which the check on elsewhere.lock below would show.
    fs::create_symlink(dir_ / "elsewhere.lock", data_ / RunLock::kFileName);
    const auto before = Snapshot();
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"purge", "1/1/1997"}, {"restore", "shop.inv"}, {"rebuild-customers"}}) {
        CliResult r = RunTool(args);
        EXPECT_EQ(r.status, 1) << args[0];
        EXPECT_THAT(r.err, HasSubstr(data_.string())) << args[0];
        EXPECT_THAT(r.err, HasSubstr(".tavrin.lock is a symbolic link; nothing was changed"))
            << args[0];
        EXPECT_EQ(Snapshot(), before) << args[0];
    }
    EXPECT_FALSE(fs::exists(data_ / "Backups"));
    EXPECT_FALSE(fs::exists(dir_ / "elsewhere.lock"));
    // Readers take no run lock: they go on.
    EXPECT_EQ(RunTool({"check"}).status, 0);
}

TEST_F(CliLockTest, AnotherUsersPrivateLockFileStopsAPurge) {
    WriteShop();
    // The unprivileged child has to pass through the parent directory to reach data_.
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    ASSERT_TRUE(OpenToChild(data_, true));
    // Run as root, the test gives the data files to kNobody; otherwise they keep their present
    // owner. A group of -1 leaves the group alone.
    for (const char* name : kFiles)
        ASSERT_EQ(::chown((data_ / name).c_str(), ::geteuid() == 0 ? kNobody : ::geteuid(),
                          static_cast<gid_t>(-1)),
                  0);
    ASSERT_TRUE(MakeOthersPrivateFile(data_ / RunLock::kFileName));
    const auto before = Snapshot();
    CliResult r = RunTool({"purge", "1/1/1997"}, true);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_THAT(r.err, HasSubstr(".tavrin.lock cannot be opened: Permission denied"));
    EXPECT_EQ(Snapshot(), before);
    // The same user may purge once the lock file is its own to take.
    fs::remove(data_ / RunLock::kFileName);
    r = RunTool({"purge", "1/1/1997"}, true);
    EXPECT_EQ(r.status, 0) << r.err;
    // The snapshot has to differ now, which shows that this purge had something to remove and that
    // the earlier one was really stopped.
    EXPECT_NE(Snapshot(), before);
}

TEST_F(CliLockTest, AReaderBehindAStalledWriterStopsWithInUse) {
    WriteShop();
    StalledWriter writer(data_);
    // The reader may start only once the writer holds the files; otherwise it could read them
    // first and succeed.
    ASSERT_TRUE(writer.Holds());
    // The tool as it ships: its ten seconds.
    CliResult r = RunTool({"list", "vendors"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    // Exactly one notice: it must not be repeated while the reader goes on waiting.
    EXPECT_EQ(Occurrences(r.err, "another program is saving the data files in " + data_.string()),
              1u)
        << r.err;
    EXPECT_THAT(r.err, HasSubstr("at most 10 seconds"));
    EXPECT_THAT(r.err, HasSubstr(" are in use: another program is still saving them"));
}

TEST_F(CliLockTest, EveryReaderWaitsABoundedTime) {
    WriteShop();
    // Nine runs below meet the stalled writer, so full waits add up to about 1.8 seconds instead
    // of 90.
    ReaderWait::SetLimitForTesting(200ms);
    const auto before = Snapshot();
    {
        StalledWriter writer(data_);
        ASSERT_TRUE(writer.Holds());
        for (const std::vector<std::string>& args :
             std::vector<std::vector<std::string>>{{"list", "vendors"},
                                                   {"list", "activities"},
                                                   {"backup", "copy.inv"},
                                                   {"check"},
                                                   {"dump", "--sqlite", "shop.db"},
                                                   {"dump", "--sql", "shop.sql"},
                                                   {"report", "inventory"},
                                                   {"export", "items", "items.txt"}}) {
            CliResult r = Run(args);
            EXPECT_EQ(r.status, 1) << args[0];
            EXPECT_EQ(r.out, "") << args[0];
            EXPECT_EQ(Occurrences(r.err, "another program is saving"), 1u) << r.err;
            EXPECT_THAT(r.err, HasSubstr("in use")) << args[0];
            EXPECT_EQ(Snapshot(), before) << args[0];
        }
        // A change stopped half-way is not finished under the writer either.
        WriteData(kCommitRecordName, "stands");
        // The record written above would normally call for finishing a change. The reader must
        // report the files as in use before it tries that.
        CliResult r = Run({"check"});
        EXPECT_EQ(r.status, 1);
        EXPECT_THAT(r.err, HasSubstr("in use"));
        EXPECT_THAT(r.err, Not(HasSubstr("cannot be finished")));
        fs::remove(data_ / kCommitRecordName);
    }
    // A writer that finishes within the bound is waited for.
    ReaderWait::SetLimitForTesting(10s);
    // The writer lets go after 100ms, far inside the limit of ten seconds, so the listing has to
    // succeed.
    StalledWriter brief(data_, 100ms);
    ASSERT_TRUE(brief.Holds());
    CliResult r = Run({"list", "vendors"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(FirstCells(r.out).size(), 3u);
}

}  // namespace
}  // namespace tavrin::testing
