// Finds a changed record again after the refill that follows its change.
//
// A refill may re-read the data files and re-sort the list by its key, so the
// record's row number says nothing about where it is now. Records are told
// apart byte for byte; among byte-identical copies, which copy it was (the
// first, the second, ...) survives every re-sort, since all sorting is stable
// and identical records share every sort key.
#pragma once

#include <cstring>
#include <span>

namespace tavrin {

template <typename Record>
struct RecordPlace {
    Record record;
    int copy = 0;  // how many identical records come before it
};

template <typename Record>
[[nodiscard]] bool SameRecord(const Record& a, const Record& b) {
    return std::memcmp(&a, &b, sizeof(Record)) == 0;
}

// The place of records[index], which must be a valid index.
template <typename Record>
[[nodiscard]] RecordPlace<Record> PlaceOf(std::span<const Record> records, std::size_t index) {
    RecordPlace<Record> place{records[index], 0};
    for (std::size_t i = 0; i < index; ++i) {
        if (SameRecord(records[i], place.record)) {
            ++place.copy;
        }
    }
    return place;
}

// Where that record is in `records` now, or -1 when it is not there (a query
// it no longer matches, say).
template <typename Record>
[[nodiscard]] int FindPlace(std::span<const Record> records, const RecordPlace<Record>& place) {
    int copy = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (SameRecord(records[i], place.record) && copy++ == place.copy) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace tavrin
