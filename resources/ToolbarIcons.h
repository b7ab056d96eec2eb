#pragma once
// The toolbar buttons' pictures, by command id: 16 x 15 pixels on a
// transparent ground, one for every button of the six toolbars. The pictures
// are data (resources/toolbar/, made by resources/tools/make_toolbar_icons).

#include <QImage>

#include <vector>

namespace tavrin {

constexpr int kToolbarIconWidth = 16;
constexpr int kToolbarIconHeight = 15;

// The button picture of a command; a null image for a command without one.
QImage ToolbarIcon(int commandId);

// Every command that has a button picture, in no particular order.
std::vector<int> ToolbarIconCommands();

}  // namespace tavrin
