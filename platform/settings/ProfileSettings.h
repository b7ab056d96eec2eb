// The program's settings, by name, over a SettingsStore: the section and key
// names live here and nowhere else, with the defaults the program starts from.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/Reorder.h"
#include "platform/settings/SettingsStore.h"

namespace tavrin {

namespace settings_names {
inline constexpr char kViewSection[] = "View";
inline constexpr char kCurrentKey[] = "Current";
inline constexpr char kToolbarsSection[] = "Toolbars";
inline constexpr char kCustomPrintSection[] = "Custom Print";
inline constexpr char kLinesPerPageKey[] = "LinesPerPage";
inline constexpr char kCharsPerLineKey[] = "CharsPerLine";
inline constexpr char kCompanyKey[] = "Company";
// Sections of the list views' column widths.
inline constexpr char kVendorSection[] = "Vendor";
inline constexpr char kItemSection[] = "Item";
inline constexpr char kActivitySection[] = "Activity";
inline constexpr char kCustomerSection[] = "Customer";
// The reorder list's column widths and its two settings.
inline constexpr char kReorderSection[] = "Reorder";
inline constexpr char kCoverDaysKey[] = "CoverDays";
inline constexpr char kCoverWeeksKey[] = "CoverWeeks";
}  // namespace settings_names

// The list printing and export settings, held for the whole run.
struct CustomPrintSettings {
    int linesPerPage = 64;
    int charsPerLine = 80;
    std::string company;
};

CustomPrintSettings ReadCustomPrintSettings(const SettingsStore& store);
// Writes Company, then LinesPerPage, then CharsPerLine. True when all three
// reached the store.
bool WriteCustomPrintSettings(SettingsStore& store, const CustomPrintSettings& settings);

// What the reorder list takes as running short and how much it suggests;
// a missing or negative value reads as its default.
ReorderSettings ReadReorderSettings(const SettingsStore& store);
bool WriteReorderSettings(SettingsStore& store, const ReorderSettings& settings);

// The number of the view shown at the last close (0 when none was stored).
int ReadCurrentView(const SettingsStore& store);
bool WriteCurrentView(SettingsStore& store, int view);

// "Column0", "Column1", ...: the key of column `column`'s width.
std::string ColumnKey(int column);
// One width per entry of `defaults`, each read from `section` or its default.
std::vector<int> ReadColumnWidths(const SettingsStore& store, std::string_view section,
                                  std::span<const int> defaults);
bool WriteColumnWidths(SettingsStore& store, std::string_view section, std::span<const int> widths);

}  // namespace tavrin
