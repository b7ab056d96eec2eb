// What the window manager is told a fixed-size dialog may do.
//
// Qt tells an X11 window manager that every titled window may be resized,
// and some window managers then offer to maximise a dialog of fixed size.
// Marking a dialog fixed asks for moving and closing only, as a Windows
// dialog frame allows. Elsewhere than on X11 the size constraints say enough
// and nothing more is done.
#pragma once

class QWidget;

namespace tavrin {

// Motif window-manager hints (the _MOTIF_WM_HINTS property), as a window
// manager reads them.
struct MotifHints {
    unsigned long flags = 0;
    unsigned long functions = 0;
    unsigned long decorations = 0;
};

namespace MotifBits {
inline constexpr unsigned long HintFunctions = 1ul << 0;
inline constexpr unsigned long HintDecorations = 1ul << 1;
inline constexpr unsigned long FuncResize = 1ul << 1;
inline constexpr unsigned long FuncMove = 1ul << 2;
inline constexpr unsigned long FuncMinimize = 1ul << 3;
inline constexpr unsigned long FuncMaximize = 1ul << 4;
inline constexpr unsigned long FuncClose = 1ul << 5;
inline constexpr unsigned long DecorBorder = 1ul << 1;
inline constexpr unsigned long DecorResizeHandle = 1ul << 2;
inline constexpr unsigned long DecorTitle = 1ul << 3;
inline constexpr unsigned long DecorMenu = 1ul << 4;
}  // namespace MotifBits

// The hints of a fixed-size dialog: a border and a title, the window menu
// and the close button when `closable`; moving and (when `closable`) closing.
MotifHints FixedDialogHints(bool closable);

// Tells the window manager that `dialog` (whose native window exists, as it
// does from its show event on) is fixed in size. A no-op off X11.
void MarkFixedSize(QWidget& dialog);
// The hints the window manager sees on `window`, or nothing off X11.
bool ReadMotifHints(const QWidget& window, MotifHints& hints);

}  // namespace tavrin
