// Items.DDG, Activity.DDG and Customer.DDG: loading, writing and the change
// check.
#include <cstring>
#include <new>
#include <system_error>

#include "data/InventoryData.h"

namespace tavrin {
namespace {

std::string ItemsBytes(std::span<const ItemRecord> items) {
    return std::string(reinterpret_cast<const char*>(items.data()),
                       items.size() * sizeof(ItemRecord));
}

std::string ActivityBytes(std::span<const ActivityList> lists) {
    std::string bytes;
    AppendActivityStream(lists, bytes);
    return bytes;
}

}  // namespace

// Reads Activity.DDG into `lists` (one per item, all empty); false when the
// file is missing or cannot be read. Damage is reported and the damaged file
// kept aside before anything can overwrite it. May throw std::bad_alloc.
bool CInventoryData::ReadActivityFile(std::vector<ActivityList>& lists) {
    OpenedFile file = OpenDataFile(activityPath_, damage_, keepActivity_);
    if (file.State() != FileContents::State::kRead)
        return false;
    bool readFailed = false;
    ActivityStreamRead read = ReadActivityStream(file, lists, readFailed);
    if (readFailed) {
        // As if it could not be opened: nothing of it is used.
        for (ActivityList& list : lists)
            ActivityList().swap(list);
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
        std::filesystem::path kept = got ? KeepDamagedCopy(activityPath_, bytes) : std::filesystem::path();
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
        ReadActivityFile(lists);
        bool customersFromFile = false;
        std::vector<CustomerRecord> customers = ReadCustomers(lists, customersFromFile);
        query_.Reserve(items.size());
        // Nothing below can fail.
        items_.swap(items);
        activities_.swap(lists);
        customers_.swap(customers);
        RecomputeItemsRead();
        query_.Rebuild(items_);
        SortItems(itemSortKey_);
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
        bool read = ReadActivityFile(lists);
        activities_.swap(lists);
        RecomputeItemsRead();
        query_.Refresh(items_);
        return read ? 1 : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

std::vector<PendingFile> CInventoryData::InventoryFiles() const {
    std::vector<PendingFile> files;
    files.push_back({itemsPath_, ItemsBytes(items_)});
    files.push_back({activityPath_, ActivityBytes(activities_)});
    files.push_back({customerPath_, std::string(reinterpret_cast<const char*>(customers_.data()),
                                                customers_.size() * sizeof(CustomerRecord))});
    return files;
}

int CInventoryData::WriteInventory() const {
    if (keepItems_ || keepActivity_ || keepCustomers_)
        return 0;
    try {
        return WriteFilesReplacing(InventoryFiles()) ? 1 : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int CInventoryData::WriteActivities() const {
    if (keepActivity_)
        return 0;
    try {
        return WriteFileReplacing(activityPath_, ActivityBytes(activities_)) ? 1 : 0;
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
