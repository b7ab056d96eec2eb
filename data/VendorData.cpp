#include "data/VendorData.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

#include "data/FixedText.h"
#include "data/Matching.h"
#include "data/RecordFields.h"
#include "data/Sorting.h"

namespace tavrin {
namespace {

void Terminate(VendorRecord& vendor) {
    TerminateFields(&vendor, kVendorFields);
}

bool Matches(const VendorRecord& vendor, const VendorRecord& criteria) {
    return MatchesCriteria(&vendor, &criteria, kVendorFields, MatchRule::kExact);
}

}  // namespace

CVendorData::CVendorData(std::filesystem::path directory)
    : path_(std::move(directory) / "Vendors.DDG"),
      fileTime_(ModificationTime(path_)),
      criteria_(ZeroRecord<VendorRecord>()) {}

int CVendorData::LoadVendors() {
    try {
        std::optional<std::string> bytes = ReadWholeFile(path_);
        if (!bytes)
            return 0;
        std::vector<VendorRecord> loaded(bytes->size() / sizeof(VendorRecord));
        if (!loaded.empty())
            std::memcpy(loaded.data(), bytes->data(), loaded.size() * sizeof(VendorRecord));
        vendors_.swap(loaded);
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int CVendorData::SaveVendors() const {
    try {
        std::string_view bytes(reinterpret_cast<const char*>(vendors_.data()),
                               vendors_.size() * sizeof(VendorRecord));
        return WriteFileReplacing(path_, bytes) ? 1 : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

void CVendorData::ReserveQuery(std::size_t tableSize) {
    if (!queryActive_)
        return;
    queryVendors_.reserve(tableSize);
    queryPositions_.reserve(tableSize);
}

// Needs room for the whole table (ReserveQuery) so that it cannot fail.
void CVendorData::RebuildQuery() {
    if (!queryActive_)
        return;
    queryVendors_.clear();
    queryPositions_.clear();
    for (std::size_t i = 0; i < vendors_.size(); ++i) {
        if (!Matches(vendors_[i], criteria_))
            continue;
        queryVendors_.push_back(vendors_[i]);
        queryPositions_.push_back(static_cast<int>(i));
    }
}

int CVendorData::AddVendor(VendorRecord vendor) {
    try {
        Terminate(vendor);
        vendors_.reserve(vendors_.size() + 1);
        ReserveQuery(vendors_.size() + 1);
        auto less = [key = sortKey_](const VendorRecord& a, const VendorRecord& b) {
            return CompareVendorKey(a, b, key) < 0;
        };
        if (!IsVendorSortKey(sortKey_)) {
            vendors_.push_back(vendor);
        } else if (std::is_sorted(vendors_.begin(), vendors_.end(), less)) {
            // Appending and sorting stably puts it after every vendor it does
            // not come before.
            auto place = std::upper_bound(vendors_.begin(), vendors_.end(), vendor, less);
            vendors_.insert(place, vendor);
        } else {
            std::vector<VendorRecord> grown = vendors_;
            grown.push_back(vendor);
            ApplyOrder(grown, VendorOrder(grown, sortKey_));
            vendors_.swap(grown);
        }
        RebuildQuery();
        return 0;
    } catch (const std::bad_alloc&) {
        return 1;
    }
}

int CVendorData::ShownToTable(int row) const {
    if (row < 0)
        return -1;
    std::size_t r = static_cast<std::size_t>(row);
    if (queryActive_)
        return r < queryPositions_.size() ? queryPositions_[r] : -1;
    return r < vendors_.size() ? row : -1;
}

int CVendorData::ReplaceVendor(VendorRecord vendor, int row) {
    int position = ShownToTable(row);
    if (position < 0)
        return 1;
    Terminate(vendor);
    vendors_[static_cast<std::size_t>(position)] = vendor;
    RebuildQuery();  // the result can only shrink: no allocation
    return 0;
}

int CVendorData::RemoveVendor(int row) {
    int position = ShownToTable(row);
    if (position < 0)
        return 1;
    vendors_.erase(vendors_.begin() + position);
    RebuildQuery();
    return 0;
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
    if (queryActive_)
        return queryVendors_;
    return vendors_;
}

void CVendorData::SortVendors(int key) {
    if (!IsVendorSortKey(key))
        return;
    try {
        sortKey_ = key;
        if (queryActive_) {
            std::vector<std::size_t> order = VendorOrder(queryVendors_, key);
            std::vector<VendorRecord> vendors = queryVendors_;
            std::vector<int> positions = queryPositions_;
            ApplyOrder(vendors, order);
            ApplyOrder(positions, order);
            queryVendors_.swap(vendors);
            queryPositions_.swap(positions);
        } else {
            std::vector<VendorRecord> vendors = vendors_;
            ApplyOrder(vendors, VendorOrder(vendors_, key));
            vendors_.swap(vendors);
        }
    } catch (const std::bad_alloc&) {
        // The list keeps its order.
    }
}

int CVendorData::QueryVendors(VendorRecord criteria) {
    if (vendors_.empty())
        return 0;
    try {
        Terminate(criteria);
        std::vector<VendorRecord> matched;
        std::vector<int> positions;
        if (HasCriterion(&criteria, kVendorFields)) {
            for (std::size_t i = 0; i < vendors_.size(); ++i) {
                if (!Matches(vendors_[i], criteria))
                    continue;
                matched.push_back(vendors_[i]);
                positions.push_back(static_cast<int>(i));
            }
        }
        queryVendors_.swap(matched);
        queryPositions_.swap(positions);
        criteria_ = criteria;
        queryActive_ = true;
        return 0;
    } catch (const std::bad_alloc&) {
        return 1;
    }
}

void CVendorData::ClearQuery() {
    queryActive_ = false;
    std::vector<VendorRecord>().swap(queryVendors_);
    std::vector<int>().swap(queryPositions_);
}

int CVendorData::FindVendor(VendorRecord criteria) const {
    Terminate(criteria);
    for (std::size_t i = 0; i < vendors_.size(); ++i) {
        if (Matches(vendors_[i], criteria))
            return static_cast<int>(i);
    }
    return -1;
}

int CVendorData::HasFileChanged() {
    std::optional<FileTime> now = ModificationTime(path_);
    if (now == fileTime_)
        return 0;
    fileTime_ = now;
    return 1;
}

void CVendorData::ReloadIfChanged() {
    if (!HasFileChanged())
        return;
    vendors_.clear();
    queryVendors_.clear();
    queryPositions_.clear();
    LoadVendors();
    try {
        ReserveQuery(vendors_.size());
    } catch (const std::bad_alloc&) {
        // Without room for the result the query shows nothing until rebuilt.
        return;
    }
    RebuildQuery();
    SortVendors(sortKey_);
}

}  // namespace tavrin
