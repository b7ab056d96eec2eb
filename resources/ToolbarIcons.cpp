/*
 * Finds button pictures by command id with a linear scan of kToolbarIcons, whose generated table
 * needs ToolbarIconEntry declared before it is included.
 */
#include "resources/ToolbarIcons.h"

namespace tavrin {
namespace {

struct ToolbarIconEntry {
    int command;
    const char* const* xpm;
};

#include "resources/toolbar/ToolbarIconTable.inc"

}  // namespace

QImage ToolbarIcon(int commandId) {
    for (const ToolbarIconEntry& entry : kToolbarIcons) {
        if (entry.command == commandId) {
            // Parses the XPM text anew on each call.
            return QImage(entry.xpm);
        }
    }
    return {};
}

std::vector<int> ToolbarIconCommands() {
    std::vector<int> commands;
    for (const ToolbarIconEntry& entry : kToolbarIcons) {
        commands.push_back(entry.command);
    }
    return commands;
}

}  // namespace tavrin
