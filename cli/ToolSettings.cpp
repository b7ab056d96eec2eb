/*
 * Reads the print and reorder settings through a separately loaded module. Both public readers
 * hand a small callback to ReadThroughModule, which loads the module, passes it the current
 * settings file and turns a failed read into a message. The file override is shared by the whole
 * process and guarded by a mutex.
 */
#include "cli/ToolSettings.h"

#include <mutex>

#include "platform/module/ProgramModule.h"

namespace tavrin {
namespace {

std::mutex g_fileMutex;
std::optional<std::string> g_file;

std::string SettingsFile() {
    // Returns a copy, so the lock is released before the module starts reading. Without an
    // override the result is empty, which selects the user's store.
    std::lock_guard lock(g_fileMutex);
    return g_file.value_or(std::string());
}

const ToolSettings* Load(std::string& problem) {
    return LoadModuleOffer<ToolSettings>(kToolSettingsFile, kToolSettingsEntryName,
                                         "the settings reader of Tallyvane",
                                         {kToolSettingsRevision,
                                          TAVRIN_VERSION,
                                          {sizeof(CustomPrintSettings), sizeof(ReorderSettings)}},
                                         problem);
}

// One read through the module: false with `problem` when it cannot be
// loaded or memory runs out.
template <typename Read>
bool ReadThroughModule(std::string& problem, Read read) {
    const ToolSettings* settings = Load(problem);
    // Load has already filled `problem` here.
    if (settings == nullptr)
        return false;
    if (!read(*settings, SettingsFile())) {
        problem = "there is not enough memory to read the settings";
        return false;
    }
    return true;
}

}  // namespace

bool ReadToolPrintSettings(CustomPrintSettings& out, std::string& problem) {
    return ReadThroughModule(problem, [&](const ToolSettings& settings, const std::string& file) {
        return settings.ReadPrintSettings(file, out);
    });
}

bool ReadToolReorderSettings(ReorderSettings& out, std::string& problem) {
    return ReadThroughModule(problem, [&](const ToolSettings& settings, const std::string& file) {
        return settings.ReadReorderSettings(file, out);
    });
}

void SetToolSettingsFileForTesting(std::optional<std::string> file) {
    std::lock_guard lock(g_fileMutex);
    g_file = std::move(file);
}

}  // namespace tavrin
