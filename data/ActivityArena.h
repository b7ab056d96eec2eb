// The storage a load gives the activity lists: one block for all of them,
// sized once from the bytes of their activities, instead of a hundred
// thousand allocations. The block asks for huge pages, so that filling it takes a
// few hundred page faults instead of tens of thousands.
//
// A list keeps the arena alive; what a list allocates later (a list that
// grows past its load) comes from the ordinary heap, and what it gives back
// to the arena is simply not reused. Copies of a list never use the arena.
#pragma once

#include <cstddef>
#include <memory>
#include <new>

namespace tavrin {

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

template <typename T>
class ArenaAllocator {
public:
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using is_always_equal = std::false_type;

    ArenaAllocator() = default;
    explicit ArenaAllocator(std::shared_ptr<ActivityArena> arena) : arena_(std::move(arena)) {}
    template <typename U>
    ArenaAllocator(const ArenaAllocator<U>& other) : arena_(other.Arena()) {}

    T* allocate(std::size_t n) {
        if (arena_) {
            if (void* p = arena_->Take(n * sizeof(T)))
                return static_cast<T*>(p);
        }
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) {
        if (arena_ && arena_->Owns(p))
            return;  // the block goes with the arena
        ::operator delete(p, n * sizeof(T));
    }
    // A copy of a list is a list of its own, on the heap.
    ArenaAllocator select_on_container_copy_construction() const { return {}; }

    const std::shared_ptr<ActivityArena>& Arena() const { return arena_; }

    // Memory from one allocator may be given back through the other only
    // when they share the arena (or both have none).
    friend bool operator==(const ArenaAllocator& a, const ArenaAllocator& b) {
        return a.arena_ == b.arena_;
    }

private:
    std::shared_ptr<ActivityArena> arena_;
};

}  // namespace tavrin
