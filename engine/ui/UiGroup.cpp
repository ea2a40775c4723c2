/*
 * Clamps a group's alpha and multiplies enabled groups up to the root: 0.5 inside 0.5 gives 0.25,
 * and no group gives 1.
 */
#include "engine/ui/UiGroup.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine {

void UiGroup::setAlpha(float alpha) {
    m_alpha = alpha >= 0 ? std::min(alpha, 1.0f) : 0.0f; // NaN ends at 0 too
}

float UiGroup::effectiveAlpha(const SceneObject& o) {
    float a = 1;
    for (const SceneObject* p = &o; p; p = p->parent())
        for (auto* g : p->getComponents<UiGroup>())
            if (g->enabled()) a *= g->alpha();
    return a;
}

} // namespace engine
