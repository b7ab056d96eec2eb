#include "data/ActivityStream.h"

#include <cstring>

#include "data/ActivityStreamWalk.h"
#include "data/FixedText.h"

namespace tavrin {
namespace {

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
    out.push_back(kStreamGroupStart);
    out.append(list.StreamBytes());
    out.push_back(kStreamGroupEnd);
}

}  // namespace

void AppendActivityStream(std::span<const ActivityList> lists, std::string& out) {
    out.reserve(out.size() + ActivityStreamSize(lists));
    for (const ActivityList& list : lists)
        AppendGroup(list, out);
    out.push_back(kStreamEndMark);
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
    piece.push_back(kStreamEndMark);
    return sink(piece);
}

namespace {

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
