// The one source of "now" for the whole program. Tests set a fixed time; the
// program never does.
#pragma once

#include <ctime>
#include <optional>

namespace tavrin {

class Clock {
public:
    // The current time, or the time a test fixed.
    static std::time_t Now();
    // Fixes the time that Now() gives; std::nullopt goes back to the real clock.
    static void SetNowForTesting(std::optional<std::time_t> fixed);
};

}  // namespace tavrin
