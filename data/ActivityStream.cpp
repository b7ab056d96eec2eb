#include "data/ActivityStream.h"

#include <cstring>

#include "data/FixedText.h"

namespace tavrin {
namespace {

constexpr char kGroupStart = 0x01;
constexpr char kActivityStart = kActivityTag;
constexpr char kGroupEnd = 0x06;
constexpr char kStreamEnd = 0x00;
// What the arena rounds each list's block up by at most.
constexpr std::size_t kArenaSlack = alignof(std::max_align_t);

}  // namespace

std::size_t ActivityStreamSize(std::span<const ActivityList> lists) {
    std::size_t size = 1 + 2 * lists.size();
    for (const ActivityList& list : lists)
        size += list.StreamBytes().size();
    return size;
}

namespace {

void AppendGroup(const ActivityList& list, std::string& out) {
    out.push_back(kGroupStart);
    out.append(list.StreamBytes());
    out.push_back(kGroupEnd);
}

}  // namespace

void AppendActivityStream(std::span<const ActivityList> lists, std::string& out) {
    out.reserve(out.size() + ActivityStreamSize(lists));
    for (const ActivityList& list : lists)
        AppendGroup(list, out);
    out.push_back(kStreamEnd);
}

bool ProduceActivityStream(std::span<const ActivityList> lists, const ByteSink& sink) {
    constexpr std::size_t kPiece = 1 << 20;
    std::string piece;
    piece.reserve(kPiece + 4096);
    for (const ActivityList& list : lists) {
        AppendGroup(list, piece);
        if (piece.size() >= kPiece) {
            if (!sink(piece))
                return false;
            piece.clear();
        }
    }
    piece.push_back(kStreamEnd);
    return sink(piece);
}

namespace {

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
        if (tag == kStreamEnd)
            break;
        if (tag != kGroupStart) {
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
            if (mark == kGroupEnd)
                break;
            if (mark != kActivityStart) {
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

// Where a group's activities lie in the stream: a group's activities stand
// one after another, so the group is one run of bytes.
struct GroupRun {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t count = 0;
};

constexpr std::size_t kReleaseStep = 4 << 20;

// One checking pass finds each group's run, then every list is sized once
// and filled with one copy. With `file`, whose bytes from `from` on are the
// stream, its pages are given back as the lists fill.
ActivityStreamRead ReadSized(std::string_view bytes, FileContents* file, std::size_t from,
                             std::vector<ActivityList>& lists,
                             const std::function<void(std::size_t)>& groupRead) {
    std::vector<GroupRun> runs(lists.size());
    WholeBytes in(bytes);
    ActivityStreamRead read = WalkActivityStream(
        in, lists.size(),
        [&](std::size_t group, std::uint8_t, const char* date, const char*, std::size_t bodySize) {
            // The tag and the kind stand just before the date.
            const auto at = static_cast<std::size_t>(date - 2 - bytes.data());
            GroupRun& run = runs[group];
            if (run.count++ == 0)
                run.begin = at;
            run.end = at + kActivityHeadBytes + bodySize;
        });
    std::size_t total = 0;
    for (const GroupRun& run : runs)
        total += run.end - run.begin;
    auto arena = std::make_shared<ActivityArena>(total + lists.size() * kArenaSlack);
    std::size_t released = 0;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        lists[i].SetItemIndex(static_cast<int>(i));
        const GroupRun& run = runs[i];
        if (run.count == 0)
            continue;
        ActivityList sized(arena);
        sized.SetItemIndex(static_cast<int>(i));
        sized.ReserveBytes(lists[i].StreamBytes().size() + (run.end - run.begin));
        sized.AppendStored(lists[i].StreamBytes(), lists[i].size());
        sized.AppendStored(bytes.substr(run.begin, run.end - run.begin), run.count);
        if (file != nullptr && file->Shortened()) {
            // The first pass checked bytes that are zeros now: nothing of
            // this group may be taken for activities.
            read.problem = "another program shortened it while it was read";
            return read;
        }
        lists[i] = std::move(sized);
        if (groupRead)
            groupRead(i);
        if (file != nullptr && run.end - released >= kReleaseStep) {
            file->ReleaseBefore(from + run.end);
            released = run.end;
        }
    }
    return read;
}

}  // namespace

ActivityStreamRead ReadActivityStream(std::string_view bytes, std::vector<ActivityList>& lists) {
    return ReadSized(bytes, nullptr, 0, lists, {});
}

ActivityStreamRead ReadActivityStream(FileContents& file, std::vector<ActivityList>& lists,
                                      const std::function<void(std::size_t)>& groupRead) {
    return ReadSized(file.bytes, &file, 0, lists, groupRead);
}

ActivityStreamRead ReadActivityStream(FileContents& file, std::size_t from,
                                      std::vector<ActivityList>& lists) {
    return ReadSized(file.bytes.substr(from), &file, from, lists, {});
}

ActivityStreamRead CheckActivityStream(FileContents& file, std::size_t from, std::size_t groups) {
    WholeBytes in(file.bytes.substr(from));
    std::size_t released = 0;
    return WalkActivityStream(
        in, groups, [&](std::size_t, std::uint8_t, const char* date, const char*, std::size_t) {
            const auto at = static_cast<std::size_t>(date - file.bytes.data());
            if (at - released >= kReleaseStep) {
                file.ReleaseBefore(at);
                released = at;
            }
        });
}

}  // namespace tavrin
