#include "autopilot/ArenaMap.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace autopilot {

ArenaMap::ArenaMap()
    : m_clearance(static_cast<std::size_t>(cellsPerSide() * cellsPerSide()), 0.0f) {}


int ArenaMap::cellOf(glm::vec2 p) {
    const int n = cellsPerSide();
    const int x = static_cast<int>(std::floor((p.x + kExtent) / kCell));
    const int z = static_cast<int>(std::floor((p.y + kExtent) / kCell));
    return (x < 0 || z < 0 || x >= n || z >= n) ? -1 : z * n + x;
}

void ArenaMap::addFloor(glm::vec2 min, glm::vec2 max) { m_floors.push_back({glm::min(min, max), glm::max(min, max)}); }

bool ArenaMap::onFloor(glm::vec2 p) const {
    for (const Box& b : m_floors)
        if (p.x >= b.min.x && p.x <= b.max.x && p.y >= b.min.y && p.y <= b.max.y) return true;
    return false;
}

void ArenaMap::finish() {
    // Distance to the nearest cell off the floor by a two-pass chamfer transform (steps 1 and
    // sqrt 2): within a few per cent of the true distance, and cheap enough to redo every round.
    const int n = cellsPerSide();
    auto centre = [](int i) { return -kExtent + (static_cast<float>(i) + 0.5f) * kCell; };
    auto at = [&](int x, int z) -> float& { return m_clearance[static_cast<std::size_t>(z * n + x)]; };
    const float big = 1e9f;
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) at(x, z) = onFloor({centre(x), centre(z)}) ? big : 0.0f;
    const float d1 = kCell, d2 = kCell * std::sqrt(2.0f);
    // Beyond the grid there is no floor: the border cells see it at one step.
    auto get = [&](int x, int z) { return (x < 0 || z < 0 || x >= n || z >= n) ? 0.0f : at(x, z); };
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            float& c = at(x, z);
            c = std::min({c, get(x - 1, z) + d1, get(x, z - 1) + d1, get(x - 1, z - 1) + d2, get(x + 1, z - 1) + d2});
        }
    for (int z = n - 1; z >= 0; --z)
        for (int x = n - 1; x >= 0; --x) {
            float& c = at(x, z);
            c = std::min({c, get(x + 1, z) + d1, get(x, z + 1) + d1, get(x + 1, z + 1) + d2, get(x - 1, z + 1) + d2});
        }
    // Cell centres lie half a cell inside the floor's edge.
    for (float& c : m_clearance) c = c > 0 ? std::min(kFar, c - 0.5f * kCell) : 0.0f;
}

float ArenaMap::clearance(glm::vec2 p) const {
    const int c = cellOf(p);
    return c < 0 ? 0.0f : m_clearance[static_cast<std::size_t>(c)];
}

} // namespace autopilot
