// The tool beside the program and beside itself: the run lock, files it
// must not write over, safety copies, huge and linked files.
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/DataFiles.h"
#include "data/DataLock.h"
#include "data/FileCommit.h"
#include "data/SafetyBackup.h"
#include "tests/cli/CliFixture.h"

namespace tavrin::testing {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

TEST_F(CliTest, WritingCommandsStopWhileTheDataIsOpenElsewhere) {
    WriteShop();
    ASSERT_EQ(Run({"backup", "shop.inv"}).status, 0);
    HeldLock program;  // as the program holds it for its run
    ASSERT_EQ(RunLock::TryAcquire(data_, program), RunLock::Outcome::kHeld);
    const auto before = Snapshot();
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"purge", "1/1/1997"}, {"restore", "shop.inv"}, {"rebuild-customers"}}) {
        CliResult r = Run(args);
        EXPECT_EQ(r.status, 1) << args[0];
        EXPECT_THAT(r.err, HasSubstr("in use")) << args[0];
        EXPECT_THAT(r.err, HasSubstr(data_.string())) << args[0];
        EXPECT_EQ(Snapshot(), before) << args[0];
    }
    EXPECT_FALSE(fs::exists(data_ / "Backups"));
    // Reading is not held up by it.
    EXPECT_EQ(Run({"backup", "again.inv"}).status, 0);
    EXPECT_EQ(ReadData("again.inv"), ReadData("shop.inv"));
    EXPECT_EQ(Run({"check"}).status, 0);
    program.Release();
    EXPECT_EQ(Run({"purge", "1/1/1997"}).status, 0);
}

TEST_F(CliTest, ABackupOrExportOntoADataFileIsRefused) {
    WriteShop();
    fs::create_symlink(data_ / "Items.DDG", data_ / "alias");
    fs::create_hard_link(data_ / "Customer.DDG", dir_ / "second-name");
    const auto before = Snapshot();
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"backup", "Items.DDG"},
                                               {"backup", (data_ / "Activity.DDG").string()},
                                               {"backup", "alias"},
                                               {"backup", (dir_ / "second-name").string()},
                                               {"export", "items", "Vendors.DDG"},
                                               {"export", "items", "Tavrin.journal"}}) {
        CliResult r = Run(args);
        EXPECT_EQ(r.status, 1) << args[1];
        EXPECT_THAT(r.err, HasSubstr("is one of the data files")) << args[1];
        EXPECT_EQ(Snapshot(), before) << args[1];
    }
    // A missing data file is still a data file's name.
    fs::remove(data_ / "Customer.DDG");
    EXPECT_EQ(Run({"backup", "Customer.DDG"}).status, 1);
    EXPECT_FALSE(fs::exists(data_ / "Customer.DDG"));
}

// The bytes of the data files, or of a safety copy: a backup file, or a
// folder of links to the files as they were.
std::string CopyBytes(const fs::path& path) {
    const auto read = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    if (!fs::is_directory(path))
        return read(path);
    std::string bytes;
    for (const char* name : kDataFiles)
        bytes += std::string(name) + ":" + read(path / name) + "\n";
    return bytes;
}

std::vector<std::string> CopyNames(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(CliTest, ChangingCommandsKeepTheNewestFiveSafetyCopies) {
    WriteShop();
    const std::string before = CopyBytes(data_);
    const auto inode = [](const fs::path& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_ino : ino_t{0};
    };
    const ino_t itemsBefore = inode(data_ / "Items.DDG");
    ASSERT_EQ(Run({"purge", "1/1/1997"}).status, 0);
    // The files the purge replaced are the copy, kept under second names:
    // not a byte of them was written again.
    const fs::path first = data_ / "Backups" / "1997-03-07_00-00-00";
    ASSERT_TRUE(fs::is_directory(first));
    EXPECT_TRUE(CopyBytes(first) == before);
    EXPECT_EQ(inode(first / "Items.DDG"), itemsBefore);
    EXPECT_NE(inode(data_ / "Items.DDG"), itemsBefore);

    ASSERT_EQ(Run({"backup", "before.inv"}).status, 0);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(Run({"rebuild-customers"}).status, 0);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(Run({"restore", "before.inv"}).status, 0);
    EXPECT_EQ(CopyNames(data_ / "Backups"),
              (std::vector<std::string>{"1997-03-07_00-00-00_3", "1997-03-07_00-00-00_4",
                                        "1997-03-07_00-00-00_5", "1997-03-07_00-00-00_6",
                                        "1997-03-07_00-00-00_7"}));
    // A bad backup is refused before any copy is taken.
    WriteData("bad.inv", "junk");
    EXPECT_EQ(Run({"restore", "bad.inv"}).status, 1);
    EXPECT_EQ(CopyNames(data_ / "Backups").size(), 5u);
}

// A copy by links is restored as the backup file of the same inventory
// would be, chosen by its folder or by one of its files; a copy taken while
// a journal stands is a backup file, holding what the journal added.
TEST_F(CliTest, ASafetyCopyRestoresWhicheverFormItTook) {
    WriteShop();
    ASSERT_EQ(Run({"backup", "shop.inv"}).status, 0);
    ASSERT_EQ(Run({"purge", "1/1/1997"}).status, 0);
    const fs::path copy = data_ / "Backups" / "1997-03-07_00-00-00";
    ASSERT_TRUE(fs::is_directory(copy));
    const auto lists = [&] {
        std::string all;
        for (const char* table : {"vendors", "items", "activities", "customers"})
            all += Run({"list", table}).out;
        return all;
    };
    const std::string purged = lists();
    ASSERT_EQ(Run({"restore", "shop.inv"}).status, 0);
    const std::string fromBackupFile = CopyBytes(data_);
    const std::string restored = lists();
    EXPECT_NE(restored, purged);

    for (const fs::path& chosen : {copy, copy / "Activity.DDG"}) {
        ASSERT_EQ(Run({"purge", "1/1/1997"}).status, 0);
        ASSERT_EQ(lists(), purged);
        const CliResult r = Run({"restore", chosen.string()});
        ASSERT_EQ(r.status, 0) << chosen << r.err;
        EXPECT_TRUE(CopyBytes(data_) == fromBackupFile) << chosen;
        EXPECT_EQ(lists(), restored) << chosen;
    }

    // A folder of no data files, or of a damaged one, restores nothing.
    fs::create_directory(dir_ / "empty");
    fs::create_directory(dir_ / "damaged");
    fs::copy_file(data_ / "Vendors.DDG", dir_ / "damaged" / "Vendors.DDG");
    std::ofstream(dir_ / "damaged" / "Items.DDG") << "not a whole record";
    const auto files = Snapshot();
    for (const char* folder : {"empty", "damaged"}) {
        const CliResult r = Run({"restore", (dir_ / folder).string()});
        EXPECT_EQ(r.status, 1) << folder;
        EXPECT_EQ(Snapshot(), files) << folder;
    }

    // The second recording stands in the journal, not in the files.
    fs::remove_all(data_ / "Backups");
    ASSERT_EQ(Run({"record", "sale", "Widget", "--last", "Abel"}).status, 0);
    ASSERT_EQ(Run({"record", "sale", "Widget", "--last", "Zed"}).status, 0);
    ASSERT_TRUE(fs::exists(data_ / "Tavrin.journal"));
    const std::string recorded = lists();
    ASSERT_EQ(Run({"purge", "1/1/2000"}).status, 0);
    EXPECT_EQ(CopyNames(data_ / "Backups"), std::vector<std::string>{"1997-03-07_00-00-00.inv"});
    ASSERT_EQ(Run({"restore", "Backups/1997-03-07_00-00-00.inv"}).status, 0);
    EXPECT_EQ(lists(), recorded);
}

// The copy rides on the change's commit: it must be whole and in place
// before the change takes effect, and a change whose write fails keeps it.
TEST_F(CliTest, TheSafetyCopyIsInPlaceBeforeTheChangeAndStaysWhenItsWriteFails) {
    WriteShop();
    const std::string before = CopyBytes(data_);
    const auto copies = [&] {
        std::vector<std::string> found;
        for (const std::string& name : CopyNames(data_ / "Backups"))
            found.push_back(CopyBytes(data_ / "Backups" / name));
        return found;
    };
    std::vector<std::string> atRecord;
    SetCommitStepHookForTesting([&](CommitStep step, const fs::path&) {
        if (step == CommitStep::kPlaceRecord)
            atRecord = copies();
        return StepOutcome::kGo;
    });
    const int purged = Run({"purge", "1/1/1997"}).status;
    SetCommitStepHookForTesting({});
    ASSERT_EQ(purged, 0);
    EXPECT_TRUE(atRecord == std::vector<std::string>{before}) << atRecord.size();

    ASSERT_EQ(Run({"backup", "before.inv"}).status, 0);
    const std::string afterPurge = CopyBytes(data_);
    ASSERT_EQ(Run({"backup", "purged.inv"}).status, 0);
    const auto snapshot = Snapshot();
    SetCommitStepHookForTesting([](CommitStep step, const fs::path& path) {
        return step == CommitStep::kSyncTemporary && path.extension() == ".DDG" ? StepOutcome::kFail
                                                                                : StepOutcome::kGo;
    });
    const CliResult failed = Run({"restore", "before.inv"});
    SetCommitStepHookForTesting({});
    EXPECT_EQ(failed.status, 1);
    EXPECT_THAT(failed.err, HasSubstr("nothing was changed"));
    EXPECT_EQ(Snapshot(), snapshot);
    EXPECT_TRUE(copies() == (std::vector<std::string>{before, afterPurge})) << copies().size();
}

TEST_F(CliTest, HugeFilesAreRefusedNamingTheFileWithoutReadingThemIn) {
    WriteShop();
    // 4 GB of zeros that take no room on disk.
    auto huge = [](const fs::path& path) {
        fs::remove(path);
        std::ofstream(path).close();
        fs::resize_file(path, std::uint64_t{4} << 30);
    };
    huge(data_ / "Activity.DDG");
    CliResult r = Run({"check"});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.out, HasSubstr("damaged: Activity.DDG"));
    EXPECT_THAT(r.out, Not(HasSubstr("damaged: Items.DDG")));

    // Fixed-record files of 4 GB, an exact multiple of their record size:
    // every record reads, and none is a shop's.
    for (const auto& [name, size] : {std::pair{"Vendors.DDG", sizeof(VendorRecord)},
                                     {"Items.DDG", sizeof(ItemRecord)},
                                     {"Customer.DDG", sizeof(CustomerRecord)}}) {
        WriteShop();
        fs::remove(data_ / name);
        std::ofstream(data_ / name).close();
        fs::resize_file(data_ / name, ((std::uint64_t{4} << 30) / size) * size);
        const std::uintmax_t bytes = fs::file_size(data_ / name);
        r = Run({"check"});
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_THAT(r.out, HasSubstr(std::string("damaged: ") + name + ": it is ")) << name;
        EXPECT_THAT(r.out, Not(HasSubstr("No damage found"))) << name;
        // Only reported: check moves nothing aside.
        EXPECT_EQ(fs::file_size(data_ / name), bytes) << name;
        EXPECT_FALSE(fs::exists(data_ / (std::string(name) + ".damaged"))) << name;
    }

    WriteShop();
    huge(dir_ / "huge.inv");
    const auto before = Snapshot();
    r = Run({"restore", (dir_ / "huge.inv").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("huge.inv"));
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(CliTest, LinkedDataFilesAreReadAndWrittenAtTheirTargets) {
    WriteShop();
    fs::create_directory(dir_ / "elsewhere");
    fs::rename(data_ / "Activity.DDG", dir_ / "elsewhere" / "activities");
    fs::create_symlink(dir_ / "elsewhere" / "activities", data_ / "Activity.DDG");
    ASSERT_EQ(Run({"purge", "1/1/1997"}).status, 0);
    EXPECT_TRUE(fs::is_symlink(data_ / "Activity.DDG"));
    EXPECT_EQ(FirstCells(Run({"list", "activities"}).out).size(), 3u);

    // A link to nothing is a file that cannot be read, not a missing one;
    // the tool's reports leave it where it is.
    fs::remove(dir_ / "elsewhere" / "activities");
    CliResult r = Run({"check"});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.out, HasSubstr("damaged: Activity.DDG: cannot be read: it is a link"));
    EXPECT_TRUE(fs::is_symlink(data_ / "Activity.DDG"));
    EXPECT_EQ(Run({"purge", "1/1/1997"}).status, 1);
}

TEST_F(CliTest, AChangeStoppedHalfWayIsCompletedByTheNextCommand) {
    WriteShop();
    int renames = 0;  // killed after the first file was replaced
    SetCommitStepHookForTesting([&](CommitStep step, const fs::path&) {
        return step == CommitStep::kRename && renames++ == 1 ? StepOutcome::kStop
                                                             : StepOutcome::kGo;
    });
    Run({"purge", "1/1/1997"});
    SetCommitStepHookForTesting({});
    ASSERT_TRUE(CommitRecordStands(data_));
    std::ostringstream out, err;
    ASSERT_EQ(RunCli({"-C", data_.string() + "/", "list", "activities"}, out, err), 0) << err.str();
    EXPECT_EQ(FirstCells(out.str()).size(), 3u);  // the purged set, whole
    EXPECT_FALSE(CommitRecordStands(data_));
    EXPECT_EQ(Run({"check"}).status, 0);
}

}  // namespace
}  // namespace tavrin::testing
