// Copies of activities from any items, in an order of their own: what a list
// of activities shows, safe to keep while the table changes. Activities that
// lie in a block a load filled are not copied at all but read there, under a
// pin that keeps them as they are (see ActivityArena); a million of them then
// take 8 bytes each. Any other is held as the activity stream holds it,
// except that a sale's customer is kept once for all the sales of that
// customer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/ActivityArena.h"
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
    // `customers`: the places a copied sale's customer is read from; nothing
    // for bytes as the stream holds them.
    ActivityCopy(const char* bytes, int item, const CustomerRecord* customers)
        : bytes_(bytes), item_(item), customers_(customers) {}

    const char* bytes_;
    int item_;
    const CustomerRecord* customers_;
};

// Offsets of copies, each maybe marked kInStorage (the top bit): 4 bytes each
// while every one fits in 31 bits (a list window's million rows take 4 MB
// less), 8 from the first that does not.
class ActivityCopyOffsets {
public:
    static constexpr std::uint64_t kInStorage = std::uint64_t{1} << 63;

    std::size_t size() const { return wide_ ? wideOffsets_.size() : narrow_.size(); }
    std::uint64_t operator[](std::size_t k) const {
        if (wide_)
            return wideOffsets_[k];
        const std::uint32_t n = narrow_[k];
        return (n & kNarrowInStorage ? kInStorage : 0) | (n & ~kNarrowInStorage);
    }
    // All may throw std::bad_alloc but erase and pop_back, leaving the
    // offsets as they were.
    void reserve(std::size_t count);
    void push_back(std::uint64_t offset);
    void pop_back();
    void erase(std::size_t k);

private:
    static constexpr std::uint32_t kNarrowInStorage = std::uint32_t{1} << 31;
    void Widen();

    bool wide_ = false;
    std::vector<std::uint32_t> narrow_;
    std::vector<std::uint64_t> wideOffsets_;
};

class ActivityCopies {
public:
    ActivityCopies() = default;
    // No copies yet; activities that `storage` holds will be read there, the
    // others copied. `storage` may be nothing.
    explicit ActivityCopies(const std::shared_ptr<const ActivityArena>& storage);
    // Copies of `activities` (views into the table), in their order, read in
    // `storage` where it holds them. May throw std::bad_alloc.
    explicit ActivityCopies(std::span<const ActivityView> activities,
                            const std::shared_ptr<const ActivityArena>& storage = nullptr);

    // Room for `count` more copies, `bytes` of them not read in the storage.
    // May throw std::bad_alloc.
    void Reserve(std::size_t count, std::size_t bytes);
    // Appends a copy of `activity`. May throw std::bad_alloc.
    void Append(ActivityView activity);
    // true when the activities read in the storage are still what they
    // were when appended (see ActivityArena on breaks).
    bool Intact() const { return !storage_ || storage_->Breaks() == breaksAtPin_; }
    // Whether `activity` would be read in the storage rather than copied.
    bool Holds(ActivityView activity) const {
        return storage_ && storage_->Owns(activity.Address());
    }

    std::size_t size() const { return offsets_.size(); }
    bool empty() const { return offsets_.size() == 0; }
    ActivityCopy operator[](std::size_t position) const {
        const std::uint64_t offset = offsets_[position];
        if (offset & kInStorage)
            return {storage_->Begin() + (offset & ~kInStorage), items_[position], nullptr};
        return {bytes_.data() + offset, items_[position], customers_.data()};
    }
    // The first copy holding the same kind, item, date and body bytes as
    // `activity`, or size() when none does.
    std::size_t Find(const ActivityRecord& activity) const;
    // Takes out the copy at `position`; the ones after it move up. Never throws.
    void Erase(std::size_t position);

private:
    // Marks an offset into the storage rather than into bytes_.
    static constexpr std::uint64_t kInStorage = ActivityCopyOffsets::kInStorage;

    // The bytes a copy of `record` would hold, into `out`; their size, or 0
    // when it is a sale to a customer no copy has.
    std::size_t Encode(const ActivityRecord& record, char* out) const;

    ArenaPin storage_;  // the block read in place, pinned; may be nothing
    std::size_t breaksAtPin_ = 0;
    std::vector<char> bytes_;
    // Where each copy begins: in bytes_, or (with kInStorage) in storage_.
    ActivityCopyOffsets offsets_;
    std::vector<int> items_;                 // each copy's item
    std::vector<CustomerRecord> customers_;  // the sales' customers, each once
    // A customer's bytes to its place in customers_.
    std::unordered_map<std::string, std::uint32_t> customerIndex_;
};

}  // namespace tavrin
