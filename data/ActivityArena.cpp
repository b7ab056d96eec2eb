#include "data/ActivityArena.h"

#include <sys/mman.h>

#include <cstdint>

namespace tavrin {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kAlign = alignof(std::max_align_t);

}  // namespace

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

void* ActivityArena::Take(std::size_t bytes) {
    const std::size_t rounded = (bytes + kAlign - 1) / kAlign * kAlign;
    if (begin_ == nullptr || size_ - used_ < rounded)
        return nullptr;
    void* p = begin_ + used_;
    used_ += rounded;
    return p;
}

}  // namespace tavrin
