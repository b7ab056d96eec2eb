#include "data/ActivityArena.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>
#include <utility>

namespace tavrin {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kAlign = alignof(std::max_align_t);

}  // namespace

void AdviseHugePages(void* p, std::size_t bytes) {
    const auto start = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t first = (start + kHugePage - 1) / kHugePage * kHugePage;
    const std::uintptr_t end = (start + bytes) / kHugePage * kHugePage;
    if (end > first)
        ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

ActivityArena::ActivityArena(std::size_t bytes) {
    if (bytes == 0)
        return;
    const std::size_t size = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    // One huge page more, to start the block on a huge-page boundary.
    void* p = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED)
        return;
    char* start = static_cast<char*>(p);
    char* aligned = reinterpret_cast<char*>(
        (reinterpret_cast<std::uintptr_t>(start) + kHugePage - 1) / kHugePage * kHugePage);
    if (aligned > start)
        ::munmap(start, static_cast<std::size_t>(aligned - start));
    const std::size_t tail = kHugePage - static_cast<std::size_t>(aligned - start);
    if (tail > 0)
        ::munmap(aligned + size, tail);
    // A hint: without huge pages the block works all the same.
    ::madvise(aligned, size, MADV_HUGEPAGE);
    begin_ = aligned;
    size_ = size;
}

ActivityArena::~ActivityArena() {
    if (begin_ != nullptr)
        ::munmap(begin_, size_);
}

ArenaPin PinArena(std::shared_ptr<const ActivityArena> arena) {
    if (!arena)
        return nullptr;
    const ActivityArena* pinned = arena.get();
    pinned->pins_.fetch_add(1, std::memory_order_acq_rel);
    // The deleter holds the arena and takes the pin off when the last copy
    // of the pin goes.
    return ArenaPin(pinned, [held = std::move(arena)](const ActivityArena* a) {
        a->pins_.fetch_sub(1, std::memory_order_acq_rel);
    });
}

void* ActivityArena::Take(std::size_t bytes) {
    const std::size_t rounded = (bytes + kAlign - 1) / kAlign * kAlign;
    if (begin_ == nullptr || size_ - used_ < rounded)
        return nullptr;
    void* p = begin_ + used_;
    used_ += rounded;
    return p;
}

ArenaBytes::ArenaBytes(const ArenaBytes& other) {
    if (other.size_ == 0)
        return;
    data_ = new char[other.size_];
    std::memcpy(data_, other.data_, other.size_);
    size_ = capacity_ = other.size_;
}

void ArenaBytes::Reserve(std::size_t capacity) {
    if (capacity <= capacity_)
        return;
    char* grown = arena_ ? static_cast<char*>(arena_->Take(capacity)) : nullptr;
    if (grown == nullptr)
        grown = new char[capacity];
    if (size_ > 0)
        std::memcpy(grown, data_, size_);
    Free();
    data_ = grown;
    capacity_ = capacity;
}

void ArenaBytes::MoveOutOfPinnedArena() noexcept {
    if (data_ == nullptr || !arena_ || !arena_->Pinned() || !arena_->Owns(data_))
        return;
    char* own = new (std::nothrow) char[capacity_];
    if (own == nullptr) {
        arena_->CountBreak();
        return;
    }
    std::memcpy(own, data_, size_);
    data_ = own;  // the block's bytes stay as the pin holds them
    // Nor does the list hold the block any more: once every list has moved
    // out, it goes with the last pin.
    arena_.reset();
}

void ArenaBytes::Swap(ArenaBytes& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
    std::swap(arena_, other.arena_);
}

void ArenaBytes::Free() noexcept {
    if (data_ != nullptr && !(arena_ && arena_->Owns(data_)))
        delete[] data_;
    data_ = nullptr;
}

}  // namespace tavrin
