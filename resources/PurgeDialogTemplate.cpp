// Template of the purge form.
#include "resources/DialogTemplates.h"

namespace tavrin {

// The neighbouring string pieces of the warning join into one text, so each needs its own trailing
// space. The frame spans 51 to 96 and holds both captions and the date edit, which ends at 90. The
// date is the form's one input, and the caption above it states the expected format.
const DialogTemplate& PurgeDialogTemplate() {
    using namespace ctl;
    static const DialogTemplate t{
        kPurgeDialogId,
        "Purge All Activities",
        186,
        127,
        {},
        DlgStyle::Modal,
        {
            Label("This will purge activities for all items.  Once these activities are "
                  "removed, they cannot be retrieved.  It is recommended that a backup is "
                  "performed prior to this command.",
                  10, 8, 165, 41, CtlStyle::Sunken),
            Frame(10, 51, 165, 45),
            Label("Purge all activities up to this date.", 40, 55, 130, 8),
            // Every date of the program is read month first.
            Label("(mm/dd/yyyy format)", 61, 66, 105, 8),
            Edit(kPurgeDateId, 66, 76, 55, 14),
            DefaultButton(kIdOk, "OK", 30, 109, 50, 14),
            Button(kIdCancel, "Cancel", 105, 108, 50, 14),
        },
    };
    return t;
}

}  // namespace tavrin
