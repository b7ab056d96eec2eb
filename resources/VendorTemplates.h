// Templates of the five vendor forms, and the ids of their controls.
//
// The edit (and, in the details form, static) control of each vendor field
// has the same id in every form that shows the field, except where the
// details form numbers its own.
#pragma once

#include "resources/DialogTemplate.h"

namespace tavrin {

inline constexpr int kAddVendorDialogId = 130;
inline constexpr int kVendorDetailsDialogId = 134;
inline constexpr int kVendorQueryDialogId = 137;
inline constexpr int kVendorSortDialogId = 140;
inline constexpr int kVendorSearchDialogId = 141;

// Entry boxes of the add, edit, query and search forms.
namespace vendor_ids {
inline constexpr int kName = 1000;
inline constexpr int kId = 1001;
inline constexpr int kPrimaryContact = 1002;
inline constexpr int kSecondaryContact = 1003;
inline constexpr int kPrimaryAddress = 1004;
inline constexpr int kPrimaryCity = 1006;
inline constexpr int kSecondaryAddress = 1007;
inline constexpr int kPrimaryState = 1008;
inline constexpr int kPrimaryZip = 1009;
inline constexpr int kPrimaryPhone = 1010;
inline constexpr int kPrimaryFax = 1011;
inline constexpr int kSecondaryPhone = 1012;
inline constexpr int kSecondaryFax = 1013;
inline constexpr int kSecondaryCity = 1014;
inline constexpr int kSecondaryState = 1015;
inline constexpr int kSecondaryZip = 1016;

// The details form's own numbers for four of its statics.
inline constexpr int kDetailsName = 1015;
inline constexpr int kDetailsId = 1016;
inline constexpr int kDetailsSecondaryState = 1017;
inline constexpr int kDetailsSecondaryZip = 1018;

// The sort form's radio buttons, in template order (choices 0 to 5).
inline constexpr int kSortByName = 1015;
inline constexpr int kSortById = 1016;
inline constexpr int kSortByContact = 1024;
inline constexpr int kSortByCity = 1021;
inline constexpr int kSortByState = 1022;
inline constexpr int kSortByZip = 1023;
}  // namespace vendor_ids

// "Add A New Vendor" (also used to change a vendor).
const DialogTemplate& AddVendorDialogTemplate();
// "Vendor Details".
const DialogTemplate& VendorDetailsDialogTemplate();
// "Vendor Query".
const DialogTemplate& VendorQueryDialogTemplate();
// "Sort Vendor Information".
const DialogTemplate& VendorSortDialogTemplate();
// "Vendor Search".
const DialogTemplate& VendorSearchDialogTemplate();

}  // namespace tavrin
