#include "server/ServerModule.h"

#include <dlfcn.h>

#include <system_error>

#include "data/InventoryData.h"
#include "data/VendorData.h"

namespace tavrin {
namespace fs = std::filesystem;
namespace {

struct Loaded {
    const ServerModule* module = nullptr;
    std::string problem;
};

// The executable itself, as the kernel started it: a link to it, or a
// current directory, changes nothing.
fs::path ProgramDirectory(std::string& problem) {
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        problem = "the program's own location cannot be read: " + ec.message();
        return {};
    }
    return program.parent_path();
}

Loaded Load() {
    Loaded loaded;
    const fs::path directory = ProgramDirectory(loaded.problem);
    if (directory.empty())
        return loaded;
    const fs::path path = ServerModulePath(directory);
    const std::string cannot = "the PostgreSQL support of Tallyvane (" + path.string() + ") ";
    // Never closed: what it made may live until the process ends.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = ::dlerror();
        loaded.problem = cannot + "cannot be loaded: " + (why != nullptr ? why : "unknown reason");
        return loaded;
    }
    auto* entry = reinterpret_cast<ServerModuleEntry*>(::dlsym(handle, kServerModuleEntryName));
    const ServerModuleStamp mine{ServerModuleStamp::kRevision, TAVRIN_VERSION, sizeof(CVendorData),
                                 sizeof(CInventoryData)};
    loaded.module = entry != nullptr ? entry(&mine) : nullptr;
    if (loaded.module == nullptr)
        loaded.problem = cannot + "is not the one of this program (version " TAVRIN_VERSION
                                  "); install them together";
    return loaded;
}

}  // namespace

fs::path ServerModulePath(const fs::path& programDirectory) {
    return (programDirectory / TAVRIN_SERVER_MODULE_FROM_PROGRAM).lexically_normal();
}

const ServerModule* LoadServerModule(std::string& problem) {
    static const Loaded loaded = Load();
    if (loaded.module == nullptr)
        problem = loaded.problem;
    return loaded.module;
}

}  // namespace tavrin
