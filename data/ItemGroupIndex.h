// Where each item's group of activities lies in Activity.DDG, kept beside
// the data files ("Tavrin.groups") for one set of them. A command that
// recorded through the journal after loading the set whole, and found it
// sound and in its order, writes it; a later command that records one
// activity finds its item by the index's hashes of the item names and takes
// the item's group from it, instead of reading every item and walking every
// activity before it. It holds only while all four data files are the very files it
// names (their identities: a change time cannot be set back), and it is only
// a cache: one that is missing, stale, cut or damaged is not used, and the
// whole load runs as before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "data/FileIO.h"
#include "data/Journal.h"

namespace tavrin {

inline constexpr char kItemGroupIndexFile[] = "Tavrin.groups";

// The bytes of one item's group in Activity.DDG: its start mark at `begin`,
// its end mark just before `end`.
struct ItemGroupSpan {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
};

class ItemGroupIndex {
public:
    // The index of `directory` when it was written for exactly `files` and
    // reads whole; else std::nullopt.
    static std::optional<ItemGroupIndex> Read(const std::filesystem::path& directory,
                                              const DataFileIdentities& files);

    std::size_t Groups() const { return groups_; }
    // The group of the item at `group` (below Groups()), or std::nullopt
    // when the index places it outside the activity file.
    std::optional<ItemGroupSpan> Group(std::size_t group) const;
    // The positions of the items whose name may equal `name` ignoring case:
    // every one that does, and perhaps a few that do not.
    std::vector<std::size_t> NamedLike(std::string_view name) const;

private:
    ItemGroupIndex(FileContents file, std::size_t groups, std::uint64_t streamSize)
        : file_(std::move(file)), groups_(groups), streamSize_(streamSize) {}
    FileContents file_;  // read where it lies
    std::size_t groups_;
    std::uint64_t streamSize_;  // of the activity file it was written for
};

// A hash of `name` that any spelling of it in another case shares.
std::uint32_t ItemNameHash(std::string_view name);

// Walks the Activity.DDG that stands with `files` and writes its index;
// false, writing nothing, when the files are not `files` (before or after
// the walk), the stream is not sound or the index cannot be written.
bool WriteItemGroupIndex(const std::filesystem::path& directory, const DataFileIdentities& files);

}  // namespace tavrin
