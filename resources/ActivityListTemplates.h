// Templates of the activity list's query and sort forms, and the ids of their
// controls.
#pragma once

#include "resources/DialogTemplate.h"

namespace tavrin {

inline constexpr int kActivityQueryDialogId = 175;
inline constexpr int kActivitySortDialogId = 177;

namespace activity_list_ids {
// The query form: the radio group (choices 0 to 2 in this order), the item
// and type lists and the two dates.
inline constexpr int kQueryByItem = 1056;
inline constexpr int kQueryByType = 1057;
inline constexpr int kQueryByDate = 1058;
inline constexpr int kQueryItem = 1015;
inline constexpr int kQueryType = 1052;
inline constexpr int kQueryFromDate = 1054;
inline constexpr int kQueryToDate = 1055;

// The sort form's radio group (choices 0 to 2 in this order).
inline constexpr int kSortByItem = 1015;
inline constexpr int kSortByType = 1052;
inline constexpr int kSortByDate = 1062;
}  // namespace activity_list_ids

// "Query Item Activities".
const DialogTemplate& ActivityQueryDialogTemplate();
// "Sort Item Activities".
const DialogTemplate& ActivitySortDialogTemplate();

}  // namespace tavrin
