// The six toolbars as data: each bar's control id, picture resource, caption
// when floating and buttons left to right (0 for a separator), and the seven
// bars the Toolbars dialog names, with their control ids.
#pragma once

#include <span>

namespace tavrin {

inline constexpr int kFileBarId = 59392;
inline constexpr int kStatusBarId = 59393;
inline constexpr int kVendorBarId = 59442;
inline constexpr int kItemBarId = 59443;
inline constexpr int kViewBarId = 59444;
inline constexpr int kCustomerBarId = 59445;
inline constexpr int kActivityBarId = 59446;

struct ToolbarLayout {
    int barId;
    int resourceId;
    const char* caption;  // empty: the bar keeps no caption of its own
    std::span<const int> buttons;
};

// In creation order: file, vendor, item, view, customer, activity.
std::span<const ToolbarLayout> ToolbarLayouts();
// The layout of bar `barId`, or nullptr.
const ToolbarLayout* FindToolbarLayout(int barId);
// The order the bars are docked in: file, item, vendor, view, activity, customer.
std::span<const int> ToolbarDockOrder();

}  // namespace tavrin
