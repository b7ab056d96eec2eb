#include "resources/DialogTemplates.h"

#include "resources/ItemTemplates.h"
#include "resources/VendorTemplates.h"

namespace tavrin {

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
        default:
            return nullptr;
    }
}

}  // namespace tavrin
