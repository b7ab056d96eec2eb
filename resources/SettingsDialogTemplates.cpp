// Templates of the settings dialogs.
#include "resources/DialogTemplates.h"

namespace tavrin {

const DialogTemplate& CustomPrintDialogTemplate() {
    using namespace ctl;
    static const DialogTemplate t{
        kCustomPrintDialogId,
        "Custom Print Settings",
        282,
        135,
        {},
        DlgStyle::Modal,
        {
            Label("These settings are used for printing and exporting the list views.  "
                  "Characters/Line specifies the number of characters you wish printed per "
                  "line of output.  Lines/Page specifies the number of printed lines will "
                  "appear on each page of output.",
                  20, 10, 245, 35),
            GroupBox("", 40, 50, 200, 55),
            Label("Characters/Line", 50, 60, 55, 8),
            Edit(1063, 105, 60, 25, 14),
            Label("Lines/Page", 145, 60, 45, 8),
            Edit(1064, 190, 60, 25, 14),
            Label("Company Name", 50, 86, 60, 8),
            Edit(1015, 110, 84, 105, 14),
            DefaultButton(kIdOk, "OK", 75, 110, 50, 14),
            Button(kIdCancel, "Cancel", 151, 110, 50, 14),
        },
    };
    return t;
}

}  // namespace tavrin
