// The main window's menu bar and accelerator table as data: what the user
// sees and which command each entry sends. The frame builds its menus and
// shortcuts from these tables and nothing else.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace tavrin {

inline constexpr int kMainMenuId = 128;

struct MenuEntry {
    enum class Kind { Command, Popup, Separator };
    Kind kind = Kind::Command;
    std::string text;                 // with its & mnemonic and, after a tab, the shortcut shown
    int id = 0;                       // the command sent (Command entries only)
    std::vector<MenuEntry> children;  // Popup entries only
};

// Menu 128: the top-level pop-ups in menu-bar order.
const std::vector<MenuEntry>& MainMenu();

struct Accelerator {
    const char* keys;  // in QKeySequence's portable text form
    int id;
};

// Accelerators 128.
std::span<const Accelerator> MainAccelerators();

}  // namespace tavrin
