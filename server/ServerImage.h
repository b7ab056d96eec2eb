// The inventory as the server wrote it down in one piece: the four files'
// bytes and every row's key, as of one revision, so that a load reads a few
// large values instead of a million rows. The changes committed after that
// revision are kept beside it, each as the rows it left, and a load replays
// them over the image. The rows stay the inventory; the image is only a
// faster way to read them, made again from them whenever it is missing.
//
// Both are read from the server, so nothing here trusts them: a blob or an
// entry that does not read whole gives false, and the load falls back to
// the rows.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "server/RecordColumns.h"

namespace tavrin {

// The bytes of the four data files, in the order of kDataFiles: Vendors.DDG,
// Items.DDG, Activity.DDG and Customer.DDG. Each file is a run of pieces
// that lie in memory the images own, so that a load copies the bytes once,
// where it writes them.
class InventoryImages {
public:
    enum File : std::size_t { kVendors, kItems, kActivity, kCustomers };
    static constexpr std::size_t kFiles = 4;

    InventoryImages() = default;
    InventoryImages(InventoryImages&&) = default;
    InventoryImages& operator=(InventoryImages&&) = default;

    // The file is `bytes`, which the images keep.
    void Set(File file, std::string bytes);
    // The file is `pieces`, each of which must lie in memory the images own
    // (Keep, Hold or another file's pieces).
    void SetPieces(File file, std::vector<std::string_view> pieces);
    // Keeps `bytes` for pieces to lie in; a view of them.
    std::string_view Keep(std::string bytes);
    // Keeps a buffer for pieces to lie in.
    void Hold(std::unique_ptr<char[]> buffer) { buffers_.push_back(std::move(buffer)); }

    std::span<const std::string_view> Pieces(File file) const { return pieces_[file]; }
    // The file's bytes as one view (its pieces put together first when they
    // are several).
    std::string_view Whole(File file);
    std::size_t Size(File file) const;

private:
    std::array<std::vector<std::string_view>, kFiles> pieces_;
    std::deque<std::string> kept_;
    std::vector<std::unique_ptr<char[]>> buffers_;
};

// A row's stable id, its version (what a change checks nobody moved on
// from) and its ordering key.
struct RowKey {
    long long id = 0;
    long long version = 1;
    double seq = 0;
    friend bool operator==(const RowKey&, const RowKey&) = default;
};

// The keys of the rows of the tables that have an order of their own, in
// the files' order. Activities keep their item's order and need none.
struct InventoryKeys {
    std::vector<RowKey> vendors;
    std::vector<RowKey> items;
    std::vector<RowKey> customers;
    // The size of each item's group in the activity file, when known (an
    // image holds them, so that a replay need not walk every activity).
    std::vector<std::uint32_t> groups;
};

// The ordering key's step between neighbours: room for many inserts at one
// place before a table's keys are spread out again.
inline constexpr double kSeqStep = 1048576.0;

// The image of `images` and `keys`. May throw std::bad_alloc.
std::string EncodeImage(const InventoryImages& images, const InventoryKeys& keys);
// The images and keys of an image, the images' pieces lying in `blob`
// (which the caller makes the images keep); false when it does not read
// whole. May throw std::bad_alloc.
bool DecodeImage(std::string_view blob, InventoryImages& images, InventoryKeys& keys);

// What one committed change left in the rows, in the order the statements
// ran, to be replayed over an image.
class ChangeEntry {
public:
    // A row of `table` (not activities) now holds `record` with this key: a
    // new row, or a replaced one.
    void Put(ServerTable table, const RowKey& key, std::string_view record);
    void Remove(ServerTable table, long long id);
    // Every ordering key of `table` was spread out again: the n-th row in
    // order (from 1) now has n steps.
    void Respread(ServerTable table);
    // The activities of an item went (before new ones are appended).
    void ClearActivities(long long itemId);
    // Stored activities appended to an item's list.
    void AppendActivities(long long itemId, std::string_view stored);

    bool Empty() const { return bytes_.empty(); }
    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// Replays `entries` in order over `images` and `keys`; false (both then
// part-changed, to be dropped) when an entry does not read or does not fit.
// May throw std::bad_alloc.
bool ReplayChanges(std::span<const std::string> entries, InventoryImages& images,
                   InventoryKeys& keys);

}  // namespace tavrin
