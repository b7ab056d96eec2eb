// The changes a table made since its files (and the journal beside them)
// last held it, as record images at whole-table positions, in the order they
// were made. Replayed over the files' records in that order they give the
// table as it stands. A change that is not worth describing record by record
// (a sort that moves everything, a restore, a purge) leaves the log
// untracked: the table must then be written whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

enum class ChangeKind : std::uint8_t {
    kVendorInsert = 1,
    kVendorReplace = 2,
    kVendorRemove = 3,
    kItemInsert = 4,  // with an empty activity list
    kItemReplace = 5,
    kItemRemove = 6,  // with its activity list
    kActivitiesAppend = 7,
    kActivitiesReplace = 8,
    kCustomerInsert = 9,
    kCustomerReplace = 10,
    kCustomerRemove = 11,
};

// One change: the position it applies at and, for inserts, replacements and
// activities, the record bytes (stored activities for the two activity kinds,
// `count` of them).
struct RecordChange {
    ChangeKind kind{};
    std::uint32_t position = 0;
    std::uint32_t count = 0;
    std::string bytes;
};

// Whether a change belongs to the vendor table.
constexpr bool IsVendorChange(ChangeKind kind) {
    return kind <= ChangeKind::kVendorRemove;
}

class ChangeLog {
public:
    // Never throws: without memory for the change the log turns untracked.
    void Add(ChangeKind kind, std::size_t position, std::string_view bytes = {},
             std::uint32_t count = 0) noexcept {
        if (untracked_)
            return;
        try {
            changes_.push_back(
                {kind, static_cast<std::uint32_t>(position), count, std::string(bytes)});
        } catch (...) {
            Untrack();
        }
    }
    void Untrack() noexcept {
        untracked_ = true;
        std::vector<RecordChange>().swap(changes_);
    }
    // After a load or a write: nothing pending; `tracked` false when the
    // table is not its files' records (a load that mended or applied a
    // journal), so that the next write is whole.
    void Reset(bool tracked) noexcept {
        std::vector<RecordChange>().swap(changes_);
        untracked_ = !tracked;
    }
    // After the pending changes went into the journal.
    void Clear() noexcept { std::vector<RecordChange>().swap(changes_); }

    bool Tracked() const { return !untracked_; }
    std::span<const RecordChange> Changes() const { return changes_; }

private:
    std::vector<RecordChange> changes_;
    bool untracked_ = true;  // a table not yet loaded is no file's image
};

}  // namespace tavrin
