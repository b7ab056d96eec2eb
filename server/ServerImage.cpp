/*
 * Packs four file buffers and their row keys into one length-prefixed blob, reads such a blob
 * back, and replays encoded change entries over the result. DecodeImage leaves its pieces pointing
 * into the blob. ReplayChanges then checks the buffers against the key counts, loads three tables
 * of views, applies the operations in order and rebuilds the piece lists of the files that
 * changed. Records and activities travel as string_views, so the memory behind them must outlive
 * the images. A false return can leave the outputs partly filled.
 */
#include "server/ServerImage.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <deque>
#include <unordered_map>

#include "data/ActivityList.h"
#include "data/ActivityStreamWalk.h"
#include "data/Records.h"

namespace tavrin {

namespace {

constexpr std::string_view kImageMagic{"TVIMAGE1", 8};
constexpr char kGroupStart = kStreamGroupStart;
constexpr char kGroupEnd = kStreamGroupEnd;

// These numbers are the first byte of each operation in a stored entry, so renumbering them would
// make existing entries replay as something else. Zero is unused and ReplayChanges refuses it.
enum class Op : std::uint8_t {
    kPut = 1,
    kRemove = 2,
    kRespread = 3,
    kClearActivities = 4,
    kAppendActivities = 5,
};

// Writes the low byte first by shifting, whatever the host's byte order: 258 becomes 02 01 and six
// zero bytes. Reader::U64 is the inverse.
void PutU64(std::string& out, std::uint64_t value) {
    char bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    out.append(bytes, 8);
}

// A key takes exactly 24 bytes, which EncodeImage's size estimate relies on. The double goes as
// its bit pattern, so the ordering key comes back exactly.
void PutKey(std::string& out, const RowKey& key) {
    PutU64(out, static_cast<std::uint64_t>(key.id));
    PutU64(out, static_cast<std::uint64_t>(key.version));
    PutU64(out, std::bit_cast<std::uint64_t>(key.seq));
}

// A cursor that never reads past the end of what it was given.
class Reader {
public:
    explicit Reader(std::string_view bytes) : rest_(bytes) {}
    bool AtEnd() const { return rest_.empty(); }
    std::size_t Remaining() const { return rest_.size(); }
    bool U8(std::uint8_t& value) {
        if (rest_.empty())
            return false;
        value = static_cast<std::uint8_t>(rest_[0]);
        rest_.remove_prefix(1);
        return true;
    }
    bool U64(std::uint64_t& value) {
        if (rest_.size() < 8)
            return false;
        value = 0;
        // The cast to unsigned char matters where char is signed: without it a byte of 0x80 would
        // be sign-extended and set all the higher bits of the result.
        for (int i = 0; i < 8; ++i)
            value |= std::uint64_t(static_cast<unsigned char>(rest_[i])) << (8 * i);
        rest_.remove_prefix(8);
        return true;
    }
    bool I64(long long& value) {
        std::uint64_t u = 0;
        if (!U64(u))
            return false;
        value = static_cast<long long>(u);
        return true;
    }
    bool Key(RowKey& key) {
        std::uint64_t seq = 0;
        if (!I64(key.id) || !I64(key.version) || !U64(seq))
            return false;
        key.seq = std::bit_cast<double>(seq);
        // A NaN would compare as neither smaller nor larger than other ordering keys and so break
        // the strict ordering that Settle's sort needs; infinities are refused too.
        return std::isfinite(key.seq);
    }
    bool Bytes(std::size_t size, std::string_view& bytes) {
        // Comparing with what is left, instead of adding to a position, means that a huge size
        // read from the data cannot overflow the check.
        if (rest_.size() < size)
            return false;
        bytes = rest_.substr(0, size);
        rest_.remove_prefix(size);
        return true;
    }
    bool Sized(std::string_view& bytes) {
        std::uint64_t size = 0;
        return U64(size) && Bytes(size, bytes);
    }

private:
    std::string_view rest_;
};

// Activities have no fixed size, hence the zero. DecodeImage divides by this result, so it may ask
// only for the three tables with fixed-size records.
std::size_t RecordSizeOf(ServerTable table) {
    switch (table) {
        case ServerTable::kVendors:
            return sizeof(VendorRecord);
        case ServerTable::kItems:
            return sizeof(ItemRecord);
        case ServerTable::kCustomers:
            return sizeof(CustomerRecord);
        case ServerTable::kActivities:
            break;
    }
    return 0;
}

// Walks whole stored activities; false when `stored` is not a sequence of
// them.
bool WholeActivities(std::string_view stored) {
    // Empty input passes, so appending no activities is accepted. Each round checks that tag and
    // kind are both present before reading the kind, then that the kind has a body and the whole
    // activity fits.
    std::size_t at = 0;
    while (at < stored.size()) {
        if (stored[at] != kActivityTag || at + 2 > stored.size())
            return false;
        const int kind = static_cast<unsigned char>(stored[at + 1]);
        if (BodySize(kind) == 0 || at + StoredActivitySize(kind) > stored.size())
            return false;
        at += StoredActivitySize(kind);
    }
    return true;
}

// Each item's activities in the activity file's bytes, its group's start
// and end marks with them: `count` groups, then the file's end mark. The
// walk is every reader's own, so that what it takes is what a load takes.
bool ActivityGroups(std::string_view file, std::size_t count,
                    std::vector<std::string_view>& groups) {
    // Each size starts at 2 for the group's start and end marks, and the walk adds the stored
    // activities: two activities of 30 and 50 bytes make a group of 82.
    std::vector<std::size_t> sizes(count, 2);
    if (!WalkActivities(file, count, [&](std::size_t group, ActivityView activity) {
             sizes[group] += activity.Stored().size();
         }).problem.empty())
        return false;
    groups.clear();
    groups.reserve(count);
    // Groups lie back to back from the first byte, so a running sum of the sizes gives each one's
    // start.
    std::size_t at = 0;
    for (std::size_t size : sizes) {
        groups.push_back(file.substr(at, size));
        at += size;
    }
    return true;
}

// The items' groups in the activity file, from the sizes the keys hold when
// they fit it (checked cheaply: each group's marks), else by walking it.
bool GroupsOf(std::string_view file, const InventoryKeys& keys,
              std::vector<std::string_view>& groups) {
    // An empty file must take the walk as well, since the size() - 1 below would wrap around.
    if (keys.groups.size() != keys.items.size() || file.empty())
        return ActivityGroups(file, keys.items.size(), groups);
    groups.clear();
    groups.reserve(keys.groups.size());
    std::size_t at = 0;
    for (std::uint32_t size : keys.groups) {
        // The limit leaves one byte for the file's end mark and keeps the subtraction from
        // wrapping: in a 5-byte file, groups of 2 and 2 reach offset 4, where only the mark
        // remains. The activities inside a group are not examined on this path.
        if (size < 2 || size > file.size() - 1 - at || file[at] != kGroupStart ||
            file[at + size - 1] != kGroupEnd)
            return ActivityGroups(file, keys.items.size(), groups);
        groups.push_back(file.substr(at, size));
        at += size;
    }
    // The sizes must end exactly at the last byte; a sum that is too short means they do not
    // describe this file, and the walk decides instead.
    if (at + 1 != file.size() || file[at] != kStreamEndMark)
        return ActivityGroups(file, keys.items.size(), groups);
    return true;
}

// One table's rows while changes are replayed over it.
struct ReplayRow {
    RowKey key;
    std::string_view record;
    std::string_view activities;  // items only: the group, marks and all
    // The group being changed, without its end mark: appends go on at its
    // end instead of copying the group each time.
    std::string* changing = nullptr;
    // Removal only clears this flag, so the places recorded for other rows stay right until Settle
    // drops the dead ones.
    bool alive = true;
};

// Finds and edits rows by id while keeping them in file order. Between calls of Settle no row
// moves to another index: new ones go to the end and removed ones stay as dead entries. A pointer
// from Find holds only until the next Put, Settle or Respread, since the vector may reallocate or
// be reordered.
class ReplayTable {
public:
    // `image` must hold recordSize bytes for each key, the n-th record belonging to the n-th key.
    // ReplayChanges checks this first; the rows are views into it, not copies.
    ReplayTable(std::string_view image, const std::vector<RowKey>& keys, std::size_t recordSize)
        : recordSize_(recordSize) {
        rows_.reserve(keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i)
            rows_.push_back({keys[i], image.substr(i * recordSize, recordSize), {}, nullptr, true});
    }

    std::vector<ReplayRow>& Rows() { return rows_; }
    bool Changed() const { return changed_; }
    // A row came or went (not only replaced).
    bool Reshaped() const { return reshaped_; }
    std::size_t RecordSize() const { return recordSize_; }

    // Looks first among the rows known when the index was built, by binary search, then among
    // those put since, which the sorted list does not contain.
    ReplayRow* Find(long long id) {
        if (!indexed_)
            Index();
        const auto at = std::lower_bound(
            sorted_.begin(), sorted_.end(), id,
            [](const std::pair<long long, std::size_t>& e, long long v) { return e.first < v; });
        if (at != sorted_.end() && at->first == id)
            return rows_[at->second].alive ? &rows_[at->second] : nullptr;
        const auto found = added_.find(id);
        return found == added_.end() ? nullptr : &rows_[found->second];
    }
    void Put(const RowKey& key, std::string_view record) {
        changed_ = true;
        // A replaced row keeps its place: only a new row's ordering key is
        // the entry's.
        if (ReplayRow* row = Find(key.id)) {
            // Activities are left alone, so a replaced item keeps its list. The table counts as
            // changed but not reshaped, because the order and number of rows are the same.
            row->key.version = key.version;
            row->record = record;
            return;
        }
        // The size before push_back is the new row's index, so this must come first.
        added_.emplace(key.id, rows_.size());
        rows_.push_back({key, record, {}, nullptr, true});
        inserted_ = reshaped_ = true;
    }
    bool Remove(long long id) {
        ReplayRow* row = Find(id);
        if (row == nullptr)
            return false;
        row->alive = false;
        // Find does not check the flag of rows it reaches through added_, so the id has to leave
        // that map. For a row from the sorted list this does nothing and the flag hides it.
        added_.erase(id);
        changed_ = true;
        removed_ = reshaped_ = true;
        return true;
    }
    // The rows as the server orders them: by ordering key, then id.
    void Settle() {
        // Dead rows go before the sort, so it does not have to move them.
        if (removed_)
            std::erase_if(rows_, [](const ReplayRow& row) { return !row.alive; });
        // Equal ordering keys fall back to the id, which makes the result independent of arrival
        // order: ids 9 and 7 with the same key end as 7, 9.
        if (inserted_)
            std::stable_sort(
                rows_.begin(), rows_.end(), [](const ReplayRow& a, const ReplayRow& b) {
                    return a.key.seq != b.key.seq ? a.key.seq < b.key.seq : a.key.id < b.key.id;
                });
        // Erasing and sorting move rows, so the recorded places are stale; the next Find builds
        // the index again.
        if (removed_ || inserted_)
            indexed_ = false;
        removed_ = inserted_ = false;
    }
    void Respread() {
        // Rows put earlier still wait at the end and removed ones still take up places, so the
        // order must be settled before positions are counted. The third live row then gets
        // 3145728.
        Settle();
        for (std::size_t n = 0; n < rows_.size(); ++n)
            rows_[n].key.seq = static_cast<double>(n + 1) * kSeqStep;
        changed_ = true;
    }

private:
    // Each row's place by id, made when first asked for: a sorted list
    // (the ids mostly rise with the order already), and the rows added since.
    void Index() {
        sorted_.clear();
        sorted_.reserve(rows_.size());
        for (std::size_t i = 0; i < rows_.size(); ++i)
            if (rows_[i].alive)
                sorted_.emplace_back(rows_[i].key.id, i);
        // Checking first costs one pass and spares the sort in the usual case of rising ids.
        if (!std::is_sorted(sorted_.begin(), sorted_.end()))
            std::sort(sorted_.begin(), sorted_.end());
        // The sorted list now covers every live row, including those added before, so the map
        // starts over.
        added_.clear();
        indexed_ = true;
    }

    std::size_t recordSize_;
    std::vector<ReplayRow> rows_;
    std::vector<std::pair<long long, std::size_t>> sorted_;
    std::unordered_map<long long, std::size_t> added_;
    bool indexed_ = false;
    bool changed_ = false;
    // This flag and removed_ mark work waiting for Settle, which clears them. changed_ and
    // reshaped_ stay set, since ReplayChanges reads them at the end to decide which files to
    // rebuild.
    bool inserted_ = false;
    bool removed_ = false;
    bool reshaped_ = false;
};

// Pieces that follow each other in memory made one.
void Coalesce(std::vector<std::string_view>& pieces) {
    // Works in place: `kept` cannot overtake the piece being read, so no unread piece is
    // overwritten.
    std::size_t kept = 0;
    for (std::string_view piece : pieces) {
        if (piece.empty())
            continue;
        // Neighbouring records cut from one buffer join up again: three 100-byte records in a row
        // become one piece of 300 bytes.
        if (kept > 0 && pieces[kept - 1].data() + pieces[kept - 1].size() == piece.data())
            pieces[kept - 1] =
                std::string_view(pieces[kept - 1].data(), pieces[kept - 1].size() + piece.size());
        else
            pieces[kept++] = piece;
    }
    pieces.resize(kept);
}

}  // namespace

// Bytes set earlier stay in kept_ until the images go, so views of them remain valid.
void InventoryImages::Set(File file, std::string bytes) {
    pieces_[file] = {Keep(std::move(bytes))};
}

void InventoryImages::SetPieces(File file, std::vector<std::string_view> pieces) {
    Coalesce(pieces);
    pieces_[file] = std::move(pieces);
}

std::string_view InventoryImages::Keep(std::string bytes) {
    // A deque does not move its elements when it grows at the end. That keeps earlier views valid
    // even for short strings whose characters lie inside the string object, which a vector would
    // relocate.
    return kept_.emplace_back(std::move(bytes));
}

// Joins at most once: the copy becomes the file's only piece, and later calls return it directly.
// A file with no pieces gets one empty piece the same way.
std::string_view InventoryImages::Whole(File file) {
    if (pieces_[file].size() == 1)
        return pieces_[file][0];
    std::string joined;
    joined.reserve(Size(file));
    for (std::string_view piece : pieces_[file])
        joined += piece;
    Set(file, std::move(joined));
    return pieces_[file][0];
}

std::size_t InventoryImages::Size(File file) const {
    std::size_t size = 0;
    for (std::string_view piece : pieces_[file])
        size += piece.size();
    return size;
}

// The layout is the magic, four files each after its length, three key lists each after its count,
// then the group count and group sizes. DecodeImage reads in this same order, so the two must
// change together.
std::string EncodeImage(const InventoryImages& images, const InventoryKeys& keys) {
    std::string out;
    // The 64 covers the magic (8), four file lengths (32) and three key counts (24). The group
    // sizes are not counted, so the string may still grow once for them.
    std::size_t size = 64 + 24 * (keys.vendors.size() + keys.items.size() + keys.customers.size());
    for (std::size_t f = 0; f < InventoryImages::kFiles; ++f)
        size += images.Size(static_cast<InventoryImages::File>(f));
    out.reserve(size);
    out += kImageMagic;
    for (std::size_t f = 0; f < InventoryImages::kFiles; ++f) {
        const auto file = static_cast<InventoryImages::File>(f);
        PutU64(out, images.Size(file));
        for (std::string_view piece : images.Pieces(file))
            out += piece;
    }
    for (const std::vector<RowKey>* list : {&keys.vendors, &keys.items, &keys.customers}) {
        PutU64(out, list->size());
        for (const RowKey& key : *list)
            PutKey(out, key);
    }
    // Each item's group size, from the activity file itself.
    std::vector<std::string_view> groups;
    std::string joined;
    std::string_view activity;
    // `images` is const, so Whole cannot be used here; a single piece is viewed directly and only
    // several pieces cost a copy.
    if (images.Pieces(InventoryImages::kActivity).size() == 1) {
        activity = images.Pieces(InventoryImages::kActivity)[0];
    } else {
        for (std::string_view piece : images.Pieces(InventoryImages::kActivity))
            joined += piece;
        activity = joined;
    }
    // An activity file that does not walk is still written, with a group count of zero, which
    // sends a later replay to the walk in GroupsOf.
    if (!ActivityGroups(activity, keys.items.size(), groups))
        groups.clear();
    PutU64(out, groups.size());
    for (std::string_view group : groups)
        PutU64(out, group.size());
    return out;
}

bool DecodeImage(std::string_view blob, InventoryImages& images, InventoryKeys& keys) {
    Reader in(blob);
    std::string_view magic;
    std::string_view parts[4];
    if (!in.Bytes(kImageMagic.size(), magic) || magic != kImageMagic)
        return false;
    for (std::string_view& part : parts)
        if (!in.Sized(part))
            return false;
    std::vector<RowKey>* lists[] = {&keys.vendors, &keys.items, &keys.customers};
    const std::size_t sizes[] = {RecordSizeOf(ServerTable::kVendors),
                                 RecordSizeOf(ServerTable::kItems),
                                 RecordSizeOf(ServerTable::kCustomers)};
    // Parts follow the order of InventoryImages::File, where index 2 is the activity file; it has
    // no key list and is passed over.
    const std::string_view* tables[] = {&parts[0], &parts[1], &parts[3]};
    for (std::size_t t = 0; t < 3; ++t) {
        std::uint64_t count = 0;
        // The count must equal the records in the part already read, so an absurd count in a short
        // blob is refused before the resize could allocate for it.
        if (!in.U64(count) || tables[t]->size() % sizes[t] != 0 ||
            count != tables[t]->size() / sizes[t])
            return false;
        lists[t]->resize(count);
        for (RowKey& key : *lists[t])
            if (!in.Key(key))
                return false;
    }
    std::uint64_t groups = 0;
    // None when the activity file was not whole groups when written.
    if (!in.U64(groups) || (groups != 0 && groups != keys.items.size()) ||
        groups > in.Remaining() / 8)
        return false;
    // Each size takes eight bytes, and the check above has bounded the count by the bytes left, so
    // this allocation stays in proportion to the blob.
    keys.groups.resize(groups);
    std::uint64_t total = 0;
    for (std::uint32_t& size : keys.groups) {
        std::uint64_t value = 0;
        if (!in.U64(value) || value < 2 || value > parts[2].size())
            return false;
        size = static_cast<std::uint32_t>(value);
        total += value;
    }
    // Nothing may follow the sizes, and together with the one end mark they must fill the activity
    // file: groups of 2 and 82 need 85 bytes.
    if (!in.AtEnd() || (groups != 0 && total + 1 != parts[2].size()))
        return false;
    // The images are touched only after every check has passed, whereas `keys` has been filled
    // along the way.
    for (std::size_t f = 0; f < InventoryImages::kFiles; ++f)
        images.SetPieces(static_cast<InventoryImages::File>(f), {parts[f]});
    return true;
}

// Operations follow each other with no separator or total length, so the operands must be written
// exactly as ReplayChanges reads them; one field too many would shift everything after it.
void ChangeEntry::Put(ServerTable table, const RowKey& key, std::string_view record) {
    bytes_ += static_cast<char>(Op::kPut);
    bytes_ += static_cast<char>(table);
    PutKey(bytes_, key);
    PutU64(bytes_, record.size());
    bytes_ += record;
}

void ChangeEntry::Remove(ServerTable table, long long id) {
    bytes_ += static_cast<char>(Op::kRemove);
    bytes_ += static_cast<char>(table);
    PutU64(bytes_, static_cast<std::uint64_t>(id));
}

void ChangeEntry::Respread(ServerTable table) {
    bytes_ += static_cast<char>(Op::kRespread);
    bytes_ += static_cast<char>(table);
}

// No table byte here or in AppendActivities: the id is always an item's.
void ChangeEntry::ClearActivities(long long itemId) {
    bytes_ += static_cast<char>(Op::kClearActivities);
    PutU64(bytes_, static_cast<std::uint64_t>(itemId));
}

void ChangeEntry::AppendActivities(long long itemId, std::string_view stored) {
    bytes_ += static_cast<char>(Op::kAppendActivities);
    PutU64(bytes_, static_cast<std::uint64_t>(itemId));
    PutU64(bytes_, stored.size());
    bytes_ += stored;
}

bool ReplayChanges(std::span<const std::string> entries, InventoryImages& images,
                   InventoryKeys& keys) {
    // With no entries the images and keys are left as they are, without the size checks below.
    if (entries.empty())
        return true;
    using File = InventoryImages::File;
    const std::string_view activity = images.Whole(File::kActivity);
    const std::string_view vendorBytes = images.Whole(File::kVendors);
    const std::string_view itemBytes = images.Whole(File::kItems);
    const std::string_view customerBytes = images.Whole(File::kCustomers);
    std::vector<std::string_view> groups;
    // The tables are cut by key index, so buffer sizes must match the key counts first. GroupsOf
    // yields one group for each item, which the loop over `groups` relies on.
    if (vendorBytes.size() != keys.vendors.size() * RecordSizeOf(ServerTable::kVendors) ||
        itemBytes.size() != keys.items.size() * RecordSizeOf(ServerTable::kItems) ||
        customerBytes.size() != keys.customers.size() * RecordSizeOf(ServerTable::kCustomers) ||
        !GroupsOf(activity, keys, groups))
        return false;
    ReplayTable vendors(vendorBytes, keys.vendors, RecordSizeOf(ServerTable::kVendors));
    ReplayTable items(itemBytes, keys.items, RecordSizeOf(ServerTable::kItems));
    ReplayTable customers(customerBytes, keys.customers, RecordSizeOf(ServerTable::kCustomers));
    for (std::size_t i = 0; i < groups.size(); ++i)
        items.Rows()[i].activities = groups[i];
    // What a new item gets until activities are appended. Its static storage lets it lie among the
    // images' pieces after this function returns.
    static constexpr std::string_view kEmptyGroup{"\x01\x06", 2};
    bool activitiesChanged = false;
    // A deque, because rows hold pointers to these strings and later additions must not move them.
    // The pointers travel with their rows through Settle.
    std::deque<std::string> changing;
    const auto changingGroup = [&](ReplayRow& item) -> std::string& {
        // The first change copies the group without its end mark; later ones append to that copy.
        // The group holds at least its two marks, so the size minus one cannot wrap.
        if (item.changing == nullptr)
            item.changing =
                &changing.emplace_back(item.activities.substr(0, item.activities.size() - 1));
        return *item.changing;
    };
    // An unknown number and the activities table both give null, which fails the replay;
    // activities change only through their own two operations.
    const auto tableOf = [&](std::uint8_t number) -> ReplayTable* {
        switch (static_cast<ServerTable>(number)) {
            case ServerTable::kVendors:
                return &vendors;
            case ServerTable::kItems:
                return &items;
            case ServerTable::kCustomers:
                return &customers;
            case ServerTable::kActivities:
                break;
        }
        return nullptr;
    };
    for (const std::string& entry : entries) {
        // Each entry gets its own reader, so an operation cannot run on into the next entry.
        Reader in(entry);
        while (!in.AtEnd()) {
            std::uint8_t op = 0;
            std::uint8_t number = 0;
            if (!in.U8(op))
                return false;
            switch (static_cast<Op>(op)) {
                case Op::kPut: {
                    RowKey key;
                    std::string_view record;
                    ReplayTable* table = in.U8(number) ? tableOf(number) : nullptr;
                    if (table == nullptr || !in.Key(key) || !in.Sized(record) ||
                        record.size() != table->RecordSize())
                        return false;
                    // The record is copied because `record` points into the caller's entry, which
                    // need not live as long as the images.
                    table->Put(key, images.Keep(std::string(record)));
                    // A replaced item already has a group of at least two bytes, so only a new one
                    // is empty here.
                    if (table == &items && items.Find(key.id)->activities.empty())
                        items.Find(key.id)->activities = kEmptyGroup;
                    break;
                }
                case Op::kRemove: {
                    long long id = 0;
                    ReplayTable* table = in.U8(number) ? tableOf(number) : nullptr;
                    // An item's activities go with it.
                    if (table == nullptr || !in.I64(id) || !table->Remove(id))
                        return false;
                    break;
                }
                case Op::kRespread: {
                    ReplayTable* table = in.U8(number) ? tableOf(number) : nullptr;
                    if (table == nullptr)
                        return false;
                    table->Respread();
                    break;
                }
                case Op::kClearActivities:
                case Op::kAppendActivities: {
                    long long itemId = 0;
                    std::string_view stored;
                    if (!in.I64(itemId))
                        return false;
                    ReplayRow* item = items.Find(itemId);
                    if (item == nullptr)
                        return false;
                    // Clearing leaves just the start mark. Appending 40 bytes afterwards makes 41,
                    // and the end mark added after the last entry makes the final group 42.
                    if (static_cast<Op>(op) == Op::kClearActivities) {
                        changingGroup(*item).assign(1, kGroupStart);
                    } else {
                        // Checked before appending, since a broken activity would make the
                        // finished file impossible to walk.
                        if (!in.Sized(stored) || !WholeActivities(stored))
                            return false;
                        changingGroup(*item) += stored;
                    }
                    activitiesChanged = true;
                    break;
                }
                default:
                    return false;
            }
        }
    }
    // Settling comes before anything is rebuilt, so that removed rows drop out and new ones stand
    // in their place in the order.
    vendors.Settle();
    items.Settle();
    customers.Settle();
    // Only surviving items are finished; a group changed and then removed with its item is simply
    // discarded.
    for (ReplayRow& item : items.Rows())
        if (item.changing != nullptr) {
            *item.changing += kGroupEnd;
            item.activities = images.Keep(std::move(*item.changing));
            item.changing = nullptr;
        }
    // An item put in or taken out changes the activity file even when no activity operation ran,
    // because its group comes or goes with it.
    if (activitiesChanged || items.Reshaped()) {
        keys.groups.clear();
        std::vector<std::string_view> pieces;
        pieces.reserve(items.Rows().size() + 1);
        for (const ReplayRow& row : items.Rows()) {
            pieces.push_back(row.activities);
            keys.groups.push_back(static_cast<std::uint32_t>(row.activities.size()));
        }
        // The file's end mark is reused from the last byte of the old file.
        pieces.push_back(activity.substr(activity.size() - 1));
        images.SetPieces(File::kActivity, std::move(pieces));
    }
    const std::pair<ReplayTable*, std::pair<File, std::vector<RowKey>*>> tables[] = {
        {&vendors, {File::kVendors, &keys.vendors}},
        {&items, {File::kItems, &keys.items}},
        {&customers, {File::kCustomers, &keys.customers}}};
    for (const auto& [table, where] : tables) {
        // An untouched table keeps its pieces and keys.
        if (!table->Changed())
            continue;
        std::vector<std::string_view> pieces;
        std::vector<RowKey>& list = *where.second;
        pieces.reserve(table->Rows().size());
        list.clear();
        // Records and keys are rebuilt in one pass, so the n-th key still belongs to the n-th
        // record.
        for (const ReplayRow& row : table->Rows()) {
            pieces.push_back(row.record);
            list.push_back(row.key);
        }
        // SetPieces joins the untouched runs: one replaced record in the middle of a large file
        // leaves three pieces, the run before it, the new record and the run after it.
        images.SetPieces(where.first, std::move(pieces));
    }
    return true;
}

}  // namespace tavrin
