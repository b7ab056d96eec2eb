// Where the tool's outputs may go and what they are made as: never onto the
// files of the data directory (by any name, link or redirection), to
// standard output for "-", with the permissions a user expects, and with the
// system's reason and a status of its own when something fails after a
// change was made. Run through the built tool where a shell's redirection or
// a process limit is part of the case.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/DataLock.h"
#include "data/FileCommit.h"
#include "tests/cli/CliFixture.h"

namespace tavrin::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
namespace fs = std::filesystem;

struct ToolRun {
    int status = -1;  // the exit status; -1 when the tool did not exit
    std::string out;
    std::string err;
};

// How the built tool's standard output is set up.
struct Redirect {
    std::string file;          // opened for it (empty: a pipe read back)
    int flags = O_WRONLY;      // how the file is opened
    rlim_t fileSizeLimit = 0;  // RLIMIT_FSIZE when not 0: a disk that fills up
    std::string preload;       // LD_PRELOAD for the run

    static Redirect ToFile(std::string file, int flags = O_WRONLY) {
        Redirect r;
        r.file = std::move(file);
        r.flags = flags;
        return r;
    }
    static Redirect FileSizeLimit(rlim_t bytes) {
        Redirect r;
        r.fileSizeLimit = bytes;
        return r;
    }
    static Redirect Preload(std::string library) {
        Redirect r;
        r.preload = std::move(library);
        return r;
    }
};

class CliOutputTest : public CliTest {
protected:
    ToolRun RunTool(const std::vector<std::string>& args, const Redirect& redirect = {}) {
        std::vector<std::string> all = {TAVRIN_CLI_PATH, "-C", data_.string()};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string errFile = (dir_ / "tool.err").string();
        const std::string home = dir_.string();
        int pipeFds[2];
        EXPECT_EQ(::pipe(pipeFds), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int out = redirect.file.empty()
                                ? pipeFds[1]
                                : ::open(redirect.file.c_str(), redirect.flags | O_CREAT, 0644);
            const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out < 0 || err < 0)
                ::_exit(126);
            ::dup2(out, STDOUT_FILENO);
            ::dup2(err, STDERR_FILENO);
            ::close(pipeFds[0]);
            if (redirect.fileSizeLimit != 0) {
                // Ignored, the limit makes a write fail as a full disk does.
                ::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{redirect.fileSizeLimit, redirect.fileSizeLimit};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            if (!redirect.preload.empty()) {
                ::setenv("LD_PRELOAD", redirect.preload.c_str(), 1);
                // A sanitizer build wants its runtime first; this one is harmless.
                ::setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
            }
            ::setenv("HOME", home.c_str(), 1);
            ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(pipeFds[1]);
        ToolRun run;
        char buffer[65536];
        for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
            run.out.append(buffer, static_cast<std::size_t>(n));
        ::close(pipeFds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream err(errFile, std::ios::binary);
        run.err.assign(std::istreambuf_iterator<char>(err), {});
        return run;
    }

    static unsigned Mode(const fs::path& path) {
        struct stat st;
        EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
        return st.st_mode & 07777;
    }
};

// Sets the umask for the length of a test.
class Umask {
public:
    explicit Umask(mode_t mask) : old_(::umask(mask)) {}
    ~Umask() { ::umask(old_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t old_;
};

TEST_F(CliOutputTest, NoOutputLandsOnADataFileOrAControlFileByAnyName) {
    WriteShop();
    HeldLock lock;
    ASSERT_EQ(RunLock::TryAcquire(data_, lock), RunLock::Outcome::kHeld);
    lock.Release();  // the lock file stays, as after any run
    ASSERT_TRUE(fs::exists(data_ / ".tavrin.lock"));
    fs::create_symlink(data_ / "Items.DDG", data_ / "alias.pdf");
    fs::create_hard_link(data_ / "Customer.DDG", dir_ / "second-name.pdf");
    fs::create_hard_link(data_ / ".tavrin.lock", dir_ / "lock-name.txt");
    const auto before = Snapshot();
    const std::string lockFile = ReadData(".tavrin.lock");
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const std::string dataFile = "is one of the data files";
    const std::string controlFile = "is one of the files that keep the data files whole";
    for (const Case& c : std::vector<Case>{
             {{"report", "inventory", "--pdf", "Items.DDG"}, dataFile},
             {{"report", "inventory", "--pdf", "alias.pdf"}, dataFile},
             {{"report", "item", "Widget", "--pdf", (dir_ / "second-name.pdf").string()}, dataFile},
             {{"backup", "Tavrin.commit"}, controlFile},
             {{"export", "items", ".tavrin.lock"}, controlFile},
             {{"export", "items", (dir_ / "lock-name.txt").string()}, controlFile},
             {{"dump", "--sql", "Tavrin.commit"}, controlFile},
             {{"dump", "--sqlite", "Vendors.DDG"}, dataFile},
         }) {
        const CliResult r = Run(c.args);
        EXPECT_EQ(r.status, kExitFailed) << c.args.back();
        EXPECT_THAT(r.err, HasSubstr(c.says)) << c.args.back();
        EXPECT_THAT(r.err, HasSubstr("nothing was written")) << c.args.back();
        EXPECT_EQ(Snapshot(), before) << c.args.back();
        EXPECT_EQ(ReadData(".tavrin.lock"), lockFile);
    }
    EXPECT_FALSE(fs::exists(data_ / "Tavrin.commit"));
    // The next command still finds the shop whole.
    EXPECT_EQ(Run({"check"}).status, kExitOk);
}

TEST_F(CliOutputTest, DashAndDevStdoutStreamToStandardOutput) {
    WriteShop();
    // The files the same runs write, dated as they are.
    ASSERT_EQ(RunTool({"backup", "shop.inv"}).status, kExitOk);
    ASSERT_EQ(RunTool({"dump", "--sql", "shop.sql"}).status, kExitOk);
    ASSERT_EQ(RunTool({"export", "items", "items.txt"}).status, kExitOk);
    const auto before = Snapshot();
    struct Case {
        std::vector<std::string> args;
        std::string sameAs;  // a file the same command wrote, or empty
    };
    for (const std::string& name : {std::string("-"), std::string("/dev/stdout")}) {
        for (const Case& c : std::vector<Case>{{{"backup", name}, "shop.inv"},
                                               {{"dump", "--sql", name}, "shop.sql"},
                                               {{"export", "items", name}, "items.txt"},
                                               {{"report", "inventory", "--pdf", name}, ""}}) {
            const ToolRun r = RunTool(c.args);  // standard output is a pipe
            ASSERT_EQ(r.status, kExitOk) << c.args[0] << " " << name << ": " << r.err;
            if (c.sameAs.empty())
                EXPECT_THAT(r.out, StartsWith("%PDF-")) << name;
            else
                EXPECT_EQ(r.out, ReadData(c.sameAs)) << c.args[0] << " " << name;
        }
    }
    EXPECT_EQ(Snapshot(), before);
    // A database is made in a file of its own.
    EXPECT_EQ(Run({"dump", "--sqlite", "-"}).status, kExitUsage);
}

TEST_F(CliOutputTest, StandardOutputRedirectedIntoADataFileIsRefused) {
    WriteShop();
    const auto before = Snapshot();
    for (const char* name : {"Items.DDG", ".tavrin.lock"}) {
        if (!fs::exists(data_ / name))
            WriteData(name, "");
        const auto files = Snapshot();
        const std::string bytes = ReadData(name);
        for (const std::vector<std::string>& args :
             std::vector<std::vector<std::string>>{{"backup", "-"},
                                                   {"backup", "/dev/stdout"},
                                                   {"report", "inventory", "--pdf", "-"}}) {
            // As `>> Items.DDG` sets it up: the shell's `>` would have
            // emptied the file before the tool ran.
            const ToolRun r =
                RunTool(args, Redirect::ToFile((data_ / name).string(), O_WRONLY | O_APPEND));
            EXPECT_EQ(r.status, kExitFailed) << name << " " << args[1];
            EXPECT_THAT(r.err, HasSubstr("standard output is one of the")) << name;
            EXPECT_EQ(Snapshot(), files) << name << " " << args[1];
            EXPECT_EQ(ReadData(name), bytes) << name << " " << args[1];
        }
    }
    fs::remove(data_ / ".tavrin.lock");
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(CliOutputTest, NewFilesHonourTheUmaskAndRewrittenOnesKeepTheirMode) {
    WriteShop();
    ASSERT_EQ(Run({"backup", "kept.inv"}).status, kExitOk);
    {
        const Umask mask(077);
        for (const std::vector<std::string>& args :
             std::vector<std::vector<std::string>>{{"backup", "new.inv"},
                                                   {"export", "items", "new.txt"},
                                                   {"report", "inventory", "--pdf", "new.pdf"},
                                                   {"dump", "--sql", "new.sql"},
                                                   {"dump", "--sqlite", "new.db"}}) {
            ASSERT_EQ(Run(args).status, kExitOk) << args.back();
            EXPECT_EQ(Mode(data_ / args.back()), 0600u) << args.back();
        }
        // A restore into an empty directory makes the data files anew.
        fs::create_directory(dir_ / "empty");
        std::ostringstream out, err;
        ASSERT_EQ(
            RunCli({"-C", (dir_ / "empty").string(), "restore", (data_ / "kept.inv").string()}, out,
                   err),
            kExitOk)
            << err.str();
        for (const char* name : {"Vendors.DDG", "Items.DDG", "Activity.DDG", "Customer.DDG"})
            EXPECT_EQ(Mode(dir_ / "empty" / name), 0600u) << name;
    }
    const Umask mask(022);
    fs::permissions(data_ / "kept.inv", fs::perms(0600));
    fs::permissions(data_ / "new.txt", fs::perms(0640));
    fs::permissions(data_ / "Customer.DDG", fs::perms(0660));
    ASSERT_EQ(Run({"backup", "kept.inv"}).status, kExitOk);
    ASSERT_EQ(Run({"export", "items", "new.txt"}).status, kExitOk);
    ASSERT_EQ(Run({"dump", "--sqlite", "new.db"}).status, kExitOk);
    ASSERT_EQ(Run({"rebuild-customers"}).status, kExitOk);
    EXPECT_EQ(Mode(data_ / "kept.inv"), 0600u);
    EXPECT_EQ(Mode(data_ / "new.txt"), 0640u);
    EXPECT_EQ(Mode(data_ / "new.db"), 0600u);
    EXPECT_EQ(Mode(data_ / "Customer.DDG"), 0660u);
}

TEST_F(CliOutputTest, AReadOnlyFileIsNotReplacedBehindTheUsersBack) {
    WriteShop();
    ASSERT_EQ(Run({"backup", "shop.inv"}).status, kExitOk);
    fs::permissions(data_ / "Activity.DDG", fs::perms(0444));
    fs::permissions(data_ / "shop.inv", fs::perms(0444));
    const auto before = Snapshot();
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"purge", "1/1/1997"}, {"restore", "shop.inv"}, {"backup", "shop.inv"}}) {
        const CliResult r = Run(args);
        EXPECT_EQ(r.status, kExitFailed) << args[0];
        EXPECT_THAT(r.err, HasSubstr("Permission denied")) << args[0];
        EXPECT_EQ(Snapshot(), before) << args[0];
    }
    EXPECT_EQ(Mode(data_ / "Activity.DDG"), 0444u);
}

TEST_F(CliOutputTest, AChangeWhoseReportCannotBeWrittenSaysBothWithItsOwnStatus) {
    WriteShop();
    const std::string activities = ReadData("Activity.DDG");
    const ToolRun purge = RunTool({"purge", "1/1/1997"}, Redirect::ToFile("/dev/full"));
    EXPECT_EQ(purge.status, kExitChangedUnreported) << purge.err;
    EXPECT_THAT(purge.err, HasSubstr("the change to the data files was made"));
    EXPECT_THAT(purge.err, HasSubstr("No space left on device"));
    EXPECT_NE(ReadData("Activity.DDG"), activities);
    EXPECT_EQ(Run({"check"}).status, kExitOk);

    // Nothing changed: a plain failure, with its reason.
    const ToolRun list = RunTool({"list", "items"}, Redirect::ToFile("/dev/full"));
    EXPECT_EQ(list.status, kExitFailed);
    EXPECT_THAT(list.err, HasSubstr("cannot write the output: No space left on device"));
    EXPECT_THAT(CliUsageText(), HasSubstr(" 3 when "));
}

TEST_F(CliOutputTest, AScanThatFailsAfterTheCommitDoesNotTurnTheChangeIntoAFailure) {
    WriteShop();
    const std::string activities = ReadData("Activity.DDG");
    const ToolRun purge =
        RunTool({"purge", "1/1/1997"}, Redirect::Preload(TAVRIN_FAILING_SCAN_PATH));
    EXPECT_EQ(purge.status, kExitOk) << purge.err;
    EXPECT_THAT(purge.out, HasSubstr("Removed 1 activities"));
    EXPECT_NE(ReadData("Activity.DDG"), activities);
    EXPECT_EQ(Run({"check"}).status, kExitOk);
}

TEST_F(CliOutputTest, AFullDiskIsToldWithTheSystemsReason) {
    WriteShop();
    // A script well beyond the limit.
    std::vector<VendorRecord> vendors;
    for (int i = 0; i < 400; ++i)
        vendors.push_back(Vendor("Vendor " + std::to_string(i), "Boston", std::to_string(i)));
    WriteData("Vendors.DDG", RecordBytes(vendors));
    const ToolRun dump = RunTool({"dump", "--sql", "shop.sql"}, Redirect::FileSizeLimit(16384));
    EXPECT_EQ(dump.status, kExitFailed);
    EXPECT_THAT(dump.err,
                HasSubstr("cannot write " + (data_ / "shop.sql").string() + ": File too large"));
    EXPECT_FALSE(fs::exists(data_ / "shop.sql"));

    // A damaged activity file kept beside itself before a restore replaces
    // it: a link to another file system cannot be linked again, so the copy
    // is written out, and the disk fills up.
    WriteShop();
    ASSERT_EQ(Run({"backup", (dir_ / "shop.inv").string()}).status, kExitOk);
    const fs::path elsewhere = fs::path("/dev/shm") / ("tavrin-" + dir_.filename().string());
    std::ofstream(elsewhere, std::ios::binary) << std::string(65536, '\xff');
    fs::remove(data_ / "Activity.DDG");
    fs::create_symlink(elsewhere, data_ / "Activity.DDG");
    const ToolRun restore =
        RunTool({"restore", (dir_ / "shop.inv").string()}, Redirect::FileSizeLimit(32768));
    fs::remove(elsewhere);
    EXPECT_EQ(restore.status, kExitFailed);
    EXPECT_THAT(restore.err, HasSubstr("cannot keep a copy of " +
                                       (data_ / "Activity.DDG").string() + ": File too large"));
}

}  // namespace
}  // namespace tavrin::testing
