// CommandMap: one table from command ids (menu items, toolbar buttons and
// accelerators alike) to the member that handles them, read both by routing
// (Run) and by enabling (CanRun), so the two can never disagree.
//
// A view or the frame keeps one static map of its own class and answers the
// frame's CanHandle/HandleCommand from it. An entry may name a second member
// that says whether the command can run now; without one it always can.
#pragma once

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace tavrin {

template <typename Owner>
class CommandMap {
public:
    using Action = std::function<void(Owner&, int id)>;
    using Condition = std::function<bool(const Owner&)>;

    // One line of the table: every id in `ids` runs the same handler.
    struct Entry {
        std::vector<int> ids;
        Action run;
        Condition enabled;
    };

    // `handler` takes no argument: the ids of the entry are synonyms.
    static Entry On(std::initializer_list<int> ids, void (Owner::*handler)(),
                    bool (Owner::*enabled)() const = nullptr) {
        return Entry{ids, [handler](Owner& owner, int) { (owner.*handler)(); }, Wrap(enabled)};
    }
    // `handler` is told which of the entry's ids was chosen.
    static Entry OnId(std::initializer_list<int> ids, void (Owner::*handler)(int),
                      bool (Owner::*enabled)() const = nullptr) {
        return Entry{ids, [handler](Owner& owner, int id) { (owner.*handler)(id); }, Wrap(enabled)};
    }

    CommandMap(std::initializer_list<Entry> entries) : entries_(entries) {
        for (std::size_t e = 0; e < entries_.size(); ++e) {
            for (int id : entries_[e].ids) {
                index_.emplace_back(id, e);
            }
        }
        std::sort(index_.begin(), index_.end());
    }

    // True when `id` is in the table and its condition holds for `owner`.
    bool CanRun(const Owner& owner, int id) const {
        const Entry* entry = Find(id);
        return entry != nullptr && (!entry->enabled || entry->enabled(owner));
    }

    // Runs the handler of `id`; false (nothing run) when CanRun is false.
    bool Run(Owner& owner, int id) const {
        if (!CanRun(owner, id)) {
            return false;
        }
        Find(id)->run(owner, id);
        return true;
    }

private:
    static Condition Wrap(bool (Owner::*enabled)() const) {
        if (enabled == nullptr) {
            return {};
        }
        return [enabled](const Owner& owner) { return (owner.*enabled)(); };
    }

    const Entry* Find(int id) const {
        auto it =
            std::lower_bound(index_.begin(), index_.end(), std::pair<int, std::size_t>(id, 0));
        if (it == index_.end() || it->first != id) {
            return nullptr;
        }
        return &entries_[it->second];
    }

    std::vector<Entry> entries_;
    std::vector<std::pair<int, std::size_t>> index_;  // id -> entry, sorted by id
};

}  // namespace tavrin
