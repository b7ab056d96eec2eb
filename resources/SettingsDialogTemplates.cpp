// Templates of the settings dialogs.
#include "resources/DialogTemplates.h"

namespace tavrin {

// The three edits have bare numbers as ids, which whoever reads the form must match. 1063 and 1064
// are also the item and file boxes of the toolbars dialog, so an id has meaning within its own
// dialog alone. The template states no limits for the two counts.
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
            Label("Characters/Line", 45, 60, 58, 8),
            Edit(1063, 105, 60, 25, 14),
            Label("Lines/Page", 145, 60, 45, 8),
            Edit(1064, 190, 60, 25, 14),
            Label("Company Name", 45, 86, 60, 8),
            Edit(1015, 110, 84, 105, 14),
            DefaultButton(kIdOk, "OK", 75, 110, 50, 14),
            Button(kIdCancel, "Cancel", 151, 110, 50, 14),
        },
    };
    return t;
}

}  // namespace tavrin

namespace tavrin {

// The boxes' ids do not follow their order (1061, 1046, 1063, 1065 and so on), so go by the named
// ids and not by counting. The last box ends at 80 + 10 = 90 in a form 95 high; another row below
// it needs a taller form.
const DialogTemplate& ToolbarsDialogTemplate() {
    using namespace ctl;
    using namespace toolbars_dialog;
    static const DialogTemplate t{
        kToolbarsDialogId,
        "Toolbars",
        186,
        95,
        {},
        DlgStyle::Modal,
        {
            Label("Check or uncheck the desired toolbars", 5, 5, 140, 8),
            CheckBox(kViewBar, "View Options", 20, 20, 90, 10),
            CheckBox(kVendorBar, "Vendor Options", 20, 30, 90, 10),
            CheckBox(kItemBar, "Item Options", 20, 41, 90, 10),
            CheckBox(kActivityBar, "Activity Options", 20, 50, 90, 10),
            CheckBox(kCustomerBar, "Customer Options", 20, 60, 90, 10),
            CheckBox(kFileBar, "File Toolbar", 20, 70, 90, 10),
            CheckBox(kStatusBar, "Status Bar", 20, 80, 90, 10),
            DefaultButton(kIdOk, "OK", 129, 31, 50, 14),
            Button(kIdCancel, "Cancel", 130, 49, 50, 14),
        },
    };
    return t;
}

// The version label starts empty and ends at 40 + 135 = 175, just short of the button at 178, so a
// longer line has no room to grow. NoPrefix shows an & in either text as it stands instead of
// turning it into a mnemonic.
const DialogTemplate& AboutDialogTemplate() {
    using namespace ctl;
    static const DialogTemplate t{
        kAboutDialogId,
        "About Tallyvane",
        217,
        55,
        {},
        DlgStyle::Modal,
        {
            Icon(11, 17),
            Label("Tallyvane", 40, 10, 119, 8, CtlStyle::NoPrefix),
            Label("", 40, 20, 135, 8, CtlStyle::NoPrefix, kAboutVersionId),
            DefaultButton(kIdOk, "OK", 178, 7, 32, 14, CtlStyle::TabStop | CtlStyle::Group),
        },
    };
    return t;
}

}  // namespace tavrin
