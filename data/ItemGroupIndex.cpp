/*
 * Writes and reads a small index of the activity stream, so that one item's group can be found
 * without walking the groups before it. Writing walks the stream once, adds up each group's size
 * into start offsets, and appends a hash of each item's name and a checksum over the whole.
 * Reading accepts the index only when its checksum, the four file identities and its own size
 * agree; lookups then work directly on the bytes read. Both sides rely on the same layout
 * arithmetic, so a change to one part of the layout has to be made in both.
 */
#include "data/ItemGroupIndex.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "data/ActivityStreamWalk.h"
#include "data/DataFiles.h"
#include "data/FileCommit.h"
#include "data/FileIO.h"
#include "data/FixedText.h"
#include "data/Records.h"

namespace tavrin {
namespace fs = std::filesystem;
namespace {

// "TVGROUP" and the format's version.
constexpr char kMagic[8] = {'T', 'V', 'G', 'R', 'O', 'U', 'P', '1'};
// Per data file: present, then the seven fields of its identity.
constexpr std::size_t kIdentityWords = 8;
// The magic, the 4 * 8 identity words and the group count: 8 + 33 * 8 = 272 bytes.
constexpr std::size_t kHeadBytes = sizeof kMagic + (4 * kIdentityWords + 1) * 8;
constexpr std::size_t kCrcBytes = 4;

// Words are copied in the machine's own byte order, and WordAt reads them back the same way.
void PutWord(std::string& out, std::uint64_t word) {
    char bytes[8];
    std::memcpy(bytes, &word, sizeof bytes);
    out.append(bytes, sizeof bytes);
}

std::uint64_t WordAt(std::string_view bytes, std::size_t offset) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + offset, sizeof word);
    return word;
}

// A missing file becomes eight zero words. The leading 1 of a present file keeps the two apart
// whatever its other fields hold.
std::array<std::uint64_t, kIdentityWords> WordsOf(const std::optional<FileIdentity>& id) {
    if (!id)
        return {};
    return {1,
            id->device,
            id->inode,
            id->size,
            static_cast<std::uint64_t>(id->mtime),
            static_cast<std::uint64_t>(id->mtimeNs),
            static_cast<std::uint64_t>(id->ctime),
            static_cast<std::uint64_t>(id->ctimeNs)};
}

std::uint64_t SizeOf(const std::optional<FileIdentity>& id) {
    return id ? id->size : 0;
}

// The bytes of `groups` items: each group's start and the end mark's, each
// item's name hash, the checksum.
std::uint64_t IndexSize(std::uint64_t groups) {
    // For 3 groups: 272 + 4 * 8 + 3 * 4 + 4 = 320 bytes.
    return kHeadBytes + (groups + 1) * 8 + groups * 4 + kCrcBytes;
}

}  // namespace

std::uint32_t ItemNameHash(std::string_view name) {
    // FNV-1a over the bytes with ASCII letters folded, as EqualNoCase folds.
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // Only A to Z are folded: 'Q' (81) is hashed as 113, the same as 'q', while bytes outside
        // ASCII go in as they are.
        hash = (hash ^ (byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte)) * 16777619u;
    }
    return hash;
}

namespace {

// Where the starts of the groups begin in the index, and their hashes.
constexpr std::size_t kStartsAt = kHeadBytes;
// With 3 groups the four starts take 32 bytes, so the hashes begin at 272 + 32 = 304.
std::size_t HashesAt(std::size_t groups) {
    return kStartsAt + (groups + 1) * 8;
}

}  // namespace

std::vector<std::size_t> ItemGroupIndex::NamedLike(std::string_view name) const {
    const std::uint32_t hash = ItemNameHash(name);
    const char* hashes = file_.bytes.data() + HashesAt(groups_);
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < groups_; ++i) {
        std::uint32_t h;
        // Copied out instead of read through a cast pointer, because the bytes of a string promise
        // no alignment for a wider type.
        std::memcpy(&h, hashes + i * 4, sizeof h);
        if (h == hash)
            positions.push_back(i);
    }
    return positions;
}

std::optional<ItemGroupSpan> ItemGroupIndex::Group(std::size_t group) const {
    // The start of the next group is the end of this one. For the last group that is the offset of
    // the stream's end mark, which is why one start more than there are groups is stored.
    const ItemGroupSpan span{WordAt(file_.bytes, kStartsAt + group * 8),
                             WordAt(file_.bytes, kStartsAt + (group + 1) * 8)};
    // At least its two marks, and before the end mark.
    if (span.begin >= span.end || span.end - span.begin < 2 || span.end >= streamSize_)
        return std::nullopt;
    return span;
}

std::optional<ItemGroupIndex> ItemGroupIndex::Read(const fs::path& directory,
                                                   const DataFileIdentities& files) {
    FileContents file = ReadFileContents(directory / kItemGroupIndexFile);
    if (file.state != FileContents::State::kRead)
        return std::nullopt;
    const std::string_view bytes = file.bytes;
    // The least size, 284 bytes for no groups, keeps the reads of the checksum, the identities and
    // the group count below within the buffer.
    if (bytes.size() < IndexSize(0) || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    std::uint32_t crc = 0;
    std::memcpy(&crc, bytes.data() + bytes.size() - kCrcBytes, kCrcBytes);
    if (Crc32(bytes.substr(0, bytes.size() - kCrcBytes)) != crc)
        return std::nullopt;
    std::size_t at = sizeof kMagic;
    for (const std::optional<FileIdentity>& id : files) {
        for (std::uint64_t word : WordsOf(id)) {
            // One differing word is enough to refuse the index: it was written for another state
            // of the files.
            if (WordAt(bytes, at) != word)
                return std::nullopt;
            at += 8;
        }
    }
    const std::uint64_t groups = WordAt(bytes, at);
    // The count is compared with the size of the item file before IndexSize uses it, so an absurd
    // count is refused before it can overflow that sum.
    if (!files[1] || !files[2] || SizeOf(files[1]) % sizeof(ItemRecord) != 0 ||
        groups != SizeOf(files[1]) / sizeof(ItemRecord) || bytes.size() != IndexSize(groups) ||
        file.Shortened())
        return std::nullopt;
    return ItemGroupIndex(std::move(file), groups, SizeOf(files[2]));
}

bool WriteItemGroupIndex(const fs::path& directory, const DataFileIdentities& files) {
    if (CurrentIdentities(directory) != files || !files[1] || !files[2] ||
        files[1]->size % sizeof(ItemRecord) != 0)
        return false;
    const std::size_t groups = files[1]->size / sizeof(ItemRecord);
    std::string index;
    {
        const FileContents stream = ReadFileContents(directory / kActivityFile);
        if (stream.state != FileContents::State::kRead || stream.bytes.size() != files[2]->size)
            return false;
        std::vector<std::uint64_t> sizes(groups, 0);
        const ActivityStreamRead read =
            WalkActivities(stream.bytes, groups, [&](std::size_t group, ActivityView a) {
                // Adds the stored size of each activity to its group; the two marks around the
                // group are added when the starts are laid out.
                sizes[group] += StoredActivitySize(a.Kind());
            });
        if (!read.problem.empty() || stream.Shortened())
            return false;
        index.reserve(IndexSize(groups));
        index.append(kMagic, sizeof kMagic);
        for (const std::optional<FileIdentity>& id : files) {
            for (std::uint64_t word : WordsOf(id))
                PutWord(index, word);
        }
        PutWord(index, groups);
        // Each group takes its activities and two mark bytes. With 20 bytes of activities in the
        // first group and none in the second, the starts are 0 and 22 and the end mark lies at 24.
        std::uint64_t start = 0;
        for (std::size_t g = 0; g < groups; ++g) {
            PutWord(index, start);
            start += 2 + sizes[g];
        }
        PutWord(index, start);
        // The end mark is the last byte, so in that example the stream must be 25 bytes long. Any
        // other length means that the computed starts do not describe this stream.
        if (start + 1 != stream.bytes.size())
            return false;
        const FileContents items = ReadFileContents(directory / kItemsFile);
        if (items.state != FileContents::State::kRead || items.bytes.size() != files[1]->size)
            return false;
        for (std::size_t i = 0; i < groups; ++i) {
            const char* name =
                items.bytes.data() + i * sizeof(ItemRecord) + offsetof(ItemRecord, itemName);
            // The hash covers the text that FieldText takes from the field, not the whole fixed
            // field, so that a name given to NamedLike can match it.
            const std::uint32_t hash = ItemNameHash(FieldText(name, sizeof(ItemRecord::itemName)));
            index.append(reinterpret_cast<const char*>(&hash), sizeof hash);
        }
        if (items.Shortened())
            return false;
    }
    // The walk read the files that were named, not others put there meanwhile.
    if (CurrentIdentities(directory) != files)
        return false;
    // Taken last, over everything before it, because Read checks all but the final four bytes.
    const std::uint32_t crc = Crc32(index);
    index.append(reinterpret_cast<const char*>(&crc), kCrcBytes);
    return WriteFileReplacing(directory / kItemGroupIndexFile, index) == 0;
}

}  // namespace tavrin
