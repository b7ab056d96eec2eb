#include "data/VendorData.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <new>

#include "data/FileCommit.h"
#include "data/FixedText.h"
#include "data/Matching.h"
#include "data/RecordFields.h"
#include "data/Sorting.h"

namespace tavrin {
namespace {

void Terminate(VendorRecord& vendor) {
    TerminateFields(&vendor, kVendorTextFields);
}

}  // namespace

CVendorData::CVendorData(std::filesystem::path directory)
    : path_(std::move(directory) / "Vendors.DDG"),
      fileTime_(ModificationTime(path_)),
      journalStamp_(JournalStampOf(path_.parent_path())),
      query_(kVendorCriteriaFields) {}

void CVendorData::MarkChanged(bool tracked) const {
    dirty_ = true;
    if (!tracked)
        changes_.Untrack();
}

void CVendorData::MarkWritten() const {
    dirty_ = false;
    changes_.Reset(true);
    journalStamp_ = JournalStampOf(path_.parent_path());
}

void CVendorData::ChangesJournaled(const std::optional<JournalStamp>& stamp) const {
    changes_.Clear();
    journalStamp_ = stamp;
}

DoneResult CVendorData::LoadVendors() {
    damage_.clear();
    // Taken before the file is read: a change while it is read is seen by
    // the next check.
    fileTime_ = ModificationTime(path_);
    unreadForMemory_ = false;
    try {
        FileContents file =
            ReadRecordFile(path_, sizeof(VendorRecord), damage_, keepFile_, loadMode_);
        // Changes the data files do not hold yet; the inventory's load
        // reports a journal that cannot be applied.
        const std::optional<JournalStamp> journalBefore = JournalStampOf(path_.parent_path());
        const JournalRead journal = ReadJournal(path_.parent_path());
        const bool journaled =
            journal.state == JournalRead::State::kApplies &&
            std::any_of(journal.changes.begin(), journal.changes.end(),
                        [](const RecordChange& c) { return IsVendorChange(c.kind); });
        // A missing file is an empty table to a journal that began without it.
        if (file.state != FileContents::State::kRead &&
            !(file.state == FileContents::State::kMissing && journaled))
            return kNotDone;
        const std::string_view bytes = file.bytes;
        std::vector<VendorRecord> loaded(bytes.size() / sizeof(VendorRecord));
        if (!loaded.empty())
            std::memcpy(loaded.data(), bytes.data(), loaded.size() * sizeof(VendorRecord));
        if (ReportIfShortened(file, path_, damage_, keepFile_, loadMode_))
            return kNotDone;
        bool applied = false;
        if (journaled)
            applied = ApplyVendorChanges(journal.changes, loaded);
        query_.Reserve(loaded.size());
        // Taken before the table changes: it may run out of memory too.
        const std::optional<JournalStamp> stamp = JournalStampOf(path_.parent_path());
        vendors_.swap(loaded);
        // A partial last record is dropped: the next close writes the table.
        const bool partial = bytes.size() % sizeof(VendorRecord) != 0;
        dirty_ = partial || applied;
        // Only a table that is the image of its file and the journal as it
        // stood throughout the read can be journaled further.
        journalStamp_ = stamp;
        changes_.Reset(!partial && journalBefore == stamp &&
                       (!stamp || (AppendableAfter(journal) && (applied || !journaled))));
        // A query in force stays, but its rows must name records of this table.
        query_.Rebuild(vendors_);
        return kDone;
    } catch (const std::bad_alloc&) {
        unreadForMemory_ = true;
        changes_.Untrack();
        return kNotDone;
    }
}

bool CVendorData::VendorFiles(std::vector<FileToCommit>& files, SaveResult& refusal) const {
    if (keepFile_ || unreadForMemory_) {
        refusal = KeptFileRefusal(path_);
        return false;
    }
    files.push_back({path_, [this](FileSink& out) {
                         return out.Write(RecordBytes(vendors_.data(), vendors_.size()));
                     }});
    return true;
}

DoneResult CVendorData::SaveVendors(SaveResult* result) const {
    SaveResult outcome;
    try {
        std::vector<FileToCommit> files;
        if (VendorFiles(files, outcome))
            outcome = CommitFiles(path_.parent_path(), files);
    } catch (const std::bad_alloc&) {
        outcome = SaveResult::Failed(path_.filename().string(), ENOMEM);
    }
    if (outcome.Saved())
        MarkWritten();
    if (result != nullptr)
        *result = outcome;
    return outcome.Saved() ? kDone : kNotDone;
}

bool CVendorData::ChangedVendorFiles(std::vector<FileToCommit>& files, SaveResult& refusal) const {
    if (!dirty_ && ModificationTime(path_))
        return true;
    return VendorFiles(files, refusal);
}

ChangeResult CVendorData::AddVendor(VendorRecord vendor) {
    try {
        Terminate(vendor);
        vendors_.reserve(vendors_.size() + 1);
        query_.Reserve(vendors_.size() + 1);
        auto less = [key = sortKey_](const VendorRecord& a, const VendorRecord& b) {
            return CompareVendorKey(a, b, key) < 0;
        };
        bool tracked = true;
        if (!IsVendorSortKey(sortKey_)) {
            vendors_.push_back(vendor);
            changes_.Add(ChangeKind::kVendorInsert, vendors_.size() - 1, RecordBytes(&vendor, 1));
        } else if (std::is_sorted(vendors_.begin(), vendors_.end(), less)) {
            // Appending and sorting stably puts it after every vendor it does
            // not come before.
            auto place = std::upper_bound(vendors_.begin(), vendors_.end(), vendor, less);
            const auto at = static_cast<std::size_t>(place - vendors_.begin());
            vendors_.insert(place, vendor);
            changes_.Add(ChangeKind::kVendorInsert, at, RecordBytes(&vendor, 1));
        } else {
            std::vector<VendorRecord> grown = vendors_;
            grown.push_back(vendor);
            ApplyOrder(grown, VendorOrder(grown, sortKey_));
            vendors_.swap(grown);
            tracked = false;
        }
        query_.Rebuild(vendors_);
        MarkChanged(tracked);
        return kChangeMade;
    } catch (const std::bad_alloc&) {
        return kChangeFailed;
    }
}

ChangeResult CVendorData::AddVendors(std::span<const VendorRecord> vendors) {
    try {
        std::vector<VendorRecord> grown;
        grown.reserve(vendors_.size() + vendors.size());
        grown.insert(grown.end(), vendors_.begin(), vendors_.end());
        for (VendorRecord vendor : vendors) {
            Terminate(vendor);
            grown.push_back(vendor);
        }
        query_.Reserve(grown.size());
        vendors_.swap(grown);
        query_.Rebuild(vendors_);
        // Written whole, not journaled: an import is a wholesale change.
        MarkChanged();
        return kChangeMade;
    } catch (const std::bad_alloc&) {
        return kChangeFailed;
    }
}

int CVendorData::ShownToTable(int row) const {
    return query_.ShownToTable(row, vendors_.size());
}

ChangeResult CVendorData::ReplaceVendor(VendorRecord vendor, int row) {
    int position = ShownToTable(row);
    if (position < 0)
        return kChangeFailed;
    Terminate(vendor);
    vendors_[static_cast<std::size_t>(position)] = vendor;
    changes_.Add(ChangeKind::kVendorReplace, static_cast<std::size_t>(position),
                 RecordBytes(&vendor, 1));
    query_.Rebuild(vendors_);  // the result can only shrink: no allocation
    MarkChanged(true);
    return kChangeMade;
}

ChangeResult CVendorData::RemoveVendor(int row) {
    int position = ShownToTable(row);
    if (position < 0)
        return kChangeFailed;
    vendors_.erase(vendors_.begin() + position);
    changes_.Add(ChangeKind::kVendorRemove, static_cast<std::size_t>(position));
    query_.Rebuild(vendors_);
    MarkChanged(true);
    return kChangeMade;
}

std::vector<VendorRecord> CVendorData::GetVendors() const {
    try {
        std::span<const VendorRecord> shown = ShownVendors();
        return std::vector<VendorRecord>(shown.begin(), shown.end());
    } catch (const std::bad_alloc&) {
        return {};
    }
}

std::span<const VendorRecord> CVendorData::ShownVendors() const {
    return query_.Shown(vendors_);
}

void CVendorData::SortVendors(int key) {
    if (!IsVendorSortKey(key))
        return;
    try {
        sortKey_ = key;
        if (query_.IsActive()) {
            query_.Reorder(VendorOrder(query_.Records(), key));
        } else {
            const std::vector<std::size_t> order = VendorOrder(vendors_, key);
            if (IsIdentity(order))
                return;
            std::vector<VendorRecord> vendors = vendors_;
            ApplyOrder(vendors, order);
            vendors_.swap(vendors);
            MarkChanged();
        }
    } catch (const std::bad_alloc&) {
        // The list keeps its order.
    }
}

ChangeResult CVendorData::QueryVendors(VendorRecord criteria) {
    if (vendors_.empty())
        return kChangeMade;
    try {
        Terminate(criteria);
        query_.Run(vendors_, criteria);
        return kChangeMade;
    } catch (const std::bad_alloc&) {
        return kChangeFailed;
    }
}

void CVendorData::ClearQuery() {
    query_.End();
}

int CVendorData::FindVendor(VendorRecord criteria) const {
    Terminate(criteria);
    for (std::size_t i = 0; i < vendors_.size(); ++i) {
        if (MatchesCriteria(&vendors_[i], &criteria, kVendorCriteriaFields, MatchRule::kExact))
            return static_cast<int>(i);
    }
    return kNotFound;
}

void CVendorData::FollowCheckpoints() const {
    fileTime_ = AfterCheckpoints(path_, fileTime_);
    journalStamp_ = AfterCheckpoints(path_.parent_path(), journalStamp_);
}

bool CVendorData::FileAsLeft() const {
    if (CheckpointRunning(path_.parent_path()))
        return true;
    FollowCheckpoints();
    return ModificationTime(path_) == fileTime_;
}

int CVendorData::HasFileChanged() {
    // While this program's checkpoint runs, only it changes the file.
    if (CheckpointRunning(path_.parent_path()))
        return 0;
    FollowCheckpoints();
    std::optional<FileTime> now = ModificationTime(path_);
    std::optional<JournalStamp> journal = JournalStampOf(path_.parent_path());
    if (now == fileTime_ && journal == journalStamp_)
        return 0;
    fileTime_ = now;
    journalStamp_ = journal;
    return 1;
}

void CVendorData::ReloadIfChanged() {
    try {
        // While a commit record stands the files are not yet one set.
        if (CommitRecordStands(path_.parent_path()) || !HasFileChanged())
            return;
    } catch (const std::bad_alloc&) {
        return;  // nothing taken as seen: the next refill checks again
    }
    vendors_.clear();
    query_.Forget();
    // A load that fails because the file is gone or set aside leaves the
    // empty table that the file now stands for; its damage is in LoadDamage().
    // One that runs out of memory leaves the table empty and refuses to write
    // it over the file until a load succeeds.
    (void)LoadVendors();
    try {
        query_.Reserve(vendors_.size());
    } catch (const std::bad_alloc&) {
        // Without room for the result the query shows nothing until rebuilt.
        return;
    }
    query_.Rebuild(vendors_);
    SortVendors(sortKey_);
}

}  // namespace tavrin
