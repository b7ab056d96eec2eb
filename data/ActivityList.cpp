#include "data/ActivityList.h"

namespace tavrin {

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

void ActivityList::push_back(const ActivityRecord& record) {
    char stored[StoredActivitySize(kSold)];
    stored[0] = kActivityTag;
    stored[1] = static_cast<char>(record.kind);
    std::memcpy(stored + 2, record.date, kDateFileBytes);
    std::memcpy(stored + kActivityHeadBytes, record.body, BodySize(record.kind));
    AppendStored({stored, StoredActivitySize(record.kind)});
}

}  // namespace tavrin
