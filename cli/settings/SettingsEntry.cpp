// The settings module's entry point: the program's settings store behind
// the interface the tool calls. Nothing but the entry point is exported.
#include <memory>
#include <new>

#include "cli/ToolSettings.h"
#include "platform/module/ProgramModule.h"
#include "platform/settings/SettingsStore.h"

namespace tavrin {
namespace {

std::unique_ptr<SettingsStore> StoreFor(const std::string& file) {
    return file.empty() ? std::make_unique<SettingsStore>() : std::make_unique<SettingsStore>(file);
}

// No exception leaves the module.
template <typename Call>
bool Guarded(Call call) noexcept {
    try {
        call();
        return true;
    } catch (...) {
        return false;
    }
}

class QtToolSettings final : public ToolSettings {
public:
    bool ReadPrintSettings(const std::string& file, CustomPrintSettings& out) const override {
        return Guarded([&] { out = ReadCustomPrintSettings(*StoreFor(file)); });
    }
    bool ReadReorderSettings(const std::string& file, ReorderSettings& out) const override {
        return Guarded([&] { out = tavrin::ReadReorderSettings(*StoreFor(file)); });
    }
};

const QtToolSettings kSettings{};

}  // namespace
}  // namespace tavrin

extern "C" [[gnu::visibility("default")]] const tavrin::ToolSettings* tavrin_tool_settings(
    const tavrin::ModuleStamp* caller) {
    const tavrin::ModuleStamp mine{
        tavrin::kToolSettingsRevision,
        TAVRIN_VERSION,
        {sizeof(tavrin::CustomPrintSettings), sizeof(tavrin::ReorderSettings)}};
    return caller != nullptr && *caller == mine ? &tavrin::kSettings : nullptr;
}
