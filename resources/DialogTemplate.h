// Dialog templates as plain data: what a form looks like, control by control,
// in dialog units, in tab order. platform/DialogBuilder turns one into widgets.
//
// A template says nothing about behaviour: which member a control exchanges,
// and its limits, belong to the form class.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tavrin {

// Control ids every dialog shares.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdStatic = -1;  // a control nothing refers to

enum class ControlKind {
    StaticText,  // a label; see CtlStyle for alignment, edges and frames
    Frame,       // an empty static rectangle (give it Sunken / ClientEdge)
    Edit,        // single line unless Multiline
    PushButton,
    DefPushButton,  // the dialog's default button
    CheckBox,       // automatic check box
    RadioButton,    // automatic radio button; Group on the first of each group
    GroupBox,
    ComboBox,  // DropDownList (no typing) or DropDown (typing); Sort sorts
    Icon,      // the application icon; text unused
};

// Control style flags. They mirror the Windows style bits by meaning, not by
// value: only the ones the templates use exist.
namespace CtlStyle {
inline constexpr unsigned TabStop = 1u << 0;
inline constexpr unsigned Group = 1u << 1;  // starts a group (radios, tab order)
inline constexpr unsigned Disabled = 1u << 2;
inline constexpr unsigned Hidden = 1u << 3;
inline constexpr unsigned Border = 1u << 4;
inline constexpr unsigned ClientEdge = 1u << 5;  // sunken 3D client edge
// Statics.
inline constexpr unsigned Center = 1u << 8;
inline constexpr unsigned Right = 1u << 9;
inline constexpr unsigned Sunken = 1u << 10;
inline constexpr unsigned NoPrefix = 1u << 11;  // '&' is shown, not a mnemonic
// Edits.
inline constexpr unsigned ReadOnly = 1u << 12;
inline constexpr unsigned Multiline = 1u << 13;
inline constexpr unsigned Password = 1u << 14;
inline constexpr unsigned AutoHScroll = 1u << 15;
inline constexpr unsigned AutoVScroll = 1u << 16;
inline constexpr unsigned Number = 1u << 17;     // digits only
inline constexpr unsigned Uppercase = 1u << 18;  // typed letters become capitals
inline constexpr unsigned Lowercase = 1u << 19;
inline constexpr unsigned WantReturn = 1u << 20;
inline constexpr unsigned VScroll = 1u << 21;
// Combo boxes.
inline constexpr unsigned DropDown = 1u << 24;      // list with a typing field
inline constexpr unsigned DropDownList = 1u << 25;  // list only
inline constexpr unsigned Sort = 1u << 26;          // the list keeps itself sorted
}  // namespace CtlStyle

// Dialog style flags.
namespace DlgStyle {
inline constexpr unsigned ModalFrame = 1u << 0;
inline constexpr unsigned Caption = 1u << 1;  // a title bar
inline constexpr unsigned SysMenu = 1u << 2;  // a close button
inline constexpr unsigned Centered = 1u << 3;
inline constexpr unsigned Modal = ModalFrame | Caption | SysMenu;
}  // namespace DlgStyle

struct ControlTemplate {
    int id = kIdStatic;
    ControlKind kind = ControlKind::StaticText;
    std::string text;
    unsigned style = 0;
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    // A static that shows a record text: the most characters the field holds,
    // which the control must have room for (0: the control shows its own text).
    int recordChars = 0;
};

struct DialogFont {
    std::string name = "MS Sans Serif";  // stands for the system's sans font
    int pointSize = 8;
};

struct DialogTemplate {
    int id = 0;
    std::string caption;
    int cx = 0, cy = 0;  // client size, dialog units
    DialogFont font;
    unsigned style = DlgStyle::Modal;
    std::vector<ControlTemplate> controls;  // in tab order
};

}  // namespace tavrin

namespace tavrin {

// Shorthands for writing templates, each with the styles such a control
// normally carries (edits, buttons, check boxes, radios and combos are tab
// stops; edits are bordered and scroll sideways).
namespace ctl {
inline constexpr unsigned kEditStyle = CtlStyle::TabStop | CtlStyle::Border | CtlStyle::AutoHScroll;

inline ControlTemplate Label(std::string text, int x, int y, int cx, int cy, unsigned style = 0,
                             int id = kIdStatic) {
    return {id, ControlKind::StaticText, std::move(text), style, x, y, cx, cy};
}
// A static whose text the form fills from a record field holding at most
// `recordChars` characters; "Static" until then.
inline ControlTemplate RecordText(int id, int x, int y, int cx, int cy, int recordChars,
                                  unsigned style = CtlStyle::NoPrefix) {
    return {id, ControlKind::StaticText, "Static", style, x, y, cx, cy, recordChars};
}
inline ControlTemplate Frame(int x, int y, int cx, int cy,
                             unsigned style = CtlStyle::Sunken | CtlStyle::ClientEdge,
                             int id = kIdStatic) {
    return {id, ControlKind::Frame, {}, style, x, y, cx, cy};
}
inline ControlTemplate Edit(int id, int x, int y, int cx, int cy, unsigned style = kEditStyle) {
    return {id, ControlKind::Edit, {}, style, x, y, cx, cy};
}
inline ControlTemplate Button(int id, std::string text, int x, int y, int cx, int cy,
                              unsigned style = CtlStyle::TabStop) {
    return {id, ControlKind::PushButton, std::move(text), style, x, y, cx, cy};
}
inline ControlTemplate DefaultButton(int id, std::string text, int x, int y, int cx, int cy,
                                     unsigned style = CtlStyle::TabStop) {
    return {id, ControlKind::DefPushButton, std::move(text), style, x, y, cx, cy};
}
inline ControlTemplate CheckBox(int id, std::string text, int x, int y, int cx, int cy,
                                unsigned style = CtlStyle::TabStop) {
    return {id, ControlKind::CheckBox, std::move(text), style, x, y, cx, cy};
}
// Give the first radio of each group CtlStyle::Group.
inline ControlTemplate Radio(int id, std::string text, int x, int y, int cx, int cy,
                             unsigned style = CtlStyle::TabStop) {
    return {id, ControlKind::RadioButton, std::move(text), style, x, y, cx, cy};
}
inline ControlTemplate GroupBox(std::string text, int x, int y, int cx, int cy,
                                int id = kIdStatic) {
    return {id, ControlKind::GroupBox, std::move(text), 0, x, y, cx, cy};
}
// cy is the height with the list dropped down, as in the templates.
inline ControlTemplate Combo(int id, int x, int y, int cx, int cy,
                             unsigned style = CtlStyle::TabStop | CtlStyle::DropDownList) {
    return {id, ControlKind::ComboBox, {}, style, x, y, cx, cy};
}
inline ControlTemplate Icon(int x, int y, int id = kIdStatic) {
    return {id, ControlKind::Icon, {}, 0, x, y, 0, 0};
}
}  // namespace ctl

}  // namespace tavrin
