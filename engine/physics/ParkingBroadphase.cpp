#include "engine/physics/ParkingBroadphase.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace engine {

namespace {

// A parked proxy goes back into the sweep when it comes this near a partner (the sweep's own
// bounds are rounded out by a few millionths of a unit), and is parked again only when it is
// this far from all of them, so that one moving along at the edge is not parked every step.
constexpr btScalar kNear = 0.1f;
constexpr btScalar kFar = 1.0f;
// The parked ones' grid: about a car's length a cell, so that one is listed in one to four.
constexpr btScalar kGridCell = 2.0f;

bool overlap(const btVector3& aMin, const btVector3& aMax, const btVector3& bMin, const btVector3& bMax) {
    return aMin.x() <= bMax.x() && bMin.x() <= aMax.x() && aMin.y() <= bMax.y() && bMin.y() <= aMax.y() &&
           aMin.z() <= bMax.z() && bMin.z() <= aMax.z();
}

// Removes the number at place `at` of a list whose places are kept by number.
void eraseAt(std::vector<unsigned>& list, std::vector<int>& placeOf, unsigned id) {
    const int at = placeOf[id];
    const unsigned last = list.back();
    list[static_cast<std::size_t>(at)] = last;
    placeOf[last] = at;
    list.pop_back();
    placeOf[id] = -1;
}

} // namespace

ParkingBroadphase::ParkingBroadphase(const btVector3& worldMin, const btVector3& worldMax, unsigned maxHandles,
                                     btOverlappingPairCache& pairs, int parkGroup, int parkMask)
    : Base(worldMin, worldMax, maxHandles, &pairs, true), m_parkGroup(parkGroup), m_parkMask(parkMask),
      m_grid(kGridCell) {
    assert(!(parkGroup & parkMask)); // parked proxies never pair with each other
}

void ParkingBroadphase::grow(unsigned id) {
    if (id < m_arrival.size()) return;
    const std::size_t n = id + 1;
    m_parkedAt.resize(n, -1);
    m_partnerAt.resize(n, -1);
    m_arrival.resize(n);
    m_parkedEdges.resize(n);
    m_near.resize(n, 0);
}

void ParkingBroadphase::addPartner(unsigned id) {
    const Handle* h = getHandle(id);
    m_partnerAt[id] = static_cast<int>(m_partners.size());
    m_partners.push_back(id);
    m_partnerBoxes.push_back(clamped(h->m_aabbMin, h->m_aabbMax, 0));
}

void ParkingBroadphase::erasePartner(unsigned id) {
    const auto at = static_cast<std::size_t>(m_partnerAt[id]);
    m_partnerBoxes[at] = m_partnerBoxes.back();
    m_partnerBoxes.pop_back();
    eraseAt(m_partners, m_partnerAt, id);
}

ParkingBroadphase::Box ParkingBroadphase::clamped(const btVector3& min, const btVector3& max, btScalar margin) const {
    Box b{min, max};
    b.min.setMax(m_worldAabbMin);
    b.min.setMin(m_worldAabbMax);
    b.max.setMax(m_worldAabbMin);
    b.max.setMin(m_worldAabbMax);
    const btVector3 m(margin, margin, margin);
    b.min -= m;
    b.max += m;
    return b;
}

bool ParkingBroadphase::nearPartner(const btVector3& min, const btVector3& max, btScalar margin) const {
    const Box box = clamped(min, max, margin);
    for (const Box& p : m_partnerBoxes)
        if (overlap(box.min, box.max, p.min, p.max)) return true;
    return false;
}

void ParkingBroadphase::unparkNear(const btVector3& min, const btVector3& max, btDispatcher* dispatcher) {
    const Box box = clamped(min, max, kNear);
    const auto near = [&](unsigned id) {
        const Handle* h = getHandle(id);
        const Box t = clamped(h->m_aabbMin, h->m_aabbMax, 0);
        return overlap(box.min, box.max, t.min, t.max);
    };
    m_nearPlaces.clear();
    const bool found = m_grid.query(box.min, box.max, [&](unsigned id) {
        if (!near(id)) return;
        m_near[id] = 1;
        m_nearPlaces.push_back(static_cast<unsigned>(m_parkedAt[id]));
    });
    if (!found) {  // a box across much of the world: the walk itself
        for (std::size_t i = 0; i < m_parked.size();) {
            if (near(m_parked[i]))
                unpark(m_parked[i], dispatcher);  // the last one takes its place
            else
                ++i;
        }
        return;
    }
    // The walk would pass the ones not near untouched and stop first at the smallest place of
    // one near. Each one put back there leaves the place to the list's last one, which is looked
    // at next; a near one taken forward so is put back at the earlier place, and the list then
    // ends before its own. So: the places in order, and at each, put back while the one there
    // is near.
    std::sort(m_nearPlaces.begin(), m_nearPlaces.end());
    for (unsigned place : m_nearPlaces)
        while (place < m_parked.size() && m_near[m_parked[place]]) {
            const unsigned id = m_parked[place];
            m_near[id] = 0;
            unpark(id, dispatcher);
        }
}

std::array<unsigned, 6> ParkingBroadphase::quantized(const btVector3& min, const btVector3& max) const {
    unsigned lo[3], hi[3];
    quantize(lo, min, 0);
    quantize(hi, max, 1);
    return {lo[0], hi[0], lo[1], hi[1], lo[2], hi[2]};
}

std::array<unsigned, 6> ParkingBroadphase::edgesInSweep(unsigned id) const {
    const Handle* h = getHandle(id);
    std::array<unsigned, 6> e{};
    for (int axis = 0; axis < 3; ++axis) {
        e[static_cast<std::size_t>(axis * 2)] = m_pEdges[axis][h->m_minEdges[axis]].m_pos;
        e[static_cast<std::size_t>(axis * 2 + 1)] = m_pEdges[axis][h->m_maxEdges[axis]].m_pos;
    }
    return e;
}

void ParkingBroadphase::noteArrivals(unsigned id, const std::array<unsigned, 6>& before,
                                     const std::array<unsigned, 6>& after) {
    // The sweep sorts an edge only when its position changed, and then puts it after every edge
    // at its new position (moving down it stops above them, moving up it passes them).
    for (std::size_t k = 0; k < 6; ++k)
        if (before[k] != after[k]) m_arrival[id][k] = ++m_clock;
}

void ParkingBroadphase::placeAmongEqualEdges(unsigned id) {
    Handle* h = getHandle(id);
    for (int axis = 0; axis < 3; ++axis) {
        Edge* edges = m_pEdges[axis];
        for (int kind = 0; kind < 2; ++kind) {
            const std::uint64_t mine = m_arrival[id][static_cast<std::size_t>(axis * 2 + kind)];
            unsigned at = kind ? h->m_maxEdges[axis] : h->m_minEdges[axis];
            while (at > 1) {
                Edge& below = edges[at - 1];
                if (below.m_handle == 0 || below.m_pos != edges[at].m_pos) break;
                if (m_arrival[below.m_handle][static_cast<std::size_t>(axis * 2 + kind)] < mine) break;
                // Equal positions are edges of one kind (minima are even, maxima odd).
                Handle* other = getHandle(below.m_handle);
                (kind ? other->m_maxEdges : other->m_minEdges)[axis] = at;
                std::swap(edges[at - 1], edges[at]);
                --at;
            }
            (kind ? h->m_maxEdges : h->m_minEdges)[axis] = at;
        }
    }
}

void ParkingBroadphase::reserve(unsigned id) {
    assert(m_firstFreeHandle == id);
    m_firstFreeHandle = getHandle(id)->GetNextFree();
}

void ParkingBroadphase::release(unsigned id) {
    getHandle(id)->SetNextFree(m_firstFreeHandle);
    m_firstFreeHandle = id;
}

void ParkingBroadphase::park(unsigned id, btDispatcher* dispatcher) {
    // Out of the sweep (touching no partner, it is in no pair), its handle kept.
    removeHandle(id, dispatcher);
    reserve(id);
    const Handle* h = getHandle(id);
    listParked(id, h->m_aabbMin, h->m_aabbMax);
}

void ParkingBroadphase::listParked(unsigned id, const btVector3& aabbMin, const btVector3& aabbMax) {
    m_parkedAt[id] = static_cast<int>(m_parked.size());
    m_parked.push_back(id);
    m_parkedEdges[id] = quantized(aabbMin, aabbMax);
    const Box b = clamped(aabbMin, aabbMax, 0);
    m_grid.insert(id, b.min, b.max);
}

void ParkingBroadphase::unpark(unsigned id, btDispatcher* dispatcher) {
    eraseAt(m_parked, m_parkedAt, id);
    m_grid.erase(id);
    Handle* h = getHandle(id);
    release(id);  // addHandle takes the first free handle: this one
    [[maybe_unused]] const unsigned again = addHandle(h->m_aabbMin, h->m_aabbMax, h->m_clientObject,
                                                      h->m_collisionFilterGroup, h->m_collisionFilterMask, dispatcher);
    assert(again == id);
    placeAmongEqualEdges(id);
}

btBroadphaseProxy* ParkingBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                  void* userPtr, int group, int mask, btDispatcher* dispatcher) {
    if (parkable(group, mask) && m_firstFreeHandle != 0 && !nearPartner(aabbMin, aabbMax, kNear)) {
        // Made parked: the handle the sweep would have given it, its edges not in the sweep.
        const unsigned id = m_firstFreeHandle;
        grow(id);
        reserve(id);
        Handle* h = getHandle(id);
        h->m_uniqueId = static_cast<int>(id);
        h->m_clientObject = userPtr;
        h->m_collisionFilterGroup = group;
        h->m_collisionFilterMask = mask;
        h->m_aabbMin = aabbMin;
        h->m_aabbMax = aabbMax;
        h->m_dbvtProxy = nullptr;
        for (auto& a : m_arrival[id]) a = ++m_clock;
        listParked(id, aabbMin, aabbMax);
        return h;
    }
    const bool partner = pairsWithParked(group, mask);
    if (partner) {
        // A new proxy's edges are sorted in along x and y quietly, then along z from above,
        // pairing for a moment with everything above it that it meets in x and y: those pairs,
        // gone again at once, still decide the order of the ones it keeps.
        btVector3 above = aabbMax;
        above.setZ(m_worldAabbMax.z());
        unparkNear(aabbMin, above, dispatcher);
    }
    auto* h = static_cast<Handle*>(Base::createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher));
    // The sweep keeps these only from the first move on; the parking reads them from the start.
    h->m_aabbMin = aabbMin;
    h->m_aabbMax = aabbMax;
    const auto id = static_cast<unsigned>(h->m_uniqueId);
    grow(id);
    for (auto& a : m_arrival[id]) a = ++m_clock;
    if (partner) addPartner(id);
    return h;
}

void ParkingBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    const auto id = static_cast<unsigned>(proxy->m_uniqueId);
    if (isParked(id)) {
        eraseAt(m_parked, m_parkedAt, id);
        m_grid.erase(id);
        release(id);
        return;
    }
    if (isPartner(id)) erasePartner(id);
    Base::destroyProxy(proxy, dispatcher);
}

void ParkingBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher* dispatcher) {
    const auto id = static_cast<unsigned>(proxy->m_uniqueId);
    // On its way the sweep tests boxes that mix the old bounds and the new, axis by axis: the
    // box round both holds all of them.
    btVector3 wayMin = proxy->m_aabbMin, wayMax = proxy->m_aabbMax;
    wayMin.setMin(aabbMin);
    wayMax.setMax(aabbMax);
    const std::array<unsigned, 6> to = quantized(aabbMin, aabbMax);
    if (isParked(id)) {
        const std::array<unsigned, 6> from = m_parkedEdges[id];
        if (!nearPartner(wayMin, wayMax, kNear)) {
            noteArrivals(id, from, to);
            m_parkedEdges[id] = to;
            proxy->m_aabbMin = aabbMin;
            proxy->m_aabbMax = aabbMax;
            const Box b = clamped(aabbMin, aabbMax, 0);
            m_grid.move(id, b.min, b.max);
            return;
        }
        unpark(id, dispatcher);  // where it was, touching nothing; the move below finds its pairs
        noteArrivals(id, from, to);
        Base::setAabb(proxy, aabbMin, aabbMax, dispatcher);
        return;
    }
    noteArrivals(id, edgesInSweep(id), to);
    if (isPartner(id)) {
        unparkNear(wayMin, wayMax, dispatcher);
        Base::setAabb(proxy, aabbMin, aabbMax, dispatcher);
        m_partnerBoxes[static_cast<std::size_t>(m_partnerAt[id])] = clamped(aabbMin, aabbMax, 0);
        return;
    }
    Base::setAabb(proxy, aabbMin, aabbMax, dispatcher);
    if (parkable(proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask) && !nearPartner(aabbMin, aabbMax, kFar))
        park(id, dispatcher);
}

void ParkingBroadphase::resetPool(btDispatcher* dispatcher) {
    // The sweep starts its handles anew only when none is in use; parked ones are in use.
    if (m_parked.empty()) Base::resetPool(dispatcher);
}

} // namespace engine
