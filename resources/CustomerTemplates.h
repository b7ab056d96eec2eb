// Templates of the three customer forms, and the ids of their controls.
//
// The add and modify forms share one layout and one set of edit ids; the ids
// are the ones the sale form uses for the same customer fields.
#pragma once

#include "resources/DialogTemplate.h"

namespace tavrin {

inline constexpr int kModifyCustomerDialogId = 186;
inline constexpr int kAddCustomerDialogId = 187;
inline constexpr int kCustomerSortDialogId = 188;

namespace customer_ids {
inline constexpr int kCity = 1021;
inline constexpr int kState = 1022;
inline constexpr int kZip = 1023;
inline constexpr int kLastName = 1032;
inline constexpr int kFirstName = 1033;
inline constexpr int kStreet = 1042;
inline constexpr int kPhone = 1048;

// The sort form's radio buttons, one group in template order (choices 0 to
// 6, the customer sort keys 7 to 13).
inline constexpr int kSortByLastName = 1068;
inline constexpr int kSortByFirstName = 1069;
inline constexpr int kSortByStreet = 1070;
inline constexpr int kSortByCity = 1071;
inline constexpr int kSortByState = 1072;
inline constexpr int kSortByZip = 1073;
inline constexpr int kSortByPhone = 1074;
}  // namespace customer_ids

// "Add Customer".
const DialogTemplate& AddCustomerDialogTemplate();
// "Modify Customer Information".
const DialogTemplate& ModifyCustomerDialogTemplate();
// "Sort Customers".
const DialogTemplate& CustomerSortDialogTemplate();

}  // namespace tavrin
