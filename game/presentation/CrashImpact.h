#pragma once
// The crash's impact, as the player feels it: a white flash over the screen, a short shake of
// the camera and a brief slow-down of the scene's time, easing back to full speed. None of it
// under reduced motion. On the round's camera, after the components that place it (the shake
// is added last). The rules see no difference: they run on the same fixed steps, only fewer of
// them a real second for a moment, after the round has already ended.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace game {

class AccessibilitySettings;

class CrashImpact : public engine::Component {
public:
    // Designer values, in real seconds.
    float flash_alpha = 0.6f;
    float flash_seconds = 0.3f;
    float shake_size = 0.35f;         // world units at the start
    float shake_seconds = 0.45f;
    float slow_scale = 0.3f;          // the scene's speed at the slowest
    float slow_hold_seconds = 0.25f;
    float slow_ease_seconds = 0.35f;  // back to full speed
    engine::ObjectRef flash;          // a UI image over the whole screen; set by the scene

    // Real seconds since the crash (below 0 before it), and whether the scene is slowed now.
    float sinceCrash() const { return m_since; }
    bool slowing() const { return m_slowing; }
    // The scene's speed `since` real seconds after the crash (1 once it is over).
    float speedAt(float since) const;

protected:
    void onStart() override;
    void update() override;

private:
    void SetFlash(float alpha);

    const AccessibilitySettings* m_settings = nullptr;
    float m_since = -1;
    bool m_slowing = false;
};

} // namespace game
