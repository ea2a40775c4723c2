#pragma once
// The autopilot's driving: a short look-ahead over steering choices. The car drives at a
// constant speed and turns at a constant rate while a turn is held (one fixed physics step at
// a time, as the game moves it); the planner tries every sequence of left / straight / right
// over a few segments, drops those that run into the chain (which follows the car along its
// recorded path and along the way being planned) or off the floor, and picks the one that
// reaches the goal soonest while keeping clear of the chain, the floor's end and snags, and
// that still leaves a way out at its end.
#include <array>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace autopilot {

class ArenaMap;
class ChainTrail;

enum class Steer { Left = -1, Straight = 0, Right = 1 };

// The car's motion (units per second, radians per second, seconds per physics step) and the
// half extents of its box (across, along).
struct DriveModel {
    float speed = 4;
    float turnRate = 2.8f;
    float step = 0.02f;
    glm::vec2 halfSize{0.45f, 0.75f};
};

// The car now: centre (x, z) and heading in radians, clockwise seen from above, 0 along +z.
struct DriveState {
    glm::vec2 position{0, 0};
    float heading = 0;
};

// Something to touch: a box on the ground that the car's box has to overlap.
struct DriveTarget {
    glm::vec2 position{0, 0};   // centre of its box
    float heading = 0;          // of its box's length, as the car's
    glm::vec2 halfSize{0.4f, 0.4f};
    float value = 0;            // worth of touching it
    int chainChange = 0;        // cars it adds to the chain (+1) or cuts from it (-3)
};

// What the planner sees besides the car.
struct DriveSituation {
    const ArenaMap* arena = nullptr;      // null: no floor limits
    const ChainTrail* chain = nullptr;    // null: no chain
    std::int64_t sample = 0;              // the car's sample index now (in the chain's trail)
    int chainLength = 0;                  // cars in the chain
    int spacing = 25;                     // samples between cars
    std::vector<DriveTarget> targets;     // the first is the goal; the others are reached by the way
    bool bold = false;                    // drive closer to the floor's end (a goal out of reach for long)
};

class DrivePlanner {
public:
    struct Settings {
        int segments = 4;           // steering choices per plan
        int segmentSteps = 15;      // physics steps per choice
        int escapeSegments = 6;     // a plan must leave a way out this long...
        int escapeSteps = 20;       // ...of segments this long
        float floorHit = 0.45f;     // the centre closer than this to the floor's end: falls
        float floorNear = 1.6f;     // closer than this costs
        float boldFloorHit = 0.05f; // floorHit of a bold plan
        float timeCost = 25;        // worth of a second
        int escapeChecks = 24;      // best plans checked for a way out before giving up
    };

    DrivePlanner() = default;
    explicit DrivePlanner(Settings s) : m_settings(s) {}
    const Settings& settings() const { return m_settings; }

    // The steering for the next physics step.
    Steer plan(const DriveModel& model, const DriveState& car, const DriveSituation& situation);

    // Whether the last plan found a way that is safe over the whole look-ahead.
    bool lastPlanSafe() const { return m_lastSafe; }
    // Sequences looked at in the last plan.
    int lastLeaves() const { return static_cast<int>(m_leaves.size()); }

    // Estimated seconds from a state to a point: the turn towards it plus the drive.
    static float eta(const DriveModel& model, const DriveState& car, glm::vec2 point);
    // Whether the car's box, centred at `at` and facing `forward`, overlaps the target's.
    static bool touches(const DriveModel& model, glm::vec2 at, glm::vec2 forward, const DriveTarget& target);

private:
    struct Sim;
    static constexpr int kMaxSegments = 8;
    using Choices = std::array<Steer, kMaxSegments>;
    struct Leaf {
        double score;
        Choices choices;      // the way, segment by segment
        float x, z, fx, fz;   // end position and forward
        int step;             // steps from now at the end
        int chainLength;
        bool failed;
    };

    // Tries each steering for the segment at `depth` from the given state; ways that end (by a
    // crash or at the last segment) become leaves.
    void search(const Sim& sim, int depth, Choices choices, float x, float z, float fx, float fz, int step,
                int chainLength, unsigned reached, double score);
    // Drives the leaf's way again to put its positions into the path.
    void retrace(const Sim& sim, const Leaf& leaf, glm::vec2 start, glm::vec2 forward);
    // Whether some way of the remaining escape segments stays clear from the given state.
    bool escapes(const Sim& sim, int depth, float x, float z, float fx, float fz, int step, int chainLength) const;

    Settings m_settings;
    std::vector<Leaf> m_leaves;
    std::vector<glm::vec2> m_path;   // the way being tried, by step
    bool m_lastSafe = false;
};

} // namespace autopilot
