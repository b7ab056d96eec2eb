// The walk that every reader of the activity stream shares: it checks each
// mark as the stream's layout demands and hands on each activity read whole,
// so that a read that keeps the activities and one that only adds up their
// figures stop at the same faults with the same words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/ActivityList.h"
#include "data/ActivityStream.h"
#include "data/FixedText.h"
#include "data/Records.h"

namespace tavrin {

constexpr char kStreamGroupStart = 0x01;
constexpr char kStreamGroupEnd = 0x06;
constexpr char kStreamEndMark = 0x00;

// The bytes of a stream held whole, read from a cursor.
class WholeBytes {
public:
    explicit WholeBytes(std::string_view bytes) : bytes_(bytes) {}
    // `n` bytes from the cursor, or nullptr when the stream ends first.
    const char* Need(std::size_t n) const {
        return bytes_.size() - pos_ >= n ? bytes_.data() + pos_ : nullptr;
    }
    void Advance(std::size_t n) { pos_ += n; }
    std::size_t Offset() const { return pos_; }
    std::size_t TotalSize() { return bytes_.size(); }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

// Walks a stream of `groups` item groups, calling `visit(group, kind, date,
// body)` for each activity read whole, and stops at the first fault.
template <typename Source, typename Visit>
ActivityStreamRead WalkActivityStream(Source& in, std::size_t groups, Visit visit) {
    ActivityStreamRead result;
    std::size_t group = 0;
    auto stop = [&](std::string problem) {
        result.problem = std::move(problem);
        return result;
    };
    auto endsEarly = [&] {
        return stop(FormatC("the file ends at byte %zu, before its end mark", in.TotalSize()));
    };
    for (;;) {
        const char* p = in.Need(1);
        if (!p)
            return endsEarly();
        const char tag = *p;
        in.Advance(1);
        if (tag == kStreamEndMark)
            break;
        if (tag != kStreamGroupStart) {
            return stop(FormatC("byte %zu is 0x%02X where an item's group must begin",
                                in.Offset() - 1, static_cast<unsigned char>(tag)));
        }
        if (group >= groups)
            return stop(FormatC("it holds more item groups than the %zu items on file", groups));
        for (;;) {
            if (!(p = in.Need(1)))
                return endsEarly();
            const char mark = *p;
            in.Advance(1);
            if (mark == kStreamGroupEnd)
                break;
            if (mark != kActivityTag) {
                return stop(
                    FormatC("byte %zu is 0x%02X where an activity or a group's end "
                            "must stand",
                            in.Offset() - 1, static_cast<unsigned char>(mark)));
            }
            if (!(p = in.Need(1)))
                return endsEarly();
            const auto kind = static_cast<std::uint8_t>(*p);
            in.Advance(1);
            const std::size_t bodySize = BodySize(kind);
            if (bodySize == 0) {
                return stop(FormatC("byte %zu is %u, which is no kind of activity", in.Offset() - 1,
                                    static_cast<unsigned>(kind)));
            }
            if (!(p = in.Need(kDateFileBytes + bodySize)))
                return endsEarly();
            visit(group, kind, p, p + kDateFileBytes, bodySize);
            in.Advance(kDateFileBytes + bodySize);
        }
        ++group;
    }
    // Both would leave the files out of step or drop bytes at the next write.
    if (group < groups) {
        return stop(
            FormatC("its end mark comes after %zu item groups for %zu items", group, groups));
    }
    if (in.Need(1)) {
        const std::size_t end = in.Offset();
        return stop(
            FormatC("%zu bytes follow the end mark at byte %zu", in.TotalSize() - end, end - 1));
    }
    return result;
}

// Walks the stream in `bytes` for `groups` items, handing each activity read
// whole to `visit(group, activity)` where it lies; keeps nothing.
template <typename Visit>
ActivityStreamRead WalkActivities(std::string_view bytes, std::size_t groups, Visit visit) {
    WholeBytes in(bytes);
    return WalkActivityStream(
        in, groups,
        [&](std::size_t group, std::uint8_t, const char* date, const char*, std::size_t) {
            // The tag and the kind stand just before the date.
            visit(group, ActivityView(date - 2, static_cast<int>(group)));
        });
}

}  // namespace tavrin
