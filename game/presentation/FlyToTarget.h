#pragma once
// Each time its object is shown, its rect flies from where the scene put it to the centre of a
// target object (a coin to the money counter), after a delay, and then shrinks to nothing until
// it is shown again. The rect must be pinned with its pivot at its anchor.
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace game {

class FlyToTarget : public engine::Component {
public:
    engine::ObjectRef target;
    float delay = 0;      // seconds before it sets off
    float duration = 0.6f;

protected:
    void onActivate() override;
    void update() override;

private:
    glm::vec2 m_rest{0, 0};
    bool m_haveRest = false;
    float m_time = 0;
};

} // namespace game
