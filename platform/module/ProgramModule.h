// Modules of the program's own, loaded when a command first needs what they
// hold (libpq, the drawing of pages), so that no other start of the tool or
// the program pays for their libraries.
//
// A module is looked for at one place fixed by the install: `../lib/tallyvane`
// from the running executable (which the build tree mirrors), never through
// the data directory, the current directory or the environment. A module
// loaded stays loaded for the life of the process.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace tavrin {

// Where module `fileName` is looked for, from the directory of the running
// program.
std::filesystem::path ProgramModulePath(const std::filesystem::path& programDirectory,
                                        std::string_view fileName);

// Loads module `fileName` and finds its entry point `entry`; nullptr with
// `problem` ("<what> (<path>) cannot be loaded: <reason>") when it cannot.
void* LoadProgramModule(std::string_view fileName, const char* entry, std::string_view what,
                        std::string& problem);

// What the program and a module must agree on before either calls the
// other: the revision of the interface between them, the project's version
// and the sizes of the types they hand each other. A module of another
// build is refused, not called.
struct ModuleStamp {
    int revision = 0;
    std::string_view version;
    std::array<std::size_t, 2> sizes{};

    bool operator==(const ModuleStamp&) const = default;
};

// A module's entry point: its offer, or nullptr when `caller` is not its
// own stamp.
template <typename Offer>
using ModuleEntry = const Offer*(const ModuleStamp* caller);

// The offer of module `fileName`, loaded on the first call for `Offer`;
// nullptr with `problem` when it cannot be loaded or is of another build.
template <typename Offer>
const Offer* LoadModuleOffer(std::string_view fileName, const char* entry, std::string_view what,
                             const ModuleStamp& mine, std::string& problem) {
    struct Loaded {
        const Offer* offer = nullptr;
        std::string problem;
    };
    static const Loaded loaded = [&] {
        Loaded l;
        auto* found = reinterpret_cast<ModuleEntry<Offer>*>(
            LoadProgramModule(fileName, entry, what, l.problem));
        l.offer = found != nullptr ? found(&mine) : nullptr;
        if (found != nullptr && l.offer == nullptr)
            l.problem = std::string(what) + " is not the one of this program (version " +
                        std::string(mine.version) + "); install them together";
        return l;
    }();
    if (loaded.offer == nullptr)
        problem = loaded.problem;
    return loaded.offer;
}

}  // namespace tavrin
