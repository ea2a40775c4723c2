#pragma once
// Where the player's chain of cars is, and will be, for the autopilot. Each car of the chain
// replays the player's recorded path a fixed number of samples later, so at the player's sample
// j the chain covers the path from sample j - length * spacing (the last car, plus its tail)
// to sample j - spacing (the first car). The trail keeps the path on a grid: for each cell,
// when the path passed within the hit radius (and within the near radius) of it, so that the
// question "is this point inside the chain at sample j?" costs one look-up.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace autopilot {

class ChainTrail {
public:
    static constexpr float kCell = 0.25f;     // grid spacing, arena units
    static constexpr float kExtent = 11.0f;   // the grid covers -kExtent..kExtent in x and z
    static constexpr float kHit = 1.25f;      // car centres closer than this touch
    static constexpr float kNear = 2.1f;      // closer than this is uncomfortably close
    static constexpr int kTail = 9;           // samples the last car reaches behind its centre
    static constexpr int kStride = 2;         // every second sample is put on the grid

    enum class Closeness { Clear, Near, Hit };

    ChainTrail();
    // Forgets the path.
    void reset();
    // Appends the car's position at the next sample; `onGrid` false skips the grid (a car
    // standing at its start, where no chain ever goes back to, needs no stamping).
    void add(glm::vec2 position, bool onGrid = true);
    // Samples added so far: the next sample's index.
    std::int64_t samples() const { return m_samples; }
    // The position at an earlier sample (the last one for indices beyond).
    glm::vec2 position(std::int64_t sample) const;

    // How close a point is to the chain of `length` cars, `spacing` samples apart, when the
    // player's car is at sample j (j may lie in the future: the chain then has moved on).
    Closeness closeness(glm::vec2 p, std::int64_t j, int length, int spacing) const;

private:
    // A passage of the path near a cell: the first and last samples, -1 when none.
    struct Span { std::int32_t first = -1, last = -1; };
    // The latest two passages, per radius.
    struct Cell { Span hitNow, hitBefore, nearNow, nearBefore; };
    static int cellsPerSide() { return static_cast<int>(2 * kExtent / kCell); }
    void stamp(glm::vec2 p, std::int32_t sample);
    static void note(Span& now, Span& before, std::int32_t sample);
    static bool overlaps(const Span& s, std::int64_t from, std::int64_t to) {
        return s.last >= 0 && s.last >= from && s.first <= to;
    }

    std::vector<Cell> m_cells;
    std::vector<glm::vec2> m_path;  // every sample, oldest first
    std::int64_t m_samples = 0;
};

} // namespace autopilot
