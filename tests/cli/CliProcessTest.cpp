// The tool and the program as a shell runs them: real processes, their exit
// status, what they print on each stream and what they leave on disk.
#include <gmock/gmock.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "tests/cli/CliFixture.h"

namespace tavrin::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Commands are put together as text, run by the shell, and judged by exit status, output and the
// files left behind. Tool quotes a directory and its arguments and passes the line to Shell, which
// adds the redirections, waits, and reads both streams back into a ProcessRun. Tests that need a
// pipe or a redirection of their own call Shell directly. Each run overwrites the same two capture
// files, but the result holds copies, so earlier results stay valid.
struct ProcessRun {
    int status;
    std::string out;
    std::string err;
};

class CliProcessTest : public CliTest {
protected:
    // The base class goes first, because empty_ is made below its dir_.
    void SetUp() override {
        CliTest::SetUp();
        empty_ = dir_ / "empty";
        std::filesystem::create_directory(empty_);
    }

    // The shell takes everything between single quotes literally, so spaces need no care, but the
    // text itself must not contain a single quote.
    static std::string Quoted(const std::string& text) { return "'" + text + "'"; }
    std::string ReadFile(const std::filesystem::path& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // `command` run by the shell, its standard output and error caught in files.
    ProcessRun Shell(const std::string& command) const {
        const std::string out = (dir_ / "stdout").string(), err = (dir_ / "stderr").string();
        // The redirections are added at the end of the text, so in a pipeline they apply to its
        // last command only.
        const int status =
            std::system((command + " >" + Quoted(out) + " 2>" + Quoted(err)).c_str());
        // std::system returns a wait status, not an exit code, so it has to be unpacked; -1 stands
        // for a shell that did not exit normally.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
    }
    // The tool on directory `directory`.
    ProcessRun Tool(const std::filesystem::path& directory, const std::vector<std::string>& args) {
        std::string command = Quoted(TAVRIN_CLI_PATH) + " -C " + Quoted(directory.string());
        for (const std::string& arg : args)
            command += " " + Quoted(arg);
        return Shell(command);
    }

    std::filesystem::path empty_;
};

TEST_F(CliProcessTest, CommandLines) {
    WriteShop();
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string outStart;  // what the output begins with
        std::string err;
    };
    // The output is compared by its beginning, the error text as a whole. Kinds match in either
    // case, "sold" as well as "Received". Sorting by date puts 01/31/1997 before 01/15/1997, the
    // newest first. 1997-02-30 has the right form but is no day of the calendar, so it ends with
    // status 2.
    const Case cases[] = {
        {{"--version"}, 0, "tavrin-cli " TAVRIN_VERSION "\n", ""},
        {{"backup", "--help"}, 0, "Usage:\n  tavrin-cli [-C DIR] backup FILE\n", ""},
        {{"dump", "-h"},
         0,
         "Usage:\n  tavrin-cli [-C DIR] dump --sqlite FILE | --sql FILE [--dialect "
         "postgresql|sqlite]\n",
         ""},
        {{"list", "activities", "--kind", "sold"},
         0,
         "Item Name\tDate\tType\tDecription\nbolt\t01/01/1997\tSOLD\t",
         ""},
        {{"list", "activities", "--kind", "Received"},
         0,
         "Item Name\tDate\tType\tDecription\nbolt\t12/31/1995\tRECEIVED\t",
         ""},
        {{"list", "activities", "--from", "1997-01-02", "--to", "1997-01-31", "--sort", "date"},
         0,
         "Item Name\tDate\tType\tDecription\nWidget\t01/31/1997\tSOLD\t2.0 items @ $10.00 : "
         "Cost/Item $6.00\nWidget\t01/15/1997\tORDERED\t5.0 items from Zeta Tools\n",
         ""},
        {{"list", "activities", "--from", "1997-02-30"},
         2,
         "",
         "tavrin-cli: list activities: --from '1997-02-30' is not a date (month/day/year or "
         "YYYY-MM-DD)\nTry 'tavrin-cli --help'.\n"},
    };
    for (const Case& c : cases) {
        const ProcessRun r = Tool(data_, c.args);
        const std::string named = ::testing::PrintToString(c.args);
        EXPECT_EQ(r.status, c.status) << named << r.err;
        EXPECT_THAT(r.out, StartsWith(c.outStart)) << named;
        EXPECT_EQ(r.err, c.err) << named;
    }
    // The help was printed, not a backup named "--help" written.
    EXPECT_FALSE(std::filesystem::exists(data_ / "--help"));
}

TEST_F(CliProcessTest, ADirectoryWithoutDataIsRefusedButRestoredInto) {
    const std::string refused = "tavrin-cli: no Tallyvane data in " + empty_.string() + "\n";
    const std::vector<std::vector<std::string>> commands = {
        {"check"},
        {"backup", "nightly.inv"},
        {"list", "vendors"},
        {"export", "items", "items.txt"},
        {"report", "inventory"},
        {"dump", "--sql", "shop.sql"},
    };
    for (const auto& args : commands) {
        const ProcessRun r = Tool(empty_, args);
        EXPECT_EQ(r.status, 1) << args[0];
        EXPECT_EQ(r.out, "") << args[0];
        EXPECT_EQ(r.err, refused) << args[0];
        // A refused command must leave nothing behind, neither the output file it was asked for
        // nor a file of its own.
        EXPECT_TRUE(std::filesystem::is_empty(empty_)) << args[0];
    }

    WriteShop();
    // The backup goes to dir_ by its full path, outside both data directories, so the restore can
    // name it while working on the empty one.
    ASSERT_EQ(Tool(data_, {"backup", (dir_ / "shop.inv").string()}).status, 0);
    const ProcessRun restored = Tool(empty_, {"restore", (dir_ / "shop.inv").string()});
    EXPECT_EQ(restored.status, 0) << restored.err;
    EXPECT_EQ(Tool(empty_, {"list", "items"}).out, Tool(data_, {"list", "items"}).out);
}

TEST_F(CliProcessTest, CsvStartsWithAByteOrderMarkOnlyInAFileOfItsOwn) {
    WriteShop();
    const std::string list =
        Quoted(TAVRIN_CLI_PATH) + " -C " + Quoted(data_.string()) + " list items --format csv";
    const std::string bom = "\xEF\xBB\xBF";
    // Shell sends the output to a fresh file, so the mark is expected here; behind the pipe to cat
    // it is not.
    EXPECT_THAT(Shell(list).out, StartsWith(bom + "Item Name,"));
    EXPECT_THAT(Shell(list + " | cat").out, StartsWith("Item Name,"));
    // Added to a file that already holds text: no mark in the middle of it.
    const std::string file = Quoted((dir_ / "both.csv").string());
    // The parentheses keep the inner redirection apart from the ones Shell adds. Without them the
    // later redirection would win, and both.csv would be left empty.
    ASSERT_EQ(Shell("(" + list + " >" + file + ")").status, 0);
    ASSERT_EQ(Shell("(" + list + " >>" + file + ")").status, 0);
    const std::string both = ReadFile(dir_ / "both.csv");
    // The search starts at 1 to pass over the mark at the very beginning; one written by the
    // second run would be found.
    EXPECT_EQ(both.find(bom, 1), std::string::npos);
    EXPECT_THAT(both, StartsWith(bom + "Item Name,"));
}

TEST_F(CliProcessTest, TheProgramTellsItsVersionWithoutADisplay) {
    // Both display variables are removed and Qt is told to use its X11 platform, which cannot
    // start without a display. Success therefore means that the version is printed before a
    // display is needed.
    const ProcessRun r = Shell("env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb " +
                               Quoted(TAVRIN_BINARY_DIR "/shell/tavrin") + " --version");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "tavrin " TAVRIN_VERSION "\n");
    EXPECT_EQ(r.err, "");
}

}  // namespace
}  // namespace tavrin::testing
