// Copies of activities from any items, in an order of their own, each held as
// the activity stream holds it: what a list of activities shows, at about
// half the size of whole records, and safe to keep while the table changes.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "data/ActivityList.h"

namespace tavrin {

class ActivityCopies {
public:
    ActivityCopies() = default;
    // Copies of `activities` (views into the table), in their order. May
    // throw std::bad_alloc.
    explicit ActivityCopies(std::span<const ActivityView> activities);

    std::size_t size() const { return offsets_.size(); }
    bool empty() const { return offsets_.empty(); }
    ActivityView operator[](std::size_t position) const {
        return {bytes_.data() + offsets_[position], items_[position]};
    }
    // The first copy holding the same kind, item, date and body bytes as
    // `activity`, or size() when none does.
    std::size_t Find(const ActivityRecord& activity) const;
    // Takes out the copy at `position`; the ones after it move up. Never throws.
    void Erase(std::size_t position);

private:
    std::vector<char> bytes_;
    std::vector<std::size_t> offsets_;  // where each copy begins in bytes_
    std::vector<int> items_;            // each copy's item
};

}  // namespace tavrin
