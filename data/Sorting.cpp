/*
 * Orders vendors, items and activities by a chosen key, giving back positions rather than moving
 * records. Text keys go through NoCaseTextOrder, which sorts folded copies unless the texts are
 * already in order. Activity keys are first turned into small integers (name ranks, kinds or date
 * ranks) and then counted into place, with a comparison sort as the fallback for dates. Vendors
 * and items keep table order among equal keys, while activities by kind or date come in reverse
 * order among equals. The date reader keeps the days it has read, and the date ranking depends on
 * their numbers.
 */
#include "data/Sorting.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <numeric>

#include "data/Dates.h"
#include "data/FixedText.h"

namespace tavrin {
namespace {

// Any key not listed falls to the zip, so a caller that needs unknown keys refused has to test
// IsVendorSortKey first, as VendorOrder does.
std::string_view VendorKeyText(const VendorRecord& v, int key) {
    switch (key) {
        case kVendorByName:
            return FieldText(v.vendorName);
        case kVendorById:
            return FieldText(v.vendorId);
        case kVendorByContact:
            return FieldText(v.primaryContact);
        case kVendorByCity:
            return FieldText(v.primaryCity);
        case kVendorByState:
            return FieldText(v.primaryState);
        default:
            return FieldText(v.primaryZip);
    }
}

// Holds only the text keys. The item number and the quantity must be dealt with before the call,
// or they would be ordered by secondary vendor.
std::string_view ItemKeyText(const ItemRecord& item, int key) {
    switch (key) {
        case kItemByName:
            return FieldText(item.itemName);
        case kItemByPrimaryVendor:
            return FieldText(item.primaryVendor);
        default:
            return FieldText(item.secondaryVendor);
    }
}

// A strict weak order on doubles: NaN (which a damaged file can hold) counts
// as larger than every number and equal to itself.
int CompareNumber(double a, double b) {
    bool aNan = std::isnan(a);
    bool bNan = std::isnan(b);
    // With a NaN on either side the flags decide: NaN against 5 gives 1 - 0 = 1, 5 against NaN
    // gives -1, and two NaNs give 0. Without this, NaN would compare equal to every number and the
    // sort's ordering rule would be broken.
    if (aNan || bNan)
        return static_cast<int>(aNan) - static_cast<int>(bNan);
    return a < b ? -1 : (b < a ? 1 : 0);
}

std::vector<std::size_t> Identity(std::size_t n) {
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    return order;
}

// `less` is given two positions, not two records, so it has to look the values up itself.
// Positions with equal values stay in rising order.
template <typename Less>
std::vector<std::size_t> StableOrder(std::size_t n, Less less) {
    std::vector<std::size_t> order = Identity(n);
    std::stable_sort(order.begin(), order.end(), less);
    return order;
}

// Texts folded to lower case and padded with zeros to one width: memcmp of
// two keys orders them as CompareNoCase orders the texts (a field holds no
// zero byte, so a shorter text's padding comes before any letter). The first
// eight bytes, big-endian in one integer, settle most comparisons.
class FoldedKeys {
public:
    explicit FoldedKeys(std::span<const std::string_view> texts) {
        for (std::string_view t : texts)
            width_ = std::max(width_, t.size());
        // At least eight bytes per key, because the head below is read from the first eight
        // whatever the length of the texts.
        width_ = std::max<std::size_t>(width_, 8);
        bytes_.assign(texts.size() * width_, 0);
        heads_.resize(texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            unsigned char* key = &bytes_[i * width_];
            for (std::size_t k = 0; k < texts[i].size(); ++k) {
                auto c = static_cast<unsigned char>(texts[i][k]);
                // Only A to Z are folded; other bytes, accented letters included, are kept as they
                // are.
                key[k] = (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
            }
            // The first byte ends up highest, so comparing two heads as integers agrees with
            // comparing their bytes from the left. "Ab" folds to 61 62 and six zeros, giving the
            // head 0x6162000000000000.
            std::uint64_t head = 0;
            for (std::size_t k = 0; k < 8; ++k)
                head = (head << 8) | key[k];
            heads_[i] = head;
        }
    }

    int Compare(std::size_t a, std::size_t b) const {
        if (heads_[a] != heads_[b])
            return heads_[a] < heads_[b] ? -1 : 1;
        return std::memcmp(&bytes_[a * width_ + 8], &bytes_[b * width_ + 8], width_ - 8);
    }

private:
    std::size_t width_ = 0;
    std::vector<unsigned char> bytes_;
    std::vector<std::uint64_t> heads_;
};

// Ranks of the item names: equal (ignoring case) names share a rank, a later
// name has a higher one, and the empty name (that of an activity whose item
// is outside the table, too) has rank 0.
std::vector<std::uint32_t> ItemNameRanks(std::span<const ItemRecord> allItems) {
    std::vector<std::string_view> names;
    names.reserve(allItems.size());
    for (const ItemRecord& item : allItems)
        names.push_back(FieldText(item.itemName));
    // The names are sorted once and the ranks handed out along that order, so that activities can
    // later be ordered by integer without comparing names again.
    std::vector<std::size_t> order = NoCaseTextOrder(names);
    std::vector<std::uint32_t> ranks(allItems.size(), 0);
    std::uint32_t rank = 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::size_t i = order[k];
        // Empty names sort to the front and keep the 0 they were given at the start.
        if (names[i].empty())
            continue;
        // The test for rank 0 gives the first non-empty name rank 1, and also keeps order[k - 1]
        // from being read at k = 0. The names "", "Bolt", "bolt", "Nut" get the ranks 0, 1, 1, 2.
        if (rank == 0 || CompareNoCase(names[order[k - 1]], names[i]) != 0)
            ++rank;
        ranks[i] = rank;
    }
    return ranks;
}

// Positions in order of their small key, equal keys in the order given
// (`reversed`: in the reverse order). A counting sort: O(n + keys).
ActivityPositions CountingOrder(const std::vector<std::uint32_t>& keys, std::uint32_t keyCount,
                                bool reversed) {
    // Every key must be below keyCount, since it indexes this array at k + 1. The extra slot lets
    // the counts be stored one place up, so that the running sum leaves in start[k] the number of
    // smaller keys, which is the first place for key k.
    std::vector<std::size_t> start(static_cast<std::size_t>(keyCount) + 1, 0);
    for (std::uint32_t k : keys)
        ++start[k + 1];
    for (std::size_t k = 1; k < start.size(); ++k)
        start[k] += start[k - 1];
    ActivityPositions order(keys.size());
    const std::size_t n = keys.size();
    // For keys {2, 0, 2} and keyCount 3, start becomes {0, 1, 1, 3}. Going forward the result is
    // {1, 0, 2}; reversed it is {1, 2, 0}, as only the order among equal keys changes.
    for (std::size_t step = 0; step < n; ++step) {
        const std::size_t i = reversed ? n - 1 - step : step;
        // The increment moves the key's start on, so that the next activity with the same key goes
        // into the following place.
        order[start[keys[i]]++] = static_cast<std::uint32_t>(i);
    }
    return order;
}

// These overloads give ActivityOrderOf one way to ask a record, a view or a copy for its item and
// kind, so a further way of holding activities needs its own pair.
int ItemIndexOf(const ActivityRecord& a) {
    return a.itemIndex;
}
int ItemIndexOf(ActivityView a) {
    return a.ItemIndex();
}
int ItemIndexOf(ActivityCopy a) {
    return a.ItemIndex();
}
std::uint8_t KindOf(ActivityCopy a) {
    return a.Kind();
}
std::uint8_t KindOf(const ActivityRecord& a) {
    return a.kind;
}
std::uint8_t KindOf(ActivityView a) {
    return a.Kind();
}

// The activity orders over any way of holding activities: `at(i)` is the
// i-th activity.
template <typename At>
ActivityPositions ActivityOrderOf(std::size_t n, int key, std::span<const ItemRecord> allItems,
                                  At at) {
    switch (key) {
        case kActivityByItemName: {
            const std::vector<std::uint32_t> ranks = ItemNameRanks(allItems);
            std::vector<std::uint32_t> keys(n);
            std::uint32_t top = 0;
            for (std::size_t i = 0; i < n; ++i) {
                const int item = ItemIndexOf(at(i));
                // An index that is negative or past the table takes rank 0 and so sorts with the
                // empty names, instead of reading outside `ranks`.
                keys[i] = item >= 0 && static_cast<std::size_t>(item) < ranks.size()
                              ? ranks[static_cast<std::size_t>(item)]
                              : 0;
                top = std::max(top, keys[i]);
            }
            // The keys run from 0 to top, hence top + 1 of them. Activities with the same item
            // name stay in the order given.
            return CountingOrder(keys, top + 1, false);
        }
        case kActivityByKind: {
            std::vector<std::uint32_t> keys(n);
            for (std::size_t i = 0; i < n; ++i)
                keys[i] = KindOf(at(i));
            // The kind is one byte, so 256 counters cover any value, even one that is not a known
            // kind.
            return CountingOrder(keys, 256, true);
        }
        case kActivityByDate: {
            // Latest first, equal dates in reverse. A listing has a few
            // thousand days: rank them, then count the activities into place.
            DateTextReader reader;
            std::vector<std::uint32_t> numbers(n);
            bool numbered = true;
            // Stops at the first day without a number, since one such day rules out the ranking
            // and sends the whole list to the comparison sort further down.
            for (std::size_t i = 0; i < n && numbered; ++i) {
                const DateReader::Day* day = reader.Day(at(i));
                // A date that does not read gets a mark different from kNoNumber, so that it
                // doesn't end the numbering. The mark is past the end of `rank` and is replaced by
                // the last rank below.
                numbers[i] = day ? day->number : DateReader::kNoNumber - 1;
                numbered = !day || day->number != DateReader::kNoNumber;
            }
            if (numbered) {
                const std::vector<std::time_t>& times = reader.Days().TimesByNumber();
                std::vector<std::uint32_t> byTime(times.size());
                std::iota(byTime.begin(), byTime.end(), 0u);
                // Days of equal time may come out either way round here, as they are given the
                // same rank afterwards.
                std::sort(byTime.begin(), byTime.end(),
                          [&](std::uint32_t a, std::uint32_t b) { return times[a] > times[b]; });
                // Days of the same time (2/30 and 3/2) share a rank; a date
                // that does not read comes after every day.
                std::vector<std::uint32_t> rank(times.size());
                std::uint32_t next = 0;
                for (std::size_t k = 0; k < byTime.size(); ++k) {
                    if (k > 0 && times[byTime[k]] != times[byTime[k - 1]])
                        ++next;
                    rank[byTime[k]] = next;
                }
                // For times {100, 300, 100} the ranks are {1, 0, 1} and unreadable dates get 2.
                // When no date could be read there are no ranks at all, and every activity shares
                // 0.
                const std::uint32_t unreadable = times.empty() ? 0 : next + 1;
                for (std::uint32_t& number : numbers)
                    number = number < rank.size() ? rank[number] : unreadable;
                // The ranks already run from the latest day to the earliest, so `reversed` affects
                // only activities of equal rank.
                return CountingOrder(numbers, unreadable + 1, true);
            }
            // Without numbers: with the position as the last key the order
            // is total, so any sort gives the one result.
            struct Keyed {
                std::int64_t time;
                std::size_t position;
            };
            std::vector<Keyed> keyed(n);
            for (std::size_t i = 0; i < n; ++i) {
                // Reads each date afresh, because the numbering may have stopped partway. The
                // smallest possible time puts unreadable dates at the end of the descending order,
                // as in the ranked way.
                const ActivityDate d = reader.Read(at(i));
                keyed[i] = {d.readable ? static_cast<std::int64_t>(d.time)
                                       : std::numeric_limits<std::int64_t>::min(),
                            i};
            }
            std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
                return a.time != b.time ? a.time > b.time : a.position > b.position;
            });
            ActivityPositions order(n);
            for (std::size_t k = 0; k < n; ++k)
                order[k] = static_cast<std::uint32_t>(keyed[k].position);
            return order;
        }
        default:
            // An unknown key gives an empty order even when there are activities, so the result
            // can't be used as a list of positions without checking the key or the size.
            return {};
    }
}

}  // namespace

// A range test: it holds only while the vendor keys are consecutive from name to zip, so a new key
// has to be placed between those two.
bool IsVendorSortKey(int key) {
    return key >= kVendorByName && key <= kVendorByZip;
}
bool IsItemSortKey(int key) {
    return key >= kItemByName && key <= kItemByQuantityInStock;
}
bool IsActivitySortKey(int key) {
    return key == kActivityByItemName || key == kActivityByKind || key == kActivityByDate;
}

// An empty order counts as the identity.
bool IsIdentity(const std::vector<std::size_t>& order) {
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (order[k] != k)
            return false;
    }
    return true;
}

std::vector<std::size_t> NoCaseTextOrder(std::span<const std::string_view> texts) {
    std::vector<std::size_t> order = Identity(texts.size());
    // Texts in order (as files are written) need no folded keys: neighbours
    // mostly differ in their first letters.
    bool inOrder = true;
    // Equal neighbours count as in order, so the positions returned unchanged are also the stable
    // result.
    for (std::size_t i = 1; i < texts.size() && inOrder; ++i)
        inOrder = CompareNoCase(texts[i - 1], texts[i]) <= 0;
    if (inOrder)
        return order;
    // Folding is done once per text here rather than in each comparison of the sort.
    const FoldedKeys keys(texts);
    // The position breaks ties, so the unstable sort gives the stable order.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int c = keys.Compare(a, b);
        return c != 0 ? c < 0 : a < b;
    });
    return order;
}

std::string_view ActivityDateField(const ActivityRecord& activity) {
    return FieldText(activity.date, kDateCapacity);
}

ActivityDate DateTextReader::Read(std::string_view text) {
    ActivityDate date;
    // A null day means the text is no date; `readable` then isn't set here, and callers must test
    // it before using the time.
    if (const DateReader::Day* day = days_.Read(text)) {
        date.readable = true;
        date.time = day->time;
    }
    return date;
}

ActivityDate DateTextReader::Read(const ActivityRecord& activity) {
    return Read(ActivityDateField(activity));
}

const DateReader::Day* DateTextReader::Day(const ActivityRecord& activity) {
    return days_.Read(ActivityDateField(activity));
}

// Falls back to the stored text when the date does not read, so that a list still shows what was
// entered. The result is only a view, either of the day's text or of the activity's own field, and
// must not outlive what it points to.
std::string_view DateTextReader::ListText(const ActivityRecord& activity) {
    const std::string_view stored = ActivityDateField(activity);
    if (const DateReader::Day* day = days_.Read(stored))
        return {day->listText, day->listLength};
    return stored;
}

int CompareVendorKey(const VendorRecord& a, const VendorRecord& b, int key) {
    return CompareNoCase(VendorKeyText(a, key), VendorKeyText(b, key));
}

int CompareItemKey(const ItemRecord& a, const ItemRecord& b, int key) {
    // Compared as numbers, so that 9 comes before 10, which as text would be the other way round.
    if (key == kItemByNumber) {
        long x = ParseLong(FieldText(a.itemNumber));
        long y = ParseLong(FieldText(b.itemNumber));
        // Compared rather than subtracted, because the difference of two longs can overflow.
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (key == kItemByQuantityInStock)
        return CompareNumber(a.quantityInStock, b.quantityInStock);
    return CompareNoCase(ItemKeyText(a, key), ItemKeyText(b, key));
}

std::string_view ActivityItemName(const ActivityRecord& a, std::span<const ItemRecord> allItems) {
    // The sign is tested before the cast, as a negative index would turn into a huge unsigned one.
    if (a.itemIndex < 0 || static_cast<std::size_t>(a.itemIndex) >= allItems.size())
        return {};
    return FieldText(allItems[static_cast<std::size_t>(a.itemIndex)].itemName);
}

std::vector<std::size_t> VendorOrder(std::span<const VendorRecord> vendors, int key) {
    // An unknown key gives an empty order, which for a non-empty table differs in size from any
    // real one.
    if (!IsVendorSortKey(key))
        return {};
    std::vector<std::string_view> texts;
    texts.reserve(vendors.size());
    for (const VendorRecord& v : vendors)
        texts.push_back(VendorKeyText(v, key));
    return NoCaseTextOrder(texts);
}

std::vector<std::size_t> ItemOrder(std::span<const ItemRecord> items, int key) {
    if (!IsItemSortKey(key))
        return {};
    if (key == kItemByNumber) {
        // Parsed once per item, so that the sort compares plain numbers instead of reading the
        // texts again each time.
        std::vector<long> numbers;
        numbers.reserve(items.size());
        for (const ItemRecord& item : items)
            numbers.push_back(ParseLong(FieldText(item.itemNumber)));
        // Equal numbers pass this test too, and table order is then already the stable result.
        if (std::is_sorted(numbers.begin(), numbers.end()))
            return Identity(items.size());
        return StableOrder(items.size(),
                           [&](std::size_t a, std::size_t b) { return numbers[a] < numbers[b]; });
    }
    if (key == kItemByQuantityInStock) {
        // CompareNumber rather than a plain < keeps the order valid when a quantity is NaN; such
        // items go last.
        return StableOrder(items.size(), [&](std::size_t a, std::size_t b) {
            return CompareNumber(items[a].quantityInStock, items[b].quantityInStock) < 0;
        });
    }
    std::vector<std::string_view> texts;
    texts.reserve(items.size());
    for (const ItemRecord& item : items)
        texts.push_back(ItemKeyText(item, key));
    return NoCaseTextOrder(texts);
}

std::vector<std::size_t> ActivityOrder(std::span<const ActivityRecord> activities, int key,
                                       std::span<const ItemRecord> allItems) {
    // The lambda names its return type as a reference, since otherwise each access would copy a
    // whole record. The 32-bit positions are widened to size_t at the end for this overload's
    // callers.
    const ActivityPositions order =
        ActivityOrderOf(activities.size(), key, allItems,
                        [&](std::size_t i) -> const ActivityRecord& { return activities[i]; });
    return std::vector<std::size_t>(order.begin(), order.end());
}

ActivityPositions ActivityOrder(std::span<const ActivityView> activities, int key,
                                std::span<const ItemRecord> allItems) {
    return ActivityOrderOf(activities.size(), key, allItems,
                           [&](std::size_t i) { return activities[i]; });
}

ActivityPositions ActivityOrder(const ActivityCopies& activities, int key,
                                std::span<const ItemRecord> allItems) {
    return ActivityOrderOf(activities.size(), key, allItems,
                           [&](std::size_t i) { return activities[i]; });
}

}  // namespace tavrin
