/*
 * Packs whole records into the stream's form for appending, and unpacks one again by position.
 */
#include "data/ActivityList.h"

namespace tavrin {

// A position past the end gives an all-zero record, not an error.
ActivityRecord ActivityList::At(std::size_t position) const {
    if (position >= count_) {
        ActivityRecord none;
        std::memset(&none, 0, sizeof none);
        return none;
    }
    Iterator it = begin();
    for (std::size_t k = 0; k < position; ++k)
        ++it;
    return (*it).Record();
}

// itemIndex is not written: a list keeps one for all its activities.
std::size_t StoreActivity(const ActivityRecord& record, char (&out)[kLargestStoredActivity]) {
    out[0] = kActivityTag;
    out[1] = static_cast<char>(record.kind);
    std::memcpy(out + 2, record.date, kDateFileBytes);
    std::memcpy(out + kActivityHeadBytes, record.body, BodySize(record.kind));
    return StoredActivitySize(record.kind);
}

void ActivityList::push_back(const ActivityRecord& record) {
    char stored[kLargestStoredActivity];
    AppendStored({stored, StoreActivity(record, stored)});
}

}  // namespace tavrin
