#pragma once
// A burst of sparks from the centre of its object's rect, played once each time play() is
// called (or each time it is shown, with play_on_show): the sparks fly out to a radius,
// shrinking, while a glow behind them swells, turns a little and fades; then they hide again.
// With reduced motion only the glow shows, fading in place (no spark moves). Runs in unscaled time, so a paused or slowed
// round does not hold it.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace game {

class Burst : public engine::Component {
public:
    std::vector<engine::ObjectRef> sparks;  // pinned at the centre; each flies out along its own direction
    engine::ObjectRef glow;                 // optional, behind the sparks
    float radius = 300;                     // how far the sparks get, in canvas units
    float duration = 0.7f;
    bool play_on_show = false;

    void play();
    bool playing() const { return m_playing; }

protected:
    void onActivate() override;
    void onStart() override;
    void update() override;

private:
    void pose(float t);
    void showParts(bool sparksShown, bool glowShown);
    bool m_playing = false;
    bool m_still = false;  // reduced motion at play()
    float m_time = 0;
};

} // namespace game
