// An item's activities in recording order, each held as the activity stream
// holds it: the tag 0x05, the kind, 20 date bytes and the kind's body. A
// million orders, receipts and sales then take about what Activity.DDG takes
// (99 bytes each on average) instead of a full-sized record (192 bytes) each,
// and reading or writing a group is one copy of its bytes.
//
// Activities are read through ActivityView, which reads the fields in place
// and turns into a whole ActivityRecord where one is wanted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

#include "data/ActivityArena.h"
#include "data/FixedText.h"
#include "data/Records.h"

namespace tavrin {

constexpr char kActivityTag = 0x05;
// Tag, kind and date: the bytes before the body.
constexpr std::size_t kActivityHeadBytes = 2 + kDateFileBytes;

constexpr std::size_t StoredActivitySize(int kind) {
    return kActivityHeadBytes + BodySize(kind);
}

constexpr std::size_t kLargestStoredActivity = StoredActivitySize(kSold);

// Writes the record's kind, date and body as the stream holds them into
// `out`; their size.
std::size_t StoreActivity(const ActivityRecord& record, char (&out)[kLargestStoredActivity]);

// One stored activity, read in place; valid as long as the list is unchanged.
class ActivityView {
public:
    ActivityView(const char* stored, int itemIndex) : stored_(stored), item_(itemIndex) {}

    std::uint8_t Kind() const { return static_cast<std::uint8_t>(stored_[1]); }
    int ItemIndex() const { return item_; }
    // The date text: up to its first zero byte, at most 19 characters.
    std::string_view DateField() const { return FieldText(stored_ + 2, kDateCapacity); }
    // The body's BodySize(Kind()) bytes.
    const char* Body() const { return stored_ + kActivityHeadBytes; }
    // A number of the body at a byte offset of its kind's layout.
    double Number(std::size_t offset) const {
        double value;
        std::memcpy(&value, Body() + offset, sizeof value);
        return value;
    }
    // The stream bytes of this activity.
    std::string_view Stored() const { return {stored_, StoredActivitySize(Kind())}; }
    // Where they start, without reading them (to fetch them ahead).
    const char* Address() const { return stored_; }

    // The whole record; every byte the stream does not hold is zero.
    ActivityRecord Record() const {
        ActivityRecord record;
        std::memset(&record, 0, sizeof record);
        DecodeInto(record);
        return record;
    }
    operator ActivityRecord() const { return Record(); }  // NOLINT: a view stands for its record
    // Overwrites the kind, item, date and body of `record`, leaving the body's
    // bytes past this kind's as they were: for a record reused row by row.
    void DecodeInto(ActivityRecord& record) const {
        record.kind = Kind();
        record.itemIndex = item_;
        std::memcpy(record.date, stored_ + 2, kDateFileBytes);
        std::memset(record.date + kDateFileBytes, 0, sizeof record.date - kDateFileBytes);
        std::memcpy(record.body, Body(), BodySize(record.kind));
    }

private:
    const char* stored_;
    int item_;
};

class ActivityList {
public:
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = ActivityView;
        using difference_type = std::ptrdiff_t;
        using reference = ActivityView;
        using pointer = void;

        Iterator() = default;
        Iterator(const char* at, int item) : at_(at), item_(item) {}
        ActivityView operator*() const { return {at_, item_}; }
        Iterator& operator++() {
            at_ += StoredActivitySize(static_cast<std::uint8_t>(at_[1]));
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.at_ == b.at_; }

    private:
        const char* at_ = nullptr;
        int item_ = 0;
    };

    ActivityList() = default;
    // The records' kinds, dates and bodies, in order. May throw std::bad_alloc.
    template <typename It>
    ActivityList(It first, It last) {
        for (; first != last; ++first)
            push_back(*first);
    }
    ActivityList(std::initializer_list<ActivityRecord> records)
        : ActivityList(records.begin(), records.end()) {}
    // An empty list that takes its storage from `arena` while it lasts.
    explicit ActivityList(std::shared_ptr<ActivityArena> arena) : bytes_(std::move(arena)) {}

    Iterator begin() const { return {bytes_.data(), item_}; }
    Iterator end() const { return {bytes_.data() + bytes_.size(), item_}; }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // The activity at `position`, found by walking from the first: for a
    // single lookup, never for a loop over the list.
    ActivityRecord At(std::size_t position) const;

    // The whole-table position of the item the list belongs to, which every
    // view reports as its itemIndex.
    int ItemIndex() const { return item_; }
    void SetItemIndex(int item) { item_ = item; }

    // The activities' stream bytes, in order (no group marks).
    std::string_view StreamBytes() const { return {bytes_.data(), bytes_.size()}; }
    // The block holding those bytes when they lie where a load put them
    // (pin it to read them there for as long as wanted), else nothing.
    std::shared_ptr<const ActivityArena> Storage() const { return bytes_.Arena(); }
    // Room for `bytes` more stream bytes. May throw std::bad_alloc.
    void ReserveBytes(std::size_t bytes) { bytes_.Reserve(bytes_.size() + bytes); }
    // Appends the stream bytes of `count` activities, read and checked by
    // the caller. May throw std::bad_alloc, leaving the list as it was.
    void AppendStored(std::string_view stored, std::size_t count = 1) {
        bytes_.Append(stored.data(), stored.size());
        count_ += count;
    }
    // Appends the record's kind, date and body. May throw std::bad_alloc,
    // leaving the list as it was.
    void push_back(const ActivityRecord& record);

    // Removes the first activity `match` is true of; true when one went.
    template <typename Match>
    bool RemoveFirst(Match match) {
        for (Iterator it = begin(); it != end(); ++it) {
            const ActivityView a = *it;
            if (!match(a))
                continue;
            const auto from = static_cast<std::size_t>(a.Stored().data() - bytes_.data());
            bytes_.Erase(from, a.Stored().size());
            --count_;
            return true;
        }
        return false;
    }

    // Removes every activity `match` is true of, keeping the order of the
    // rest; the number removed. Never throws.
    template <typename Match>
    std::size_t RemoveIf(Match match) {
        std::size_t at = 0;
        for (; at < bytes_.size(); at += ActivityView(bytes_.data() + at, item_).Stored().size()) {
            if (match(ActivityView(bytes_.data() + at, item_)))
                break;
        }
        if (at == bytes_.size())
            return 0;
        char* bytes = bytes_.Writable();
        std::size_t kept = at;
        std::size_t removed = 1;
        at += ActivityView(bytes + at, item_).Stored().size();
        while (at < bytes_.size()) {
            const ActivityView a(bytes + at, item_);
            const std::size_t size = a.Stored().size();
            if (match(a)) {
                ++removed;
            } else {
                std::memmove(bytes + kept, bytes + at, size);
                kept += size;
            }
            at += size;
        }
        bytes_.Shrink(kept);
        count_ -= removed;
        return removed;
    }

    // Hands each activity to `change` as a whole record; a record it changes
    // (returning true) is stored back, its kind as it was. true when any
    // changed. Never throws.
    template <typename Change>
    bool Update(Change change) {
        bool any = false;
        for (std::size_t at = 0; at < bytes_.size();) {
            ActivityRecord record = ActivityView(bytes_.data() + at, item_).Record();
            const std::uint8_t kind = record.kind;
            if (change(record)) {
                char* stored = bytes_.Writable() + at;
                std::memcpy(stored + 2, record.date, kDateFileBytes);
                std::memcpy(stored + kActivityHeadBytes, record.body, BodySize(kind));
                any = true;
            }
            at += StoredActivitySize(kind);
        }
        return any;
    }

private:
    ArenaBytes bytes_;
    std::size_t count_ = 0;
    int item_ = 0;
};

}  // namespace tavrin
