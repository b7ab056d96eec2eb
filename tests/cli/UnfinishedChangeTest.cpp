// The tool itself, run as a process, over what an earlier change left in the
// data directory: a planted record that names files outside it, a record
// damaged or lost half-way, and a change that cannot be finished.
#include <gmock/gmock.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>

#include "data/FileCommit.h"
#include "tests/cli/CliFixture.h"

// POSIX leaves it to the program to declare environ; Tool() passes it on, so the child gets the
// test's environment.
extern char** environ;

namespace tavrin::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
namespace fs = std::filesystem;

// Tool() starts a separate process, while Run() works inside this one. StopPurgeAfter() has to go
// through Run(), because the step hook lives in the memory of the test and a spawned tool would
// never call it.
class UnfinishedChangeTest : public CliTest {
protected:
    // Runs the real binary on the data directory.
    CliResult Tool(std::vector<std::string> args) const {
        // Puts the program's own name and the data directory before the caller's arguments:
        // {"check"} becomes the tool's path, -C, the directory, check.
        args.insert(args.begin(), {TAVRIN_CLI_PATH, "-C", data_.string()});
        // These pointers lead into the strings of args, so args must not grow or change once the
        // loop has run.
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        // Files rather than pipes, so the child cannot block on a full pipe while the test sits in
        // waitpid. They lie in dir_, outside data_, and add nothing to the directory under test.
        const std::string out = (dir_ / "out.txt").string();
        const std::string err = (dir_ / "err.txt").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        pid_t pid = -1;
        EXPECT_EQ(posix_spawn(&pid, TAVRIN_CLI_PATH, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        waitpid(pid, &status, 0);
        // A tool ended by a signal gives -1, which matches neither 0 nor 1, the statuses the tests
        // expect. The files are read after waitpid, because only then has the tool written all of
        // its output.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
    }
    static std::string Slurp(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // A purge stopped as a kill would after `renames` of its three renames
    // (Items.DDG, Activity.DDG, Customer.DDG, in that order).
    void StopPurgeAfter(int renames) {
        // Only rename steps are counted, since && skips seen++ for the others. With renames = 1
        // the first rename finds seen at 0 and goes on, the second finds 1 and stops.
        int seen = 0;
        SetCommitStepHookForTesting([&](CommitStep step, const fs::path&) {
            return step == CommitStep::kRename && seen++ == renames ? StepOutcome::kStop
                                                                    : StepOutcome::kGo;
        });
        Run({"purge", "1/1/1997"});
        // The hook refers to seen and renames, locals of this call, so it must be taken out before
        // returning.
        SetCommitStepHookForTesting({});
        ASSERT_TRUE(CommitRecordStands(data_));
    }
    // Finds the temporary by the shape of its name, as in Customer.DDG.Ab12Cd.tmp. Gives an empty
    // string when there is none, as for a file already renamed into place.
    std::string CommitTemporary(std::string_view of) const {
        for (const auto& entry : fs::directory_iterator(data_)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(std::string(of) + ".") && name.ends_with(".tmp"))
                return name;
        }
        return {};
    }
};

// Writes the length before the path, so notes.txt becomes 9:notes.txt and a space or colon within
// a path cannot be taken for a separator.
std::string Field(const std::string& path) {
    return std::to_string(path.size()) + ":" + path;
}

// A record in the commit's own format, with a valid checksum.
std::string PlantedRecord(const std::string& temporary, const std::string& target,
                          std::string_view bytes) {
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", Crc32(bytes));
    std::string text = "tavrin commit 1\nF " + std::to_string(bytes.size()) + " " + crc + " " +
                       Field(temporary) + " " + Field(target) + "\n";
    // This sum covers everything before the E line, the last line break included, so it must be
    // taken once that text is complete.
    std::snprintf(crc, sizeof crc, "%08x", Crc32(text));
    return text + "E " + crc + "\n";
}

// With sums that agree, only the names are left as a reason to refuse the record. The commands
// list, purge and recover must then fail with status 1, until recover --discard clears the way for
// normal work.
TEST_F(UnfinishedChangeTest, ARecordNamingAFileOutsideTheDataIsNeverActedOn) {
    const std::string evil = "replaced by whoever could write into the data folder";
    struct Plant {
        const char* what;
        std::string temporary;  // as the record names it
        std::string target;
        std::string planted;  // the temporary planted in the data folder, if any
    };
    const std::string victim = (dir_ / "victim").string();
    const std::string linked = (dir_ / "elsewhere" / "victim").string();
    const std::vector<Plant> plants = {
        {"an absolute path", "Items.DDG.Ab12Cd.tmp", victim, "Items.DDG.Ab12Cd.tmp"},
        {"a path up and out", "Items.DDG.Ab12Cd.tmp", "../victim", "Items.DDG.Ab12Cd.tmp"},
        {"a file of the folder that is no data file", "notes.txt.Ab12Cd.tmp", "notes.txt",
         "notes.txt.Ab12Cd.tmp"},
        {"a temporary outside", victim, "Items.DDG", ""},
        {"a file beside a linked file's target", linked + ".Ab12Cd.tmp", linked, ""},
    };
    for (const Plant& plant : plants) {
        // Only data_ is emptied between plants. The files outside it stay, so they are written
        // anew below.
        for (const auto& entry : fs::directory_iterator(data_))
            fs::remove_all(entry.path());
        WriteShop();
        fs::create_directories(dir_ / "elsewhere");
        std::ofstream(victim) << "precious";
        std::ofstream(linked) << "precious";
        std::ofstream(linked + ".Ab12Cd.tmp") << evil;
        std::ofstream(data_ / "notes.txt") << "precious";
        // Items.DDG is a link, so a linked target is allowed, but only its own.
        fs::rename(data_ / "Items.DDG", dir_ / "elsewhere" / "items");
        // The rename must come first, as a link cannot be made over an existing name. It also
        // replaces the items file that the plant before left in elsewhere.
        fs::create_symlink(dir_ / "elsewhere" / "items", data_ / "Items.DDG");
        if (!plant.planted.empty())
            WriteData(plant.planted, evil);
        // Where the record names the victim as its temporary, the size and sum must be those of
        // the victim's own bytes. Otherwise a wrong sum could be the reason for the refusal, not
        // the place.
        const std::string bytes = plant.temporary == victim ? std::string("precious") : evil;
        WriteData(kCommitRecordName, PlantedRecord(plant.temporary, plant.target, bytes));
        const auto before = Snapshot();

        const CliResult listed = Tool({"list", "vendors"});
        EXPECT_EQ(listed.status, 1) << plant.what;
        EXPECT_THAT(listed.err, HasSubstr("Tavrin.commit")) << plant.what;
        EXPECT_THAT(listed.err, HasSubstr("tavrin-cli recover")) << plant.what;
        EXPECT_EQ(Slurp(victim), "precious") << plant.what;
        EXPECT_EQ(Slurp(linked), "precious") << plant.what;
        EXPECT_EQ(ReadData("notes.txt"), "precious") << plant.what;
        EXPECT_EQ(Snapshot(), before) << plant.what;
        // Nor by a change, nor by setting it aside.
        EXPECT_EQ(Tool({"purge", "1/1/1997"}).status, 1) << plant.what;
        EXPECT_EQ(Tool({"recover"}).status, 1) << plant.what;
        const CliResult discarded = Tool({"recover", "--discard"});
        EXPECT_EQ(discarded.status, 0) << plant.what << discarded.err;
        EXPECT_EQ(Slurp(victim), "precious") << plant.what;
        EXPECT_EQ(Slurp(linked), "precious") << plant.what;
        EXPECT_EQ(Slurp(linked + ".Ab12Cd.tmp"), evil) << plant.what;
        EXPECT_EQ(ReadData("notes.txt"), "precious") << plant.what;
        EXPECT_EQ(Tool({"list", "vendors"}).status, 0) << plant.what;
    }
}

// Stopped after one or two of the renames, then the record damaged or lost:
// `check` must say the set is mixed and which file holds what, and leave all.
TEST_F(UnfinishedChangeTest, CheckReportsAMixedSetWhateverBecameOfTheRecord) {
    struct Damage {
        const char* what;
        std::function<void(const fs::path&)> apply;
    };
    const std::vector<Damage> damages = {
        {"cut by 10", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) - 10); }},
        {"one bit flipped",
         [](const fs::path& p) {
             // Opening for both reading and writing keeps the rest of the file. get() moves the
             // position on to 21, so seekp goes back to 20; a stream also needs a seek between
             // reading and writing.
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekg(20);
             char c = static_cast<char>(f.get());
             f.seekp(20);
             f.put(static_cast<char>(c ^ 0x01));
         }},
        {"emptied", [](const fs::path& p) { fs::resize_file(p, 0); }},
        {"deleted", [](const fs::path& p) { fs::remove(p); }},
    };
    // Items.DDG is new and Customer.DDG old after one rename as well as after two; Activity.DDG
    // changes sides between them and is not asked about. With 0 or 3 the set would not be mixed.
    for (int renames : {1, 2}) {
        for (const Damage& d : damages) {
            const std::string where = std::string(d.what) + " after " + std::to_string(renames);
            for (const auto& entry : fs::directory_iterator(data_))
                fs::remove_all(entry.path());
            WriteShop();
            StopPurgeAfter(renames);
            const std::string kept = CommitTemporary("Customer.DDG");
            ASSERT_FALSE(kept.empty());
            d.apply(data_ / kCommitRecordName);
            const auto before = Snapshot();
            const CliResult r = Tool({"check"});
            EXPECT_EQ(r.status, 1) << where;
            EXPECT_THAT(r.out, Not(HasSubstr("No damage found"))) << where;
            EXPECT_THAT(r.err, HasSubstr("Items.DDG: new")) << where << r.err;
            EXPECT_THAT(r.err, HasSubstr("Customer.DDG: old; its new data is kept in " + kept))
                << where << r.err;
            EXPECT_THAT(r.err, HasSubstr("tavrin-cli recover")) << where;
            EXPECT_EQ(Snapshot(), before) << where;
        }
    }
}

// A replaced file edited by hand, or the temporaries deleted: no load can
// finish the change. `recover` tells so, `recover --discard` is the way out.
TEST_F(UnfinishedChangeTest, RecoverTellsAndSetsAsideAChangeThatCannotBeFinished) {
    EXPECT_THAT(Tool({"--help"}).out, HasSubstr("recover [--discard]"));
    for (bool edited : {true, false}) {
        const std::string where = edited ? "edited" : "temporaries deleted";
        for (const auto& entry : fs::directory_iterator(data_))
            fs::remove_all(entry.path());
        WriteShop();
        // Made while the files are whole, so that there is something to restore once the change
        // has been set aside.
        ASSERT_EQ(Run({"backup", "shop.inv"}).status, 0);
        StopPurgeAfter(1);
        if (edited) {
            // After one rename Items.DDG holds its new bytes; the added text makes it match
            // neither side.
            WriteData("Items.DDG", ReadData("Items.DDG") + "by hand");
        } else {
            for (const char* name : {"Activity.DDG", "Customer.DDG"})
                fs::remove(data_ / CommitTemporary(name));
        }
        EXPECT_EQ(Tool({"restore", "shop.inv"}).status, 1) << where;
        const CliResult told = Tool({"recover"});
        EXPECT_EQ(told.status, 1) << where;
        EXPECT_THAT(told.out, HasSubstr("Tavrin.commit: complete; the change cannot be finished"))
            << where << told.out;
        EXPECT_THAT(told.out, HasSubstr(edited ? "Items.DDG: neither old nor new"
                                               : "Activity.DDG: neither old nor new"))
            << where << told.out;
        EXPECT_THAT(told.err, HasSubstr("recover --discard")) << where;

        const auto files = Snapshot();
        const CliResult discarded = Tool({"recover", "--discard"});
        EXPECT_EQ(discarded.status, 0) << where << discarded.err;
        EXPECT_THAT(discarded.out, HasSubstr("the data files were left as they are")) << where;
        auto after = Snapshot();
        for (const auto& [name, bytes] : files) {
            if (name == kCommitRecordName || name.ends_with(".tmp"))
                EXPECT_FALSE(after.contains(name)) << where << name;
            else
                EXPECT_EQ(after[name], bytes) << where << name;
        }
        bool recordAside = false;
        // Set aside means kept: the record must turn up somewhere under Backups, at whatever
        // depth.
        for (const auto& entry : fs::recursive_directory_iterator(data_ / "Backups"))
            recordAside |= entry.path().filename() == kCommitRecordName;
        EXPECT_TRUE(recordAside) << where;
        EXPECT_EQ(Tool({"recover"}).out, "No unfinished change in " + data_.string() + ".\n");
        // The same restore that was refused above now works, and puts back a set that check
        // accepts.
        EXPECT_EQ(Tool({"restore", "shop.inv"}).status, 0) << where;
        EXPECT_EQ(Tool({"check"}).status, 0) << where;
    }
}

}  // namespace
}  // namespace tavrin::testing
