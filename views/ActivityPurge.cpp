/*
 * Leads one purge through four gates: the form, the date check, the confirmation and the safety
 * copy. A stop at any of them leaves the table as it was.
 */
#include "views/ActivityPurge.h"

#include <ctime>
#include <string>

#include "data/FixedText.h"
#include "data/InventoryData.h"
#include "forms/BitmapDialog.h"
#include "forms/DateTexts.h"
#include "forms/PurgeDlg.h"
#include "platform/MessageBox.h"
#include "views/ListHost.h"
#include "views/Saving.h"

namespace tavrin {

bool PurgeActivitiesCommand(IListHost& host, QWidget* parent,
                            const std::function<void()>& beforePurge) {
    CPurgeDlg dialog(parent);
    SetFamilyBackground(dialog, BitmapFamily::Activity);
    dialog.date = "01/01/1996";
    if (dialog.DoModal() != MsgResult::Ok) {
        return false;
    }
    // A cutoff that does not read would purge what the user never confirmed.
    std::time_t cutoff = 0;
    // Here cutoff only proves that the text reads as a date. The question and the purge both take
    // the typed text, so the date confirmed is the date purged.
    if (CInventoryData::ParseDate(dialog.date, cutoff) == kNotDone) {
        MessageBox::Show(parent, NotADateText(dialog.date) + " No activities were removed.",
                         "Purge Activities", MsgStyle::Ok | MsgStyle::IconExclamation);
        return false;
    }
    const std::string question = FormatC(
        "You are about to remove all activities which occurred before %s", dialog.date.c_str());
    if (MessageBox::Show(parent, question, "Purge Activities", MsgStyle::OkCancel) !=
        MsgResult::Ok) {
        return false;
    }
    return ChangeWithSafetyCopy(host, parent, "Purge Activities", SavedFiles::kInventory, [&] {
        // The callback may be left out, and calling an empty std::function would throw.
        if (beforePurge) {
            beforePurge();
        }
        return host.Inventory().PurgeActivities(dialog.date);
    });
}

}  // namespace tavrin
