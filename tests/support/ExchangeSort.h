// The exchange sort that the list orderings are defined by, taken literally:
// quadratic, so only tests (as the oracle) and benchmarks (as the baseline)
// use it.
#pragma once

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "data/FixedText.h"
#include "data/Records.h"
#include "data/Sorting.h"

namespace tavrin::testing {

// For i from 0 to n-2, for j from i+1 to n-1: exchange when the key's
// condition holds for (element i, element j).
template <typename T, typename SwapWhen>
void ExchangeSort(std::vector<T>& values, SwapWhen swapWhen) {
    std::size_t n = values.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            if (swapWhen(values[i], values[j]))
                std::swap(values[i], values[j]);
        }
    }
}

// The conditions of every key.
inline void ExchangeSortVendors(std::vector<VendorRecord>& vendors, int key) {
    ExchangeSort(vendors, [key](const VendorRecord& i, const VendorRecord& j) {
        return CompareVendorKey(i, j, key) > 0;
    });
}

inline void ExchangeSortItems(std::vector<ItemRecord>& items, int key) {
    ExchangeSort(items, [key](const ItemRecord& i, const ItemRecord& j) {
        return CompareItemKey(j, i, key) < 0;
    });
}

inline void ExchangeSortActivities(std::vector<ActivityRecord>& activities, int key,
                                   std::span<const ItemRecord> allItems) {
    DateTextReader reader;
    ExchangeSort(activities, [&](const ActivityRecord& i, const ActivityRecord& j) {
        switch (key) {
            case kActivityByItemName:
                return CompareNoCase(ActivityItemName(i, allItems), ActivityItemName(j, allItems)) >
                       0;
            case kActivityByKind:
                return i.kind >= j.kind;
            case kActivityByDate:
                return reader.Read(i) <= reader.Read(j);
            default:
                return false;
        }
    });
}

}  // namespace tavrin::testing
