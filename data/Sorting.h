// The sort keys of vendors, items and activities and the one ordering rule
// they share.
//
// Text and number keys sort ascending and keep equal elements in their earlier
// order (a stable sort). The activity keys 5 (kind) and 6 (date, latest first)
// order by the key and put elements that compare equal in the reverse of their
// order before the sort, which is what the program has always shown. Every
// ordering is O(n log n). An order is a permutation: element k of the result
// is element order[k] of the input. An unknown key gives an empty order.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/ActivityCopies.h"
#include "data/ActivityList.h"
#include "data/Dates.h"
#include "data/Records.h"

namespace tavrin {

// Sort keys.
enum VendorSortKey {
    kVendorByName = 0,
    kVendorById,
    kVendorByContact,
    kVendorByCity,
    kVendorByState,
    kVendorByZip
};
enum ItemSortKey {
    kItemByName = 0,
    kItemByNumber,
    kItemByPrimaryVendor,
    kItemBySecondaryVendor,
    kItemByQuantityInStock
};
enum ActivitySortKey { kActivityByItemName = 0, kActivityByKind = 5, kActivityByDate = 6 };
constexpr int kFirstCustomerSortKey = 7;
constexpr int kLastCustomerSortKey = 13;

bool IsVendorSortKey(int key);
bool IsItemSortKey(int key);
bool IsActivitySortKey(int key);

// An activity's date as the sorts and queries read it; a date text that does
// not read is a value of its own, earlier than every date.
struct ActivityDate {
    bool readable = false;
    std::time_t time = 0;
    friend auto operator<=>(const ActivityDate&, const ActivityDate&) = default;
};

// Reads activity dates with one mktime per distinct day (see DateReader).
// Never throws.
class DateTextReader {
public:
    ActivityDate Read(std::string_view text);
    ActivityDate Read(const ActivityRecord& activity);
    ActivityDate Read(ActivityView activity) { return Read(activity.DateField()); }
    ActivityDate Read(ActivityCopy activity) { return Read(activity.DateField()); }
    // The date as the lists show it: "%02d/%02d/%04d" when the text reads,
    // else the text itself. Valid until the next call.
    std::string_view ListText(const ActivityRecord& activity);
    // The day itself, or nullptr when the date does not read.
    const DateReader::Day* Day(const ActivityRecord& activity);
    const DateReader::Day* Day(ActivityView activity) { return days_.Read(activity.DateField()); }
    const DateReader::Day* Day(ActivityCopy activity) { return days_.Read(activity.DateField()); }
    const DateReader& Days() const { return days_; }

private:
    DateReader days_;
};

// The text of an activity's date field (at most 19 characters).
std::string_view ActivityDateField(const ActivityRecord& activity);

// Three-way comparisons of one key (negative, 0, positive), as the exchange
// conditions use them. An activity's item name comes from `allItems` by its
// itemIndex (empty when the index is outside it).
int CompareVendorKey(const VendorRecord& a, const VendorRecord& b, int key);
int CompareItemKey(const ItemRecord& a, const ItemRecord& b, int key);
std::string_view ActivityItemName(const ActivityRecord& a, std::span<const ItemRecord> allItems);

std::vector<std::size_t> VendorOrder(std::span<const VendorRecord> vendors, int key);
std::vector<std::size_t> ItemOrder(std::span<const ItemRecord> items, int key);
std::vector<std::size_t> ActivityOrder(std::span<const ActivityRecord> activities, int key,
                                       std::span<const ItemRecord> allItems);
// The same order of the table's own activities (a listing's index), in
// 32-bit positions: a listing's index is large, and so is its order.
using ActivityPositions = std::vector<std::uint32_t>;
ActivityPositions ActivityOrder(std::span<const ActivityView> activities, int key,
                                std::span<const ItemRecord> allItems);
// The same order of copies, read where they lie.
ActivityPositions ActivityOrder(const ActivityCopies& activities, int key,
                                std::span<const ItemRecord> allItems);

// The stable order of texts as CompareNoCase compares them. Each text is
// folded to lower case once, not at every comparison; texts already in order
// give the identity after one pass.
std::vector<std::size_t> NoCaseTextOrder(std::span<const std::string_view> texts);

// true when `order` leaves every element where it is.
bool IsIdentity(const std::vector<std::size_t>& order);

// Rearranges `values` by `order` (from one of the functions above); an order
// of another size (an unknown key's) leaves them alone. May throw
// std::bad_alloc, leaving them alone.
template <typename T>
void ApplyOrder(std::vector<T>& values, const std::vector<std::size_t>& order) {
    if (order.size() != values.size())
        return;
    std::vector<T> sorted;
    sorted.reserve(values.size());
    for (std::size_t from : order)
        sorted.push_back(std::move(values[from]));
    values.swap(sorted);
}

// The same without a second copy of `values`, following each cycle of the
// permutation; `order` is used up (it ends as the identity). Never throws.
template <typename T, typename Position>
void ApplyOrderInPlace(std::vector<T>& values, std::vector<Position>& order) {
    if (order.size() != values.size())
        return;
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (order[start] == start)
            continue;
        T first = std::move(values[start]);
        std::size_t at = start;
        while (order[at] != start) {
            const std::size_t from = order[at];
            values[at] = std::move(values[from]);
            order[at] = static_cast<Position>(at);
            at = from;
        }
        values[at] = std::move(first);
        order[at] = static_cast<Position>(at);
    }
}

}  // namespace tavrin
