#pragma once
// A group of UI objects: this object and everything under it. Its alpha multiplies into the
// colour of every image and text in the group (groups nest by multiplying), which is how panels
// fade. A group can also let hits pass through the whole subtree.
#include "engine/core/Component.h"

namespace engine {

class SceneObject;

class UiGroup : public Component {
public:
    float alpha() const { return m_alpha; }
    // Clamped to 0..1 (eased fades may overshoot).
    void setAlpha(float alpha);
    // False: nothing in the group is hit, so pointers reach what is below it.
    bool blocksRaycasts() const { return m_blocksRaycasts; }
    void setBlocksRaycasts(bool blocks) { m_blocksRaycasts = blocks; }

    // Product of the alphas of the enabled groups on the object and its ancestors.
    static float effectiveAlpha(const SceneObject& o);

private:
    float m_alpha = 1;
    bool m_blocksRaycasts = true;
};

} // namespace engine
