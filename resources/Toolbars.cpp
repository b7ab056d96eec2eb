/*
 * Holds the toolbars as constant tables and hands them out without copying. Each button list is an
 * array that its row in kLayouts refers to through a span, so the length follows the array and a
 * button is added in one place. The spans and pointers returned refer to static data and stay
 * valid for the whole run.
 */
#include "resources/Toolbars.h"

#include "resources/CommandIds.h"

namespace tavrin {
namespace {

constexpr int kFileButtons[] = {ID_FILE_RESTORE_TB, ID_FILE_BACKUP_TB, 0, ID_FILE_PRINT,
                                ID_APP_ABOUT};
constexpr int kVendorButtons[] = {
    ID_VENDOR_DETAILS_TB, 0, ID_VENDOR_ADD_TB,    ID_VENDOR_REMOVE_TB, ID_VENDOR_MODIFY_TB,
    ID_VENDOR_QUERY_TB,   0, ID_VENDOR_SEARCH_TB, ID_VENDOR_SORT_TB};
constexpr int kItemButtons[] = {
    ID_ITEM_DETAILS_TB, 0, ID_ITEM_ADD_TB,    ID_ITEM_REMOVE_TB, ID_ITEM_MODIFY_TB,
    ID_ITEM_QUERY_TB,   0, ID_ITEM_SEARCH_TB, ID_ITEM_SORT_TB};
constexpr int kViewButtons[] = {ID_VIEW_VENDORS,
                                ID_VIEW_ITEMS,
                                ID_VIEW_ACTIVITIES,
                                ID_VIEW_CUSTOMERS,
                                0,
                                ID_VIEW_ITEM_REPORT,
                                ID_VIEW_INVENTORY_REPORT,
                                ID_VIEW_SALES_REPORT};
constexpr int kCustomerButtons[] = {ID_CUSTOMER_ADD, ID_CUSTOMER_MODIFY, ID_CUSTOMER_SORT,
                                    ID_CUSTOMER_REBUILD};
constexpr int kActivityButtons[] = {
    ID_ACTIVITY_PLACE_ORDER, ID_ACTIVITY_RECEIVE_ORDER, ID_ACTIVITY_SOLD,   0,
    ID_ACTIVITY_SORT_TB,     ID_ACTIVITY_QUERY,         ID_ACTIVITY_REMOVE, ID_ACTIVITY_PURGE};

// Rows are filled by position. The bar id and the resource id are both ints, so swapping them
// would still compile.
constexpr ToolbarLayout kLayouts[] = {
    {kFileBarId, 128, "", kFileButtons},
    {kVendorBarId, 138, "Vendor Options", kVendorButtons},
    {kItemBarId, 145, "Item Options", kItemButtons},
    {kViewBarId, 166, "View Options", kViewButtons},
    {kCustomerBarId, 190, "Customer Options", kCustomerButtons},
    {kActivityBarId, 173, "Activity Options", kActivityButtons},
};

// Kept apart from the creation order: the vendor and item bars change places, and so do the
// customer and activity bars.
constexpr int kDockOrder[] = {kFileBarId, kItemBarId,     kVendorBarId,
                              kViewBarId, kActivityBarId, kCustomerBarId};

}  // namespace

std::span<const ToolbarLayout> ToolbarLayouts() {
    return kLayouts;
}

const ToolbarLayout* FindToolbarLayout(int barId) {
    // By reference, so that the address returned is that of the table's row and not of a loop
    // copy.
    for (const ToolbarLayout& layout : kLayouts) {
        if (layout.barId == barId) {
            return &layout;
        }
    }
    return nullptr;
}

std::span<const int> ToolbarDockOrder() {
    return kDockOrder;
}

}  // namespace tavrin
