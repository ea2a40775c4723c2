#pragma once
// Each time its object is shown, its rect flies from where the scene put it to the centre of a
// target object (a coin to the money counter), after a delay, and then shrinks to nothing until
// it is shown again. With `thrown` it is first tossed that far out from its place during the
// delay (coins thrown out of a box). Under reduced motion it stays out of sight instead of
// flying. The rect must be pinned with its pivot at its anchor.
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace game {

class FlyToTarget : public engine::Component {
public:
    engine::ObjectRef target;
    float delay = 0;      // seconds before it sets off
    float duration = 0.6f;
    glm::vec2 thrown{0, 0};

protected:
    void onActivate() override;
    void update() override;

private:
    glm::vec2 m_rest{0, 0};
    glm::vec2 m_from{0, 0};  // where the flight to the target starts
    bool m_haveRest = false;
    bool m_still = false;  // reduced motion when shown: no flight
    float m_time = 0;
};

} // namespace game
