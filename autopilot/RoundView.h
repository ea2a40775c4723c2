#pragma once
// The round as the autopilot sees it: read-only, and only what a player can see on the screen.
// The app implements it over the game (app/GameRoundView); tests implement it by hand.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "autopilot/DrivePlanner.h"

namespace autopilot {

// An axis-aligned area of floor a car can trust (x, z), min corner to max corner.
struct FloorArea {
    glm::vec2 min{0, 0};
    glm::vec2 max{0, 0};
};

// Something to drive into.
struct Pickup {
    enum class Kind { LooseCar, Banknote, Scissors };
    Kind kind = Kind::LooseCar;
    std::uint64_t id = 0;       // the same pickup keeps its id from frame to frame
    DriveTarget box;            // where it is touched (value and chain change are the autopilot's)
};

class RoundView {
public:
    virtual ~RoundView() = default;

    // Changes whenever a new round's scene was built.
    virtual std::uint64_t round() const = 0;
    // There is a car, and it has started.
    virtual bool hasCar() const = 0;
    // The car drives: a round runs, nothing holds it, time goes on.
    virtual bool driving() const = 0;
    // The car's motion and box, and where it is now.
    virtual DriveModel carModel() const = 0;
    virtual DriveState carState() const = 0;

    // The car's recorded path: a ring of `pathSize()` samples, the next one written at slot
    // `pathCursor()`; pathAt(slot) is the sample's position on the ground.
    virtual int pathSize() const = 0;
    virtual int pathCursor() const = 0;
    virtual glm::vec2 pathAt(int slot) const = 0;

    // The floor areas of the tiles on show that carry a solid floor and nothing loose.
    virtual std::vector<FloorArea> floors() const = 0;
    // Cars in the chain, and the samples between two of them.
    virtual int chainLength() const = 0;
    virtual int chainSpacing() const = 0;
    // The pickups on the arena (loose cars, banknotes, scissors) and how many cars scissors cut.
    virtual std::vector<Pickup> pickups() const = 0;
    virtual int scissorsCut() const = 0;
    // Grows whenever something was picked up (score + money + chain).
    virtual int progress() const = 0;
};

} // namespace autopilot
