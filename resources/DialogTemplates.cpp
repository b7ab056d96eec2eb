/*
 * Maps a resource id to its dialog template and lists all templates found that way. The lookup is
 * one switch whose cases call the function that owns each template and pass on the address of the
 * object it returns. The listing keeps no table of its own: it tries the ids one after another
 * through the same switch, so a new case is enough to make a template appear in both.
 */
#include "resources/DialogTemplates.h"

#include "resources/ActivityListTemplates.h"
#include "resources/CustomerTemplates.h"
#include "resources/ItemTemplates.h"
#include "resources/VendorTemplates.h"

namespace tavrin {

// No template is copied: the caller gets a pointer to the object behind the reference. Ids without
// a case, negative ones included, end in nullptr, so test the result before using it. Two cases
// with the same id would not compile.
const DialogTemplate* FindDialogTemplate(int id) {
    switch (id) {
        case kAboutDialogId:
            return &AboutDialogTemplate();
        case kPurgeDialogId:
            return &PurgeDialogTemplate();
        case kToolbarsDialogId:
            return &ToolbarsDialogTemplate();
        case kCustomPrintDialogId:
            return &CustomPrintDialogTemplate();
        case kImportDialogId:
            return &ImportDialogTemplate();
        case kAddVendorDialogId:
            return &AddVendorDialogTemplate();
        case kVendorDetailsDialogId:
            return &VendorDetailsDialogTemplate();
        case kVendorQueryDialogId:
            return &VendorQueryDialogTemplate();
        case kVendorSortDialogId:
            return &VendorSortDialogTemplate();
        case kVendorSearchDialogId:
            return &VendorSearchDialogTemplate();
        case kModifyCustomerDialogId:
            return &ModifyCustomerDialogTemplate();
        case kAddCustomerDialogId:
            return &AddCustomerDialogTemplate();
        case kCustomerSortDialogId:
            return &CustomerSortDialogTemplate();
        case kAddItemDialogId:
            return &AddItemDialogTemplate();
        case kItemSearchDialogId:
            return &ItemSearchDialogTemplate();
        case kItemSortDialogId:
            return &ItemSortDialogTemplate();
        case kItemDetailsDialogId:
            return &ItemDetailsDialogTemplate();
        case kItemsSoldDialogId:
            return &ItemsSoldDialogTemplate();
        case kReceiveOrderDialogId:
            return &ReceiveOrderDialogTemplate();
        case kPlaceOrderDialogId:
            return &PlaceOrderDialogTemplate();
        case kActivityQueryDialogId:
            return &ActivityQueryDialogTemplate();
        case kActivitySortDialogId:
            return &ActivitySortDialogTemplate();
        default:
            return nullptr;
    }
}

std::vector<const DialogTemplate*> AllDialogTemplates() {
    // Read off the lookup itself, so the two lists cannot differ.
    std::vector<const DialogTemplate*> all;
    // The bound is inclusive, so 65535 is tried too. Counting up is what gives the ascending
    // order, whatever the order of the cases: Place Order (154) comes out before Purge (172)
    // although its case stands far below. A template with an id above the bound would be found by
    // the lookup but left out here.
    for (int id = 0; id <= kMaxDialogTemplateId; ++id) {
        if (const DialogTemplate* t = FindDialogTemplate(id)) {
            all.push_back(t);
        }
    }
    return all;
}

}  // namespace tavrin
