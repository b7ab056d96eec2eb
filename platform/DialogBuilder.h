// Builds the controls of a DialogTemplate onto a QDialog, so that any dialog
// class (one with a painted background, say) can be made from a template.
//
// Positions and sizes convert from dialog units with the dialog font's base
// units: the average width of the 52 letters and the font height, a quarter
// of the one and an eighth of the other making one unit. Controls are created
// in template order, which is the tab order; every control's object name is
// its id ("1063"), so ControlById and data exchange find it. Buttons 1 and 2
// call the dialog's accept() and reject().
#pragma once

#include <string_view>

#include <QFont>
#include <QRect>

#include "resources/DialogTemplate.h"

class QComboBox;
class QDialog;
class QWidget;

namespace tavrin {

struct DialogBaseUnits {
    int x = 0;  // pixels for 4 horizontal dialog units
    int y = 0;  // pixels for 8 vertical dialog units
};

// The font a template asks for; "MS Sans Serif" stands for a face with its
// metrics (Liberation Sans), at the template's size, not the desktop's font.
QFont DialogFontFor(const DialogFont& font);
DialogBaseUnits ComputeBaseUnits(const QFont& font);
// A rectangle in dialog units, in pixels (each coordinate rounded).
QRect DialogUnitsToPixels(const DialogBaseUnits& units, int x, int y, int cx, int cy);

// Gives `dialog` the template's caption, font, window style and client size,
// and builds its controls as its direct children. Each control carries its
// position in the template's list as the property kTemplateIndexProperty.
// Each edit and combo takes as its accessible name the text of the label
// beside or above it (that label becoming its buddy), or of the radio button
// or check box on its left; one that nothing names has none.
void BuildDialog(QDialog& dialog, const DialogTemplate& tmpl);
inline constexpr char kTemplateIndexProperty[] = "tavrinTemplateIndex";

// A control text as shown: "&Next" shows as "Next" ("&&" as "&").
QString WithoutMnemonic(const QString& text);

// The control with id `id` among the dialog's controls (the first, when
// several share the id), or nullptr.
QWidget* ControlById(const QWidget& dialog, int id);
template <typename Widget>
Widget* ControlAs(const QWidget& dialog, int id);

// Limits what can be typed into an edit (or a combo's typing field) to
// `maxChars` characters, 0 for no limit. Typing and pasting stop at the limit;
// a longer text put there by the program is kept, so validation can refuse it.
void SetEditLimit(QWidget* control, int maxChars);

// Combo helpers that keep a combo's template style: AddString keeps a Sort
// combo's list in case-insensitive order (else appends), InsertString puts the
// entry at `index` (-1: the end) whatever the style; both give the entry's
// index. SelectString selects the first entry after `startAfter` (-1: from the
// top) that begins with `prefix`, case-insensitively, wrapping around; it
// gives the index, or -1 leaving the selection as it was.
int ComboAddString(QComboBox* combo, std::string_view text);
int ComboInsertString(QComboBox* combo, int index, std::string_view text);
int ComboSelectString(QComboBox* combo, int startAfter, std::string_view prefix);
// The index of the first entry that begins with `prefix` (case-insensitive), or -1.
int ComboFindString(const QComboBox* combo, int startAfter, std::string_view prefix);

}  // namespace tavrin

#include <QWidget>

template <typename Widget>
Widget* tavrin::ControlAs(const QWidget& dialog, int id) {
    return qobject_cast<Widget*>(ControlById(dialog, id));
}
