// Template of the import form.
#include "resources/DialogTemplates.h"

namespace tavrin {

// The summary label starts empty and has an id of its own, so its text can be set while the form
// is open. Captions stand directly before the control they name; keep such pairs together when
// adding a row.
const DialogTemplate& ImportDialogTemplate() {
    using namespace ctl;
    using namespace import_dialog;
    // DropDownList lets the user pick an entry but not type one.
    constexpr unsigned kList = CtlStyle::TabStop | CtlStyle::DropDownList;
    // Read-only, yet still a tab stop, so the keyboard can reach and scroll the text. AutoHScroll
    // keeps a long row on one line instead of wrapping it.
    constexpr unsigned kShown = CtlStyle::TabStop | CtlStyle::Border | CtlStyle::Multiline |
                                CtlStyle::ReadOnly | CtlStyle::VScroll | CtlStyle::AutoHScroll;
    static const DialogTemplate t{
        kImportDialogId,
        "Import",
        300,
        232,
        {},
        DlgStyle::Modal,
        {
            Label("Import &into:", 7, 9, 50, 8),
            Combo(kTable, 60, 7, 100, 60, kList),
            Label("&File:", 7, 28, 50, 8),
            Edit(kPath, 60, 26, 170, 14),
            Button(kBrowse, "&Browse...", 235, 26, 58, 14),
            Label("&Column:", 7, 48, 50, 8),
            Combo(kColumn, 60, 46, 100, 100, kList),
            Label("&Goes to:", 168, 48, 40, 8),
            Combo(kField, 210, 46, 83, 100, kList),
            Label("First rows:", 7, 66, 100, 8),
            Edit(kPreview, 7, 76, 286, 56, kShown),
            Label("Refused rows:", 7, 137, 100, 8),
            Edit(kProblems, 7, 147, 286, 48, kShown),
            CheckBox(kUpdate, "&Replace records already listed", 7, 199, 160, 10),
            Label("", 7, 216, 165, 8, 0, kSummary),
            DefaultButton(kIdOk, "&Import", 180, 212, 55, 14),
            Button(kIdCancel, "Cancel", 238, 212, 55, 14),
        },
    };
    return t;
}

}  // namespace tavrin
