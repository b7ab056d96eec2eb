#include "data/ActivityStream.h"

#include <cstring>

#include "data/FixedText.h"

namespace tavrin {
namespace {

constexpr char kGroupStart = 0x01;
constexpr char kActivityStart = 0x05;
constexpr char kGroupEnd = 0x06;
constexpr char kStreamEnd = 0x00;

}  // namespace

std::size_t ActivityStreamSize(std::span<const ActivityList> lists) {
    std::size_t size = 1 + 2 * lists.size();
    for (const ActivityList& list : lists) {
        for (const ActivityRecord& a : list)
            size += 2 + kDateFileBytes + BodySize(a.kind);
    }
    return size;
}

void AppendActivityStream(std::span<const ActivityList> lists, std::string& out) {
    out.reserve(out.size() + ActivityStreamSize(lists));
    for (const ActivityList& list : lists) {
        out.push_back(kGroupStart);
        for (const ActivityRecord& a : list) {
            out.push_back(kActivityStart);
            out.push_back(static_cast<char>(a.kind));
            out.append(a.date, kDateFileBytes);
            out.append(reinterpret_cast<const char*>(a.body), BodySize(a.kind));
        }
        out.push_back(kGroupEnd);
    }
    out.push_back(kStreamEnd);
}

ActivityStreamRead ReadActivityStream(std::string_view bytes, std::vector<ActivityList>& lists) {
    ActivityStreamRead result;
    std::size_t pos = 0;
    std::size_t group = 0;
    auto stop = [&](std::string problem) {
        result.problem = std::move(problem);
        return result;
    };
    auto endsEarly = [&] {
        return stop(FormatC("the file ends at byte %zu, before its end mark", bytes.size()));
    };
    for (;;) {
        if (pos >= bytes.size())
            return endsEarly();
        char tag = bytes[pos++];
        if (tag == kStreamEnd)
            break;
        if (tag != kGroupStart) {
            return stop(FormatC("byte %zu is 0x%02X where an item's group must begin", pos - 1,
                                static_cast<unsigned char>(tag)));
        }
        if (group >= lists.size()) {
            return stop(
                FormatC("it holds more item groups than the %zu items on file", lists.size()));
        }
        for (;;) {
            if (pos >= bytes.size())
                return endsEarly();
            char mark = bytes[pos++];
            if (mark == kGroupEnd)
                break;
            if (mark != kActivityStart) {
                return stop(
                    FormatC("byte %zu is 0x%02X where an activity or a group's end "
                            "must stand",
                            pos - 1, static_cast<unsigned char>(mark)));
            }
            if (pos >= bytes.size())
                return endsEarly();
            auto kind = static_cast<std::uint8_t>(bytes[pos++]);
            std::size_t bodySize = BodySize(kind);
            if (bodySize == 0) {
                return stop(FormatC("byte %zu is %u, which is no kind of activity", pos - 1,
                                    static_cast<unsigned>(kind)));
            }
            if (bytes.size() - pos < kDateFileBytes + bodySize)
                return endsEarly();
            ActivityRecord a = ZeroRecord<ActivityRecord>();
            a.kind = kind;
            a.itemIndex = static_cast<int>(group);
            std::memcpy(a.date, bytes.data() + pos, kDateFileBytes);
            pos += kDateFileBytes;
            std::memcpy(a.body, bytes.data() + pos, bodySize);
            pos += bodySize;
            lists[group].push_back(a);
        }
        ++group;
    }
    // Both would leave the files out of step or drop bytes at the next write.
    if (group < lists.size()) {
        return stop(
            FormatC("its end mark comes after %zu item groups for %zu items", group, lists.size()));
    }
    if (pos < bytes.size()) {
        return stop(
            FormatC("%zu bytes follow the end mark at byte %zu", bytes.size() - pos, pos - 1));
    }
    return result;
}

}  // namespace tavrin
