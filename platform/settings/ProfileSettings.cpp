/*
 * Translates the program's settings between plain structs or width lists and named entries of a
 * SettingsStore. Readers report no failure: each entry falls back by itself to a default, taken
 * from a freshly built struct or from the caller. Writers store entry by entry, so a false result
 * means at least one write failed while others may have gone through. Nothing is cached here
 * between calls.
 */
#include "platform/settings/ProfileSettings.h"

#include <cstdio>

namespace tavrin {

using namespace settings_names;

CustomPrintSettings ReadCustomPrintSettings(const SettingsStore& store) {
    CustomPrintSettings defaults;
    CustomPrintSettings s;
    s.linesPerPage =
        store.GetProfileInt(kCustomPrintSection, kLinesPerPageKey, defaults.linesPerPage);
    s.charsPerLine =
        store.GetProfileInt(kCustomPrintSection, kCharsPerLineKey, defaults.charsPerLine);
    s.company = store.GetProfileString(kCustomPrintSection, kCompanyKey, defaults.company);
    return s;
}

bool WriteCustomPrintSettings(SettingsStore& store, const CustomPrintSettings& settings) {
    bool ok = store.WriteProfileString(kCustomPrintSection, kCompanyKey, settings.company);
    // The write stands left of `&& ok` so that it runs even after an earlier failure; the other
    // way round, short-circuiting would skip it.
    ok = store.WriteProfileInt(kCustomPrintSection, kLinesPerPageKey, settings.linesPerPage) && ok;
    ok = store.WriteProfileInt(kCustomPrintSection, kCharsPerLineKey, settings.charsPerLine) && ok;
    return ok;
}

ReorderSettings ReadReorderSettings(const SettingsStore& store) {
    const ReorderSettings defaults;
    ReorderSettings settings;
    settings.coverDays = store.GetProfileInt(kReorderSection, kCoverDaysKey, defaults.coverDays);
    settings.coverWeeks = store.GetProfileInt(kReorderSection, kCoverWeeksKey, defaults.coverWeeks);
    // A negative number is a valid integer to the store, so it has to be caught here. Zero is
    // kept: -3 becomes the default, 0 stays 0.
    if (settings.coverDays < 0)
        settings.coverDays = defaults.coverDays;
    if (settings.coverWeeks < 0)
        settings.coverWeeks = defaults.coverWeeks;
    return settings;
}

bool WriteReorderSettings(SettingsStore& store, const ReorderSettings& settings) {
    // Held back until the second write is done, so both are attempted.
    const bool days = store.WriteProfileInt(kReorderSection, kCoverDaysKey, settings.coverDays);
    return store.WriteProfileInt(kReorderSection, kCoverWeeksKey, settings.coverWeeks) && days;
}

int ReadCurrentView(const SettingsStore& store) {
    return store.GetProfileInt(kViewSection, kCurrentKey, 0);
}

bool WriteCurrentView(SettingsStore& store, int view) {
    return store.WriteProfileInt(kViewSection, kCurrentKey, view);
}

std::string ColumnKey(int column) {
    char key[32];
    std::snprintf(key, sizeof key, "Column%d", column);
    return key;
}

std::vector<int> ReadColumnWidths(const SettingsStore& store, std::string_view section,
                                  std::span<const int> defaults) {
    std::vector<int> widths;
    widths.reserve(defaults.size());
    for (std::size_t i = 0; i < defaults.size(); ++i) {
        // Widths go by position, so reordering a list's columns hands stored widths to the wrong
        // ones.
        widths.push_back(store.GetProfileInt(section, ColumnKey(static_cast<int>(i)), defaults[i]));
    }
    return widths;
}

bool WriteColumnWidths(SettingsStore& store, std::string_view section,
                       std::span<const int> widths) {
    bool ok = true;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        ok = store.WriteProfileInt(section, ColumnKey(static_cast<int>(i)), widths[i]) && ok;
    }
    return ok;
}

}  // namespace tavrin
