#include "resources/DialogTemplates.h"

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
        default:
            return nullptr;
    }
}

}  // namespace tavrin
