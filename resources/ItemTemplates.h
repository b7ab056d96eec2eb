// Templates of the four item forms and of the three forms that record an
// order, a receipt or a sale against one item, and the ids of their controls.
//
// A field keeps one id in every item form that shows it; the recording forms
// number their own controls.
#pragma once

#include "resources/DialogTemplate.h"

namespace tavrin {

inline constexpr int kAddItemDialogId = 144;
inline constexpr int kItemSearchDialogId = 149;
inline constexpr int kItemSortDialogId = 150;
inline constexpr int kItemDetailsDialogId = 151;
inline constexpr int kItemsSoldDialogId = 152;
inline constexpr int kReceiveOrderDialogId = 153;
inline constexpr int kPlaceOrderDialogId = 154;

namespace item_ids {
inline constexpr int kName = 1015;
inline constexpr int kSecondaryVendor = 1020;
inline constexpr int kPrimaryVendor = 1021;
inline constexpr int kNumber = 1022;
inline constexpr int kDescription = 1023;
inline constexpr int kCost = 1024;
inline constexpr int kReorderQuantity = 1026;
inline constexpr int kSellingPrice = 1029;
inline constexpr int kBaseQuantity = 1030;
inline constexpr int kReorderLevel = 1031;
inline constexpr int kNext = 1066;
inline constexpr int kFrame = 999;

// The details form's own numbers for three of its values.
inline constexpr int kDetailsSellingPrice = 1036;
inline constexpr int kDetailsInStock = 1037;
inline constexpr int kDetailsReorderQuantity = 1039;

// The search form's check boxes: use the vendor beside it as a criterion.
inline constexpr int kUsePrimaryVendor = 1033;
inline constexpr int kUseSecondaryVendor = 1034;

// The sort form's radio buttons, in template order (keys 0 to 4).
inline constexpr int kSortByName = 1015;
inline constexpr int kSortByNumber = 1022;
inline constexpr int kSortByPrimaryVendor = 1021;
inline constexpr int kSortBySecondaryVendor = 1020;
inline constexpr int kSortByInStock = 1037;
}  // namespace item_ids

namespace recording_ids {
inline constexpr int kItemName = 1043;  // the title line
inline constexpr int kQuantity = 1038;
inline constexpr int kVendor = 1046;
inline constexpr int kDate = 1049;
inline constexpr int kReceiptCost = 1024;
// Items sold.
inline constexpr int kPrice = 1029;
inline constexpr int kSoldCost = 1030;
inline constexpr int kSoldQuantity = 1031;
inline constexpr int kLastName = 1032;
inline constexpr int kFirstName = 1033;
inline constexpr int kStreet = 1042;
inline constexpr int kCity = 1021;
inline constexpr int kState = 1022;
inline constexpr int kZip = 1023;
inline constexpr int kPhone = 1048;
}  // namespace recording_ids

// "Add Inventory Item" (also used to change an item).
const DialogTemplate& AddItemDialogTemplate();
// "Inventory Item Details".
const DialogTemplate& ItemDetailsDialogTemplate();
// "Item Search" (also used for the query).
const DialogTemplate& ItemSearchDialogTemplate();
// "Sort Inventory Items".
const DialogTemplate& ItemSortDialogTemplate();
// "Place Order".
const DialogTemplate& PlaceOrderDialogTemplate();
// "Receive Order".
const DialogTemplate& ReceiveOrderDialogTemplate();
// "Items Sold".
const DialogTemplate& ItemsSoldDialogTemplate();

}  // namespace tavrin
