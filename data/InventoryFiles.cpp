// Items.DDG, Activity.DDG and Customer.DDG: loading, writing and the change
// check.
#include <cerrno>
#include <cstring>
#include <new>
#include <system_error>

#include "data/ByteStream.h"
#include "data/FileCommit.h"
#include "data/InventoryData.h"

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
                                      std::vector<ItemRecord>* items) {
    FileContents file = ReadDataFile(activityPath_, damage_, keepActivity_, loadMode_);
    if (file.state == FileContents::State::kNoMemory)
        throw std::bad_alloc();
    if (file.state != FileContents::State::kRead)
        return false;
    ActivityStreamRead read = ReadActivityStream(file, lists, [&](std::size_t group) {
        if (items != nullptr && group < items->size())
            RecomputeDerived((*items)[group], lists[group]);
    });
    if (!read.problem.empty()) {
        std::filesystem::path kept;
        if (loadMode_ == LoadMode::kSetAside)
            kept = KeepDamagedCopy(activityPath_, file.bytes);
        damage_.push_back({activityPath_.filename().string(), read.problem, kept.string()});
    }
    return true;
}

int CInventoryData::LoadInventory() {
    damage_.clear();
    try {
        FileContents file = ReadDataFile(itemsPath_, damage_, keepItems_, loadMode_);
        if (file.state != FileContents::State::kRead) {
            std::error_code ec;
            if (file.state == FileContents::State::kUnreadable &&
                std::filesystem::exists(std::filesystem::symlink_status(activityPath_, ec))) {
                // Its groups belong to the items that could not be read, and
                // the next write would replace it with an empty stream.
                SetAsideAndReport(
                    activityPath_,
                    "not read because " + itemsPath_.filename().string() + " cannot be read",
                    damage_, keepActivity_, loadMode_);
            } else if (file.state == FileContents::State::kMissing) {
                SetAsideOrphanActivities();
            }
            // Customer.DDG is still read, so that the next write does not
            // empty a customer list that has no items beside it.
            LoadCustomers();
            return 0;
        }
        std::vector<ItemRecord> items = RecordsOf<ItemRecord>(file.bytes);
        const bool itemsMended = file.bytes.size() % sizeof(ItemRecord) != 0;
        file = FileContents();  // the mapping is not needed any more
        std::vector<ActivityList> lists(items.size());
        const std::size_t damageBefore = damage_.size();
        ReadActivityFile(lists, &items);  // recomputes each item as its list fills
        const bool streamMended = damage_.size() > damageBefore;
        bool customersFromFile = false;
        bool customersMended = false;
        std::vector<CustomerRecord> customers =
            ReadCustomers(lists, customersFromFile, customersMended);
        query_.Reserve(items.size());
        // Nothing below can fail.
        items_.swap(items);
        activities_.swap(lists);
        customers_.swap(customers);
        query_.Rebuild(items_);
        SortItems(itemSortKey_);
        // Neither the derived fields recomputed nor the order sorted count as
        // changes: every load recomputes and sorts again.
        itemsDirty_ = itemsMended;
        activityDirty_ = streamMended;
        customersDirty_ = customersMended;
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// Without Items.DDG the activities are not read, and the next write would
// replace them with an empty stream: a file that holds any is set aside.
void CInventoryData::SetAsideOrphanActivities() {
    FileContents stream = ReadDataFile(activityPath_, damage_, keepActivity_, loadMode_);
    if (stream.state != FileContents::State::kRead || stream.bytes.empty())
        return;
    std::vector<ActivityList> noItems;
    if (ReadActivityStream(stream.bytes, noItems).problem.empty())
        return;  // only the end mark
    SetAsideAndReport(activityPath_,
                      "it holds activities, but " + itemsPath_.filename().string() + " is missing",
                      damage_, keepActivity_, loadMode_);
}

int CInventoryData::LoadActivities() {
    damage_.clear();
    try {
        std::vector<ActivityList> lists(items_.size());
        const std::size_t damageBefore = damage_.size();
        bool read = ReadActivityFile(lists);
        activities_.swap(lists);
        activityDirty_ = damage_.size() > damageBefore;
        RecomputeItemsRead();
        query_.Refresh(items_);
        return read ? 1 : 0;
    } catch (const std::bad_alloc&) {
        return 0;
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
        if (keep) {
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

int CInventoryData::WriteInventory(SaveResult* result) const {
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
    return outcome.Saved() ? 1 : 0;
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

int CInventoryData::WriteActivities() const {
    if (keepActivity_)
        return 0;
    try {
        const FileToCommit file{
            activityPath_, [this](FileSink& out) { return WriteActivityStream(activities_, out); }};
        if (!CommitFiles(directory_, {&file, 1}).Saved())
            return 0;
        activityDirty_ = false;
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int CInventoryData::HasFileChanged() {
    std::optional<FileTime> items = ModificationTime(itemsPath_);
    std::optional<FileTime> activity = ModificationTime(activityPath_);
    std::optional<FileTime> customer = ModificationTime(customerPath_);
    if (items == itemsTime_ && activity == activityTime_ && customer == customerTime_)
        return 0;
    itemsTime_ = items;
    activityTime_ = activity;
    customerTime_ = customer;
    return 1;
}

void CInventoryData::ReloadIfChanged() {
    // While a commit record stands the files are not yet one set.
    if (CommitRecordStands(directory_) || !HasFileChanged())
        return;
    RemoveAllItems();
    LoadInventory();  // re-runs a query in force and sorts by the item key
    SortCustomers(customerSortKey_);
}

}  // namespace tavrin
