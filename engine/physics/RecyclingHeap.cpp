/*
 * Serves Bullet's allocations under one mutex, in blocks of power-of-two sizes. A request takes
 * the block last released in its size class, then the unused rest of that class's newest slab, and
 * only then a new slab; requests above kLargest go to operator new. Release is given no size, so
 * it works out a block's origin from the address alone: a known slab, the list of large blocks, or
 * else the system's allocator.
 */
#include "engine/physics/RecyclingHeap.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

#if defined(__SANITIZE_ADDRESS__)
#define QUORVANE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVANE_ASAN 1
#endif
#endif

namespace engine::bullet {

namespace {

constexpr std::size_t kSmallest = 16;
constexpr std::size_t kSlabHeader = 64; // the slab's size class; blocks start after it

// Rounds up to the class whose blocks fit: 100 passes 16, 32 and 64 and stops at 128, class 3.
// 8192 gives class 9, the last one; anything larger would index past the per-class arrays, so
// allocate turns it away first.
std::size_t classOf(std::size_t size) {
    std::size_t c = 0;
    for (std::size_t s = kSmallest; s < size; s <<= 1) ++c;
    return c;
}

std::size_t blockBytes(std::size_t sizeClass) { return kSmallest << sizeClass; }

template <class T>
bool holds(const std::vector<T>& sorted, T value) {
    return std::binary_search(sorted.begin(), sorted.end(), value);
}

template <class T>
void insertSorted(std::vector<T>& sorted, T value) {
    sorted.insert(std::upper_bound(sorted.begin(), sorted.end(), value), value);
}

} // namespace

RecyclingHeap::~RecyclingHeap() {
    for (std::uintptr_t slab : m_slabs)
        ::operator delete(reinterpret_cast<void*>(slab), std::align_val_t(kSlabBytes));
    for (void* p : m_large) ::operator delete(p);
}

void* RecyclingHeap::allocate(std::size_t size) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    ++m_requests;
    if (size > kLargest) {
        ++m_systemTakes;
        void* p = ::operator new(size);
        insertSorted(m_large, p);
        return p;
    }
    const std::size_t c = classOf(std::max<std::size_t>(size, 1));
    if (FreeBlock* b = m_free[c]) {
        m_free[c] = b->next;
        return b;
    }
    // Never handed out before: cut from the class's newest slab, whose pages are touched only
    // as its blocks are first used.
    const std::size_t bytes = blockBytes(c);
    // The header and the block size rarely divide a slab evenly: 8192-byte blocks fit seven times,
    // and the tail stays unused.
    if (m_fresh[c] == nullptr || m_fresh[c] + bytes > m_freshEnd[c]) takeSlab(c);
    void* p = m_fresh[c];
    m_fresh[c] += bytes;
    return p;
}

// Call with m_mutex held. Aligning a slab to its own size is what lets release find the header
// from any block inside it.
void RecyclingHeap::takeSlab(std::size_t sizeClass) {
    ++m_systemTakes;
    auto* base = static_cast<unsigned char*>(::operator new(kSlabBytes, std::align_val_t(kSlabBytes)));
    *reinterpret_cast<std::size_t*>(base) = sizeClass;
    insertSorted(m_slabs, reinterpret_cast<std::uintptr_t>(base));
    m_fresh[sizeClass] = base + kSlabHeader;
    m_freshEnd[sizeClass] = base + kSlabBytes;
}

void RecyclingHeap::release(void* p) {
    if (!p) return;
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Clearing the low 16 bits gives the start of the slab, if p lies in one. The header may be
    // read only once the address is found in m_slabs, since for other blocks it may not be
    // readable memory.
    const std::uintptr_t slab = reinterpret_cast<std::uintptr_t>(p) & ~(std::uintptr_t{kSlabBytes} - 1);
    if (holds(m_slabs, slab)) {
        const std::size_t c = *reinterpret_cast<const std::size_t*>(slab);
        auto* b = static_cast<FreeBlock*>(p);
        // The link overwrites the start of the released block, so the free list needs no memory of
        // its own.
        b->next = m_free[c];
        m_free[c] = b;
        return;
    }
    if (const auto it = std::lower_bound(m_large.begin(), m_large.end(), p); it != m_large.end() && *it == p) {
        m_large.erase(it);
        ::operator delete(p);
        return;
    }
    std::free(p); // made by the system's allocator before this heap was installed
}

std::uint64_t RecyclingHeap::requests() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

std::uint64_t RecyclingHeap::systemTakes() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_systemTakes;
}

#if !defined(QUORVANE_ASAN)
namespace {
RecyclingHeap* g_heap = nullptr;
void* heapAllocate(std::size_t size) { return g_heap->allocate(size); }
void heapRelease(void* p) { g_heap->release(p); }
} // namespace
#endif

RecyclingHeap* installRecyclingHeap() {
#if defined(QUORVANE_ASAN)
    return nullptr;
#else
    // Never destroyed: Bullet objects may still be freed while the process's statics go.
    static RecyclingHeap* const heap = [] {
        // Set before the functions are installed, because they dereference it without a check.
        g_heap = new RecyclingHeap;
        btAlignedAllocSetCustom(heapAllocate, heapRelease);
        return g_heap;
    }();
    return heap;
#endif
}

} // namespace engine::bullet
