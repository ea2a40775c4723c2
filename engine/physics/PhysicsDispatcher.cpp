#include "engine/physics/PhysicsDispatcher.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsNode.h"

namespace engine {

bool PhysicsDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    if (!a->hasContactResponse() || !b->hasContactResponse()) return false;
    if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return false;
    const auto* la = static_cast<const PhysicsLink*>(a->getUserPointer());
    const auto* lb = static_cast<const PhysicsLink*>(b->getUserPointer());
    if (la && lb) {
        // A child's collider rides along with its parent's body; letting them collide would make
        // the body push against itself.
        const SceneObject& oa = la->node->object();
        const SceneObject& ob = lb->node->object();
        if (&oa == &ob || oa.isDescendantOf(ob) || ob.isDescendantOf(oa)) return false;
    }
    return btCollisionDispatcher::needsCollision(a, b);
}

} // namespace engine
