// The parking broadphase against Bullet's plain sweep and prune: the same proxies made, moved
// and removed in both give the same handle numbers and the same pairs in the same order after
// every operation (replays rely on it), while the triggers far from every body are parked.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include "engine/physics/ParkingBroadphase.h"

namespace {

// The physics' groups (PhysicsNode): dynamic solids, static solids, a body's triggers and the
// triggers of objects without a body, which may be parked.
constexpr int kDynamic = 1, kStatic = 4, kBodyTrigger = 8, kFreeTrigger = 16;
constexpr int kFreeMask = kDynamic | 2 | kBodyTrigger;
constexpr int maskOf(int group) {
    return group == kStatic ? kDynamic | kBodyTrigger : group == kFreeTrigger ? kFreeMask : 31;
}

const btVector3 kWorldMin(-1000, -1000, -1000), kWorldMax(1000, 1000, 1000);

// One proxy in both broadphases.
struct Twin {
    btBroadphaseProxy* plain = nullptr;
    btBroadphaseProxy* parking = nullptr;
    int group = 0;
    btVector3 centre{0, 0, 0};
    btVector3 half{0.5f, 0.5f, 0.5f};
};

class Both {
public:
    Both()
        : plain(kWorldMin, kWorldMax, 8192, &plainPairs, true),
          parking(kWorldMin, kWorldMax, 8192, parkingPairs, kFreeTrigger, kFreeMask) {}

    std::size_t make(int group, const btVector3& centre, const btVector3& half) {
        Twin t;
        t.group = group;
        t.centre = centre;
        t.half = half;
        t.plain = plain.createProxy(centre - half, centre + half, BOX_SHAPE_PROXYTYPE, nullptr, group, maskOf(group),
                                    nullptr);
        t.parking = parking.createProxy(centre - half, centre + half, BOX_SHAPE_PROXYTYPE, nullptr, group,
                                        maskOf(group), nullptr);
        twins.push_back(t);
        return twins.size() - 1;
    }
    void move(std::size_t i, const btVector3& centre) {
        Twin& t = twins[i];
        t.centre = centre;
        plain.setAabb(t.plain, centre - t.half, centre + t.half, nullptr);
        parking.setAabb(t.parking, centre - t.half, centre + t.half, nullptr);
    }
    void remove(std::size_t i) {
        plain.destroyProxy(twins[i].plain, nullptr);
        parking.destroyProxy(twins[i].parking, nullptr);
        twins.erase(twins.begin() + static_cast<std::ptrdiff_t>(i));
    }

    // Handle numbers and pairs, in order, are the same in both; otherwise what differs first.
    std::string difference() const {
        for (const Twin& t : twins)
            if (t.plain->m_uniqueId != t.parking->m_uniqueId)
                return "handle " + std::to_string(t.plain->m_uniqueId) + " became " +
                       std::to_string(t.parking->m_uniqueId);
        const auto a = pairsOf(plainPairs), b = pairsOf(parkingPairs);
        if (a.size() != b.size())
            return std::to_string(a.size()) + " pairs became " + std::to_string(b.size());
        for (std::size_t k = 0; k < a.size(); ++k)
            if (a[k] != b[k])
                return "pair " + std::to_string(k) + " (" + std::to_string(a[k].first) + ", " +
                       std::to_string(a[k].second) + ") became (" + std::to_string(b[k].first) + ", " +
                       std::to_string(b[k].second) + ")";
        return "";
    }

    btHashedOverlappingPairCache plainPairs;
    btHashedOverlappingPairCache parkingPairs;
    bt32BitAxisSweep3 plain;
    engine::ParkingBroadphase parking;
    std::vector<Twin> twins;

private:
    static std::vector<std::pair<int, int>> pairsOf(const btHashedOverlappingPairCache& cache) {
        std::vector<std::pair<int, int>> out;
        const btBroadphasePairArray& pairs = cache.getOverlappingPairArray();
        for (int k = 0; k < pairs.size(); ++k)
            out.emplace_back(pairs[k].m_pProxy0->m_uniqueId, pairs[k].m_pProxy1->m_uniqueId);
        return out;
    }
};

// Fixed-seed numbers that are the same with every standard library.
class Numbers {
public:
    explicit Numbers(std::uint32_t seed) : m_engine(seed) {}
    float uniform(float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(m_engine() >> 8) / static_cast<float>(1u << 24);
    }
    bool chance(int inHundred) { return m_engine() % 100 < static_cast<std::uint32_t>(inHundred); }

private:
    std::mt19937 m_engine;
};

struct Scene {
    const char* name;
    int triggers;      // free triggers following each other round a ring
    int bodies;        // dynamic bodies wandering over the same ground
    int churn;         // chance in a hundred, each step, that a trigger and a body are made or removed
    float bodySpeed;   // units a step at most
};

class ParkingMatchesTheSweep : public ::testing::TestWithParam<Scene> {};

TEST_P(ParkingMatchesTheSweep, SameHandlesAndPairsInTheSameOrderAfterEveryOperation) {
    const Scene scene = GetParam();
    Both both;
    Numbers n(7);
    // A floor of static slabs, and a body's trigger on the first body.
    for (int x = -4; x <= 4; ++x)
        for (int z = -4; z <= 4; ++z)
            both.make(kStatic, btVector3(2.0f * x, -0.25f, 2.0f * z), btVector3(1, 0.25f, 1));
    std::vector<std::size_t> bodies, triggers;
    std::vector<float> angle;
    for (int i = 0; i < scene.bodies; ++i)
        bodies.push_back(both.make(kDynamic, btVector3(n.uniform(-8, 8), 0.4f, n.uniform(-8, 8)),
                                   btVector3(0.5f, 0.4f, 0.9f)));
    std::size_t bodyTrigger = both.make(kBodyTrigger, both.twins[bodies[0]].centre, btVector3(0.6f, 0.5f, 1.0f));
    auto ring = [](float a) { return btVector3(6.0f * std::cos(a), 0.4f, 6.0f * std::sin(a)); };
    for (int i = 0; i < scene.triggers; ++i) {
        angle.push_back(-0.05f * static_cast<float>(i));
        triggers.push_back(both.make(kFreeTrigger, ring(angle.back()), btVector3(0.4f, 0.4f, 0.65f)));
    }
    ASSERT_EQ(both.difference(), "");

    std::size_t mostParked = 0;
    for (int step = 0; step < 600; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        for (std::size_t k = 0; k < triggers.size(); ++k) {
            angle[k] += 0.02f;
            both.move(triggers[k], ring(angle[k]));
        }
        for (std::size_t b : bodies) {
            const btVector3 c = both.twins[b].centre;
            btVector3 next(c.x() + n.uniform(-scene.bodySpeed, scene.bodySpeed), 0.4f,
                           c.z() + n.uniform(-scene.bodySpeed, scene.bodySpeed));
            next.setX(std::clamp(next.x(), -9.0f, 9.0f));
            next.setZ(std::clamp(next.z(), -9.0f, 9.0f));
            both.move(b, next);
        }
        both.move(bodyTrigger, both.twins[bodies[0]].centre);
        ASSERT_EQ(both.difference(), "") << "after the moves";
        if (n.chance(scene.churn)) {
            // A trigger made far away or removed, a body made on the ring or removed (never the
            // first, which carries the body's trigger).
            if (n.chance(50) || triggers.size() < 2) {
                angle.push_back(n.uniform(0, 6.28f));
                triggers.push_back(both.make(kFreeTrigger, ring(angle.back()), btVector3(0.4f, 0.4f, 0.65f)));
            } else {
                const std::size_t k = static_cast<std::size_t>(n.uniform(0, static_cast<float>(triggers.size() - 1)));
                const std::size_t removed = triggers[k];
                both.remove(removed);
                triggers.erase(triggers.begin() + static_cast<std::ptrdiff_t>(k));
                angle.erase(angle.begin() + static_cast<std::ptrdiff_t>(k));
                for (auto* list : {&bodies, &triggers})
                    for (std::size_t& i : *list) i -= i > removed ? 1 : 0;
                bodyTrigger -= bodyTrigger > removed ? 1 : 0;
            }
            ASSERT_EQ(both.difference(), "") << "after a trigger came or went";
            if (n.chance(50) || bodies.size() < 2) {
                bodies.push_back(both.make(kDynamic, ring(n.uniform(0, 6.28f)), btVector3(0.5f, 0.4f, 0.9f)));
            } else {
                const std::size_t removed = bodies.back();
                both.remove(removed);
                bodies.pop_back();
                for (std::size_t& i : triggers) i -= i > removed ? 1 : 0;
                bodyTrigger -= bodyTrigger > removed ? 1 : 0;
            }
            ASSERT_EQ(both.difference(), "") << "after a body came or went";
        }
        mostParked = std::max(mostParked, both.parking.parkedCount());
    }
    // Not a comparison of two sweeps: most of the ring was parked most of the time.
    EXPECT_GT(mostParked, static_cast<std::size_t>(scene.triggers) / 2);
}

INSTANTIATE_TEST_SUITE_P(Scenes, ParkingMatchesTheSweep,
                         ::testing::Values(Scene{"OneBodyAndAChain", 150, 1, 0, 0.1f},
                                           Scene{"SeveralBodies", 100, 6, 0, 0.3f},
                                           Scene{"FastBodies", 60, 4, 0, 2.5f},
                                           Scene{"ProxiesComeAndGo", 80, 4, 20, 0.3f},
                                           Scene{"ManyComeAndGoFast", 120, 8, 50, 1.0f}),
                         [](const ::testing::TestParamInfo<Scene>& info) { return std::string(info.param.name); });

TEST(ParkingBroadphase, AFarTriggerWaitsOutOfTheSweepAndPairsWhenABodyComes) {
    btHashedOverlappingPairCache pairs;
    engine::ParkingBroadphase sweep(kWorldMin, kWorldMax, 64, pairs, kFreeTrigger, kFreeMask);
    const btVector3 half(0.5f, 0.5f, 0.5f);
    btBroadphaseProxy* trigger = sweep.createProxy(btVector3(10, 0, 0) - half, btVector3(10, 0, 0) + half,
                                                   BOX_SHAPE_PROXYTYPE, nullptr, kFreeTrigger, kFreeMask, nullptr);
    btBroadphaseProxy* body =
        sweep.createProxy(-half, half, BOX_SHAPE_PROXYTYPE, nullptr, kDynamic, maskOf(kDynamic), nullptr);
    EXPECT_EQ(sweep.parkedCount(), 1u);
    // One long move right onto it: the trigger comes back before the move and pairs.
    sweep.setAabb(body, btVector3(10, 0, 0) - half, btVector3(10, 0, 0) + half, nullptr);
    EXPECT_EQ(sweep.parkedCount(), 0u);
    EXPECT_EQ(pairs.getNumOverlappingPairs(), 1);
    // The trigger leaves it: parked again once it is well away.
    sweep.setAabb(trigger, btVector3(13, 0, 0) - half, btVector3(13, 0, 0) + half, nullptr);
    EXPECT_EQ(pairs.getNumOverlappingPairs(), 0);
    EXPECT_EQ(sweep.parkedCount(), 1u);
    // Removing a parked trigger gives its handle back: the next proxy gets it.
    const int id = trigger->m_uniqueId;
    sweep.destroyProxy(trigger, nullptr);
    btBroadphaseProxy* next = sweep.createProxy(btVector3(30, 0, 0) - half, btVector3(30, 0, 0) + half,
                                                BOX_SHAPE_PROXYTYPE, nullptr, kStatic, maskOf(kStatic), nullptr);
    EXPECT_EQ(next->m_uniqueId, id);
    sweep.destroyProxy(next, nullptr);
    sweep.destroyProxy(body, nullptr);
}

} // namespace
