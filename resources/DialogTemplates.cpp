#include "resources/DialogTemplates.h"

namespace tavrin {

const DialogTemplate* FindDialogTemplate(int id) {
    switch (id) {
        case kCustomPrintDialogId:
            return &CustomPrintDialogTemplate();
        default:
            return nullptr;
    }
}

}  // namespace tavrin
