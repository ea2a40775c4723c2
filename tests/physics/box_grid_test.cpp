// The grid of boxes over the ground: a query hands back every listed box whose bounds meet the
// box asked about (and maybe others, which the caller tests), each once, wherever the boxes are
// (either side of zero, on cell edges, wide), as they move and go.
#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/BoxGrid.h"

namespace {

struct Box {
    btVector3 min, max;
};

bool meet(const Box& a, const Box& b) {
    return a.min.x() <= b.max.x() && b.min.x() <= a.max.x() && a.min.z() <= b.max.z() && b.min.z() <= a.max.z();
}

TEST(BoxGrid, AQueryHandsBackEveryBoxThatMeetsItOnce) {
    engine::BoxGrid grid(2.0f);
    std::mt19937 numbers(11);
    const auto uniform = [&](float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(numbers() >> 8) / static_cast<float>(1u << 24);
    };
    // Small boxes either side of zero, some with edges on the cells' edges, a few wide ones.
    std::vector<Box> boxes;
    const auto randomBox = [&](unsigned k) {
        if (k % 17 == 0) return Box{btVector3(-30, 0, uniform(-5, 5)), btVector3(30, 1, uniform(5, 8))};
        if (k % 5 == 0) {  // edges on the cells' edges
            const float x = 2.0f * static_cast<float>(k % 7) - 6;
            return Box{btVector3(x, 0, -4), btVector3(x + 2, 1, -2)};
        }
        const btVector3 c(uniform(-20, 20), 0, uniform(-20, 20));
        const btVector3 half(uniform(0.1f, 1.5f), 0.5f, uniform(0.1f, 1.5f));
        return Box{c - half, c + half};
    };
    for (unsigned k = 0; k < 300; ++k) {
        boxes.push_back(randomBox(k));
        grid.insert(k, boxes[k].min, boxes[k].max);
    }
    std::set<unsigned> gone;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        // Some move, one goes, one comes back.
        for (unsigned k = static_cast<unsigned>(round) % 3; k < boxes.size(); k += 3) {
            const btVector3 d(uniform(-0.7f, 0.7f), 0, uniform(-0.7f, 0.7f));
            boxes[k] = {boxes[k].min + d, boxes[k].max + d};
            grid.move(k, boxes[k].min, boxes[k].max);
        }
        const unsigned out = numbers() % 300;
        grid.erase(out);
        gone.insert(out);
        if (round % 2) {
            const unsigned back = *gone.begin();
            gone.erase(gone.begin());
            grid.insert(back, boxes[back].min, boxes[back].max);
        }
        for (unsigned k = 0; k < boxes.size(); ++k) EXPECT_EQ(grid.contains(k), !gone.count(k)) << k;

        const btVector3 c(uniform(-22, 22), 0, uniform(-22, 22));
        const btVector3 half(uniform(0.05f, 3.0f), 1, uniform(0.05f, 3.0f));
        const Box q{c - half, c + half};
        std::vector<unsigned> handed;
        ASSERT_TRUE(grid.query(q.min, q.max, [&](unsigned id) { handed.push_back(id); }));
        std::sort(handed.begin(), handed.end());
        EXPECT_EQ(std::adjacent_find(handed.begin(), handed.end()), handed.end()) << "a box handed back twice";
        for (unsigned k = 0; k < boxes.size(); ++k) {
            const bool listed = std::binary_search(handed.begin(), handed.end(), k);
            if (gone.count(k)) {
                EXPECT_FALSE(listed) << "box " << k << " was taken out";
            } else if (meet(q, boxes[k])) {
                EXPECT_TRUE(listed) << "box " << k << " meets the query";
            }
        }
    }
}

TEST(BoxGrid, AQueryOverMuchOfTheWorldLeavesTheWalkToTheCaller) {
    engine::BoxGrid grid(2.0f);
    grid.insert(0, btVector3(0, 0, 0), btVector3(1, 1, 1));
    int handed = 0;
    EXPECT_FALSE(grid.query(btVector3(-1000, 0, -1), btVector3(1000, 1, 1000), [&](unsigned) { ++handed; }));
    EXPECT_EQ(handed, 0);
    EXPECT_TRUE(grid.query(btVector3(0.5f, 0, 0.5f), btVector3(0.6f, 1, 0.6f), [&](unsigned) { ++handed; }));
    EXPECT_EQ(handed, 1);
}

} // namespace
