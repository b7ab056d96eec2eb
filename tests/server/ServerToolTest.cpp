// The tool on an inventory kept in PostgreSQL: every output as over the data
// directory it was uploaded from, the data files back byte for byte, changes
// as the directory takes them, and refusals.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "bench/Generate.h"
#include "cli/DataSession.h"
#include "server/ScratchFolder.h"
#include "server/ServerModule.h"
#include "tests/cli/CliFixture.h"
#include "tests/support/ThrowawayPostgres.h"

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class ServerToolTest : public WithThrowawayPostgres<CliTest> {
protected:
    void SetUp() override {
        CliTest::SetUp();
        ASSERT_TRUE(server_->Started()) << server_->Log();
        WriteShop();
        // The items in the order the program keeps and writes them (by
        // name), as every file it wrote holds them.
        std::reverse(items_.begin(), items_.end());
        std::reverse(lists_.begin(), lists_.end());
        for (std::size_t i = 0; i < lists_.size(); ++i)
            lists_[i].SetItemIndex(static_cast<int>(i));
        // Every kind of byte the columns do not hold: letters of Windows-1252
        // (and one of its unassigned bytes), a quote, a backslash and a tab,
        // bytes after a text's end, reserved bytes and a number that is not
        // one; an activity whose date does not read.
        std::vector<VendorRecord> vendors{Vendor("O'Brien \x80 caf\xe9", "Cork", "Q1"),
                                          Vendor("back\\slash\ttab \x81", "Galway", "Q2"),
                                          Vendor("Zeta Tools", "Boston", "Z1")};
        vendors[1].primaryContact[10] = 'x';
        WriteData("Vendors.DDG", RecordBytes(vendors));
        items_[1].reserved1[2] = 7;
        items_[1].reserved2[0] = '\xff';
        items_[0].reorderLevel = std::nan("");
        WriteData("Items.DDG", RecordBytes(items_));
        lists_[0] = {Activity(kOrdered, "someday", Ordered(7, "acme"))};
        lists_[0].SetItemIndex(0);
        std::string stream;
        AppendActivityStream(lists_, stream);
        WriteData("Activity.DDG", stream);
        // The files as the program writes them (the items' figures worked
        // out from their activities).
        DataSession rewrite(data_);
        std::string problem;
        ASSERT_TRUE(rewrite.Load(problem) && rewrite.WriteAll(problem)) << problem;
        url_ = server_->NewDatabase("shop");
    }

    CliResult RunOnServer(std::vector<std::string> args) {
        args.insert(args.begin(), {"--server", url_});
        std::ostringstream out, err;
        int status = RunCli(std::move(args), out, err);
        return {status, out.str(), err.str()};
    }
    void Upload() {
        CliResult r = Run({"upload", url_});
        ASSERT_EQ(r.status, 0) << r.err;
    }
    std::map<std::string, std::string> DataFiles(const fs::path& dir) const {
        std::map<std::string, std::string> files;
        for (const char* name : kFiles) {
            std::ifstream in(dir / name, std::ios::binary);
            files[name] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return files;
    }
    // The four files of `dir` as the program writes them after reading them:
    // brought up to date with the changes a journal beside them holds, the
    // items' figures worked out anew.
    std::map<std::string, std::string> AsWritten(const fs::path& dir) {
        DataSession session(dir);
        std::string problem;
        EXPECT_TRUE(session.Load(problem) && session.WriteAll(problem)) << problem;
        return DataFiles(dir);
    }
    // The four files the server's inventory downloads as.
    std::map<std::string, std::string> Downloaded(bool asWritten = false) {
        const fs::path into = dir_ / ("download" + std::to_string(downloads_++));
        fs::create_directory(into);
        CliResult r = RunOnServer({"download", into.string()});
        EXPECT_EQ(r.status, 0) << r.err;
        return asWritten ? AsWritten(into) : DataFiles(into);
    }

    std::string url_;
    int downloads_ = 0;
};

// Each file whose bytes differ, with where they first do: the files are too
// long to print whole.
std::vector<std::string> Differences(const std::map<std::string, std::string>& a,
                                     const std::map<std::string, std::string>& b) {
    std::vector<std::string> found;
    for (const auto& [name, bytes] : a) {
        const std::string& other = b.count(name) ? b.at(name) : std::string();
        if (bytes == other)
            continue;
        std::size_t at = 0;
        while (at < bytes.size() && at < other.size() && bytes[at] == other[at])
            ++at;
        found.push_back(name + " at byte " + std::to_string(at) + " of " +
                        std::to_string(bytes.size()) + "/" + std::to_string(other.size()));
    }
    return found;
}

TEST_F(ServerToolTest, EveryOutputIsTheDirectorysAndTheFilesComeBackByteForByte) {
    const auto files = DataFiles(data_);
    Upload();
    const std::string out = (dir_ / "out").string();
    const std::vector<std::vector<std::string>> commands{
        {"list", "vendors"},
        {"list", "vendors", "--sort", "primaryCity", "--format", "json"},
        {"list", "vendors", "--where", "primaryCity=cork"},
        {"list", "items", "--sort", "quantityInStock"},
        {"list", "items", "--format", "csv"},
        {"list", "activities", "--sort", "date"},
        {"list", "activities", "--kind", "sold", "--format", "json"},
        {"list", "customers", "--sort", "city"},
        {"list", "purchases", "--last", "Doe", "--first", "Jo", "--street", "", "--city", ""},
        {"list", "reorder"},
        {"report", "inventory"},
        {"report", "item", "Wid"},
        {"report", "sales"},
        {"check"},
        {"dump", "--sql", "-", "--dialect", "postgresql"},
        {"backup", "-"},
        {"export", "activities", out, "--sort", "kind"},

    };
    for (const auto& command : commands) {
        const CliResult there = Run(command);
        const std::string exported = command[0] == "export" ? ReadWholeFile(out).value_or("") : "";
        const CliResult here = RunOnServer(command);
        EXPECT_EQ(here.status, there.status) << command[0] << " " << command[1] << here.err;
        EXPECT_EQ(here.out, there.out) << command[0] << " " << command[1];
        EXPECT_EQ(here.err, there.err) << command[0] << " " << command[1];
        if (command[0] == "export") {
            EXPECT_EQ(ReadWholeFile(out).value_or(""), exported);
        }
    }
    EXPECT_THAT(Differences(Downloaded(), files), ::testing::IsEmpty());
}

TEST_F(ServerToolTest, AGeneratedInventoryListsAndComesBackAsTheDirectorys) {
    bench::InventorySizes sizes;
    sizes.items = 20000;  // enough to be read over several connections
    sizes.activities = 40000;
    sizes.vendors = 200;
    sizes.customers = 800;
    ASSERT_TRUE(bench::WriteDataDirectory(data_, bench::GenerateInventory(sizes, 7, false)));
    DataSession rewrite(data_);
    std::string problem;
    ASSERT_TRUE(rewrite.Load(problem) && rewrite.WriteAll(problem)) << problem;
    const auto files = DataFiles(data_);
    Upload();
    for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
             {"list", "activities", "--sort", "date"},
             {"list", "items", "--sort", "primaryVendor", "--format", "json"},
             {"list", "customers", "--sort", "zip"},
             {"list", "vendors", "--sort", "primaryState"},
             {"report", "inventory"}}) {
        const CliResult there = Run(command);
        const CliResult here = RunOnServer(command);
        EXPECT_EQ(here.status, 0) << here.err;
        EXPECT_TRUE(here.out == there.out) << command[0] << " " << command[1];
    }
    EXPECT_THAT(Differences(Downloaded(), files), ::testing::IsEmpty());
}

TEST_F(ServerToolTest, ChangesLeaveTheServerAsTheyLeaveTheDirectory) {
    Upload();
    const std::string csv = (dir_ / "vendors.csv").string();
    std::ofstream(csv) << "vendorName,primaryCity\nMiddle Ltd,Derry\nAaron,Sligo\n";
    const std::string updates = (dir_ / "updates.csv").string();
    std::ofstream(updates) << "vendorName,primaryCity\nZeta Tools,Dingle\n";
    const std::string items = (dir_ / "items.csv").string();
    std::ofstream(items) << "itemName,itemNumber\nBracket,B7\nAardvark,A0\nZz top,Z9\n";
    const std::string backup = (dir_ / "shop.inv").string();
    ASSERT_EQ(Run({"backup", backup}).status, 0);
    // Inserts at the front, in the middle and at the end of a list, sales
    // with a new customer, whole-table commands.
    const std::vector<std::vector<std::string>> changes{
        {"import", "vendors", csv},
        {"import", "vendors", updates, "--update"},
        {"import", "items", items},
        {"record", "sale", "bolt", "--quantity", "3", "--last", "Abel", "--first", "Cy"},
        {"record", "order", "Anchor", "--quantity", "2", "--vendor", "acme"},
        {"record", "receive", "Widget", "--quantity", "4", "--cost", "2.5"},
        {"purge", "1/1/1997"},
        {"rebuild-customers"},
        {"record", "sale", "Widget", "--last", "Zed"},
        {"restore", backup},
        {"record", "sale", "Anchor", "--last", "Moe", "--city", "Cork"},
    };
    for (const auto& change : changes) {
        const CliResult there = Run(change);
        const CliResult here = RunOnServer(change);
        ASSERT_EQ(here.status, there.status) << change[0] << " " << change[1] << here.err;
        EXPECT_EQ(here.out, there.out) << change[0] << " " << change[1];
        // The directory's journal holds what its files do not yet.
        EXPECT_THAT(Differences(Downloaded(true), AsWritten(data_)), ::testing::IsEmpty())
            << "after " << change[0] << " " << change[1];
    }
}

TEST_F(ServerToolTest, RefusesWhatItCannotUseAndChangesNothing) {
    const auto files = DataFiles(data_);
    // No inventory there yet.
    CliResult r = RunOnServer({"list", "vendors"});
    EXPECT_EQ(r.status, kExitFailed);
    EXPECT_THAT(r.err, HasSubstr("holds no Tallyvane inventory"));
    Upload();
    // A second upload, and download into a directory that holds a shop.
    r = Run({"upload", url_});
    EXPECT_EQ(r.status, kExitFailed);
    EXPECT_THAT(r.err, HasSubstr("upload needs an empty database"));
    r = RunOnServer({"download", data_.string()});
    EXPECT_EQ(r.status, kExitFailed);
    EXPECT_EQ(DataFiles(data_), files);
    EXPECT_EQ(RunOnServer({"upload", url_}).status, kExitUsage);
    EXPECT_EQ(Run({"download", data_.string()}).status, kExitUsage);
    // A server that cannot be reached says why.
    {
        std::ostringstream out, err;
        r.status = RunCli({"--server", "postgresql:///shop?host=/nonexistent&user=tavrin", "check"},
                          out, err);
        r.err = err.str();
    }
    EXPECT_EQ(r.status, kExitFailed);
    EXPECT_THAT(r.err, HasSubstr("cannot use the database"));
    // A schema version this program does not know.
    server_->Query("shop", "UPDATE tallyvane_schema SET version = 99");
    r = RunOnServer({"record", "sale", "bolt"});
    EXPECT_EQ(r.status, kExitFailed);
    EXPECT_THAT(r.err,
                HasSubstr("schema version 99, which this version of Tallyvane does not know"));
    server_->Query("shop",
                   "UPDATE tallyvane_schema SET version = " + std::to_string(kServerSchemaVersion));
    EXPECT_THAT(Differences(Downloaded(), files), ::testing::IsEmpty());
}

TEST_F(ServerToolTest, TheImageAndTheChangesAfterItGiveWhatTheRowsGive) {
    Upload();
    const auto fromRows = [&] {
        server_->Query("shop", "DELETE FROM tallyvane_image");
        return Downloaded();
    };
    const auto imageRevision = [&] {
        return server_->Query("shop", "SELECT revision FROM tallyvane_image");
    };
    // Upload puts the first image down.
    EXPECT_THAT(imageRevision(), HasSubstr("0"));
    ASSERT_EQ(RunOnServer({"record", "sale", "bolt", "--last", "Abel"}).status, 0);
    // Sixty items added one by one between two, in one change: the items'
    // ordering keys run out of room between them and are spread out again.
    {
        std::string problem;
        const ServerModule* module = LoadServerModule(problem);
        ASSERT_TRUE(module) << problem;
        std::unique_ptr<InventoryServer> store = module->Open(url_, problem);
        ASSERT_TRUE(store) << problem;
        ScratchFolder folder;
        DataSession session(folder.Path(), nullptr, store.get());
        ASSERT_TRUE(session.Load(problem)) << problem;
        for (int i = 10; i < 70; ++i)
            ASSERT_EQ(session.Inventory().AddItem(Item("bolt " + std::to_string(i))), kChangeMade);
        ASSERT_TRUE(session.WriteAll(problem)) << problem;
    }
    const std::vector<std::vector<std::string>> changes{
        {"record", "sale", "bolt 33", "--last", "Abel", "--first", "Cy"},
        {"record", "order", "bolt 50", "--quantity", "2", "--vendor", "Zeta Tools"},
    };
    for (const auto& change : changes)
        ASSERT_EQ(RunOnServer(change).status, 0) << change[0] << " " << change[1];
    const auto replayed = Downloaded();
    EXPECT_THAT(replayed.at("Items.DDG"), HasSubstr("bolt 69"));
    EXPECT_THAT(Differences(replayed, fromRows()), ::testing::IsEmpty());
    // A load that found no image put one down at the revision it read.
    EXPECT_THAT(imageRevision(), HasSubstr(std::to_string(changes.size() + 2)));
    EXPECT_THAT(server_->Query("shop", "SELECT count(*) FROM tallyvane_change"), HasSubstr("0"));

    // A whole replace takes the image away; the next load reads the rows.
    ASSERT_EQ(RunOnServer({"purge", "1/1/1997"}).status, 0);
    EXPECT_EQ(imageRevision().find_first_of("0123456789"), std::string::npos);
    ASSERT_EQ(RunOnServer({"record", "sale", "bolt 12", "--last", "Moe"}).status, 0);
    EXPECT_THAT(Differences(Downloaded(), fromRows()), ::testing::IsEmpty());

    // The rows changed by another program: no image hides it.
    ASSERT_EQ(RunOnServer({"check"}).status, 0);
    server_->Query("shop", "UPDATE vendors SET \\\"primaryCity\\\" = 'Tralee'");
    EXPECT_THAT(Downloaded().at("Vendors.DDG"), HasSubstr("Tralee"));

    // A database of the first schema version, without the image, is brought
    // up to this one.
    const auto before = Downloaded();
    server_->Query("shop",
                   "DROP TABLE tallyvane_image, tallyvane_image_part, tallyvane_change; "
                   "DROP FUNCTION tallyvane_rows_changed() CASCADE; "
                   "UPDATE tallyvane_schema SET version = 1");
    EXPECT_THAT(Differences(Downloaded(), before), ::testing::IsEmpty());
    EXPECT_THAT(server_->Query("shop", "SELECT version FROM tallyvane_schema"),
                HasSubstr(std::to_string(kServerSchemaVersion)));
    ASSERT_EQ(RunOnServer({"record", "sale", "bolt 13", "--last", "Moe"}).status, 0);
    EXPECT_THAT(Differences(Downloaded(), fromRows()), ::testing::IsEmpty());
}

TEST_F(ServerToolTest, TwoRunsOfTheToolRecordingAtOnceLoseNoSale) {
    Upload();
    const auto sales = [&] {
        return Lines(RunOnServer({"list", "activities", "--kind", "SOLD"}).out).size() - 1;
    };
    const std::size_t before = sales();
    // Each run reads the inventory, records its sale and writes it back; the
    // two take turns, so neither writes over a sale the other recorded.
    std::string loop = "for i in $(seq 500); do '" TAVRIN_CLI_PATH "' --server '" + url_ +
                       "' record sale bolt --last Run$N >/dev/null || echo failed; done";
    const auto [status, said] = Shell("(N=1; " + loop + ") & (N=2; " + loop + ") & wait");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(said, "");
    EXPECT_EQ(sales(), before + 1000);
    // The item's figures count every sale, the one on file and the 1,000.
    EXPECT_THAT(server_->Query(
                    "shop", "SELECT \\\"soldToDate\\\" FROM items WHERE \\\"itemName\\\" = 'bolt'"),
                HasSubstr("1001"));
}

// Two copies that read the inventory, then change it one after the other.
class TwoCopiesTest : public ServerToolTest {
protected:
    struct Copy {
        std::unique_ptr<InventoryServer> store;
        ScratchFolder folder;
        std::unique_ptr<DataSession> session;
    };
    std::unique_ptr<Copy> Open() {
        auto copy = std::make_unique<Copy>();
        std::string problem;
        const ServerModule* module = LoadServerModule(problem);
        EXPECT_TRUE(module) << problem;
        if (module != nullptr)
            copy->store = module->Open(url_, problem);
        EXPECT_TRUE(copy->store) << problem;
        if (!copy->store)
            return copy;
        copy->session =
            std::make_unique<DataSession>(copy->folder.Path(), nullptr, copy->store.get());
        EXPECT_TRUE(copy->session->Load(problem)) << problem;
        return copy;
    }
};

TEST_F(TwoCopiesTest, AChangeToWhatAnotherCopyChangedSinceItReadIsRefused) {
    struct Case {
        const char* what;
        std::function<void(DataSession&)> change;
        bool refused;
    };
    const auto city = [](int row, const char* name) {
        return [=](DataSession& s) {
            VendorRecord v = s.Vendors().AllVendors()[static_cast<std::size_t>(row)];
            SetField(v.primaryCity, name);
            ASSERT_EQ(s.Vendors().ReplaceVendor(v, row), 0);
        };
    };
    const Case cases[] = {
        {"the same record replaced", city(0, "Bantry"), true},
        {"the same record removed",
         [](DataSession& s) { ASSERT_EQ(s.Vendors().RemoveVendor(0), 0); }, true},
        {"a whole table replaced",
         [](DataSession& s) { ASSERT_TRUE(s.Inventory().PurgeActivities("1/1/1997")); }, true},
        {"another record replaced", city(2, "Bantry"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        url_ = server_->NewDatabase("shop");
        Upload();
        auto stale = Open();
        auto other = Open();
        ASSERT_TRUE(stale->session && other->session);
        city(0, "Kinsale")(*other->session);
        std::string problem;
        ASSERT_TRUE(other->session->WriteVendors(problem)) << problem;
        const auto before = Downloaded();

        c.change(*stale->session);
        problem.clear();
        EXPECT_EQ(stale->session->WriteAll(problem), !c.refused) << problem;
        if (c.refused) {
            EXPECT_THAT(problem, HasSubstr("another copy of Tallyvane changed"));
            EXPECT_EQ(Downloaded(), before);
        } else {
            const auto after = Downloaded();
            EXPECT_NE(after.at("Vendors.DDG"), before.at("Vendors.DDG"));
            EXPECT_THAT(after.at("Vendors.DDG"), HasSubstr("Kinsale"));
            EXPECT_THAT(after.at("Vendors.DDG"), HasSubstr("Bantry"));
        }
    }
}

}  // namespace
}  // namespace tavrin::testing
