#pragma once
// Pops the score counter (the animator trigger "pop" on its object) and flashes it gold each
// time the round's score goes up.
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace game {

class ScorePop : public engine::Component {
public:
    glm::vec4 flash_colour{1.0f, 0.82f, 0.2f, 1};
    float flash_seconds = 0.35f;

protected:
    void onStart() override;
    void update() override;

private:
    int m_seen = 0;
    float m_flash = 0;
    glm::vec4 m_colour{1, 1, 1, 1};
};

} // namespace game
