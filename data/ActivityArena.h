// The storage a load gives the activity lists: one block for all of them,
// sized once from the bytes of their activities, instead of a hundred
// thousand allocations. The block asks for huge pages, so that filling it takes a
// few hundred page faults instead of tens of thousands.
//
// A list keeps the arena alive; what a list allocates later (a list that
// grows past its load) comes from the ordinary heap, and what it gives back
// to the arena is simply not reused. Copies of a list never use the arena.
#pragma once

#include <algorithm>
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

private:
    char* begin_ = nullptr;
    std::size_t size_ = 0;
    std::size_t used_ = 0;
};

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

    char* data() { return data_; }
    const char* data() const { return data_; }
    std::size_t size() const { return size_; }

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
        std::memmove(data_ + at, data_ + at + n, size_ - at - n);
        size_ -= n;
    }
    void Shrink(std::size_t size) { size_ = std::min(size, size_); }

private:
    void Swap(ArenaBytes& other) noexcept;
    void Free() noexcept;

    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    std::shared_ptr<ActivityArena> arena_;  // keeps the block of data_ alive
};

}  // namespace tavrin
