// The query result behind a table's shown list: copies of the records that
// match the criteria, in shown order, each with its position in the whole
// table. The table owns it and keeps it in step after every change; it never
// sees the table except through the spans handed to it.
//
// A record matches when at least one criterion field is given and every one
// given equals the record's, ignoring case. Run, Reserve and Reorder may throw
// std::bad_alloc and then change nothing; Rebuild cannot fail once room for
// the whole table is reserved, so a table can change and rebuild in one step.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "data/FixedText.h"
#include "data/Matching.h"
#include "data/OperationResults.h"
#include "data/Sorting.h"

namespace tavrin {

template <typename Record>
class QueryResult {
public:
    // `fields` are the criteria; they must outlive the result.
    explicit QueryResult(std::span<const TextFieldRef> fields)
        : fields_(fields), criteria_(ZeroRecord<Record>()) {}

    bool IsActive() const { return active_; }
    const Record& Criteria() const { return criteria_; }
    // The matches themselves, read-only, valid until the next change.
    std::span<const Record> Records() const { return records_; }

    // The shown list: the matches while a query is in force, else `table`.
    std::span<const Record> Shown(std::span<const Record> table) const {
        if (active_)
            return records_;
        return table;
    }

    // The whole-table position of a row of the shown list over a table of
    // `tableSize` records, or -1.
    int ShownToTable(int row, std::size_t tableSize) const {
        if (row < 0)
            return kNotFound;
        std::size_t r = static_cast<std::size_t>(row);
        if (active_)
            return r < positions_.size() ? positions_[r] : kNotFound;
        return r < tableSize ? row : kNotFound;
    }

    // Puts a query of `criteria` in force over `table`.
    void Run(std::span<const Record> table, const Record& criteria) {
        std::vector<Record> records;
        std::vector<int> positions;
        Collect(table, criteria, records, positions);
        records_.swap(records);
        positions_.swap(positions);
        criteria_ = criteria;
        active_ = true;
    }

    // Ends the query and gives its memory back.
    void End() {
        active_ = false;
        std::vector<Record>().swap(records_);
        std::vector<int>().swap(positions_);
    }

    // Drops the matches but keeps a query in force (it shows nothing until
    // rebuilt) and the room reserved.
    void Forget() {
        records_.clear();
        positions_.clear();
    }

    // Room for the matches over a table of `tableSize` records, so that the
    // next Rebuild cannot fail; nothing when no query is in force.
    void Reserve(std::size_t tableSize) {
        if (!active_)
            return;
        records_.reserve(tableSize);
        positions_.reserve(tableSize);
    }

    // Runs the query in force over `table` again. Needs room for the whole
    // table (Reserve), or a result that can only shrink.
    void Rebuild(std::span<const Record> table) {
        if (!active_)
            return;
        records_.clear();
        positions_.clear();
        Collect(table, criteria_, records_, positions_);
    }

    // For changes that leave every criterion field alone: the same records
    // match, only their copies need the new values.
    void Refresh(std::span<const Record> table) {
        if (!active_)
            return;
        for (std::size_t k = 0; k < records_.size(); ++k)
            records_[k] = table[static_cast<std::size_t>(positions_[k])];
    }

    // Refreshes only the copy of the record at whole-table `position` (an
    // activity changes one item, and copying every match for it would make a
    // run over many selected rows quadratic). `hint` is the shown row it is
    // likely at; any other row is looked for.
    void RefreshPosition(std::span<const Record> table, int position, int hint = -1) {
        if (!active_)
            return;
        if (hint >= 0 && static_cast<std::size_t>(hint) < positions_.size() &&
            positions_[static_cast<std::size_t>(hint)] == position) {
            records_[static_cast<std::size_t>(hint)] = table[static_cast<std::size_t>(position)];
            return;
        }
        for (std::size_t k = 0; k < positions_.size(); ++k)
            if (positions_[k] == position)
                records_[k] = table[static_cast<std::size_t>(position)];
    }

    // Rearranges the matches by `order`, a permutation of Records() as the
    // sort orders give; an order of another size leaves them alone.
    void Reorder(const std::vector<std::size_t>& order) {
        std::vector<Record> records = records_;
        std::vector<int> positions = positions_;
        ApplyOrder(records, order);
        ApplyOrder(positions, order);
        records_.swap(records);
        positions_.swap(positions);
    }

private:
    void Collect(std::span<const Record> table, const Record& criteria,
                 std::vector<Record>& records, std::vector<int>& positions) const {
        // Without a criterion nothing matches; no need to look.
        if (!HasCriterion(&criteria, fields_))
            return;
        for (std::size_t i = 0; i < table.size(); ++i) {
            if (!MatchesCriteria(&table[i], &criteria, fields_, MatchRule::kExact))
                continue;
            records.push_back(table[i]);
            positions.push_back(static_cast<int>(i));
        }
    }

    std::span<const TextFieldRef> fields_;
    bool active_ = false;
    Record criteria_;
    std::vector<Record> records_;
    std::vector<int> positions_;  // table position of each match
};

}  // namespace tavrin
