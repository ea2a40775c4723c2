#pragma once
// Where the autopilot's car may put its centre: over floor it can trust, clear of the arena's
// edge and holes. Kept as a grid of clearances (distance to the nearest place without such
// floor), made once per round from the tiles.
#include <vector>

#include <glm/vec2.hpp>

namespace autopilot {

class ArenaMap {
public:
    static constexpr float kCell = 0.125f;   // grid spacing, arena units
    static constexpr float kExtent = 10.0f;  // the grid covers -kExtent..kExtent in x and z
    static constexpr float kFar = 3.0f;      // clearances are capped here

    // An empty map: no floor anywhere.
    ArenaMap();
    // Adds floor over an axis-aligned area of the ground (x, z), min corner to max corner.
    void addFloor(glm::vec2 min, glm::vec2 max);
    // Computes the clearances; call after the last addFloor.
    void finish();
    // Distance from (x, z) to the nearest point without floor, 0 off the floor, at most kFar.
    float clearance(glm::vec2 p) const;
    // Whether any floor was added.
    bool hasFloor() const { return !m_floors.empty(); }

private:
    struct Box { glm::vec2 min, max; };
    static int cellsPerSide() { return static_cast<int>(2 * kExtent / kCell); }
    bool onFloor(glm::vec2 p) const;
    // The cell under a point, or -1 off the grid.
    static int cellOf(glm::vec2 p);

    std::vector<Box> m_floors;
    std::vector<float> m_clearance;  // row-major, z rows
};

} // namespace autopilot
