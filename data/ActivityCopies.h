// Copies of activities from any items, in an order of their own: what a list
// of activities shows, safe to keep while the table changes. Each is held as
// the activity stream holds it, except that a sale's customer is kept once
// for all the sales of that customer; a million activities then take about
// half of what the table takes for them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/ActivityList.h"
#include "data/FixedText.h"

namespace tavrin {

// One copy, read in place; valid as long as its copies are unchanged.
class ActivityCopy {
public:
    std::uint8_t Kind() const { return static_cast<std::uint8_t>(bytes_[1]); }
    int ItemIndex() const { return item_; }
    // The date text: up to its first zero byte, at most 19 characters.
    std::string_view DateField() const { return FieldText(bytes_ + 2, kDateCapacity); }
    // The whole record, as ActivityView::Record() gives the original.
    ActivityRecord Record() const;

private:
    friend class ActivityCopies;
    ActivityCopy(const char* bytes, int item, const CustomerRecord* customers)
        : bytes_(bytes), item_(item), customers_(customers) {}

    const char* bytes_;
    int item_;
    const CustomerRecord* customers_;
};

class ActivityCopies {
public:
    ActivityCopies() = default;
    // Copies of `activities` (views into the table), in their order. May
    // throw std::bad_alloc.
    explicit ActivityCopies(std::span<const ActivityView> activities);

    // Room for `count` more copies. May throw std::bad_alloc.
    void Reserve(std::size_t count);
    // Appends a copy of `activity`. May throw std::bad_alloc.
    void Append(ActivityView activity);

    std::size_t size() const { return offsets_.size(); }
    bool empty() const { return offsets_.empty(); }
    ActivityCopy operator[](std::size_t position) const {
        return {bytes_.data() + offsets_[position], items_[position], customers_.data()};
    }
    // The first copy holding the same kind, item, date and body bytes as
    // `activity`, or size() when none does.
    std::size_t Find(const ActivityRecord& activity) const;
    // Takes out the copy at `position`; the ones after it move up. Never throws.
    void Erase(std::size_t position);

private:
    // The bytes a copy of `record` would hold, into `out`; their size, or 0
    // when it is a sale to a customer no copy has.
    std::size_t Encode(const ActivityRecord& record, char* out) const;

    std::vector<char> bytes_;
    std::vector<std::size_t> offsets_;       // where each copy begins in bytes_
    std::vector<int> items_;                 // each copy's item
    std::vector<CustomerRecord> customers_;  // the sales' customers, each once
    // A customer's bytes to its place in customers_.
    std::unordered_map<std::string, std::uint32_t> customerIndex_;
};

}  // namespace tavrin
