// The program's settings that the tool reads (the list printing's and the
// reorder list's). Qt's settings store keeps them, and Qt Core with its
// libraries costs every start of the tool more than a recorded sale takes:
// the reading lives in a module of its own (tavrin-settings.so beside the
// binaries, see platform/module/ProgramModule.h), loaded by the commands
// that read them. No exception comes out of it.
#pragma once

#include <optional>
#include <string>

#include "data/Reorder.h"
#include "platform/settings/ProfileSettings.h"

namespace tavrin {

class ToolSettings {
public:
    // Each read from the ini file `file` in place of the user's store, when
    // it is not empty (the tests' own store). false when there is not enough
    // memory.
    virtual bool ReadPrintSettings(const std::string& file, CustomPrintSettings& out) const = 0;
    virtual bool ReadReorderSettings(const std::string& file, ReorderSettings& out) const = 0;

protected:
    ~ToolSettings() = default;
};

// Counted up whenever the class above changes.
inline constexpr int kToolSettingsRevision = 1;
// The module's one entry point (a ModuleEntry<ToolSettings>).
inline constexpr char kToolSettingsEntryName[] = "tavrin_tool_settings";
inline constexpr char kToolSettingsFile[] = "tavrin-settings.so";

// The settings as the program keeps them; false with `problem` when the
// module cannot be loaded or memory runs out.
bool ReadToolPrintSettings(CustomPrintSettings& out, std::string& problem);
bool ReadToolReorderSettings(ReorderSettings& out, std::string& problem);

// Has every read of this process use the ini file `file` in place of the
// user's store (as SettingsStore::SetFileOverrideForTesting does for the
// program's stores); std::nullopt undoes it.
void SetToolSettingsFileForTesting(std::optional<std::string> file);

}  // namespace tavrin
