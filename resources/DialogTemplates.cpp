#include "resources/DialogTemplates.h"

#include "resources/CustomerTemplates.h"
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
        case kModifyCustomerDialogId:
            return &ModifyCustomerDialogTemplate();
        case kAddCustomerDialogId:
            return &AddCustomerDialogTemplate();
        case kCustomerSortDialogId:
            return &CustomerSortDialogTemplate();
        default:
            return nullptr;
    }
}

}  // namespace tavrin
