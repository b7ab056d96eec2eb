// The change journal: what each change records, what every later load makes
// of it, and what a crash at each step of an append or a commit leaves.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "data/ActivityStream.h"
#include "data/ByteStream.h"
#include "data/Checkpoint.h"
#include "data/DataFiles.h"
#include "data/InventoryData.h"
#include "data/Journal.h"
#include "data/VendorData.h"
#include "tests/data/DataFixtures.h"

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;

// Everything a load gives, byte for byte.
struct State {
    // Each table is kept as the raw bytes of its records, so two loads can be compared with one ==
    // and a difference in any byte of any record shows, not just in the fields a test thought to
    // look at.
    std::string vendors, items, activities, customers;
    friend bool operator==(const State&, const State&) = default;
};

// Works on the tables in memory, so it serves for a loaded directory and for a running window
// alike. The activities are joined item by item with a "|" after each item's stream: an activity
// that lands under the wrong item gives "ab||" instead of "a|b|", although the joined stream bytes
// are the same.
State StateOf(const CVendorData& v, const CInventoryData& inv) {
    State s;
    s.vendors = RecordBytes(v.AllVendors().data(), v.AllVendors().size());
    s.items = RecordBytes(inv.GetAllItems().data(), inv.GetAllItems().size());
    for (std::size_t i = 0; i < inv.GetAllItems().size(); ++i)
        s.activities += std::string(inv.ActivitiesOf(static_cast<int>(i)).StreamBytes()) + "|";
    s.customers = RecordBytes(inv.GetCustomers().data(), inv.GetCustomers().size());
    return s;
}

// The program's two tables over a directory, loaded as at start.
struct Tables {
    explicit Tables(const fs::path& dir, LoadMode mode = LoadMode::kSetAside)
        : vendors(dir), inventory(dir) {
        // The mode has to be set before the loads below, since it decides what they do with a file
        // they cannot use.
        vendors.SetLoadMode(mode);
        inventory.SetLoadMode(mode);
        // Lives to the end of the constructor, so both tables load under the same read.
        const ConsistentRead read(dir);
        // EXPECT and not ASSERT: a fatal assertion returns from the function, which a constructor
        // does not allow. A failed load is therefore reported, but the test goes on.
        EXPECT_EQ(vendors.LoadVendors(), 1);
        EXPECT_EQ(inventory.LoadInventory(), 1);
    }
    SaveResult Save() { return RecordChanges(vendors, inventory); }
    State Now() const { return StateOf(vendors, inventory); }
    CVendorData vendors;
    CInventoryData inventory;
};

// Loads as the program does, with kSetAside, so the call is not a pure read: a journal that does
// not belong to the files is moved away by it. Tests that must leave the directory alone use
// kReadOnly instead.
State Loaded(const fs::path& dir) {
    return Tables(dir).Now();
}

// Stops (as a kill would) at the n-th step of any kind; counts the steps.
class StopAtStep {
public:
    // Both hooks feed the same counter, so the step numbers run through journal steps and commit
    // steps in the order they happen. The hooks hold `this`, which is why the class cannot be
    // copied.
    explicit StopAtStep(int n) : stopAt_(n) {
        SetJournalStepHookForTesting([this](JournalStep) { return Next(); });
        SetCommitStepHookForTesting([this](CommitStep, const fs::path&) { return Next(); });
    }
    // The hooks must be cleared before the object goes, or the next save would call into a dead
    // one. The tests also rely on this to load the directory unhindered after the stop.
    ~StopAtStep() {
        SetJournalStepHookForTesting({});
        SetCommitStepHookForTesting({});
    }
    StopAtStep(const StopAtStep&) = delete;
    StopAtStep& operator=(const StopAtStep&) = delete;
    bool Stopped() const { return stopped_; }
    int Steps() const { return steps_; }

private:
    // Steps count from 0: with stopAt_ 2 the first two calls give kGo and the third kStop, leaving
    // steps_ at 3. After that each call gives kStop without counting, since a killed process does
    // nothing more. If the run has no more than stopAt_ steps, nothing stops and Stopped() stays
    // false, which is how the loops below know they are done.
    StepOutcome Next() {
        if (stopped_)
            return StepOutcome::kStop;
        if (steps_++ == stopAt_) {
            stopped_ = true;
            return StepOutcome::kStop;
        }
        return StepOutcome::kGo;
    }
    int stopAt_;
    int steps_ = 0;
    bool stopped_ = false;
};

CustomerRecord Customer(std::string_view last, std::string_view first) {
    // Starts from a zeroed record because State compares whole records byte for byte; unset bytes
    // would make equal customers differ.
    CustomerRecord c = ZeroRecord<CustomerRecord>();
    SetField(c.lastName, last);
    SetField(c.firstName, first);
    SetField(c.street, "1 Main St");
    return c;
}

class JournalTest : public DataDirTest {
protected:
    // Leaves Bolt at position 0 with one order and Nut at position 1 with one sale, to customer
    // Doe, all in the data files. base_ is what those files hold before a test changes anything,
    // so Files() == base_ later means that no data file was altered.
    void SetUp() override {
        DataDirTest::SetUp();
        CVendorData vendors(dir_);
        CInventoryData inventory(dir_);
        ASSERT_EQ(vendors.AddVendor(Vendor("Acme")), 0);
        ASSERT_EQ(vendors.AddVendor(Vendor("Birch")), 0);
        ASSERT_EQ(inventory.AddItem(Item("Bolt", "B-1", 10)), 0);
        ASSERT_EQ(inventory.AddItem(Item("Nut", "N-1", 20)), 0);
        ASSERT_EQ(inventory.AddOrdered(Ordered(5), 0, "1/5/1997", 1), 1);
        ASSERT_EQ(inventory.AddSold(Sold(1, 2, 1, "Doe", "Jo"), 1, "2/1/1997", 1), 1);
        ASSERT_TRUE(WriteAllDataFiles(vendors, inventory).Saved());
        base_ = Files();
    }
    // Takes in the data files but not the journal. A file that is absent gets a marker of its own,
    // so that it differs from an empty one and Restore can leave it out again.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const char* name : kDataFiles)
            files[name] = Exists(name) ? Read(name) : "<missing>";
        return files;
    }
    // Empties the directory first, so that set-aside copies and leftovers of an interrupted run do
    // not reach the next one. An empty `journal` means that there is to be no journal file. The
    // files are new ones with the old bytes, and a journal put back with them still finds its base
    // by those bytes.
    void Restore(const std::map<std::string, std::string>& files, const std::string& journal) {
        for (const auto& entry : fs::directory_iterator(dir_))
            fs::remove_all(entry.path());
        for (const auto& [name, bytes] : files)
            if (bytes != "<missing>")
                Write(name, bytes);
        if (!journal.empty())
            Write(kJournalFile, journal);
    }
    // Sells from whatever item is at position 0, dated 3/1/1997. A failed assertion here returns
    // from Sell only, not from the test that called it.
    static void Sell(Tables& t, double quantity) {
        ASSERT_EQ(t.inventory.AddSold(Sold(quantity, 3, 1, "Roe", "Al"), 0, "3/1/1997", 1), 1);
    }

    std::map<std::string, std::string> base_;
};

TEST_F(JournalTest, EveryRecordedChangeIsWhatTheNextLoadSeesAndNoDataFileIsWritten) {
    Tables t(dir_);
    // Copied while Bolt is still at position 0; the step that removes it has to correct the index,
    // because adding Anvil moves Bolt to 1.
    ActivityRecord order = t.inventory.ActivitiesOf(0).At(0);
    // The order of the list matters: the changes pile up in one pair of tables, and the positions
    // used are those the earlier steps leave. After "add item" the items are Anvil, Bolt, Nut, so
    // "replace item" at 1 means Bolt and the order at 2 goes to Nut.
    const std::pair<const char*, std::function<void(Tables&)>> changes[] = {
        {"add vendor", [](Tables& t) { ASSERT_EQ(t.vendors.AddVendor(Vendor("Cobalt")), 0); }},
        {"replace vendor",
         [](Tables& t) { ASSERT_EQ(t.vendors.ReplaceVendor(Vendor("Abel"), 0), 0); }},
        {"remove vendor", [](Tables& t) { ASSERT_EQ(t.vendors.RemoveVendor(1), 0); }},
        {"add item", [](Tables& t) { ASSERT_EQ(t.inventory.AddItem(Item("Anvil", "A-1", 3)), 0); }},
        {"replace item",
         [](Tables& t) { ASSERT_EQ(t.inventory.ReplaceItem(Item("Bolt", "B-2", 7), 1), 0); }},
        {"order",
         [](Tables& t) { ASSERT_EQ(t.inventory.AddOrdered(Ordered(4), 2, "3/2/1997", 1), 1); }},
        {"receipt",
         [](Tables& t) { ASSERT_EQ(t.inventory.AddReceived(Received(4), 2, "3/3/1997", 1), 1); }},
        {"sale with a new customer", [](Tables& t) { Sell(t, 2); }},
        {"remove activity",
         [&](Tables& t) {
             order.itemIndex = 1;  // Bolt, behind the new Anvil
             ASSERT_TRUE(t.inventory.RemoveActivity(order));
         }},
        {"add customer",
         [](Tables& t) { ASSERT_EQ(t.inventory.AddCustomer(Customer("Zed", "Ann")), 1); }},
        {"modify customer",
         [&](Tables& t) { ASSERT_EQ(t.inventory.ModifyCustomer(Customer("Abe", "Lu"), 2), 0); }},
        {"remove item", [](Tables& t) { ASSERT_EQ(t.inventory.RemoveItem(0), 0); }},
    };
    for (const auto& [what, change] : changes) {
        change(t);
        // Asked before the save: only tracked changes can be recorded as journal entries. An
        // untracked one, such as a purge, makes the save write the files whole.
        ASSERT_TRUE(t.inventory.Changes().Tracked()) << what;
        ASSERT_TRUE(t.Save().Saved()) << what;
        EXPECT_EQ(Files(), base_) << what;
        EXPECT_TRUE(Exists(kJournalFile)) << what;
        EXPECT_EQ(Loaded(dir_), t.Now()) << what;
        // The program's own change is not read back.
        EXPECT_EQ(t.inventory.HasFileChanged(), 0) << what;
        EXPECT_EQ(t.vendors.HasFileChanged(), 0) << what;
    }
    // The tool's read-only load sees the same.
    EXPECT_EQ(Tables(dir_, LoadMode::kReadOnly).Now(), t.Now());

    // Closing brings the files up to date and removes the journal.
    const State last = t.Now();
    ASSERT_TRUE(WriteChangedDataFiles(t.vendors, t.inventory).Saved());
    EXPECT_FALSE(Exists(kJournalFile));
    EXPECT_EQ(Loaded(dir_), last);
}

TEST_F(JournalTest, AnotherWritersEntryIsSeenAtTheNextRefill) {
    Tables window(dir_);
    Sell(window, 1);
    ASSERT_TRUE(window.Save().Saved());
    // An entry appended behind the window's back (as a second writer would).
    std::optional<JournalStamp> stamp = JournalStampOf(dir_);
    // "Able" sorts before "Acme", so the entry inserts it at position 0, where the checks below
    // look for it.
    const VendorRecord able = Vendor("Able");
    const RecordChange change{ChangeKind::kVendorInsert, 0, 0, std::string(RecordBytes(&able, 1))};
    ASSERT_TRUE(AppendJournalEntry(dir_, {&change, 1}, {}, stamp).Saved());
    window.vendors.ReloadIfChanged();
    EXPECT_EQ(FieldText(window.vendors.AllVendors()[0].vendorName), "Able");
    // Once the window has it, its next change goes after that entry.
    window.inventory.ReloadIfChanged();
    ASSERT_TRUE(window.inventory.Changes().Tracked());
    Sell(window, 2);
    ASSERT_TRUE(window.Save().Saved());
    EXPECT_EQ(Files(), base_);
    EXPECT_EQ(Loaded(dir_), window.Now());
    // The vendors' bytes begin with the first record's name, so this shows that the other writer's
    // vendor is still first after the window's own entry.
    EXPECT_EQ(Loaded(dir_).vendors.substr(0, 4), "Able");
}

TEST_F(JournalTest, ATornLastEntryIsDroppedAndEveryEarlierOneApplies) {
    Tables t(dir_);
    Sell(t, 1);
    ASSERT_TRUE(t.Save().Saved());
    Sell(t, 2);
    ASSERT_TRUE(t.Save().Saved());
    const State two = t.Now();
    // Where the second entry ends. Cuts from here on leave two whole entries and none or part of
    // the third, so each must load as `two`.
    const std::size_t twoEnd = fs::file_size(Path(kJournalFile));
    Sell(t, 3);
    ASSERT_TRUE(t.Save().Saved());
    const std::string whole = Read(kJournalFile);
    for (std::size_t length = twoEnd; length < whole.size(); length += 7) {
        Restore(base_, whole.substr(0, length));
        EXPECT_EQ(Loaded(dir_), two) << length;
    }
    std::string flipped = whole;
    // One changed bit in the last byte: the entry has its full length this time, so its length
    // alone cannot give it away.
    flipped.back() ^= 1;
    Restore(base_, flipped);
    Tables again(dir_);
    EXPECT_EQ(again.Now(), two);
    EXPECT_TRUE(again.inventory.LoadDamage().empty());  // a crash, not damage
    // The next change is not lost behind the torn bytes.
    Sell(again, 4);
    ASSERT_TRUE(again.Save().Saved());
    EXPECT_EQ(Loaded(dir_), again.Now());
}

TEST_F(JournalTest, AJournalOverOtherFilesIsSetAsideAndToldNeverApplied) {
    Tables t(dir_);
    Sell(t, 1);
    ASSERT_TRUE(t.Save().Saved());
    const std::string journal = Read(kJournalFile);
    // The files restored by hand from elsewhere: the journal is not theirs.
    std::string items = Read("Items.DDG");
    // "Bolt" becomes "bolt": the size stays the same and the record still reads, so only the
    // journal's tie to its base is broken.
    items[0] = 'b';
    Write("Items.DDG", items);
    const auto other = Files();

    // The read-only load has to come first, since the program's load below takes the journal out
    // of the directory.
    Tables tool(dir_, LoadMode::kReadOnly);
    ASSERT_EQ(tool.inventory.LoadDamage().size(), 1u);
    EXPECT_EQ(tool.inventory.LoadDamage()[0].file, kJournalFile);
    EXPECT_EQ(Read(kJournalFile), journal);  // the tool moves nothing

    Tables program(dir_);
    ASSERT_EQ(program.inventory.LoadDamage().size(), 1u);
    EXPECT_EQ(program.inventory.LoadDamage()[0].problem,
              "it holds changes to other data files than those beside it (already written, or "
              "the files were replaced), so it was not applied");
    EXPECT_FALSE(Exists(kJournalFile));
    EXPECT_EQ(Read(fs::path(program.inventory.LoadDamage()[0].keptCopy).filename().string()),
              journal);
    EXPECT_EQ(FieldText(program.inventory.GetAllItems()[0].itemName), "bolt");
    // Bolt has its order from SetUp; had the journal been applied, there would be two activities.
    EXPECT_EQ(program.inventory.ActivitiesOf(0).size(), 1u);  // not the sale
    EXPECT_EQ(Files(), other);
}

TEST_F(JournalTest, TheBaseIsKnownByTheFilesIdentityAndByTheirBytesWhereThatDiffers) {
    struct Case {
        const char* what;
        std::function<void()> touch;
        bool applies;
    };
    const Case cases[] = {
        // Same inode, same size, the modification time put back: only the
        // change time tells it is another file now.
        {"rewritten in place, its time put back",
         [this] {
             struct stat st;
             ASSERT_EQ(::stat(Path(kItemsFile).c_str(), &st), 0);
             std::string items = Read(kItemsFile);
             items[0] = 'b';
             Write(kItemsFile, items);
             SetTime(kItemsFile, st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
         },
         false},
        // Another file with the same bytes is still the journal's base.
        {"copied back unchanged",
         [this] {
             const std::string items = Read(kItemsFile);
             // Removed first so that Write makes a new file instead of rewriting the old one in
             // place, which is the other case.
             fs::remove(Path(kItemsFile));
             Write(kItemsFile, items);
         },
         true},
    };
    for (const Case& c : cases) {
        Restore(base_, {});
        // Files stamped in the file clock's current tick are not named by
        // identity; past it they are, which is what is tested here.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        Tables t(dir_);
        Sell(t, 1);
        ASSERT_TRUE(t.Save().Saved());
        const State sold = t.Now();
        c.touch();
        Tables tool(dir_, LoadMode::kReadOnly);
        EXPECT_EQ(tool.inventory.LoadDamage().empty(), c.applies) << c.what;
        // The order alone, or the order and the journal's sale.
        EXPECT_EQ(tool.inventory.ActivitiesOf(0).size(), c.applies ? 2u : 1u) << c.what;
        if (c.applies) {
            EXPECT_EQ(tool.Now(), sold) << c.what;
        }
    }
}

TEST_F(JournalTest, AKillAtAnyStepOfAnAppendLeavesTheChangeWhollyThereOrNot) {
    // The first entry makes the journal; the second appends to it.
    for (const bool first : {true, false}) {
        // Has no fixed number of steps: each round stops one step later, until a round runs
        // through without being stopped. New steps in the append are thus covered without a change
        // here.
        for (int step = 0;; ++step) {
            Restore(base_, {});
            Tables t(dir_);
            if (!first) {
                Sell(t, 1);
                ASSERT_TRUE(t.Save().Saved());
            }
            const State before = t.Now();
            Sell(t, 5);
            const State after = t.Now();
            bool saved = false;
            bool stopped = false;
            {
                // The inner block ends the stop before the directory is loaded, as a restarted
                // program would load it.
                StopAtStep stop(step);
                saved = t.Save().Saved();
                stopped = stop.Stopped();
            }
            const State found = Loaded(dir_);
            // A stopped save may leave either state, but nothing in between. One that reported
            // success must have left the new state, which the next check asks for.
            EXPECT_TRUE(found == before || found == after) << "step " << step;
            if (saved) {
                EXPECT_EQ(found, after) << "step " << step;
            }
            if (!stopped)
                break;
        }
    }
}

TEST_F(JournalTest, AKillAtAnyStepOfACommitBesideTheJournalAppliesNoEntryTwice) {
    // Sales in the journal, then a purge, which is written whole.
    Tables t(dir_);
    Sell(t, 1);
    ASSERT_TRUE(t.Save().Saved());
    Sell(t, 2);
    ASSERT_TRUE(t.Save().Saved());
    const std::string journal = Read(kJournalFile);
    const State before = t.Now();
    // What a load makes of the purge written whole (a load recomputes the
    // items a purge leaves as they were).
    ASSERT_TRUE(t.inventory.PurgeActivities("2/15/1997"));
    ASSERT_FALSE(t.inventory.Changes().Tracked());
    ASSERT_TRUE(t.Save().Saved());
    const State after = Loaded(dir_);
    ASSERT_NE(after, before);
    int steps = 0;
    for (int step = 0;; ++step) {
        Restore(base_, journal);
        Tables w(dir_);
        // Makes sure that the restored journal was applied in full, so that each round starts from
        // the same state.
        ASSERT_EQ(w.Now(), before);
        ASSERT_TRUE(w.inventory.PurgeActivities("2/15/1997"));
        bool saved = false;
        bool stopped = false;
        {
            StopAtStep stop(step);
            saved = w.Save().Saved();
            stopped = stop.Stopped();
            steps = stop.Steps();
        }
        const State found = Loaded(dir_);
        EXPECT_TRUE(found == before || found == after) << "step " << step;
        if (saved) {
            EXPECT_EQ(found, after) << "step " << step;
        }
        if (!stopped)
            break;
    }
    // The last round is not stopped, so this is the count of a whole save. Without the check,
    // hooks that were never called would end the loop at once and the test would pass having tried
    // nothing.
    EXPECT_GT(steps, 8);  // the base frame, the commit's steps, the removal
}

TEST_F(JournalTest, PastItsBoundTheFilesCatchUpAndTheJournalGoes) {
    SetJournalBoundForTesting(1000);
    Tables t(dir_);
    int sales = 0;
    // There is no journal before the first sale, hence the second condition. The loop ends at the
    // save that takes the journal past its bound, writes the files and removes it; the limit of 20
    // keeps it from running on if that never happens.
    while (Exists(kJournalFile) || sales == 0) {
        Sell(t, 1);
        ASSERT_TRUE(t.Save().Saved());
        ASSERT_LT(++sales, 20);
    }
    SetJournalBoundForTesting(0);
    // More than one sale means that the first was still journaled, not written straight to the
    // files.
    EXPECT_GT(sales, 1);
    EXPECT_NE(Files(), base_);
    EXPECT_EQ(Loaded(dir_), t.Now());
}

TEST_F(JournalTest, AFailedAppendIsToldAndTheNextSaveRecordsTheChange) {
    Tables t(dir_);
    Sell(t, 1);
    ASSERT_TRUE(t.Save().Saved());
    Sell(t, 2);
    {
        FailingJournal full;
        const SaveResult failed = t.Save();
        EXPECT_EQ(failed.state, SaveResult::State::kFailed);
        EXPECT_EQ(failed.file, kJournalFile);
    }
    // The sale that failed to save is still in the window's tables but not on disk. The next save
    // has to record it along with the new one.
    EXPECT_NE(Loaded(dir_), t.Now());
    Sell(t, 3);
    ASSERT_TRUE(t.Save().Saved());
    EXPECT_EQ(Loaded(dir_), t.Now());
}

TEST_F(JournalTest, AThousandSalesThenAKillKeepEverySaleReported) {
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(report[0]);
        Tables t(dir_);
        for (int sale = 0; sale < 1000; ++sale) {
            // The child leaves by _exit, without test assertions, so that it does not run the
            // parent's test code or exit handlers. The byte goes into the pipe only after Saved(),
            // so each one the parent counts stands for a sale reported as kept.
            if (t.inventory.AddSold(Sold(1, 3, 1), 0, "3/1/1997", 1) != 1 || !t.Save().Saved())
                _exit(1);
            (void)!write(report[1], "s", 1);
        }
        pause();  // killed here: nothing is closed or written at the end
        _exit(0);
    }
    // With its own copy of the write end open, the parent would wait forever in read() if the
    // child ended early; closed, read() returns 0 and the count falls short.
    close(report[1]);
    int reported = 0;
    char c;
    while (reported < 1000 && read(report[0], &c, 1) == 1)
        ++reported;
    kill(child, SIGKILL);
    // Waits until the child is really gone, so that the directory is examined after its death.
    waitpid(child, nullptr, 0);
    close(report[0]);
    ASSERT_EQ(reported, 1000);
    EXPECT_EQ(Files(), base_);
    Tables after(dir_);
    EXPECT_EQ(after.inventory.ActivitiesOf(0).size(), 1001u);  // the order and every sale
}

TEST_F(JournalTest, ACheckpointBringsTheFilesUpToDateWhileTheWindowGoesOnRecording) {
    Tables window(dir_);
    for (int sale = 0; sale < 20; ++sale) {
        Sell(window, 1);
        ASSERT_TRUE(window.Save().Saved());
    }
    {
        BackgroundCheckpoint checkpoint(dir_);
        checkpoint.Start();
        // Sales recorded while it runs go into the journal, none is lost.
        for (int sale = 0; sale < 20; ++sale) {
            Sell(window, 2);
            ASSERT_TRUE(window.Save().Saved());
            ASSERT_TRUE(window.inventory.Changes().Tracked());
            // Whatever the checkpoint has written by now, the window must not take it for another
            // writer's change.
            ASSERT_EQ(window.inventory.HasFileChanged(), 0);
        }
        // The files may be written until this returns, so they are compared only afterwards.
        checkpoint.Wait();
    }
    EXPECT_NE(Files(), base_);
    EXPECT_EQ(Loaded(dir_), window.Now());
    // What the checkpoint left is the window's own: nothing is read back, and
    // the next sale goes to the new journal.
    EXPECT_EQ(window.inventory.HasFileChanged(), 0);
    EXPECT_EQ(window.vendors.HasFileChanged(), 0);
    const auto files = Files();
    Sell(window, 3);
    ASSERT_TRUE(window.Save().Saved());
    EXPECT_EQ(Files(), files);
    EXPECT_EQ(Loaded(dir_), window.Now());
    // A second run, with nothing appended meanwhile, empties the journal.
    ASSERT_TRUE(CheckpointJournal(dir_).Saved());
    // The journal is emptied here, not necessarily removed; removing it is left to closing,
    // checked below.
    EXPECT_EQ(ReadJournal(dir_).entries, 0u);
    EXPECT_EQ(Loaded(dir_), window.Now());
    Sell(window, 4);
    ASSERT_TRUE(window.Save().Saved());
    EXPECT_EQ(Loaded(dir_), window.Now());

    // Closing after a checkpoint that caught up only removes the journal.
    ASSERT_TRUE(CheckpointJournal(dir_).Saved());
    const auto caughtUp = Files();
    ASSERT_TRUE(WriteChangedDataFiles(window.vendors, window.inventory).Saved());
    EXPECT_FALSE(Exists(kJournalFile));
    EXPECT_EQ(Files(), caughtUp);
    EXPECT_EQ(Loaded(dir_), window.Now());
}

TEST_F(JournalTest, AKillAtAnyStepOfACheckpointLosesNothingAndAppliesNothingTwice) {
    Tables t(dir_);
    Sell(t, 1);
    ASSERT_TRUE(t.Save().Saved());
    Sell(t, 2);
    ASSERT_TRUE(t.Save().Saved());
    const std::string journal = Read(kJournalFile);
    const State state = t.Now();
    // A checkpoint moves changes from the journal into the files without altering the data, so
    // there is one right state for each step, unlike the append and the commit above. A lost entry
    // would give fewer sales than `state`, one applied twice more.
    for (int step = 0;; ++step) {
        Restore(base_, journal);
        bool stopped = false;
        {
            StopAtStep stop(step);
            (void)CheckpointJournal(dir_);
            stopped = stop.Stopped();
        }
        EXPECT_EQ(Loaded(dir_), state) << "step " << step;
        if (!stopped) {
            // Shows that the unstopped run did write the files, so the steps tried before it were
            // those of a real checkpoint.
            EXPECT_NE(Files(), base_);
            break;
        }
    }
}

}  // namespace
}  // namespace tavrin::testing
