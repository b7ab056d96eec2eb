// Items.DDG, Activity.DDG and Customer.DDG: loading, writing and the change
// check.
#include <cerrno>
#include <cstring>
#include <new>
#include <system_error>

#include "data/ActivityStreamWalk.h"
#include "data/ByteStream.h"
#include "data/Dates.h"
#include "data/FileCommit.h"
#include "data/InventoryData.h"
#include "data/ItemFigures.h"

namespace tavrin {
namespace {

std::string_view ItemsBytes(std::span<const ItemRecord> items) {
    return RecordBytes(items.data(), items.size());
}

// The activity stream in pieces, never whole in memory.
bool WriteActivityStream(std::span<const ActivityList> lists, FileSink& out) {
    return ProduceActivityStream(lists,
                                 [&out](std::string_view piece) { return out.Write(piece); });
}

}  // namespace

// Reads Activity.DDG into `lists` (one per item, all empty); false when the
// file is missing or cannot be read. Damage is reported and the damaged file
// kept aside before anything can overwrite it. May throw std::bad_alloc.
bool CInventoryData::ReadActivityFile(std::vector<ActivityList>& lists,
                                      std::vector<ItemRecord>* items, EarliestDate* earliest) {
    FileContents file = ReadDataFile(activityPath_, damage_, keepActivity_, loadMode_);
    if (file.state == FileContents::State::kNoMemory)
        throw std::bad_alloc();
    if (file.state != FileContents::State::kRead)
        return false;
    // Found while each list is in the cache.
    const bool findEarliest = earliest != nullptr;
    EarliestDateFinder dates;
    ActivityStreamRead read = ReadActivityStream(file, lists, [&](std::size_t group) {
        if (items != nullptr && group < items->size())
            RecomputeDerived((*items)[group], lists[group]);
        if (findEarliest && group < lists.size()) {
            for (ActivityView a : lists[group])
                dates.Offer(a.DateField());
        }
    });
    if (findEarliest)
        *earliest = {true, dates.Earliest()};
    return FinishActivityRead(file, read, lists, items, earliest);
}

bool CInventoryData::ReadActivityFigures(std::vector<ActivityList>& lists,
                                         std::vector<ItemRecord>& items, EarliestDate& earliest) {
    earliest = {true, std::nullopt};
    FileContents file = ReadDataFile(activityPath_, damage_, keepActivity_, loadMode_);
    if (file.state == FileContents::State::kNoMemory)
        throw std::bad_alloc();
    if (file.state != FileContents::State::kRead)
        return false;
    // One pass over the activities where they lie in the file: each item
    // that has any starts its figures afresh at its first.
    EarliestDateFinder dates;
    std::size_t current = items.size();
    const ActivityStreamRead read =
        WalkActivities(file.bytes, items.size(), [&](std::size_t group, ActivityView a) {
            ItemRecord& item = items[group];
            if (group != current) {
                ResetItemFigures(item);
                current = group;
            }
            AddToItemFigures(item, a);
            dates.Offer(a.DateField());
        });
    earliest = {true, dates.Earliest()};
    return FinishActivityRead(file, read, lists, &items, &earliest);
}

// What a read of Activity.DDG found, once its bytes have been used.
bool CInventoryData::FinishActivityRead(const FileContents& file, const ActivityStreamRead& read,
                                        std::vector<ActivityList>& lists,
                                        std::vector<ItemRecord>* items, EarliestDate* earliest) {
    const bool findEarliest = earliest != nullptr;
    if (ReportIfShortened(file, activityPath_, damage_, keepActivity_, loadMode_)) {
        // What was read past the cut is zeros: the items keep no activity.
        std::vector<ActivityList> none(lists.size());
        lists.swap(none);
        if (findEarliest)
            *earliest = {true, std::nullopt};
        if (items != nullptr)
            for (std::size_t i = 0; i < items->size() && i < lists.size(); ++i)
                RecomputeDerived((*items)[i], lists[i]);
        return false;
    }
    if (!read.problem.empty()) {
        std::filesystem::path kept;
        if (loadMode_ == LoadMode::kSetAside)
            kept = KeepDamagedCopy(activityPath_, file.bytes);
        damage_.push_back({activityPath_.filename().string(), read.problem, kept.string()});
    }
    return true;
}

// Applies the journal beside the files to their records, or reports and
// (when loads may) sets aside one that cannot be applied.
void CInventoryData::ApplyJournal(std::vector<ItemRecord>& items, std::vector<ActivityList>& lists,
                                  std::vector<CustomerRecord>& customers, bool& applied,
                                  bool& appendable) {
    applied = false;
    JournalRead journal = ReadJournal(directory_);
    appendable = AppendableAfter(journal);
    if (journal.state == JournalRead::State::kOtherBase ||
        journal.state == JournalRead::State::kUnreadable) {
        std::filesystem::path kept;
        if (loadMode_ == LoadMode::kSetAside)
            kept = SetJournalAside(directory_);
        damage_.push_back({kJournalFile, journal.problem, kept.string()});
        return;
    }
    if (!journal.problem.empty()) {
        const std::filesystem::path path = directory_ / kJournalFile;
        std::filesystem::path kept;
        if (loadMode_ == LoadMode::kSetAside) {
            if (auto bytes = ReadWholeFile(path))
                kept = KeepDamagedCopy(path, *bytes);
        }
        damage_.push_back({kJournalFile, journal.problem, kept.string()});
    }
    if (journal.state != JournalRead::State::kApplies)
        return;
    if (!ApplyInventoryChanges(journal.changes, items, lists, customers)) {
        appendable = false;
        damage_.push_back({kJournalFile, "its changes do not fit the data files; not applied", {}});
        return;
    }
    applied = true;
}

DoneResult CInventoryData::LoadInventory() {
    return LoadTables(false);
}

DoneResult CInventoryData::LoadItemFigures() {
    // A journal that appears once the load has begun is not seen: the items
    // are then as the files gave them just before it.
    return LoadTables(!JournalStampOf(directory_));
}

DoneResult CInventoryData::LoadTables(bool figuresOnly) {
    damage_.clear();

    // Taken before the files are read: a change while they are read is seen
    // by the next check.
    itemsTime_ = ModificationTime(itemsPath_);
    activityTime_ = ModificationTime(activityPath_);
    customerTime_ = ModificationTime(customerPath_);
    unreadForMemory_ = false;
    figuresOnly_ = false;
    oneItemAt_.reset();
    try {
        FileContents file =
            ReadRecordFile(itemsPath_, sizeof(ItemRecord), damage_, keepItems_, loadMode_);
        FileContents::State state = file.state;
        std::vector<ItemRecord> items;
        if (state == FileContents::State::kRead) {
            // Room for an eighth more, as AddItem grows the table: the first
            // new item after a load then moves no table into new memory (room
            // never written costs address space, not memory).
            items = RecordsOf<ItemRecord>(file.bytes, file.bytes.size() / sizeof(ItemRecord) / 8);
            if (ReportIfShortened(file, itemsPath_, damage_, keepItems_, loadMode_))
                state = FileContents::State::kUnreadable;
        }
        // A journal that began before there were any items fills an empty
        // table.
        const bool journalOnly = state == FileContents::State::kMissing &&
                                 ReadJournal(directory_).state == JournalRead::State::kApplies;
        if (state != FileContents::State::kRead && !journalOnly) {
            std::error_code ec;
            if (state == FileContents::State::kUnreadable &&
                std::filesystem::exists(std::filesystem::symlink_status(activityPath_, ec))) {
                // Its groups belong to the items that could not be read, and
                // the next write would replace it with an empty stream.
                SetAsideAndReport(
                    activityPath_,
                    "not read because " + itemsPath_.filename().string() + " cannot be read",
                    damage_, keepActivity_, loadMode_);
            } else if (state == FileContents::State::kMissing) {
                SetAsideOrphanActivities();
            }
            // Customer.DDG is still read, so that the next write does not
            // empty a customer list that has no items beside it. Read or
            // rebuilt, the load fails anyway; its damage is in damage_.
            if (!figuresOnly)
                (void)LoadCustomers();
            journalStamp_ = JournalStampOf(directory_);
            return kNotDone;
        }
        const bool itemsMended = file.bytes.size() % sizeof(ItemRecord) != 0;
        file = FileContents();  // the mapping is not needed any more
        std::vector<ActivityList> lists;
        lists.reserve(items.capacity());
        lists.resize(items.size());
        const std::size_t damageBefore = damage_.size();
        EarliestDate earliest;
        // Recomputes each item as its list fills. A missing or unreadable
        // file leaves the lists empty, which is what the items then have;
        // its damage is in damage_.
        if (figuresOnly)
            (void)ReadActivityFigures(lists, items, earliest);
        else
            (void)ReadActivityFile(lists, &items, loadFindsEarliest_ ? &earliest : nullptr);
        const bool streamMended = damage_.size() > damageBefore;
        bool customersFromFile = false;
        bool customersMended = false;
        std::vector<CustomerRecord> customers;
        if (!figuresOnly)
            customers = ReadCustomers(lists, customersFromFile, customersMended);
        bool journaled = false;
        bool appendable = false;
        const std::optional<JournalStamp> journalBefore = JournalStampOf(directory_);
        if (!figuresOnly)
            ApplyJournal(items, lists, customers, journaled, appendable);
        query_.Reserve(items.size());
        // Taken before the tables change: it may run out of memory too.
        const std::optional<JournalStamp> stamp = JournalStampOf(directory_);
        // Nothing below can fail.
        items_.swap(items);
        activities_.swap(lists);
        customers_.swap(customers);
        // A journal changed the activities after their dates were read.
        earliestLoaded_ = journaled ? EarliestDate{} : earliest;
        query_.Rebuild(items_);
        // Only tables that are the image of their files and the journal as
        // it stood throughout the read can be journaled further: the next
        // entry goes after the ones applied. A sort that moves items
        // untracks them too.
        journalStamp_ = stamp;
        changes_.Reset(!figuresOnly && !itemsMended && !streamMended && !customersMended &&
                       damage_.empty() && journalBefore == stamp && (!stamp || appendable));
        figuresOnly_ = figuresOnly;
        SortItems(itemSortKey_);
        // Neither the derived fields recomputed nor the order sorted count as
        // changes: every load recomputes and sorts again.
        itemsDirty_ = itemsMended || journaled;
        activityDirty_ = streamMended || journaled;
        customersDirty_ = customersMended || journaled;
        return kDone;
    } catch (const std::bad_alloc&) {
        unreadForMemory_ = true;
        changes_.Untrack();
        return kNotDone;
    }
}

// Without Items.DDG the activities are not read, and the next write would
// replace them with an empty stream: a file that holds any is set aside.
void CInventoryData::SetAsideOrphanActivities() {
    FileContents stream = ReadDataFile(activityPath_, damage_, keepActivity_, loadMode_);
    if (stream.state != FileContents::State::kRead || stream.bytes.empty())
        return;
    std::vector<ActivityList> noItems;
    const bool onlyEndMark = ReadActivityStream(stream.bytes, noItems).problem.empty();
    if (ReportIfShortened(stream, activityPath_, damage_, keepActivity_, loadMode_) || onlyEndMark)
        return;
    SetAsideAndReport(activityPath_,
                      "it holds activities, but " + itemsPath_.filename().string() + " is missing",
                      damage_, keepActivity_, loadMode_);
}

DoneResult CInventoryData::LoadActivities() {
    damage_.clear();
    earliestLoaded_ = {};
    try {
        std::vector<ActivityList> lists(items_.size());
        const std::size_t damageBefore = damage_.size();
        bool read = ReadActivityFile(lists);
        activities_.swap(lists);
        activityDirty_ = damage_.size() > damageBefore;
        RecomputeItemsRead();
        query_.Refresh(items_);
        return read ? kDone : kNotDone;
    } catch (const std::bad_alloc&) {
        return kNotDone;
    }
}

bool CInventoryData::InventoryFiles(std::vector<FileToCommit>& files, SaveResult& refusal) const {
    return AddInventoryFiles(files, refusal, true, true);
}

bool CInventoryData::AddInventoryFiles(std::vector<FileToCommit>& files, SaveResult& refusal,
                                       bool itemsAndActivity, bool customers) const {
    for (const auto& [path, keep] : {std::pair{&itemsPath_, keepItems_},
                                     {&activityPath_, keepActivity_},
                                     {&customerPath_, keepCustomers_}}) {
        if (keep || NotFilesImage()) {
            refusal = KeptFileRefusal(*path);
            return false;
        }
    }
    if (itemsAndActivity) {
        files.push_back(
            {itemsPath_, [this](FileSink& out) { return out.Write(ItemsBytes(items_)); }});
        files.push_back({activityPath_,
                         [this](FileSink& out) { return WriteActivityStream(activities_, out); }});
    }
    if (customers) {
        files.push_back({customerPath_, [this](FileSink& out) {
                             return out.Write(RecordBytes(customers_.data(), customers_.size()));
                         }});
    }
    return true;
}

DoneResult CInventoryData::WriteInventory(SaveResult* result) const {
    SaveResult outcome;
    try {
        std::vector<FileToCommit> files;
        if (InventoryFiles(files, outcome))
            outcome = CommitFiles(directory_, files);
    } catch (const std::bad_alloc&) {
        outcome = SaveResult::Failed(itemsPath_.filename().string(), ENOMEM);
    }
    if (outcome.Saved())
        MarkWritten();
    if (result != nullptr)
        *result = outcome;
    return outcome.Saved() ? kDone : kNotDone;
}

bool CInventoryData::ChangedInventoryFiles(std::vector<FileToCommit>& files,
                                           SaveResult& refusal) const {
    const bool itemsAndActivity = itemsDirty_ || activityDirty_ || !ModificationTime(itemsPath_) ||
                                  !ModificationTime(activityPath_);
    const bool customers = customersDirty_ || !ModificationTime(customerPath_);
    if (!itemsAndActivity && !customers)
        return true;
    return AddInventoryFiles(files, refusal, itemsAndActivity, customers);
}

DoneResult CInventoryData::WriteActivities() const {
    if (keepActivity_ || NotFilesImage())
        return kNotDone;
    try {
        const FileToCommit file{
            activityPath_, [this](FileSink& out) { return WriteActivityStream(activities_, out); }};
        if (!CommitFiles(directory_, {&file, 1}).Saved())
            return kNotDone;
        activityDirty_ = false;
        changes_.Untrack();  // the other files may lack changes it holds
        return kDone;
    } catch (const std::bad_alloc&) {
        return kNotDone;
    }
}

void CInventoryData::FollowCheckpoints() const {
    itemsTime_ = AfterCheckpoints(itemsPath_, itemsTime_);
    activityTime_ = AfterCheckpoints(activityPath_, activityTime_);
    customerTime_ = AfterCheckpoints(customerPath_, customerTime_);
    journalStamp_ = AfterCheckpoints(directory_, journalStamp_);
}

int CInventoryData::HasFileChanged() {
    // While this program's checkpoint runs, only it changes the files; what
    // it leaves is this table's own.
    if (CheckpointRunning(directory_))
        return 0;
    FollowCheckpoints();
    std::optional<FileTime> items = ModificationTime(itemsPath_);
    std::optional<FileTime> activity = ModificationTime(activityPath_);
    std::optional<FileTime> customer = ModificationTime(customerPath_);
    std::optional<JournalStamp> journal = JournalStampOf(directory_);
    if (items == itemsTime_ && activity == activityTime_ && customer == customerTime_ &&
        journal == journalStamp_)
        return 0;
    itemsTime_ = items;
    activityTime_ = activity;
    customerTime_ = customer;
    journalStamp_ = journal;
    return 1;
}

bool CInventoryData::FilesAsLeft() const {
    if (CheckpointRunning(directory_))
        return true;
    FollowCheckpoints();
    return ModificationTime(itemsPath_) == itemsTime_ &&
           ModificationTime(activityPath_) == activityTime_ &&
           ModificationTime(customerPath_) == customerTime_;
}

void CInventoryData::MarkWritten() const {
    itemsDirty_ = activityDirty_ = customersDirty_ = false;
    changes_.Reset(true);
    // The commit took the journal with it. The files' new times still send
    // the next refill to read them, as a command that rewrote them expects.
    journalStamp_ = JournalStampOf(directory_);
}

void CInventoryData::ChangesJournaled(const std::optional<JournalStamp>& stamp) const {
    changes_.Clear();
    journalStamp_ = stamp;
}

void CInventoryData::ReloadIfChanged() {
    try {
        // While a commit record stands the files are not yet one set.
        if (CommitRecordStands(directory_) || !HasFileChanged())
            return;
    } catch (const std::bad_alloc&) {
        return;  // nothing taken as seen: the next refill checks again
    }
    RemoveAllItems();
    // Re-runs a query in force and sorts by the item key. A load that fails
    // because Items.DDG is gone or set aside leaves the empty table that the
    // files now stand for; its damage is in LoadDamage(). One that runs out
    // of memory leaves the table empty and refuses to write it over the
    // files until a load succeeds.
    (void)LoadInventory();
    SortCustomers(customerSortKey_);
}

}  // namespace tavrin
