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

namespace {

void AppendGroup(const ActivityList& list, std::string& out) {
    out.push_back(kGroupStart);
    for (const ActivityRecord& a : list) {
        out.push_back(kActivityStart);
        out.push_back(static_cast<char>(a.kind));
        out.append(a.date, kDateFileBytes);
        out.append(reinterpret_cast<const char*>(a.body), BodySize(a.kind));
    }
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

// The bytes of a stream held whole. With `file`, the pages behind the cursor
// are given back as it goes (a reading pass that fills tables).
class WholeBytes {
public:
    explicit WholeBytes(std::string_view bytes, FileContents* file = nullptr)
        : bytes_(bytes), file_(file) {}
    // `n` bytes from the cursor, or nullptr when the stream ends first.
    const char* Need(std::size_t n) const {
        return bytes_.size() - pos_ >= n ? bytes_.data() + pos_ : nullptr;
    }
    void Advance(std::size_t n) {
        pos_ += n;
        if (file_ != nullptr && pos_ - released_ >= kReleaseStep) {
            file_->ReleaseBefore(pos_);
            released_ = pos_;
        }
    }
    std::size_t Offset() const { return pos_; }
    std::size_t TotalSize() { return bytes_.size(); }

private:
    static constexpr std::size_t kReleaseStep = 4 << 20;
    std::string_view bytes_;
    FileContents* file_;
    std::size_t pos_ = 0;
    std::size_t released_ = 0;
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

// Counts each group's activities, sizes every list once, then reads them.
// `fresh` makes a new source over the same bytes.
// `fresh(release)` makes a new source over the same bytes; the filling pass
// gives back what it has read.
template <typename MakeSource>
ActivityStreamRead ReadSized(MakeSource fresh, std::vector<ActivityList>& lists,
                             const std::function<void(std::size_t)>& groupRead) {
    {
        std::vector<std::size_t> counts(lists.size(), 0);
        auto in = fresh(false);
        WalkActivityStream(in, lists.size(),
                           [&](std::size_t group, std::uint8_t, const char*, const char*,
                               std::size_t) { ++counts[group]; });
        std::size_t total = 0;
        for (std::size_t count : counts)
            total += count;
        auto arena = std::make_shared<ActivityArena>(total * sizeof(ActivityRecord));
        for (std::size_t i = 0; i < lists.size(); ++i) {
            if (counts[i] == 0)
                continue;
            ActivityList sized{ArenaAllocator<ActivityRecord>(arena)};
            sized.reserve(lists[i].size() + counts[i]);
            sized.insert(sized.end(), lists[i].begin(), lists[i].end());
            lists[i].swap(sized);
        }
    }
    auto in = fresh(true);
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t filling = kNone;
    ActivityStreamRead read =
        WalkActivityStream(in, lists.size(),
                           [&](std::size_t group, std::uint8_t kind, const char* date,
                               const char* body, std::size_t bodySize) {
                               if (group != filling && filling != kNone && groupRead)
                                   groupRead(filling);
                               filling = group;
                               // Value-initialised: every byte not read is zero.
                               ActivityRecord& a = lists[group].emplace_back();
                               a.kind = kind;
                               a.itemIndex = static_cast<int>(group);
                               std::memcpy(a.date, date, kDateFileBytes);
                               std::memcpy(a.body, body, bodySize);
                           });
    if (filling != kNone && groupRead)
        groupRead(filling);
    return read;
}

}  // namespace

ActivityStreamRead ReadActivityStream(std::string_view bytes, std::vector<ActivityList>& lists) {
    return ReadSized([bytes](bool) { return WholeBytes(bytes); }, lists, {});
}

ActivityStreamRead ReadActivityStream(FileContents& file, std::vector<ActivityList>& lists,
                                      const std::function<void(std::size_t)>& groupRead) {
    return ReadSized(
        [&file](bool release) { return WholeBytes(file.bytes, release ? &file : nullptr); },
        lists, groupRead);
}

}  // namespace tavrin
