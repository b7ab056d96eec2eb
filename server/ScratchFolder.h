// A folder of the process's own under the temporary directory (mode 0700),
// removed with everything in it when the object goes: where the tool keeps
// the inventory it read from a server for the length of one command.
#pragma once

#include <filesystem>

namespace tavrin {

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Empty when it could not be made.
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace tavrin
