/*
 * Holds each row in one of two forms: an offset into a pinned arena block, marked by the top bit,
 * or a copy in bytes_ where a sale's customer is cut down to a 4-byte index into customers_.
 * Append picks the form; Record() and Find() work with whichever one a row has. offsets_ and
 * items_ run in parallel, one entry per row, so whatever adds or removes a row must change both or
 * neither.
 */
#include "data/ActivityCopies.h"

#include <algorithm>
#include <cstring>

namespace tavrin {
namespace {

// A sale's body: price, cost and quantity, the customer, a last byte.
constexpr std::size_t kSaleFigures = offsetof(SoldActivity, customer);
// The bytes of SoldActivity after its customer; a copied sale keeps them right behind the 4-byte
// index.
constexpr std::size_t kSaleTail = sizeof(SoldActivity) - kSaleFigures - sizeof(CustomerRecord);
// A copy of a sale holds its customer's place in 4 bytes.
constexpr std::size_t kCopiedSaleSize = kActivityHeadBytes + kSaleFigures + 4 + kSaleTail;

constexpr std::size_t CopySize(std::uint8_t kind) {
    return kind == kSold ? kCopiedSaleSize : StoredActivitySize(kind);
}
constexpr std::size_t kLargestCopy =
    std::max({CopySize(kOrdered), CopySize(kReceived), CopySize(kSold)});

// Takes the whole record, bytes past the end of any text included, so two customers count as one
// only when every byte agrees.
std::string_view CustomerBytes(const char* customer) {
    return {customer, sizeof(CustomerRecord)};
}

}  // namespace

void ActivityCopyOffsets::reserve(std::size_t count) {
    if (wide_)
        wideOffsets_.reserve(count);
    else
        narrow_.reserve(count);
}

// Places up to 0x7FFFFFFF fit beside the narrow mark: kInStorage | 100 is kept as 0x80000064, and
// operator[] turns it back. The first place of 2^31 or more, marked or not, switches all the
// offsets to 8 bytes.
void ActivityCopyOffsets::push_back(std::uint64_t offset) {
    const std::uint64_t place = offset & ~kInStorage;
    if (!wide_ && place >= kNarrowInStorage)
        Widen();
    if (wide_) {
        wideOffsets_.push_back(offset);
        return;
    }
    narrow_.push_back(static_cast<std::uint32_t>(place) |
                      (offset & kInStorage ? kNarrowInStorage : 0));
}

void ActivityCopyOffsets::pop_back() {
    if (wide_)
        wideOffsets_.pop_back();
    else
        narrow_.pop_back();
}

void ActivityCopyOffsets::erase(std::size_t k) {
    if (wide_)
        wideOffsets_.erase(wideOffsets_.begin() + static_cast<std::ptrdiff_t>(k));
    else
        narrow_.erase(narrow_.begin() + static_cast<std::ptrdiff_t>(k));
}

// Only the reserve can throw, and nothing has changed by then. Its extra slot lets the push_back
// that called this go ahead without allocating.
void ActivityCopyOffsets::Widen() {
    std::vector<std::uint64_t> wide;
    wide.reserve(std::max(narrow_.capacity(), narrow_.size() + 1));
    // wide_ is still false here, so operator[] reads narrow_ and moves each mark up to the top
    // bit; with wide_ set earlier it would read the empty wideOffsets_.
    for (std::size_t k = 0; k < narrow_.size(); ++k)
        wide.push_back((*this)[k]);
    wideOffsets_.swap(wide);
    // clear() would keep the capacity; swapping with a temporary gives the memory back.
    std::vector<std::uint32_t>().swap(narrow_);
    wide_ = true;
}

ActivityRecord ActivityCopy::Record() const {
    // Rows read in the storage come without customers, and so may copies made before the first
    // copied sale. Both are in the stream's form, as only a copied sale differs from it.
    if (customers_ == nullptr)
        return ActivityView(bytes_, item_).Record();
    ActivityRecord record;
    std::memset(&record, 0, sizeof record);
    record.kind = Kind();
    record.itemIndex = item_;
    std::memcpy(record.date, bytes_ + 2, kDateFileBytes);
    const char* body = bytes_ + kActivityHeadBytes;
    if (record.kind != kSold) {
        std::memcpy(record.body, body, BodySize(record.kind));
        return record;
    }
    std::memcpy(record.body, body, kSaleFigures);
    std::uint32_t customer;
    std::memcpy(&customer, body + kSaleFigures, sizeof customer);
    record.sold.customer = customers_[customer];
    std::memcpy(record.body + kSaleFigures + sizeof(CustomerRecord), body + kSaleFigures + 4,
                kSaleTail);
    return record;
}

// storage_ is declared before breaksAtPin_, so the pin is on before the count is read that
// Intact() later compares with.
ActivityCopies::ActivityCopies(const std::shared_ptr<const ActivityArena>& storage)
    : storage_(PinArena(storage)), breaksAtPin_(storage_ ? storage_->Breaks() : 0) {}

ActivityCopies::ActivityCopies(std::span<const ActivityView> activities,
                               const std::shared_ptr<const ActivityArena>& storage)
    : ActivityCopies(storage) {
    std::size_t copied = 0;
    for (ActivityView a : activities) {
        if (!Holds(a))
            copied += a.Stored().size();
    }
    Reserve(activities.size(), copied);
    for (ActivityView a : activities)
        Append(a);
}

void ActivityCopies::Reserve(std::size_t count, std::size_t bytes) {
    // A copy is never larger than the stream's bytes of it.
    bytes_.reserve(bytes_.size() + bytes);
    offsets_.reserve(offsets_.size() + count);
    items_.reserve(items_.size() + count);
}

void ActivityCopies::Append(ActivityView activity) {
    if (Holds(activity)) {
        const auto at = static_cast<std::size_t>(activity.Address() - storage_->Begin());
        offsets_.push_back(at | kInStorage);
        try {
            items_.push_back(activity.ItemIndex());
        } catch (...) {
            offsets_.pop_back();
            throw;
        }
        return;
    }
    const std::string_view stored = activity.Stored();
    const std::size_t offset = bytes_.size();
    offsets_.push_back(offset);
    try {
        items_.push_back(activity.ItemIndex());
        if (activity.Kind() != kSold) {
            bytes_.insert(bytes_.end(), stored.begin(), stored.end());
            return;
        }
        const char* body = activity.Body();
        const std::string customer(CustomerBytes(body + kSaleFigures));
        // The index offered is the place push_back below will give the record; a customer already
        // known keeps its earlier index.
        auto [at, added] =
            customerIndex_.try_emplace(customer, static_cast<std::uint32_t>(customers_.size()));
        if (added) {
            try {
                CustomerRecord record;
                std::memcpy(&record, customer.data(), sizeof record);
                customers_.push_back(record);
            } catch (...) {
                // Otherwise the map would name a place customers_ does not have, and the next sale
                // to this customer would store it.
                customerIndex_.erase(at);
                throw;
            }
        }
        const std::uint32_t index = at->second;
        char copy[kCopiedSaleSize];
        std::memcpy(copy, stored.data(), kActivityHeadBytes + kSaleFigures);
        std::memcpy(copy + kActivityHeadBytes + kSaleFigures, &index, sizeof index);
        std::memcpy(copy + kActivityHeadBytes + kSaleFigures + 4,
                    body + kSaleFigures + sizeof(CustomerRecord), kSaleTail);
        bytes_.insert(bytes_.end(), copy, copy + sizeof copy);
    } catch (...) {
        // As it was: a customer added on the way stays, unused.
        offsets_.pop_back();
        // offsets_ is back to its old length, so this drops the new item if it got in and does
        // nothing if adding it was what threw.
        items_.resize(size());
        bytes_.resize(offset);
        throw;
    }
}

std::size_t ActivityCopies::Encode(const ActivityRecord& record, char* out) const {
    char stored[kLargestStoredActivity];
    const std::size_t size = StoreActivity(record, stored);
    if (record.kind != kSold) {
        std::memcpy(out, stored, size);
        return size;
    }
    const auto at =
        customerIndex_.find(std::string(CustomerBytes(stored + kActivityHeadBytes + kSaleFigures)));
    // No copied row can match a sale whose customer is unknown here; Find() reads 0 that way and
    // still compares the rows in the storage.
    if (at == customerIndex_.end())
        return 0;
    std::memcpy(out, stored, kActivityHeadBytes + kSaleFigures);
    std::memcpy(out + kActivityHeadBytes + kSaleFigures, &at->second, sizeof at->second);
    std::memcpy(out + kActivityHeadBytes + kSaleFigures + 4,
                stored + kActivityHeadBytes + kSaleFigures + sizeof(CustomerRecord), kSaleTail);
    return kCopiedSaleSize;
}

std::size_t ActivityCopies::Find(const ActivityRecord& activity) const {
    // Copied rows hold the compact form, rows read in the storage the stream's.
    char encoded[kLargestCopy];
    const std::size_t length = Encode(activity, encoded);
    char stored[kLargestStoredActivity];
    const std::size_t storedLength = StoreActivity(activity, stored);
    for (std::size_t k = 0; k < size(); ++k) {
        // The item is not among a row's bytes, so it is compared apart.
        if (items_[k] != activity.itemIndex)
            continue;
        const std::uint64_t offset = offsets_[k];
        if (offset & kInStorage) {
            const char* at = storage_->Begin() + (offset & ~kInStorage);
            // Sizes are compared first so that memcmp stays within this row; the kind is among the
            // bytes it then compares.
            if (StoredActivitySize(static_cast<std::uint8_t>(at[1])) == storedLength &&
                std::memcmp(at, stored, storedLength) == 0)
                return k;
            continue;
        }
        const char* copy = bytes_.data() + offset;
        if (length != 0 && CopySize(static_cast<std::uint8_t>(copy[1])) == length &&
            std::memcmp(copy, encoded, length) == 0)
            return k;
    }
    return size();
}

// An erased sale's customer stays in customers_ too: other copies name theirs by index, which a
// removal would shift.
void ActivityCopies::Erase(std::size_t position) {
    // A copied row's bytes stay where they are, unused: the offsets of the
    // rows after it keep pointing at theirs.
    offsets_.erase(position);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(position));
}

}  // namespace tavrin
