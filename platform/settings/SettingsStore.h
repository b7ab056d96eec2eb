// The per-user settings store: integers and texts filed under a section and a
// key, kept by QSettings in the native format under the organisation
// "Merrowby201" and the application "Tavrin".
//
// Every write goes to disk at once, so a crash loses nothing written. A value
// that is missing, or an integer setting whose stored text is not an integer,
// reads as the caller's default. Tests point a store at a file of their own,
// either through the constructor or, for code that makes its own stores,
// through SetFileOverrideForTesting.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QSettings;

namespace tavrin {

class SettingsStore {
public:
    // The user's own store (or the test override, when one is set).
    SettingsStore();
    // A store kept in the file at `filePath` (ini format); made on first write.
    explicit SettingsStore(const std::string& filePath);
    ~SettingsStore();

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int GetProfileInt(std::string_view section, std::string_view key, int defaultValue) const;
    // True when the value reached the store.
    bool WriteProfileInt(std::string_view section, std::string_view key, int value);

    std::string GetProfileString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue = {}) const;
    bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value);

    // Where the values live (a file path with the native format on Linux).
    std::string Location() const;

    // Makes every store built with the default constructor use `filePath`
    // (ini format) instead of the user's store; std::nullopt undoes it.
    static void SetFileOverrideForTesting(std::optional<std::string> filePath);

private:
    std::unique_ptr<QSettings> settings_;
};

}  // namespace tavrin
