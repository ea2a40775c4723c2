#include "engine/physics/FloorSeams.h"

#include <btBulletDynamicsCommon.h>

namespace engine::bullet {

namespace {

// How far below the top face a contact may lie and still count as on it.
constexpr btScalar kTopBand = 0.05f;
// Floors tilted more than this (cosine of the angle) are left alone.
constexpr btScalar kLevel = 0.999f;

bool isFloor(const btCollisionObjectWrapper* w) {
    const btCollisionObject* o = w->getCollisionObject();
    return (o->getCollisionFlags() & btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK) &&
           w->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
}

bool smoothSeam(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int, const btCollisionObjectWrapper* b, int,
                int) {
    const bool floorIsB = isFloor(b);
    if (floorIsB == isFloor(a)) return false;
    const btCollisionObjectWrapper* floor = floorIsB ? b : a;
    const btTransform& t = floor->getWorldTransform();
    if (t.getBasis().getColumn(1).y() < kLevel) return false;
    const auto* box = static_cast<const btBoxShape*>(floor->getCollisionShape());
    const btVector3 onFloor = floorIsB ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA();
    if (t.invXform(onFloor).y() < box->getHalfExtentsWithMargin().y() - kTopBand) return false;
    // The normal points from B towards A.
    cp.m_normalWorldOnB = floorIsB ? btVector3(0, 1, 0) : btVector3(0, -1, 0);
    return false;
}

} // namespace

void installFloorSeamHook() { gContactAddedCallback = smoothSeam; }

void markFloor(btCollisionObject& object) {
    object.setCollisionFlags(object.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
}

} // namespace engine::bullet
