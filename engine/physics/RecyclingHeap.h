#pragma once
// Bullet's allocations, served from memory kept for it. Bullet allocates as pairs of objects
// come into and out of touch (the collision algorithms' caches and arrays): a car driving over
// the tiles would otherwise ask the system for memory every few steps. Small blocks come from
// slabs of one size class each and go back to their class's free list when released, so once
// a round's busiest moment has been seen the simulation takes nothing more from the system.
// Blocks larger than kLargest go to the system each time. A slab's pages are touched only as its
// blocks are first handed out. The memory is kept while the heap lives.
#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace engine::bullet {

class RecyclingHeap {
public:
    static constexpr std::size_t kLargest = 8192;
    static constexpr std::size_t kSlabBytes = 64 * 1024;

    RecyclingHeap() = default;
    RecyclingHeap(const RecyclingHeap&) = delete;
    RecyclingHeap& operator=(const RecyclingHeap&) = delete;
    ~RecyclingHeap();

    // At least size bytes, aligned like malloc's.
    void* allocate(std::size_t size);
    // A block from allocate, or one from malloc (made before this heap was Bullet's); null is
    // ignored.
    void release(void* p);

    // Blocks asked for, and how many times that took memory from the system (a slab, or a
    // large block).
    std::uint64_t requests() const;
    std::uint64_t systemTakes() const;

private:
    static constexpr std::size_t kClasses = 10; // 16, 32, ... kLargest bytes
    struct FreeBlock {
        FreeBlock* next;
    };
    void takeSlab(std::size_t sizeClass);

    mutable std::mutex m_mutex;
    std::array<FreeBlock*, kClasses> m_free{};
    std::array<unsigned char*, kClasses> m_fresh{};     // the newest slab's blocks not yet handed out
    std::array<unsigned char*, kClasses> m_freshEnd{};
    std::vector<std::uintptr_t> m_slabs;  // sorted slab addresses
    std::vector<void*> m_large;           // sorted
    std::uint64_t m_requests = 0;
    std::uint64_t m_systemTakes = 0;
};

// Makes one process-wide RecyclingHeap Bullet's allocator, on the first call, before Bullet has
// allocated anything of a physics world (the physics world calls it first). Under
// AddressSanitizer Bullet keeps the system's allocator, so that the sanitizer sees its blocks;
// then this returns null.
RecyclingHeap* installRecyclingHeap();

} // namespace engine::bullet
