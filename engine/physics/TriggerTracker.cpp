/*
 * Gathers one step's overlaps through add, then finishStep sorts them, drops repeats and subtracts
 * the previous step's set. An overlap that ends and later returns is therefore reported again.
 */
#include "engine/physics/TriggerTracker.h"

#include <algorithm>
#include <iterator>
#include <tuple>

namespace engine {

namespace {

auto key(const TriggerTracker::Side& s) { return std::make_tuple(s.object, s.collider); }

// Delivery order: object ids first, so that the order does not depend on how the colliders
// happened to be registered.
bool before(const TriggerTracker::Contact& a, const TriggerTracker::Contact& b) {
    return std::make_tuple(a.first.object, a.second.object, a.first.collider, a.second.collider) <
           std::make_tuple(b.first.object, b.second.object, b.first.collider, b.second.collider);
}

// Equality comes from the sort order itself, so repeats are sure to be neighbours when unique
// runs.
bool same(const TriggerTracker::Contact& a, const TriggerTracker::Contact& b) { return !before(a, b) && !before(b, a); }

} // namespace

void TriggerTracker::add(const Side& a, const Side& b) {
    // One fixed order of sides makes A-B and B-A the same contact: objects 7 and 3 are stored as
    // 3, 7 either way.
    if (key(b) < key(a))
        m_current.push_back({b, a});
    else
        m_current.push_back({a, b});
}

const std::vector<TriggerTracker::Contact>& TriggerTracker::finishStep() {
    std::sort(m_current.begin(), m_current.end(), before);
    m_current.erase(std::unique(m_current.begin(), m_current.end(), same), m_current.end());
    m_began.clear();
    std::set_difference(m_current.begin(), m_current.end(), m_previous.begin(), m_previous.end(),
                        std::back_inserter(m_began), before);
    // Must follow the difference, which still needs the old set.
    m_previous.swap(m_current);
    m_current.clear();
    return m_began;
}

} // namespace engine
