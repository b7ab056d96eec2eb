// Something a command can be routed to: it says whether it handles a command
// id now, and runs it. The frame asks the active view, then itself, then the
// application, and a command nobody handles is shown disabled.
#pragma once

namespace tavrin {

class CommandTarget {
public:
    virtual ~CommandTarget() = default;
    virtual bool CanHandle(int id) const = 0;
    // Only called when CanHandle(id) is true.
    virtual void HandleCommand(int id) = 0;
};

}  // namespace tavrin
