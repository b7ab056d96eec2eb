// The load of one item with its activities, for a command that records one
// activity: the same records a whole load gives that item and the
// customers, from the bytes that hold them, so that the journal entry the
// recording makes is the one a whole load's would be.
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <new>

#include "data/ActivityStream.h"
#include "data/ActivityStreamWalk.h"
#include "data/ByteStream.h"
#include "data/DataFiles.h"
#include "data/FileDescriptor.h"
#include "data/FixedText.h"
#include "data/InventoryData.h"
#include "data/ItemGroupIndex.h"

namespace tavrin {
namespace {

// More than any one recording's entry: past the bound less this, the whole
// load records instead, and its write catches the files up.
constexpr std::uint64_t kJournalEntryRoom = 64 * 1024;

constexpr bool IsItemChange(ChangeKind kind) {
    return kind >= ChangeKind::kItemInsert && kind <= ChangeKind::kActivitiesReplace;
}

constexpr bool IsCustomerChange(ChangeKind kind) {
    return kind >= ChangeKind::kCustomerInsert;
}

// The bytes [begin, end) of the file at `path`, read whole; std::nullopt
// when they cannot be.
std::optional<std::string> ReadSpan(const std::filesystem::path& path, std::uint64_t begin,
                                    std::uint64_t end) {
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return std::nullopt;
    std::string bytes(end - begin, '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(fd.get(), bytes.data() + done, bytes.size() - done,
                                  static_cast<off_t>(begin + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt;
        done += static_cast<std::size_t>(n);
    }
    return bytes;
}

const char* NameOf(const char* record) {
    return record + offsetof(ItemRecord, itemName);
}

}  // namespace

CInventoryData::OneItemLoad CInventoryData::LoadOneItem(std::string_view name,
                                                        const ItemChooser& choose) {
    damage_.clear();
    try {
        const std::optional<DataFileIdentities> files = CurrentIdentities(directory_);
        if (!files || !(*files)[3])
            return OneItemLoad::kWholeLoad;
        const std::optional<ItemGroupIndex> index = ItemGroupIndex::Read(directory_, *files);
        const std::optional<JournalStamp> stamp = JournalStampOf(directory_);
        if (!index || !stamp || stamp->size + kJournalEntryRoom > JournalBound())
            return OneItemLoad::kWholeLoad;
        const JournalRead journal = ReadJournal(directory_);
        if (!AppendableAfter(journal) || JournalStampOf(directory_) != stamp)
            return OneItemLoad::kWholeLoad;

        // The items that may be the one named, as the file holds them.
        const std::vector<std::size_t> positions = index->NamedLike(name);
        std::map<std::size_t, std::string> records;
        for (const std::size_t position : positions) {
            const std::uint64_t at = position * sizeof(ItemRecord);
            std::optional<std::string> record = ReadSpan(itemsPath_, at, at + sizeof(ItemRecord));
            if (!record)
                return OneItemLoad::kWholeLoad;
            records.emplace(position, std::move(*record));
        }
        // The journal's last image of each, which keeps the file's name: an
        // item put in, taken out or renamed would move items in the sorted
        // table, and change which names the index holds.
        std::map<std::size_t, const char*> replaced;
        for (const RecordChange& c : journal.changes) {
            if (c.kind == ChangeKind::kItemInsert || c.kind == ChangeKind::kItemRemove)
                return OneItemLoad::kWholeLoad;
            if (c.kind != ChangeKind::kItemReplace)
                continue;
            std::optional<std::string> fileRecord;
            if (const auto it = records.find(c.position); it != records.end())
                fileRecord = it->second;
            else
                fileRecord = ReadSpan(itemsPath_, std::uint64_t{c.position} * sizeof(ItemRecord),
                                      (std::uint64_t{c.position} + 1) * sizeof(ItemRecord));
            if (!fileRecord || std::memcmp(NameOf(c.bytes.data()), NameOf(fileRecord->data()),
                                           sizeof(ItemRecord::itemName)) != 0)
                return OneItemLoad::kWholeLoad;
            replaced[c.position] = c.bytes.data();
        }
        const int chosen = choose(positions, [&](std::size_t position) {
            const auto it = replaced.find(position);
            const char* record = it != replaced.end() ? it->second : records.at(position).data();
            return FieldText(NameOf(record), sizeof(ItemRecord::itemName));
        });
        if (chosen < 0)
            return OneItemLoad::kNotChosen;
        const auto position = static_cast<std::size_t>(chosen);
        if (!records.contains(position))
            return OneItemLoad::kWholeLoad;

        // The item as its file gives it, recomputed from its group as a load
        // recomputes it; then the journal's changes to it and to the
        // customers.
        std::vector<ItemRecord> items(1);
        std::memcpy(&items[0], records.at(position).data(), sizeof(ItemRecord));
        const std::optional<ItemGroupSpan> span = index->Group(position);
        std::optional<std::string> group;
        if (span)
            group = ReadSpan(activityPath_, span->begin, span->end);
        if (!group)
            return OneItemLoad::kWholeLoad;
        // Checked as a stream of its own, then kept as it lies (a list of a
        // few activities needs no arena).
        group->push_back(kStreamEndMark);
        std::size_t count = 0;
        if (!WalkActivities(*group, 1, [&](std::size_t, ActivityView) { ++count; }).problem.empty())
            return OneItemLoad::kWholeLoad;
        std::vector<ActivityList> lists(1);
        lists[0].AppendStored(std::string_view(*group).substr(1, group->size() - 3), count);
        if (!lists[0].empty())
            RecomputeDerived(items[0], lists[0]);

        const FileContents customerFile = ReadFileContents(customerPath_);
        if (customerFile.state != FileContents::State::kRead ||
            customerFile.bytes.size() != (*files)[3]->size ||
            customerFile.bytes.size() % sizeof(CustomerRecord) != 0)
            return OneItemLoad::kWholeLoad;
        std::vector<CustomerRecord> customers = RecordsOf<CustomerRecord>(customerFile.bytes);

        std::vector<RecordChange> changes;
        for (const RecordChange& c : journal.changes) {
            if (IsCustomerChange(c.kind)) {
                changes.push_back(c);
            } else if (IsItemChange(c.kind) && c.position == position) {
                changes.push_back(c);
                changes.back().position = 0;
            }
        }
        if (!ApplyInventoryChanges(changes, items, lists, customers) || customerFile.Shortened() ||
            CurrentIdentities(directory_) != files)
            return OneItemLoad::kWholeLoad;

        // Nothing below can fail.
        items_.swap(items);
        activities_.swap(lists);
        customers_.swap(customers);
        query_.End();
        query_.Rebuild(items_);
        journalStamp_ = stamp;
        earliestLoaded_ = {};
        figuresOnly_ = false;
        unreadForMemory_ = false;
        oneItemAt_ = position;
        changes_.Reset(true);
        itemsDirty_ = activityDirty_ = customersDirty_ = false;
        return OneItemLoad::kLoaded;
    } catch (const std::bad_alloc&) {
        return OneItemLoad::kWholeLoad;
    }
}

std::vector<RecordChange> CInventoryData::OneItemChanges() const {
    std::vector<RecordChange> changes(changes_.Changes().begin(), changes_.Changes().end());
    for (RecordChange& c : changes) {
        if (IsItemChange(c.kind))
            c.position = static_cast<std::uint32_t>(*oneItemAt_);
    }
    return changes;
}

}  // namespace tavrin
