/*
 * Writes changed tables out and tells the user when that fails. The saves ask the host to save to
 * its server first, and turn to the data files only when it reports no outcome at all. For the
 * files, a SaveResult separates saved, pending and failed, and the message wording follows from
 * that. ChangeWithSafetyCopy puts a change between a backup and the matching save, while
 * SaveBeforeClose decides whether the window may close.
 */
#include "views/Saving.h"

#include <optional>
#include <string>

#include "data/DataFiles.h"
#include "data/InventoryData.h"
#include "data/SafetyBackup.h"
#include "data/VendorData.h"
#include "platform/MessageBox.h"
#include "views/ListHost.h"

namespace tavrin {

namespace {

constexpr char kTitle[] = "Saving Data";

// What went wrong, naming the file and the system's reason.
std::string NotSavedText(IListHost& host, const SaveResult& result, const char* what) {
    const std::string where = result.file + " in " + host.DataDirectory().string();
    // Pending means the change itself is recorded and only the replacement of the file is
    // outstanding, so the text must not say that it was lost.
    if (result.state == SaveResult::State::kPending) {
        return std::string("Your change to the ") + what + " is saved, but " + where +
               " could not be replaced yet: " + result.Reason() +
               ". It is completed with your next change or the next time the program starts.";
    }
    return std::string("The ") + what + " could not be saved to " + where + ": " + result.Reason() +
           ".";
}

// Returns true only for a completed save. A pending result also shows its message and returns
// false, so the callers that report ChangeSaved do not do so for it.
bool Told(IListHost& host, QWidget* parent, const SaveResult& result, const char* what) {
    if (result.Saved()) {
        return true;
    }
    std::string text = NotSavedText(host, result, what);
    // Only a failed save gets this addition; the pending text already says when the change is
    // completed.
    if (result.state == SaveResult::State::kFailed) {
        text +=
            " Your change is kept in this window and will be saved with your next change or "
            "when you close the program.";
    }
    MessageBox::Show(parent, text, kTitle, MsgStyle::Ok | MsgStyle::IconExclamation);
    return false;
}

// On a server the change is one transaction there, whichever table it
// reached; nullopt for a directory.
std::optional<bool> SavedToServer(IListHost& host, QWidget* parent) {
    // There are three answers: nullopt sends the caller on to the files, true is a finished save,
    // and false is a failed one whose message has already been shown.
    const std::optional<IListHost::ServerSave> outcome = host.SaveToServer();
    if (!outcome)
        return std::nullopt;
    if (!outcome->saved)
        MessageBox::Show(parent, outcome->message, kTitle,
                         MsgStyle::Ok | MsgStyle::IconExclamation);
    return outcome->saved;
}

}  // namespace

bool SaveInventory(IListHost& host, QWidget* parent) {
    // The condition tests whether there is an answer, not whether it is true. A failed server save
    // therefore returns false here and never falls through to writing the files.
    if (const std::optional<bool> saved = SavedToServer(host, parent))
        return *saved;
    const bool saved =
        Told(host, parent, RecordChanges(host.Vendors(), host.Inventory()), "inventory");
    if (saved)
        host.ChangeSaved();
    return saved;
}

// Passes both tables to RecordChanges just as SaveInventory does; the two differ only in the words
// of the message.
bool SaveVendors(IListHost& host, QWidget* parent) {
    if (const std::optional<bool> saved = SavedToServer(host, parent))
        return *saved;
    const bool saved =
        Told(host, parent, RecordChanges(host.Vendors(), host.Inventory()), "vendor list");
    if (saved)
        host.ChangeSaved();
    return saved;
}

bool SaveAllData(IListHost& host, QWidget* parent) {
    if (const std::optional<bool> saved = SavedToServer(host, parent))
        return *saved;
    return Told(host, parent, WriteAllDataFiles(host.Vendors(), host.Inventory()), "data");
}

// The result says whether closing may go on, not whether the data was saved: it is also true when
// the user agrees to lose the changes.
bool SaveBeforeClose(IListHost& host, QWidget* parent) {
    if (const std::optional<IListHost::ServerSave> outcome = host.SaveToServer()) {
        if (outcome->saved)
            return true;
        return MessageBox::Show(
                   parent,
                   outcome->message + "\n\nClose anyway and lose the changes that were not saved?",
                   kTitle, MsgStyle::YesNo | MsgStyle::IconExclamation) == MsgResult::Yes;
    }
    // Only what changed, and files that are missing: closing after reading
    // rewrites nothing.
    const SaveResult result = WriteChangedDataFiles(host.Vendors(), host.Inventory());
    if (result.Saved()) {
        return true;
    }
    // A change that is recorded but not yet in place is not lost: the next
    // start completes it.
    if (result.state == SaveResult::State::kPending) {
        MessageBox::Show(parent, NotSavedText(host, result, "data"), kTitle,
                         MsgStyle::Ok | MsgStyle::IconExclamation);
        return true;
    }
    return MessageBox::Show(parent,
                            NotSavedText(host, result, "data") +
                                "\n\nClose anyway and lose the changes that were not saved?",
                            kTitle, MsgStyle::YesNo | MsgStyle::IconExclamation) == MsgResult::Yes;
}

bool ChangeWithSafetyCopy(IListHost& host, QWidget* parent, const std::string& title,
                          SavedFiles files, const std::function<bool()>& change) {
    std::string problem;
    // The folder a server's inventory is read into goes with the window; the
    // server's own backups keep its data.
    if (!host.OnServer() && WriteSafetyBackup(host.Inventory(), host.Vendors(), problem).empty()) {
        MessageBox::Show(parent,
                         "A safety copy of the data could not be written to " +
                             (host.DataDirectory() / kSafetyBackupFolder).string() + ": " +
                             problem + ". Nothing was changed.",
                         title, MsgStyle::Ok | MsgStyle::IconExclamation);
        return false;
    }
    // A change that returns false skips the save, but the old copies are still pruned.
    const bool changed = change();
    if (changed) {
        // The save results are dropped because each save shows its own message. The caller learns
        // only whether the change was made, so true can go with a failed write.
        switch (files) {
            case SavedFiles::kVendors:
                SaveVendors(host, parent);
                break;
            case SavedFiles::kInventory:
                SaveInventory(host, parent);
                break;
            case SavedFiles::kAll:
                SaveAllData(host, parent);
                break;
        }
    }
    // The oldest copies go once the change is over: it may have been the
    // restore of one of them.
    if (!host.OnServer())
        PruneSafetyCopies(host.DataDirectory());
    return changed;
}

}  // namespace tavrin
