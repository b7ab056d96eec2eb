// The storage a load gives the activity lists: one block for all of them,
// sized once from the bytes of their activities, instead of a hundred
// thousand allocations. The block asks for huge pages, so that filling it takes a
// few hundred page faults instead of tens of thousands.
//
// A list keeps the arena alive; what a list allocates later (a list that
// grows past its load) comes from the ordinary heap, and what it gives back
// to the arena is simply not reused. Copies of a list never use the arena.
//
// A pin (PinArena) holds the bytes in the block as they stand: while one
// lasts, a list that would change or drop bytes it has there moves them to
// the heap first. A window can then read a million activities where the
// load put them instead of keeping copies, and still show what it read.
// Without memory for the move a list changes its bytes in place all the
// same (a change is never lost) and counts a break, which tells the pin's
// holders that what they read may be gone.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <memory>

namespace tavrin {

// Asks for huge pages for the whole huge pages within `bytes` at `p`, memory
// not yet written (a large table about to be filled): tens of thousands of
// page faults become a few dozen. A hint; without huge pages nothing changes.
void AdviseHugePages(void* p, std::size_t bytes);

class ActivityArena {
public:
    // Room for `bytes`; an arena without room (when the block cannot be had)
    // hands out nothing, and the lists use the heap instead.
    explicit ActivityArena(std::size_t bytes);
    ~ActivityArena();
    ActivityArena(const ActivityArena&) = delete;
    ActivityArena& operator=(const ActivityArena&) = delete;

    // `bytes` from the block, aligned for any record, or nullptr when it is full.
    void* Take(std::size_t bytes);
    bool Owns(const void* p) const {
        const auto* c = static_cast<const char*>(p);
        return c >= begin_ && c < begin_ + size_;
    }
    const char* Begin() const { return begin_; }
    bool Pinned() const { return pins_.load(std::memory_order_acquire) > 0; }
    // Bytes changed in place under a pin so far.
    std::size_t Breaks() const { return breaks_.load(std::memory_order_acquire); }
    void CountBreak() const { breaks_.fetch_add(1, std::memory_order_acq_rel); }

private:
    friend std::shared_ptr<const ActivityArena> PinArena(std::shared_ptr<const ActivityArena>);

    char* begin_ = nullptr;
    std::size_t size_ = 0;
    std::size_t used_ = 0;
    mutable std::atomic<std::size_t> pins_{0};
    mutable std::atomic<std::size_t> breaks_{0};
};

// A pin on `arena` (nothing for nothing): the arena stays alive and pinned
// until the last copy of the pin goes.
using ArenaPin = std::shared_ptr<const ActivityArena>;
ArenaPin PinArena(std::shared_ptr<const ActivityArena> arena);

// A growable run of bytes that starts in an arena and moves to the heap when
// it outgrows its block there. Copies live on the heap. Bytes are copied with
// memcpy whatever the optimisation level (a vector with its own allocator
// copies them one by one).
class ArenaBytes {
public:
    ArenaBytes() = default;
    explicit ArenaBytes(std::shared_ptr<ActivityArena> arena) : arena_(std::move(arena)) {}
    ArenaBytes(const ArenaBytes& other);
    ArenaBytes(ArenaBytes&& other) noexcept { Swap(other); }
    ArenaBytes& operator=(ArenaBytes other) noexcept {
        Swap(other);
        return *this;
    }
    ~ArenaBytes() { Free(); }

    // The bytes to change in place: moved out of a pinned arena first.
    // Never throws.
    char* Writable() {
        MoveOutOfPinnedArena();
        return data_;
    }
    const char* data() const { return data_; }
    std::size_t size() const { return size_; }
    // The arena holding the bytes, or nothing when they are on the heap.
    std::shared_ptr<const ActivityArena> Arena() const {
        return arena_ && data_ != nullptr && arena_->Owns(data_) ? arena_ : nullptr;
    }

    // Room for `capacity` bytes in all, taken from the arena when it has it.
    // May throw std::bad_alloc, leaving the bytes as they were.
    void Reserve(std::size_t capacity);
    // May throw std::bad_alloc, leaving the bytes as they were.
    void Append(const char* bytes, std::size_t n) {
        if (n == 0)
            return;
        if (n > capacity_ - size_)
            Reserve(size_ + std::max(n, size_));
        std::memcpy(data_ + size_, bytes, n);
        size_ += n;
    }
    // Takes out `n` bytes at `at`, moving those after it down.
    void Erase(std::size_t at, std::size_t n) {
        if (n == 0)
            return;
        char* bytes = Writable();
        std::memmove(bytes + at, bytes + at + n, size_ - at - n);
        size_ -= n;
    }
    // Keeps the first `size` bytes; the next append writes over the rest, so
    // bytes a pin holds move out first.
    void Shrink(std::size_t size) {
        if (size >= size_)
            return;
        MoveOutOfPinnedArena();
        size_ = size;
    }

private:
    void Swap(ArenaBytes& other) noexcept;
    void Free() noexcept;
    void MoveOutOfPinnedArena() noexcept;

    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    std::shared_ptr<ActivityArena> arena_;  // keeps the block of data_ alive
};

}  // namespace tavrin
