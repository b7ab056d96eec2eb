// Recording, removing, listing, querying and sorting activities, and the
// derived fields they determine.
#include <cstring>
#include <new>

#include "data/ByteStream.h"
#include "data/FixedText.h"
#include "data/InventoryData.h"
#include "data/ItemFigures.h"
#include "data/Matching.h"
#include "data/RecordFields.h"
#include "data/Sorting.h"

namespace tavrin {
namespace {

// The vendor text of an order or receipt, at the start of its own field.
constexpr TextFieldRef kVendorField[] = {{0, sizeof(OrderedActivity::vendor)}};

// The customer fields that tell two sales apart when one is removed.
bool SameSaleCustomer(const CustomerRecord& a, const CustomerRecord& b) {
    return EqualNoCase(FieldText(a.lastName), FieldText(b.lastName)) &&
           EqualNoCase(FieldText(a.firstName), FieldText(b.firstName));
}

// The item is not compared here: RemoveActivity has already picked the list by itemIndex. Texts
// match in any mix of case, numbers only when exactly equal, and a kind without a case below
// matches nothing, not even itself.
bool SameActivity(const ActivityRecord& a, const ActivityRecord& b) {
    if (a.kind != b.kind || !EqualNoCase(ActivityDateField(a), ActivityDateField(b)))
        return false;
    switch (a.kind) {
        case kOrdered:
            return a.ordered.quantity == b.ordered.quantity &&
                   EqualNoCase(FieldText(a.ordered.vendor), FieldText(b.ordered.vendor));
        case kReceived:
            return a.received.quantity == b.received.quantity &&
                   EqualNoCase(FieldText(a.received.vendor), FieldText(b.received.vendor)) &&
                   a.received.cost == b.received.cost;
        case kSold:
            return a.sold.price == b.sold.price && a.sold.cost == b.sold.cost &&
                   a.sold.quantity == b.sold.quantity &&
                   SameSaleCustomer(a.sold.customer, b.sold.customer);
        default:
            return false;
    }
}

// The kind decides which member of the body is valid, so only that member's text fields are
// handled. The vendor field is passed by its own address, which is why kVendorField starts at
// offset 0.
void TerminateBody(ActivityRecord& a) {
    switch (a.kind) {
        case kOrdered:
            TerminateFields(a.ordered.vendor, kVendorField);
            break;
        case kReceived:
            TerminateFields(a.received.vendor, kVendorField);
            break;
        case kSold:
            TerminateFields(&a.sold.customer, kCustomerTextFields);
            break;
        default:
            break;
    }
}

}  // namespace

// Appends one activity to the item shown at `row` and brings everything derived from it up to
// date. `body` must point to at least BodySize(kind) bytes of the structure that belongs to
// `kind`. The append comes first because it may run out of memory: kNotDone is then returned
// before the item's figures, the change list or the query are touched.
DoneResult CInventoryData::AddActivity(std::uint8_t kind, const void* body, int row,
                                       std::string_view date) {
    int position = ShownToTable(row);
    if (position < 0)
        return kNotDone;
    try {
        // Starting from zeros gives the bytes that neither the date nor a shorter body fills a
        // fixed value, rather than whatever was in memory.
        ActivityRecord a = ZeroRecord<ActivityRecord>();
        a.kind = kind;
        a.itemIndex = position;
        SetField(a.date, kDateCapacity, date);
        std::memcpy(a.body, body, BodySize(kind));
        TerminateBody(a);
        activities_[static_cast<std::size_t>(position)].push_back(a);
    } catch (const std::bad_alloc&) {
        return kNotDone;
    }
    // The figures must be recomputed before the item's bytes are handed to changes_, or the change
    // would carry the old ones.
    RecomputeItem(position);
    const auto at = static_cast<std::size_t>(position);
    const ActivityList& list = activities_[at];
    changes_.Add(ChangeKind::kItemReplace, at, RecordBytes(&items_[at], 1));
    // The stored bytes of the activity just appended: the list's last ones.
    const std::string_view stored = list.StreamBytes();
    // Only the tail of the stream is logged, not the whole list. If the stream now holds 300 bytes
    // and this activity takes 100, substr(200) is the new one.
    const std::size_t size = StoredActivitySize(kind);
    changes_.Add(ChangeKind::kActivitiesAppend, at, stored.substr(stored.size() - size), 1);
    query_.RefreshPosition(items_, position, row);
    MarkChanged(true, true, false, true);
    return kDone;
}

// The unnamed last argument is ignored here and in AddReceived; AddSold is the one that acts on
// it.
DoneResult CInventoryData::AddOrdered(OrderedActivity body, int row, std::string_view date, int) {
    return AddActivity(kOrdered, &body, row, date);
}

DoneResult CInventoryData::AddReceived(ReceivedActivity body, int row, std::string_view date, int) {
    return AddActivity(kReceived, &body, row, date);
}

DoneResult CInventoryData::AddSold(SoldActivity body, int row, std::string_view date, int flag) {
    const DoneResult result = AddActivity(kSold, &body, row, date);
    // The sale stands whatever the customer table makes of its customer.
    if (result == kDone && flag == 1)
        (void)AddCustomer(body.customer);
    return result;
}

// Takes itemIndex as a position in the table, not as a shown row. Only the first match goes: of
// two identical sales, one call leaves the second in place. When nothing matches, no figures are
// recomputed and no change is logged.
bool CInventoryData::RemoveActivity(const ActivityRecord& activity) {
    if (activity.itemIndex < 0 || static_cast<std::size_t>(activity.itemIndex) >= items_.size()) {
        return false;
    }
    ActivityList& list = activities_[static_cast<std::size_t>(activity.itemIndex)];
    if (!list.RemoveFirst([&](ActivityView a) { return SameActivity(a.Record(), activity); }))
        return false;
    RecomputeItem(activity.itemIndex);
    const auto at = static_cast<std::size_t>(activity.itemIndex);
    changes_.Add(ChangeKind::kItemReplace, at, RecordBytes(&items_[at], 1));
    // The removed activity may have stood anywhere in the stream, so the whole remaining list is
    // logged with its new count, which is 0 once the last one is gone.
    changes_.Add(ChangeKind::kActivitiesReplace, at, list.StreamBytes(),
                 static_cast<std::uint32_t>(list.size()));
    query_.RefreshPosition(items_, activity.itemIndex);
    MarkChanged(true, true, false, true);
    return true;
}

// Items without activities are skipped, since recomputing would reset the figures their records
// already hold.
void CInventoryData::RecomputeItemsRead() {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (!activities_[i].empty())
            RecomputeItem(static_cast<int>(i));
    }
}

// items_ and activities_ run in parallel: the same position is an item in one and its activities
// in the other. A position outside the table is ignored.
void CInventoryData::RecomputeItem(int tablePosition) {
    if (tablePosition < 0 || static_cast<std::size_t>(tablePosition) >= items_.size())
        return;
    RecomputeDerived(items_[static_cast<std::size_t>(tablePosition)],
                     activities_[static_cast<std::size_t>(tablePosition)]);
}

// Rebuilds the figures from nothing, in list order, so a removal needs no step that subtracts.
// Without the reset, each call would count the earlier activities again.
void CInventoryData::RecomputeDerived(ItemRecord& item, const ActivityList& activities) {
    ResetItemFigures(item);
    for (ActivityView a : activities)
        AddToItemFigures(item, a);
}

// A position outside the table gets one shared empty list, so callers can loop over the result
// without checking it first.
const ActivityList& CInventoryData::ActivitiesOf(int tablePosition) const {
    if (tablePosition < 0 || static_cast<std::size_t>(tablePosition) >= activities_.size()) {
        static const ActivityList kNone;
        return kNone;
    }
    return activities_[static_cast<std::size_t>(tablePosition)];
}

std::size_t CInventoryData::ActivityCount() const {
    std::size_t n = 0;
    for (const ActivityList& list : activities_)
        n += list.size();
    return n;
}

// Activities come out by table position and, within an item, in list order. An empty result can
// also mean that memory ran out.
std::vector<ActivityRecord> CInventoryData::GetAllActivities() const {
    try {
        std::vector<ActivityRecord> all;
        all.reserve(ActivityCount());
        for (const ActivityList& list : activities_) {
            for (ActivityView a : list)
                all.push_back(a.Record());
        }
        return all;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

// Same order as GetAllActivities, but it gathers the views the lists yield instead of building a
// record for each.
CInventoryData::ActivityRefs CInventoryData::AllActivityRefs() const {
    try {
        ActivityRefs all;
        all.reserve(ActivityCount());
        for (const ActivityList& list : activities_)
            all.insert(all.end(), list.begin(), list.end());
        return all;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

std::vector<ActivityRecord> CInventoryData::QueryActivities(int type,
                                                            const ActivityQuery& criteria) const {
    try {
        // QueryActivityRefs catches its own memory failure and returns nothing, so that case ends
        // here as an empty result, too.
        const ActivityRefs passed = QueryActivityRefs(type, criteria);
        std::vector<ActivityRecord> copies;
        copies.reserve(passed.size());
        for (ActivityView a : passed)
            copies.push_back(a.Record());
        return copies;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

CInventoryData::ActivityRefs CInventoryData::QueryActivityRefs(
    int type, const ActivityQuery& criteria) const {
    try {
        ActivityRefs passed;
        // Each case supplies its own test and this appends what passes, so results keep table
        // order and then list order until a caller sorts them.
        auto keep = [&passed](const ActivityList& list, auto pass) {
            for (ActivityView a : list) {
                if (pass(a))
                    passed.push_back(a);
            }
        };
        switch (type) {
            // criteria.item is a table position, but the match is by name, so several items can
            // contribute. With "Lamp" at 2 and "LAMP" at 7, asking for either returns the
            // activities of both, those of 2 first.
            case 0: {
                if (criteria.item < 0 || static_cast<std::size_t>(criteria.item) >= items_.size()) {
                    break;
                }
                std::string_view name =
                    FieldText(items_[static_cast<std::size_t>(criteria.item)].itemName);
                for (std::size_t i = 0; i < items_.size(); ++i) {
                    if (EqualNoCase(FieldText(items_[i].itemName), name))
                        keep(activities_[i], [](ActivityView) { return true; });
                }
                break;
            }
            case 5:
                for (const ActivityList& list : activities_)
                    keep(list, [&](ActivityView a) { return a.Kind() == criteria.kind; });
                break;
            case 6: {
                // Bounds that do not read pass nothing, as do dates that do not.
                std::time_t from = 0;
                std::time_t to = 0;
                if (ParseDate(FieldText(criteria.fromDate), from) == kNotDone ||
                    ParseDate(FieldText(criteria.toDate), to) == kNotDone) {
                    break;
                }
                DateTextReader reader;
                for (const ActivityList& list : activities_) {
                    keep(list, [&](ActivityView a) {
                        // Both bounds are included, so equal bounds pass the activities of exactly
                        // that time, and a start later than the end passes none. `readable` is
                        // tested before the time is used.
                        ActivityDate d = reader.Read(a);
                        return d.readable && d.time >= from && d.time <= to;
                    });
                }
                break;
            }
            // A type without a case above gives an empty result, not an error.
            default:
                break;
        }
        return passed;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

void CInventoryData::SortActivities(std::vector<ActivityRecord>& activities, int key) const {
    try {
        // The order is worked out in full from the activities and items before it is applied, so
        // running out of memory in ActivityOrder leaves the array as it was.
        ApplyOrder(activities, ActivityOrder(activities, key, items_));
    } catch (const std::bad_alloc&) {
        // The array keeps its order.
    }
}

void CInventoryData::SortActivityRefs(ActivityRefs& activities, int key) const {
    try {
        // The order is kept in a named variable because ApplyOrderInPlace works on the caller's
        // vector directly, with no sorted copy made here.
        ActivityPositions order = ActivityOrder(activities, key, items_);
        ApplyOrderInPlace(activities, order);
    } catch (const std::bad_alloc&) {
        // The index keeps its order.
    }
}

}  // namespace tavrin
