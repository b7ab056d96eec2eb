#include "data/ActivityCopies.h"

#include <algorithm>
#include <cstring>

namespace tavrin {

ActivityCopies::ActivityCopies(std::span<const ActivityView> activities) {
    std::size_t total = 0;
    for (ActivityView a : activities)
        total += a.Stored().size();
    bytes_.reserve(total);
    offsets_.reserve(activities.size());
    items_.reserve(activities.size());
    for (ActivityView a : activities) {
        offsets_.push_back(bytes_.size());
        items_.push_back(a.ItemIndex());
        const std::string_view stored = a.Stored();
        bytes_.insert(bytes_.end(), stored.begin(), stored.end());
    }
}

std::size_t ActivityCopies::Find(const ActivityRecord& activity) const {
    char stored[kLargestStoredActivity];
    const std::string_view wanted(stored, StoreActivity(activity, stored));
    for (std::size_t k = 0; k < size(); ++k) {
        const ActivityView a = (*this)[k];
        if (a.ItemIndex() == activity.itemIndex && a.Stored() == wanted)
            return k;
    }
    return size();
}

void ActivityCopies::Erase(std::size_t position) {
    const std::size_t begin = offsets_[position];
    const std::size_t length = (*this)[position].Stored().size();
    bytes_.erase(bytes_.begin() + static_cast<std::ptrdiff_t>(begin),
                 bytes_.begin() + static_cast<std::ptrdiff_t>(begin + length));
    offsets_.erase(offsets_.begin() + static_cast<std::ptrdiff_t>(position));
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(position));
    for (std::size_t k = position; k < offsets_.size(); ++k)
        offsets_[k] -= length;
}

}  // namespace tavrin
