// Dates of activities: purging old ones and finding the earliest.
#include <algorithm>

#include "data/Clock.h"
#include "data/Dates.h"
#include "data/InventoryData.h"
#include "data/Sorting.h"

namespace tavrin {

DoneResult CInventoryData::ParseDate(std::string_view text, std::time_t& out) {
    return tavrin::ParseDate(text, out);
}

bool CInventoryData::PurgeActivities(std::string_view cutoffDate) {
    std::time_t cutoff = 0;
    if (ParseDate(cutoffDate, cutoff) == kNotDone)
        return false;
    DateTextReader reader;
    std::size_t removed = 0;
    for (ActivityList& list : activities_) {
        removed += list.RemoveIf([&](ActivityView a) {
            ActivityDate d = reader.Read(a);
            return d.readable && d.time < cutoff;
        });
    }
    MarkChanged(false, removed > 0, false);
    return true;
}

void CInventoryData::GetEarliestActivityDate(std::time_t& out) const {
    std::time_t earliest = Clock::Now();
    DateTextReader reader;
    for (const ActivityList& list : activities_) {
        for (ActivityView a : list) {
            ActivityDate d = reader.Read(a);
            if (d.readable && d.time < earliest)
                earliest = d.time;
        }
    }
    out = earliest;
}

}  // namespace tavrin
