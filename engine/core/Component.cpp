/*
 * Keeps a component's enabled flag and owns its routines, telling the world of a change only when
 * it alters whether a created component is live.
 */
#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

World& Component::world() const { return m_object->world(); }

bool Component::isActiveAndEnabled() const {
    return m_enabled && m_object && m_object->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // Otherwise only the flag is stored, and create reads it later through isActiveAndEnabled.
    if (!m_object || !m_created || !m_object->activeInHierarchy()) return;
    if (enabled)
        world().becameLive(*this);
    else
        world().becameDead(*this);
}

void Component::startRoutine(Routine routine) {
    if (!routine.valid() || !m_object || m_object->removed()) return;
    auto shared = std::make_shared<Routine>(std::move(routine));
    m_routines.push_back(shared);
    world().registerRoutine(shared);
    // The local pointer keeps the routine alive even if its first step calls stopAllRoutines.
    if (shared->done()) std::erase(m_routines, shared);
}

void Component::stopAllRoutines() { m_routines.clear(); }

} // namespace engine
