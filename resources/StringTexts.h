// The string texts of the commands: for each command id, the prompt shown in
// the status bar while its menu item or button is under the pointer, then,
// after a line break, the button's tool tip (absent for some commands).
#pragma once

#include <string_view>

namespace tavrin {

// The whole text of `id` ("prompt\ntip"); empty when the command has none.
std::string_view CommandString(int id);
// The part before the line break.
std::string_view CommandPrompt(int id);
// The part after the line break; empty when there is none.
std::string_view CommandTip(int id);

// String 57344: the application's name.
inline constexpr char kAppName[] = "Tavrin";
// String 128: the first window title, then the document's name.
inline constexpr char kDocTemplateString[] = "Tallyvane - Vendor List\nTallyvane \n \n \n";

}  // namespace tavrin
