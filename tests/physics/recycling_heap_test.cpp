// Bullet's recycling heap: released blocks come back for requests of their size class, a steady
// pattern of requests takes nothing more from the system, large blocks and blocks the system
// made before the heap was installed are given back where they came from.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/RecyclingHeap.h"

using engine::bullet::RecyclingHeap;

namespace {

bool aligned16(const void* p) { return reinterpret_cast<std::uintptr_t>(p) % 16 == 0; }

} // namespace

TEST(RecyclingHeap, AReleasedBlockServesTheNextRequestOfItsClass) {
    RecyclingHeap heap;
    void* a = heap.allocate(100);
    const auto takes = heap.systemTakes();
    heap.release(a);
    EXPECT_EQ(heap.allocate(120), a); // 100 and 120 bytes are both in the 128-byte class
    EXPECT_NE(heap.allocate(100), a);
    EXPECT_EQ(heap.systemTakes(), takes);
    EXPECT_EQ(heap.requests(), 3u);
}

TEST(RecyclingHeap, ASteadyPatternTakesNothingMoreFromTheSystem) {
    RecyclingHeap heap;
    // Sizes across every class and past the largest, with the aligned wrapper's odd extras.
    const std::vector<std::size_t> sizes{0, 1, 15, 16, 17, 40, 64, 200, 1000, 3000, 4096, 5000,
                                         RecyclingHeap::kLargest - 1, RecyclingHeap::kLargest};
    std::uint64_t takesAfterFirstRound = 0;
    for (int round = 0; round < 3; ++round) {
        std::vector<unsigned char*> blocks;
        for (int copy = 0; copy < 40; ++copy)
            for (std::size_t size : sizes) {
                auto* p = static_cast<unsigned char*>(heap.allocate(size));
                ASSERT_TRUE(p);
                EXPECT_TRUE(aligned16(p));
                std::memset(p, static_cast<int>(blocks.size() & 0xFF), size);
                blocks.push_back(p);
            }
        // No block overlaps another: each still holds its own pattern.
        std::size_t i = 0;
        for (int copy = 0; copy < 40; ++copy)
            for (std::size_t size : sizes) {
                for (std::size_t k = 0; k < size; ++k)
                    if (blocks[i][k] != static_cast<unsigned char>(i & 0xFF)) FAIL() << "block " << i << " was overwritten";
                ++i;
            }
        for (auto* p : blocks) heap.release(p);
        if (round == 0) takesAfterFirstRound = heap.systemTakes();
        else EXPECT_EQ(heap.systemTakes(), takesAfterFirstRound) << "round " << round;
    }
}

TEST(RecyclingHeap, LargeAndForeignBlocksGoBackToTheSystem) {
    RecyclingHeap heap;
    const auto takes = heap.systemTakes();
    void* large = heap.allocate(RecyclingHeap::kLargest + 1);
    ASSERT_TRUE(large);
    std::memset(large, 1, RecyclingHeap::kLargest + 1);
    heap.release(large);
    heap.release(heap.allocate(RecyclingHeap::kLargest * 4));
    EXPECT_EQ(heap.systemTakes(), takes + 2); // one each time: large blocks are not kept
    void* foreign = std::malloc(48);  // from before the heap was Bullet's: freed, not kept
    heap.release(foreign);
    heap.release(nullptr);
    EXPECT_EQ(heap.systemTakes(), takes + 2);
    void* next = heap.allocate(48);
    EXPECT_NE(next, foreign) << "a foreign block was kept in a free list";
    heap.release(next);
}
