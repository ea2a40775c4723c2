#pragma once
// The physics' broadphase: Bullet's sweep and prune, in which the proxies of one collision group
// (the triggers of objects without a body: a chain of loose cars, pickups) are parked, out of
// the sweep, while they are far from every proxy they can pair with (a body's solids, a body's
// trigger). A long chain's cars pass each other's bounds on every step, and in the sweep those
// crossings cost more than the rest of the step together, although the cars never pair with
// each other; parked, they cost a bounds test against the few partners.
//
// The pairs and their order are exactly those of the sweep with every proxy in it, which
// replays rely on: a parked proxy keeps its handle (so every handle number is what it would
// have been), and it goes back into the sweep, at bounds that touch no partner, before any move
// of its own or of a partner could make it touch one (so the pair cache sees the same pairs
// come and go in the same order). Edges at equal positions (the sweep's positions are floats
// scaled to integers, a ten-thousandth of a unit apart here) lie in the order in which they
// came to that position, and a proxy coming back takes its place among them by that order too.
//
// The parked proxies are found near a place through a grid (BoxGrid), and a partner's move
// brings back those near it in the order a walk through all of them would: the order decides
// the new edges' places in the sweep.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btAxisSweep3.h>

#include "engine/physics/BoxGrid.h"

namespace engine {

class ParkingBroadphase final : public bt32BitAxisSweep3 {
public:
    // Proxies made with exactly parkGroup and parkMask may be parked; they must not pair with
    // each other. The bounds hold every place an object can be (beyond them it is kept at the
    // edge); maxHandles counts parked proxies as well.
    ParkingBroadphase(const btVector3& worldMin, const btVector3& worldMax, unsigned maxHandles,
                      btOverlappingPairCache& pairs, int parkGroup, int parkMask);

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void resetPool(btDispatcher* dispatcher) override;

    std::size_t parkedCount() const { return m_parked.size(); }

private:
    using Base = bt32BitAxisSweep3;
    struct Box {
        btVector3 min, max;
    };

    bool parkable(int group, int mask) const { return group == m_parkGroup && mask == m_parkMask; }
    bool pairsWithParked(int group, int mask) const { return (group & m_parkMask) && (m_parkGroup & mask); }
    bool isParked(unsigned id) const { return id < m_parkedAt.size() && m_parkedAt[id] >= 0; }
    bool isPartner(unsigned id) const { return id < m_partnerAt.size() && m_partnerAt[id] >= 0; }
    // The box as the sweep sees it: clamped to the world's bounds, widened by margin.
    Box clamped(const btVector3& min, const btVector3& max, btScalar margin) const;
    // Whether any partner's bounds come within margin of the box.
    bool nearPartner(const btVector3& min, const btVector3& max, btScalar margin) const;
    // Puts back into the sweep every parked proxy that comes near the box, in the order of a
    // walk through m_parked from its start in which each one put back leaves its place to the
    // list's last one, which is looked at next.
    void unparkNear(const btVector3& min, const btVector3& max, btDispatcher* dispatcher);
    // The handle numbers have room up to id.
    void grow(unsigned id);
    void addPartner(unsigned id);
    void erasePartner(unsigned id);
    void park(unsigned id, btDispatcher* dispatcher);
    // Onto the parked list, its edges kept and its box in the grid.
    void listParked(unsigned id, const btVector3& aabbMin, const btVector3& aabbMax);
    void unpark(unsigned id, btDispatcher* dispatcher);
    // The handle comes off the free list without edges in the sweep, or goes back onto it, as
    // allocHandle and freeHandle do for a handle in the sweep.
    void reserve(unsigned id);
    void release(unsigned id);
    // The handle's edges as the sweep would place them now (for a parked one: would have).
    std::array<unsigned, 6> quantized(const btVector3& min, const btVector3& max) const;
    // Notes which of the handle's edges come to another position, as they would in the sweep.
    void noteArrivals(unsigned id, const std::array<unsigned, 6>& before, const std::array<unsigned, 6>& after);
    std::array<unsigned, 6> edgesInSweep(unsigned id) const;
    // Moves a handle just put back into the sweep below the edges at its positions that came
    // there after its own did.
    void placeAmongEqualEdges(unsigned id);

    int m_parkGroup;
    int m_parkMask;
    std::vector<unsigned> m_parked;  // handle numbers
    std::vector<int> m_parkedAt;     // by handle number: place in m_parked, -1 when in the sweep
    BoxGrid m_grid;                  // the parked ones' bounds as the sweep would see them
    std::vector<unsigned> m_partners;  // handle numbers of proxies in the sweep that pair with parked ones
    std::vector<Box> m_partnerBoxes;   // their bounds as the sweep sees them, in the same order
    std::vector<int> m_partnerAt;      // by handle number: place in m_partners, -1 when none
    std::vector<std::array<unsigned, 6>> m_parkedEdges;  // by handle number: a parked one's edges
    std::vector<unsigned> m_nearPlaces;  // unparkNear's: places in m_parked of the ones near
    std::vector<std::uint8_t> m_near;    // by handle number: 1 while unparkNear is to put it back
    // By handle number, per edge (axis * 2, + 1 for the maximum): when it came to its position.
    // The lists by handle number grow with the largest number used.
    std::vector<std::array<std::uint64_t, 6>> m_arrival;
    std::uint64_t m_clock = 0;
};

} // namespace engine
