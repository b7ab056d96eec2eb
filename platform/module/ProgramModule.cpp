#include "platform/module/ProgramModule.h"

#include <dlfcn.h>

#include <system_error>

namespace tavrin {
namespace fs = std::filesystem;

fs::path ProgramModulePath(const fs::path& programDirectory, std::string_view fileName) {
    return (programDirectory / TAVRIN_MODULES_FROM_PROGRAM / fileName).lexically_normal();
}

void* LoadProgramModule(std::string_view fileName, const char* entry, std::string_view what,
                        std::string& problem) {
    // The executable itself, as the kernel started it: a link to it, or the
    // current directory, changes nothing.
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        problem = std::string(what) +
                  " cannot be found: the program's own location cannot be read: " + ec.message();
        return nullptr;
    }
    const fs::path path = ProgramModulePath(program.parent_path(), fileName);
    const std::string named = std::string(what) + " (" + path.string() + ")";
    // Never closed: what it made may live until the process ends.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = ::dlerror();
        problem = named + " cannot be loaded: " + (why != nullptr ? why : "unknown reason");
        return nullptr;
    }
    void* found = ::dlsym(handle, entry);
    if (found == nullptr)
        problem = named + " is not a module of this program";
    return found;
}

}  // namespace tavrin
