// Items.DDG, Activity.DDG and Customer.DDG: loading, writing and the change
// check.
#include <cstring>
#include <new>
#include <system_error>

#include "data/InventoryData.h"

namespace tavrin {
namespace {

// The records' own bytes, without a copy; they must outlive the write.
template <typename Record>
ByteProducer RecordBytes(std::span<const Record> records) {
    return [records](const ByteSink& sink) {
        return sink(std::string_view(reinterpret_cast<const char*>(records.data()),
                                     records.size() * sizeof(Record)));
    };
}

// The activity stream in pieces, never whole in memory.
ByteProducer ActivityBytes(std::span<const ActivityList> lists) {
    return [lists](const ByteSink& sink) { return ProduceActivityStream(lists, sink); };
}

}  // namespace

// Reads Activity.DDG into `lists` (one per item, all empty); false when the
// file is missing or cannot be read. Damage is reported and the damaged file
// kept aside before anything can overwrite it. May throw std::bad_alloc.
bool CInventoryData::ReadActivityFile(std::vector<ActivityList>& lists,
                                      std::vector<ItemRecord>* items, bool* itemsSpoiled) {
    OpenedFile file = OpenDataFile(activityPath_, damage_, keepActivity_);
    if (file.State() != FileContents::State::kRead)
        return false;
    bool readFailed = false;
    ActivityStreamRead read = ReadActivityStream(file, lists, readFailed, [&](std::size_t group) {
        if (items != nullptr && group < items->size())
            RecomputeDerived((*items)[group], lists[group]);
    });
    if (readFailed) {
        // As if it could not be opened: nothing of it is used.
        for (ActivityList& list : lists)
            ActivityList().swap(list);
        // The items were recomputed from lists that are now dropped.
        if (itemsSpoiled != nullptr)
            *itemsSpoiled = items != nullptr;
        SetAsideAndReport(activityPath_, "cannot be read: " + file.Reason(), damage_,
                          keepActivity_);
        return false;
    }
    if (!read.problem.empty()) {
        // The untouched copy comes from the file just read, not from its name,
        // which another writer may have given to a new file meanwhile.
        std::string bytes(file.Size(), '\0');
        std::optional<std::size_t> got = file.ReadAt(0, bytes.data(), bytes.size());
        bytes.resize(got.value_or(0));
        std::filesystem::path kept =
            got ? KeepDamagedCopy(activityPath_, bytes) : std::filesystem::path();
        damage_.push_back({activityPath_.filename().string(), read.problem, kept.string()});
    }
    return true;
}

int CInventoryData::LoadInventory() {
    damage_.clear();
    try {
        OpenedFile file = OpenDataFile(itemsPath_, damage_, keepItems_);
        std::vector<ItemRecord> items;
        FileContents::State state = file.State();
        if (state == FileContents::State::kRead && !ReadWholeRecords(file, items)) {
            SetAsideAndReport(itemsPath_, "cannot be read: " + file.Reason(), damage_, keepItems_);
            state = FileContents::State::kUnreadable;
        }
        if (state != FileContents::State::kRead) {
            std::error_code ec;
            if (state == FileContents::State::kUnreadable &&
                std::filesystem::exists(std::filesystem::symlink_status(activityPath_, ec))) {
                // Its groups belong to the items that could not be read, and
                // the next write would replace it with an empty stream.
                SetAsideAndReport(
                    activityPath_,
                    "not read because " + itemsPath_.filename().string() + " cannot be read",
                    damage_, keepActivity_);
            } else if (state == FileContents::State::kMissing) {
                SetAsideOrphanActivities();
            }
            // Customer.DDG is still read, so that the next write does not
            // empty a customer list that has no items beside it.
            LoadCustomers();
            return 0;
        }
        std::vector<ActivityList> lists(items.size());
        const std::size_t damageBefore = damage_.size();
        bool itemsSpoiled = false;
        ReadActivityFile(lists, &items, &itemsSpoiled);
        // Reading failed half way: the items as they are on file, then.
        if (itemsSpoiled && !ReadWholeRecords(file, items))
            return 0;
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
        itemsDirty_ = file.Size() % sizeof(ItemRecord) != 0;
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
    FileContents stream = ReadDataFile(activityPath_, damage_, keepActivity_);
    if (stream.state != FileContents::State::kRead || stream.bytes.empty())
        return;
    std::vector<ActivityList> noItems;
    if (ReadActivityStream(stream.bytes, noItems).problem.empty())
        return;  // only the end mark
    SetAsideAndReport(activityPath_,
                      "it holds activities, but " + itemsPath_.filename().string() + " is missing",
                      damage_, keepActivity_);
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

std::vector<PendingFile> CInventoryData::InventoryFiles(bool itemsAndActivity,
                                                        bool customers) const {
    std::vector<PendingFile> files;
    if (itemsAndActivity) {
        files.push_back({itemsPath_, {}, RecordBytes<ItemRecord>(items_)});
        files.push_back({activityPath_, {}, ActivityBytes(activities_)});
    }
    if (customers)
        files.push_back({customerPath_, {}, RecordBytes<CustomerRecord>(customers_)});
    return files;
}

int CInventoryData::WriteInventory() const {
    return WriteInventoryFiles(true, true);
}

int CInventoryData::WriteChangedInventory() const {
    const bool itemsAndActivity = itemsDirty_ || activityDirty_ || !ModificationTime(itemsPath_) ||
                                  !ModificationTime(activityPath_);
    const bool customers = customersDirty_ || !ModificationTime(customerPath_);
    if (!itemsAndActivity && !customers)
        return 1;
    return WriteInventoryFiles(itemsAndActivity, customers);
}

int CInventoryData::WriteInventoryFiles(bool itemsAndActivity, bool customers) const {
    if (keepItems_ || keepActivity_ || keepCustomers_)
        return 0;
    try {
        if (!WriteFilesReplacing(InventoryFiles(itemsAndActivity, customers)))
            return 0;
        if (itemsAndActivity)
            itemsDirty_ = activityDirty_ = false;
        if (customers)
            customersDirty_ = false;
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int CInventoryData::WriteActivities() const {
    if (keepActivity_)
        return 0;
    try {
        if (!WriteFileReplacing(activityPath_, ActivityBytes(activities_)))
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
    if (!HasFileChanged())
        return;
    RemoveAllItems();
    LoadInventory();  // re-runs a query in force and sorts by the item key
    SortCustomers(customerSortKey_);
}

}  // namespace tavrin
