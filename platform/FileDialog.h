// The one way the program asks the user for a file to open or save.
//
// A request carries what the Windows common dialog took: title, default
// extension, initial file name, a filter in the "Text (*.txt)|*.txt||" form
// and OFN-style flags. The answer is the chosen path in the file system's
// encoding, or nothing when the user cancels. A name chosen without an
// extension gets the default one. With the overwrite prompt, choosing an
// existing file asks through MessageBox (Yes takes it, No goes back to the
// dialog). In test mode nothing opens: each request takes the next scripted
// path (or cancel) and is recorded for the test to read back.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TestModeScope.h"

class QString;
class QWidget;

namespace tavrin {

namespace FileFlag {
inline constexpr unsigned ReadOnly = 0x1;
inline constexpr unsigned OverwritePrompt = 0x2;
inline constexpr unsigned HideReadOnly = 0x4;
inline constexpr unsigned NoChangeDir = 0x8;
inline constexpr unsigned PathMustExist = 0x800;
inline constexpr unsigned FileMustExist = 0x1000;
}  // namespace FileFlag

struct FileDialogRequest {
    bool save = false;  // a save dialog, else an open dialog
    std::string title;
    std::string defaultExtension;  // "inv" or ".inv"; empty for none
    std::string fileName;          // the initial name; a wildcard ("*.txt") narrows the
                                   // listing and leaves the name box empty
    std::string filter;            // "Backup Files (*.inv)|*.inv|All Files (*.*)|*.*||"
    unsigned flags = 0;            // FileFlag values
    std::string directory;         // where the dialog starts; empty: the working directory
};

class FileDialog {
public:
    static std::optional<std::string> GetOpenFileName(QWidget* parent,
                                                      const FileDialogRequest& request);
    static std::optional<std::string> GetSaveFileName(QWidget* parent,
                                                      const FileDialogRequest& request);
    // Either of the two, as `request.save` says.
    static std::optional<std::string> Run(QWidget* parent, const FileDialogRequest& request);

    // The filter in Qt's form: "Backup Files (*.inv);;All Files (*)". A
    // description's own "(...)" is replaced by the real patterns, and "*.*"
    // means every file.
    static QString ConvertFilter(std::string_view filter);
    // The dialog's title: the request's, else "Save As" or "Open" as the
    // system dialog calls itself. The overwrite prompt carries it too.
    static std::string Title(const FileDialogRequest& request);
    // Whether an initial name is a pattern ("*.txt") rather than a name.
    static bool IsWildcardName(const QString& name);
    // `path` with `extension` appended when its file name has no extension.
    static std::string ApplyDefaultExtension(std::string_view path, std::string_view extension);

    // Test mode: switching it on or off forgets the script and the record.
    static void SetTestMode(bool on);
    static bool InTestMode();
    // The next dialog gives `path` as if the user had chosen it (turns on test
    // mode). Relative paths are taken against the request's directory.
    static void SetNextPath(std::string path);
    // The next dialog is cancelled (turns on test mode). With nothing scripted
    // a dialog is cancelled too.
    static void SetNextCancel();
    static std::size_t PendingAnswers();
    // Every request made in test mode, oldest first (a save dialog reopened
    // after a "No" to the overwrite prompt is recorded again).
    static const std::vector<FileDialogRequest>& Asked();
    static void ClearAsked();

    using TestScope = TestModeScope<FileDialog>;
};

}  // namespace tavrin
