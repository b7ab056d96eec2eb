/*
 * Builds the result of a failed save and gives its reason as text, where a nonzero errno wins over
 * the detail and zero falls back to it.
 */
#include "data/SaveResult.h"

#include <system_error>
#include <utility>

namespace tavrin {

std::string SaveResult::Reason() const {
    if (error != 0)
        return std::generic_category().message(error);
    return detail;
}

SaveResult SaveResult::Failed(std::string file, int error, std::string detail) {
    SaveResult result;
    result.state = State::kFailed;
    result.file = std::move(file);
    result.error = error;
    result.detail = std::move(detail);
    return result;
}

}  // namespace tavrin
