// The program's start over a data directory it cannot have to itself: the
// tool holds it, its lock file cannot be taken, or another program is still
// saving it. Each time it opens no window and says why.
#include "data/DataLock.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/ChildProcesses.h"

namespace tavrin::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class StartLockTest : public ShellTest {
protected:
    void TearDown() override {
        ReaderWait::SetLimitForTesting(std::nullopt);
        ShellTest::TearDown();
    }
    // Starts a program that must refuse; the one message it showed.
    std::string Refusal() {
        MessageBox::ClearShown();
        FrameOptions options;
        options.splashSwitch = kSplashSwitch;
        options.splashClose = kSplashClose;
        CTavrinApp app(options);
        EXPECT_FALSE(app.InitInstance());
        EXPECT_EQ(app.MainFrame(), nullptr);
        EXPECT_EQ(MessageBox::Shown().size(), 1u);
        return MessageBox::Shown().empty() ? std::string() : MessageBox::Shown()[0].text;
    }
    std::string DataDir() const { return fs::current_path().string(); }
};

TEST_F(StartLockTest, TheToolAsHolderIsNamed) {
    HeldLock tool;
    RunLock::Attempt attempt;
    attempt.holder = RunLock::kToolHolder;
    ASSERT_EQ(RunLock::TryAcquire(Data(""), tool, &attempt), RunLock::Outcome::kHeld);
    EXPECT_EQ(Refusal(), "The data in " + DataDir() + " is being changed by tavrin-cli (process " +
                             std::to_string(::getpid()) +
                             "). Start Tallyvane again once it has finished.");
}

TEST_F(StartLockTest, ALockFileThatCannotBeTakenOpensNoWindow) {
    fs::create_symlink(dir_ / "elsewhere", Data(RunLock::kFileName));
    EXPECT_EQ(Refusal(), "The data in " + DataDir() +
                             " cannot be locked against other Tallyvane windows and tavrin-cli: "
                             "its lock file .tavrin.lock is a symbolic link. Mend or remove that "
                             "file, then start Tallyvane again.");
    EXPECT_FALSE(fs::exists(dir_ / "elsewhere"));
    // Once it is mended the program starts.
    fs::remove(Data(RunLock::kFileName));
    Start();
}

TEST_F(StartLockTest, AnotherProgramSavingTooLongStopsTheStart) {
    Write("Vendors.DDG", "");
    ReaderWait::SetLimitForTesting(200ms);
    // Holds on past the limit, but not for ever should the wait have none.
    testing::StalledWriter writer(Data(""), 5s);
    ASSERT_TRUE(writer.Holds());
    EXPECT_EQ(Refusal(), "The data in " + DataDir() +
                             " is in use: another program is still saving it. The program stops "
                             "without changing anything; start it again once that program has "
                             "finished.");
    EXPECT_EQ(Read("Vendors.DDG"), "");
}

}  // namespace
}  // namespace tavrin::test
