// Modules of the program's own, loaded when a command first needs what they
// hold (libpq, the drawing of pages), so that no other start of the tool or
// the program pays for their libraries.
//
// A module is looked for at one place fixed by the install: `../lib/tallyvane`
// from the running executable (which the build tree mirrors), never through
// the data directory, the current directory or the environment. A module
// loaded stays loaded for the life of the process.
#pragma once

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

}  // namespace tavrin
