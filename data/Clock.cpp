/*
 * Gives the system time unless a flag is set, and then a stored time, which goes in before the
 * flag.
 */
#include "data/Clock.h"

#include <atomic>

namespace tavrin {
namespace {
std::atomic<bool> g_fixed{false};
std::atomic<std::time_t> g_fixedTime{0};
}  // namespace

std::time_t Clock::Now() {
    return g_fixed ? g_fixedTime.load() : std::time(nullptr);
}

void Clock::SetNowForTesting(std::optional<std::time_t> fixed) {
    g_fixedTime = fixed.value_or(0);
    g_fixed = fixed.has_value();
}

}  // namespace tavrin
