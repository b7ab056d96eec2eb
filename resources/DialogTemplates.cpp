#include "resources/DialogTemplates.h"

#include "resources/ActivityListTemplates.h"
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
        case kActivityQueryDialogId:
            return &ActivityQueryDialogTemplate();
        case kActivitySortDialogId:
            return &ActivitySortDialogTemplate();
        default:
            return nullptr;
    }
}

}  // namespace tavrin
