// How a save went: what every write of the data files gives back.
#pragma once

#include <string>

namespace tavrin {

// On kFailed no file was replaced; on kPending the new set is recorded
// durably but not every file was replaced yet: the next load finishes it.
// `file` is the data file concerned and `error` the system's errno (0 when
// `detail` says what went wrong instead). A save whose result is dropped is a
// failure no one hears of, hence [[nodiscard]].
struct [[nodiscard]] SaveResult {
    enum class State { kSaved, kFailed, kPending };
    State state = State::kSaved;
    std::string file;
    int error = 0;
    std::string detail;

    bool Saved() const { return state == State::kSaved; }
    // The system's reason ("No space left on device"), or the detail.
    std::string Reason() const;

    static SaveResult Failed(std::string file, int error, std::string detail = {});
};

}  // namespace tavrin
