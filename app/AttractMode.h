#pragma once
// The title's demo. After a while on the title with nothing pressed, a round plays by itself
// under a "DEMO" label (lbl_demo), steered by an autopilot of its own, at a share of the volume.
// Anything the player does ends it at once and the title comes back. Nothing of it is kept: it
// plays on a copy of the preferences in memory, the replay recorder leaves demo rounds alone,
// and it never taps a screen, so the consent question is never answered for the player.
#include <memory>

#include "app/Autopilot.h"

namespace engine {
class PreferenceStore;
class World;
}

namespace app {

class AttractMode {
public:
    AttractMode();
    ~AttractMode();
    AttractMode(const AttractMode&) = delete;
    AttractMode& operator=(const AttractMode&) = delete;

    // Steers the demo's car for the coming frame.
    void beforeFrame(engine::World& world);
    // After the world's frame of `seconds`: counts the time idle on the title (the session's own
    // autopilot playing counts as busy), starts the demo when it is up, and ends the demo on the
    // player's input or a while after its crash.
    void afterFrame(engine::World& world, float seconds, bool autopilotPlaying);

    bool active() const { return m_active; }
    // Back to the title, with the player's preferences in place.
    void stop(engine::World& world);

private:
    void start(engine::World& world);
    static bool idleOnTitle(engine::World& world);

    bool m_active = false;
    float m_idle = 0;
    float m_sinceCrash = 0;
    float m_volume = 1;
    Autopilot m_driver;
    std::unique_ptr<engine::PreferenceStore> m_savedPrefs;
};

} // namespace app
