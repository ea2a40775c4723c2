#pragma once
// What a money pickup shows where it was taken: a "+N" that rises from the spot and fades, and
// a short sparkle of gold bits flying out of it. Reduced motion keeps the "+N" in place and
// shows no sparkle. A few pops can show at once; a further pickup takes the oldest. On any
// object of the game scene: the scene gives it its slots.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class Camera;
}

namespace game {

class AccessibilitySettings;

class PickupPop : public engine::Component {
public:
    // Designer values.
    float seconds = 0.9f;         // a pop, from the pickup to gone
    float rise = 1.6f;            // how far the "+N" rises, in world units
    float sparkle_seconds = 0.5f;
    float sparkle_reach = 1.3f;   // how far the bits fly out

    // One pop: the "+N" text (a UI text under the running screen, anchored bottom-left) and the
    // sparkle (a world object whose children are the bits).
    struct Slot {
        engine::ObjectRef label;
        engine::ObjectRef sparkle;
        glm::vec3 at{0.0f};
        float age = -1;   // seconds since its pickup; below 0: free
    };
    std::vector<Slot> slots;    // set by the scene

    // How many pops are showing.
    int showing() const;

protected:
    void onStart() override;
    void update() override;

private:
    void Start(Slot& slot, const glm::vec3& at, int amount);
    void Step(Slot& slot, float dt, bool still);
    void Hide(Slot& slot);

    const AccessibilitySettings* m_settings = nullptr;
    engine::Ref<engine::Camera> m_camera;
};

} // namespace game
