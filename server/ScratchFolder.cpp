/*
 * Makes a uniquely named directory on construction and deletes its tree on destruction; a failed
 * setup leaves the path empty, and the destructor then does nothing.
 */
#include "server/ScratchFolder.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace tavrin {

ScratchFolder::ScratchFolder() {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "tavrin-XXXXXX").string();
    if (!ec && ::mkdtemp(pattern.data()) != nullptr)
        path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty())
        std::filesystem::remove_all(path_, ignored);
}

}  // namespace tavrin
