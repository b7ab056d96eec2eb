#include "data/Sorting.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>

#include "data/Dates.h"
#include "data/FixedText.h"

namespace tavrin {
namespace {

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
    if (aNan || bNan)
        return static_cast<int>(aNan) - static_cast<int>(bNan);
    return a < b ? -1 : (b < a ? 1 : 0);
}

std::vector<std::size_t> Identity(std::size_t n) {
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    return order;
}

template <typename Less>
std::vector<std::size_t> StableOrder(std::size_t n, Less less) {
    std::vector<std::size_t> order = Identity(n);
    std::stable_sort(order.begin(), order.end(), less);
    return order;
}

// Ordered by `less`, elements that compare equal in the reverse of their
// order before: what an exchange sort that also exchanges equal elements
// gives. A stable sort of the reversed sequence is exactly that.
template <typename Less>
std::vector<std::size_t> ReversedTiesOrder(std::size_t n, Less less) {
    std::vector<std::size_t> order = Identity(n);
    std::reverse(order.begin(), order.end());
    std::stable_sort(order.begin(), order.end(), less);
    return order;
}

template <typename Key>
std::vector<std::size_t> TextOrder(const std::vector<Key>& texts) {
    return StableOrder(texts.size(), [&](std::size_t a, std::size_t b) {
        return CompareNoCase(texts[a], texts[b]) < 0;
    });
}

}  // namespace

bool IsVendorSortKey(int key) {
    return key >= kVendorByName && key <= kVendorByZip;
}
bool IsItemSortKey(int key) {
    return key >= kItemByName && key <= kItemByQuantityInStock;
}
bool IsActivitySortKey(int key) {
    return key == kActivityByItemName || key == kActivityByKind || key == kActivityByDate;
}

std::string_view ActivityDateField(const ActivityRecord& activity) {
    return FieldText(activity.date, kDateCapacity);
}

ActivityDate DateTextReader::Read(std::string_view text) {
    try {
        std::string key(text);
        auto found = known_.find(key);
        if (found != known_.end())
            return found->second;
        ActivityDate date = ReadUncached(text);
        known_.emplace(std::move(key), date);
        return date;
    } catch (const std::bad_alloc&) {
        return ReadUncached(text);  // without room to remember it, read it again each time
    }
}

ActivityDate DateTextReader::ReadUncached(std::string_view text) {
    ActivityDate date;
    date.readable = ParseDate(text, date.time) == 1;
    if (!date.readable)
        date.time = 0;
    return date;
}

ActivityDate DateTextReader::Read(const ActivityRecord& activity) {
    return Read(ActivityDateField(activity));
}

int CompareVendorKey(const VendorRecord& a, const VendorRecord& b, int key) {
    return CompareNoCase(VendorKeyText(a, key), VendorKeyText(b, key));
}

int CompareItemKey(const ItemRecord& a, const ItemRecord& b, int key) {
    if (key == kItemByNumber) {
        long x = ParseLong(FieldText(a.itemNumber));
        long y = ParseLong(FieldText(b.itemNumber));
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (key == kItemByQuantityInStock)
        return CompareNumber(a.quantityInStock, b.quantityInStock);
    return CompareNoCase(ItemKeyText(a, key), ItemKeyText(b, key));
}

std::string_view ActivityItemName(const ActivityRecord& a, std::span<const ItemRecord> allItems) {
    if (a.itemIndex < 0 || static_cast<std::size_t>(a.itemIndex) >= allItems.size())
        return {};
    return FieldText(allItems[static_cast<std::size_t>(a.itemIndex)].itemName);
}

std::vector<std::size_t> VendorOrder(std::span<const VendorRecord> vendors, int key) {
    if (!IsVendorSortKey(key))
        return {};
    std::vector<std::string_view> texts;
    texts.reserve(vendors.size());
    for (const VendorRecord& v : vendors)
        texts.push_back(VendorKeyText(v, key));
    return TextOrder(texts);
}

std::vector<std::size_t> ItemOrder(std::span<const ItemRecord> items, int key) {
    if (!IsItemSortKey(key))
        return {};
    if (key == kItemByNumber) {
        std::vector<long> numbers;
        numbers.reserve(items.size());
        for (const ItemRecord& item : items)
            numbers.push_back(ParseLong(FieldText(item.itemNumber)));
        return StableOrder(items.size(),
                           [&](std::size_t a, std::size_t b) { return numbers[a] < numbers[b]; });
    }
    if (key == kItemByQuantityInStock) {
        return StableOrder(items.size(), [&](std::size_t a, std::size_t b) {
            return CompareNumber(items[a].quantityInStock, items[b].quantityInStock) < 0;
        });
    }
    std::vector<std::string_view> texts;
    texts.reserve(items.size());
    for (const ItemRecord& item : items)
        texts.push_back(ItemKeyText(item, key));
    return TextOrder(texts);
}

std::vector<std::size_t> ActivityOrder(std::span<const ActivityRecord> activities, int key,
                                       std::span<const ItemRecord> allItems) {
    std::size_t n = activities.size();
    switch (key) {
        case kActivityByItemName: {
            std::vector<std::string_view> names;
            names.reserve(n);
            for (const ActivityRecord& a : activities)
                names.push_back(ActivityItemName(a, allItems));
            return TextOrder(names);
        }
        case kActivityByKind:
            return ReversedTiesOrder(n, [&](std::size_t a, std::size_t b) {
                return activities[a].kind < activities[b].kind;
            });
        case kActivityByDate: {
            DateTextReader reader;
            std::vector<ActivityDate> dates;
            dates.reserve(n);
            for (const ActivityRecord& a : activities)
                dates.push_back(reader.Read(a));
            // Latest first.
            return ReversedTiesOrder(
                n, [&](std::size_t a, std::size_t b) { return dates[b] < dates[a]; });
        }
        default:
            return {};
    }
}

}  // namespace tavrin
