// The tagged byte stream that holds every item's activities, in item order:
// per item 0x01, per activity 0x05, the kind, 20 date bytes and the kind's
// body, then 0x06; after the last item 0x00. Activity.DDG is this stream and
// so is the tail of a backup file.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/ActivityList.h"
#include "data/FileIO.h"
#include "data/Records.h"

namespace tavrin {

// The bytes of the stream of `lists`, end mark included.
std::size_t ActivityStreamSize(std::span<const ActivityList> lists);

// Appends the stream of `lists` (one per item, in item order) to `out`.
void AppendActivityStream(std::span<const ActivityList> lists, std::string& out);
// Takes a file's bytes piece by piece; false when it can take no more.
using ByteSink = std::function<bool(std::string_view)>;

// Hands the same bytes to `sink` in pieces of about a megabyte, so that a
// writer never holds the whole stream; false when the sink refused one. May
// throw std::bad_alloc.
[[nodiscard]] bool ProduceActivityStream(std::span<const ActivityList> lists, const ByteSink& sink);

// What reading a stream found. `problem` is empty when the stream was sound.
struct ActivityStreamRead {
    std::string problem;
};

// Reads a stream into `lists`, whose size is the number of items; group n
// goes to lists[n] with itemIndex n. A first pass measures each group, so
// that every list is sized once; the lists a load fills share one block of
// storage (see ActivityArena), and any list works like any other. Stops at
// the first fault (the stream ends early, a group beyond the last item, a
// byte that is not the tag or kind that must stand there); what was read
// whole up to then is kept. A stream must fill `bytes` exactly: an end mark
// before every item has its group, or bytes after it, are faults as well
// (everything before them was read). May throw std::bad_alloc.
[[nodiscard]] ActivityStreamRead ReadActivityStream(std::string_view bytes,
                                                    std::vector<ActivityList>& lists);

// The same read from a file's contents, giving the file's pages back as the
// lists fill (see FileContents::ReleaseBefore). `groupRead`, when given, is
// called with each group that got activities once they are all in its list
// (and with the group where reading stopped). A file cut short meanwhile
// (FileContents::Shortened) stops the read before the group it spoilt is
// kept or handed on. May throw std::bad_alloc.
[[nodiscard]] ActivityStreamRead ReadActivityStream(
    FileContents& file, std::vector<ActivityList>& lists,
    const std::function<void(std::size_t)>& groupRead = {});
// The same for a stream that begins `from` bytes into the file (a backup's).
[[nodiscard]] ActivityStreamRead ReadActivityStream(FileContents& file, std::size_t from,
                                                    std::vector<ActivityList>& lists);

// Checks the stream that begins `from` bytes into `file` for `groups` items
// as a read would, keeping nothing and giving the file's pages back as it
// goes: the problem a read would stop at, or none.
[[nodiscard]] ActivityStreamRead CheckActivityStream(FileContents& file, std::size_t from,
                                                     std::size_t groups);

}  // namespace tavrin
