// Data files that are there but cannot be read: each is reported and moved
// aside unread, so that the next write makes a fresh file beside it instead of
// replacing it. Tests may run as root, whom permissions do not stop, so a
// directory or a FIFO stands where the file should be.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "data/InventoryData.h"
#include "data/VendorData.h"
#include "tests/data/DataFixtures.h"

namespace tavrin::testing {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The two fail in different ways: a directory gives a read error, while opening a FIFO for reading
// would normally wait for a writer, so a loader that just opened it would hang the test.
enum class Blocker { kDirectory, kFifo };

// Block sets up the obstacle, StillBlocked checks it wherever it was moved to, and Reason gives
// the problem text the loader must report for it.
class UnreadableFilesTest : public DataDirTest {
protected:
    // Puts something that cannot be read as a file at `path`; a directory
    // holds a file of its own, so that a test can see it is still whole.
    static void Block(const std::filesystem::path& path, Blocker how) {
        // The ASSERT macros need a function returning void, and a failure leaves just this helper,
        // not the test that called it.
        if (how == Blocker::kDirectory) {
            ASSERT_TRUE(std::filesystem::create_directory(path));
            // The temporary stream is closed at the end of the statement, so the text is on disk
            // before a table looks at the directory.
            std::ofstream(path / "inside") << "kept";
        } else {
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        }
    }
    static bool StillBlocked(const std::filesystem::path& path, Blocker how) {
        // A path where nothing exists gives false here and also below, where the failed open
        // yields an empty string. A lost obstacle therefore fails the check.
        if (how == Blocker::kFifo)
            return std::filesystem::is_fifo(path);
        std::ifstream in(path / "inside");
        return std::string(std::istreambuf_iterator<char>(in), {}) == "kept";
    }
    static const char* Reason(Blocker how) {
        return how == Blocker::kDirectory ? "cannot be read: Is a directory"
                                          : "cannot be read: not a regular file";
    }
    // "file: problem -> name of the kept copy", for whole-list comparisons.
    static std::vector<std::string> Described(const std::vector<FileDamage>& damage) {
        // Keeping the file name alone makes the lines independent of the test directory. With an
        // empty keptCopy the line ends in "-> ", which is how a file that could not be moved shows
        // up.
        std::vector<std::string> lines;
        for (const FileDamage& d : damage)
            lines.push_back(d.file + ": " + d.problem + " -> " +
                            std::filesystem::path(d.keptCopy).filename().string());
        return lines;
    }
};

std::string Records(std::initializer_list<ItemRecord> items) {
    // Records follow each other with nothing between them, which is why a test can compare the
    // file size with a count times sizeof(ItemRecord).
    Bytes b;
    for (const ItemRecord& i : items)
        b.Record_(i);
    return b;
}

CustomerRecord Customer(std::string_view last) {
    // The other fields stay zero, so the bytes are the same each time and can be compared with
    // what the table writes back.
    CustomerRecord c = ZeroRecord<CustomerRecord>();
    SetField(c.lastName, last);
    return c;
}

// One item with one sale to Doe.
std::string OneSaleStream() {
    Bytes b;
    // The sale sits between a group start and a group end, and the end mark closes the stream. The
    // end mark alone is thus a valid stream without activities.
    b.Byte(kGroupStart);
    SoldEntry(b, "1/10/1997", 4.00, 2.50, 3, "Doe", "Jo");
    return b.Byte(kGroupEnd).Byte(kStreamEnd);
}

TEST_F(UnreadableFilesTest, VendorFileIsSetAsideAndTheNextSaveWritesAFreshOne) {
    struct Case {
        const char* name;
        std::optional<Blocker> blocker;  // none: the file is missing
    } cases[] = {{"missing", std::nullopt},
                 {"a directory", Blocker::kDirectory},
                 {"a FIFO", Blocker::kFifo}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts in an empty directory; a copy left by the case before would shift the
        // number in the next kept name.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directory(dir_);
        // The plain ".damaged" name is already taken, so the file set aside must become
        // ".damaged.1" and leave the earlier copy alone.
        Write("Vendors.DDG.damaged", "earlier copy");
        if (c.blocker)
            Block(Path("Vendors.DDG"), *c.blocker);

        CVendorData table(dir_);
        // 0 is returned for a missing file as well as for an unreadable one; LoadDamage is what
        // tells them apart.
        EXPECT_EQ(table.LoadVendors(), 0);
        EXPECT_TRUE(table.AllVendors().empty());
        if (c.blocker) {
            std::string line =
                std::string("Vendors.DDG: ") + Reason(*c.blocker) + " -> Vendors.DDG.damaged.1";
            EXPECT_THAT(Described(table.LoadDamage()), ElementsAreArray({line}));
            EXPECT_EQ(table.LoadDamage()[0].keptCopy, Path("Vendors.DDG.damaged.1").string());
        } else {
            EXPECT_THAT(table.LoadDamage(), IsEmpty());
        }

        ASSERT_EQ(table.AddVendor(Vendor("Acme")), 0);
        // AddVendor reports success with 0, SaveVendors with 1. The save may go ahead because the
        // obstacle has left the path, and the new file holds Acme alone.
        ASSERT_EQ(table.SaveVendors(), 1);
        EXPECT_EQ(Read("Vendors.DDG"), Bytes().Record_(Vendor("Acme")).str());
        EXPECT_EQ(Read("Vendors.DDG.damaged"), "earlier copy");
        if (c.blocker) {
            // The obstacle must survive the save as well as the move, so it is looked at after
            // both.
            EXPECT_TRUE(StillBlocked(Path("Vendors.DDG.damaged.1"), *c.blocker));
        } else {
            EXPECT_FALSE(Exists("Vendors.DDG.damaged.1"));
        }
    }
}

TEST_F(UnreadableFilesTest, InventoryFilesAreSetAsideAndTheNextWriteLeavesThem) {
    const std::string items = Records({Item("Bolt", "1", 10)});
    const std::string stream = OneSaleStream();
    const std::string customers = Bytes().Record_(Customer("Roe")).str();
    // files are written as given and blocked names get an obstacle instead; no case uses a name in
    // both. damage is the exact list in order, and customersAfter counts the customers in memory
    // after the load.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        std::vector<std::pair<std::string, Blocker>> blocked;
        int loaded;
        std::vector<std::string> damage;
        std::size_t customersAfter;
    } cases[] = {
        {"items missing", {{"Customer.DDG", customers}}, {}, 0, {}, 1},
        {"items missing, only the end mark of a stream beside them",
         {{"Activity.DDG", std::string(1, kStreamEnd)}, {"Customer.DDG", customers}},
         {},
         0,
         {},
         1},
        // The next write would replace activities that belong to no item.
        {"items missing, activities beside them",
         {{"Activity.DDG", stream}, {"Customer.DDG", customers}},
         {},
         0,
         {"Activity.DDG: it holds activities, but Items.DDG is missing -> Activity.DDG.damaged"},
         1},
        {"items unreadable, activities beside them",
         {{"Activity.DDG", stream}, {"Customer.DDG", customers}},
         {{"Items.DDG", Blocker::kDirectory}},
         0,
         {"Items.DDG: cannot be read: Is a directory -> Items.DDG.damaged",
          "Activity.DDG: not read because Items.DDG cannot be read -> Activity.DDG.damaged"},
         1},
        {"items unreadable, no activities",
         {{"Customer.DDG", customers}},
         {{"Items.DDG", Blocker::kFifo}},
         0,
         {"Items.DDG: cannot be read: not a regular file -> Items.DDG.damaged"},
         1},
        {"activities unreadable",
         {{"Items.DDG", items}, {"Customer.DDG", customers}},
         {{"Activity.DDG", Blocker::kDirectory}},
         1,
         {"Activity.DDG: cannot be read: Is a directory -> Activity.DDG.damaged"},
         1},
        // The customers are rebuilt from the sales, as for a missing file.
        {"customers unreadable",
         {{"Items.DDG", items}, {"Activity.DDG", stream}},
         {{"Customer.DDG", Blocker::kFifo}},
         1,
         {"Customer.DDG: cannot be read: not a regular file -> Customer.DDG.damaged"},
         1},
    };
    // In the first six cases the one customer is Roe, read from the file even when there are no
    // items. In the last it is Doe, taken from the sale in the stream.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directory(dir_);
        for (const auto& [name, bytes] : c.files)
            Write(name, bytes);
        for (const auto& [name, how] : c.blocked)
            Block(Path(name), how);

        CInventoryData table(dir_);
        // Items.DDG decides the result: 1 when it was read, even if another file was set aside,
        // and 0 when it was missing or unreadable.
        EXPECT_EQ(table.LoadInventory(), c.loaded);
        EXPECT_THAT(Described(table.LoadDamage()), ElementsAreArray(c.damage));
        EXPECT_EQ(table.GetCustomers().size(), c.customersAfter);

        // The write must succeed after every kind of damage, and must put a regular file at each
        // of the three names, also where an obstacle stood.
        ASSERT_EQ(table.WriteInventory(), 1);
        for (const char* name : {"Items.DDG", "Activity.DDG", "Customer.DDG"})
            EXPECT_TRUE(std::filesystem::is_regular_file(Path(name))) << name;
        // With no items loaded this expects an empty Items.DDG, not a missing one.
        EXPECT_EQ(Read("Items.DDG").size(), table.GetAllItems().size() * sizeof(ItemRecord));
        for (const auto& [name, how] : c.blocked)
            EXPECT_TRUE(StillBlocked(Path(name + ".damaged"), how)) << name;
        // In these two cases the stream itself was readable and was moved just because its items
        // were gone, so the kept copy must hold it byte for byte.
        for (const std::string& line : c.damage) {
            if (line.starts_with("Activity.DDG: not read") ||
                line.starts_with("Activity.DDG: it holds")) {
                EXPECT_EQ(Read("Activity.DDG.damaged"), stream);
            }
        }
        if (c.damage.empty()) {
            EXPECT_FALSE(Exists("Items.DDG.damaged"));
        }
        // Customers that could be read must come back from the write unchanged, whatever happened
        // to the other files.
        for (const auto& [name, bytes] : c.files) {
            if (name == "Customer.DDG") {
                EXPECT_EQ(Read(name), customers);
            }
        }
    }
}

// Where a file can be written through its temporary but not renamed aside, it
// must never be replaced: the path is made so long that "<name>.tmp" still
// fits the system's limit and "<name>.damaged" does not.
class UnmovableFileTest : public UnreadableFilesTest {
protected:
    std::filesystem::path DeepDirectoryFor(std::string_view name) {
        // PATH_MAX counts the terminating zero, hence the first 1; the second is the slash before
        // the name. With a PATH_MAX of 4096 and "Vendors.DDG" (11) the directory gets 4079
        // characters. The temporary then has 4079 + 1 + 11 + 4 = 4095 and just fits, while
        // ".damaged" would need 4099.
        const std::size_t wanted = PATH_MAX - 1 - std::string_view(".tmp").size() - 1 - name.size();
        // The first letter of the name gives each file its own tree, since one test builds two of
        // them under the same directory.
        std::filesystem::path dir = dir_ / name.substr(0, 1);
        EXPECT_TRUE(std::filesystem::create_directory(dir));
        while (dir.native().size() < wanted) {
            // The 1 is the slash that joins the next part.
            std::size_t left = wanted - dir.native().size() - 1;
            // Taking 150 only while more than 200 remain leaves room for a last part: from 201,
            // 150 and a slash leave 50. Cutting at 150 instead could leave 0, a length no further
            // part can fill. Parts also stay at 200 or less, below the usual limit of 255 for one
            // name.
            std::size_t part = left > 200 ? 150 : left;
            dir /= std::string(part, 'd');
            EXPECT_TRUE(std::filesystem::create_directory(dir));
        }
        EXPECT_EQ(dir.native().size(), wanted);
        // The fixture holds only if the temporary really fits.
        std::filesystem::path probe = dir / (std::string(name) + ".tmp");
        EXPECT_TRUE(std::ofstream(probe).good());
        // The probe has the very name a save would use for its temporary, so it must not stay
        // behind.
        std::filesystem::remove(probe);
        return dir;
    }
};

TEST_F(UnmovableFileTest, AFileThatCannotBeSetAsideIsNeverReplaced) {
    {
        // Each block has its own table, and its trace ends with the block.
        SCOPED_TRACE("vendors");
        std::filesystem::path dir = DeepDirectoryFor("Vendors.DDG");
        Block(dir / "Vendors.DDG", Blocker::kFifo);
        CVendorData table(dir);
        EXPECT_EQ(table.LoadVendors(), 0);
        ASSERT_EQ(table.LoadDamage().size(), 1u);
        EXPECT_EQ(table.LoadDamage()[0].problem, "cannot be read: not a regular file");
        // An empty keptCopy says that the file is still where it was.
        EXPECT_EQ(table.LoadDamage()[0].keptCopy, "");
        ASSERT_EQ(table.AddVendor(Vendor("Acme")), 0);
        // Saving would put a new file over the one that could not be kept, so it is refused
        // although the temporary could be written.
        EXPECT_EQ(table.SaveVendors(), 0);
        // For the rest of the run, even after a load that finds nothing new.
        EXPECT_EQ(table.LoadVendors(), 0);
        EXPECT_EQ(table.SaveVendors(), 0);
        EXPECT_TRUE(std::filesystem::is_fifo(dir / "Vendors.DDG"));
    }
    {
        SCOPED_TRACE("customers");
        std::filesystem::path dir = DeepDirectoryFor("Customer.DDG");
        // The items load normally, so the customer file is the single reason for the writes below
        // to fail.
        std::ofstream(dir / "Items.DDG", std::ios::binary) << Records({Item("Bolt")});
        Block(dir / "Customer.DDG", Blocker::kFifo);
        CInventoryData table(dir);
        EXPECT_EQ(table.LoadInventory(), 1);
        EXPECT_THAT(Described(table.LoadDamage()),
                    ElementsAreArray({"Customer.DDG: cannot be read: not a regular file -> "}));
        EXPECT_EQ(table.WriteInventory(), 0);
        // Writing the customers alone is refused too, not just the write of all three files.
        EXPECT_EQ(table.WriteCustomers(), 0);
        EXPECT_TRUE(std::filesystem::is_fifo(dir / "Customer.DDG"));
        // Activity.DDG did not exist before, so its absence shows that the refused write put
        // nothing in place.
        EXPECT_FALSE(std::filesystem::exists(dir / "Activity.DDG"));  // all or nothing
    }
}

}  // namespace
}  // namespace tavrin::testing
