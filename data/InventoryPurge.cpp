// Dates of activities: purging old ones and finding the earliest.
#include "data/Clock.h"
#include "data/Dates.h"
#include "data/InventoryData.h"

namespace tavrin {

DoneResult CInventoryData::ParseDate(std::string_view text, std::time_t& out) {
    return tavrin::ParseDate(text, out);
}

// The strict comparison keeps activities of the cutoff day itself, and one whose date does not
// read is kept too, since no day count can show that it is old.
bool CInventoryData::PurgeActivities(std::string_view cutoffDate) {
    const std::optional<DateFields> cutoff = ReadDateFields(cutoffDate);
    if (!cutoff)
        return false;
    // Compared by day counts, the order of their times: no time is made.
    const std::int64_t cutoffDay = DateDayCount(*cutoff);
    std::size_t removed = 0;
    for (ActivityList& list : activities_) {
        removed += list.RemoveIf([&](ActivityView a) {
            const std::optional<DateFields> date = ReadDateFields(a.DateField());
            return date && DateDayCount(*date) < cutoffDay;
        });
    }
    // A purge that removed nothing passes false for all three, so it reports no change.
    MarkChanged(false, removed > 0, false);
    return true;
}

// The result is never later than now: with no activities, no readable date or only future dates,
// the current time is given. Figures already known from the load spare the walk over the lists.
void CInventoryData::GetEarliestActivityDate(std::time_t& out) const {
    std::time_t earliest = Clock::Now();
    std::optional<std::time_t> found;
    if (earliestLoaded_.known) {
        found = earliestLoaded_.earliest;
    } else {
        EarliestDateFinder finder;
        for (const ActivityList& list : activities_) {
            for (ActivityView a : list)
                finder.Offer(a.DateField());
        }
        found = finder.Earliest();
    }
    out = found && *found < earliest ? *found : earliest;
}

}  // namespace tavrin
