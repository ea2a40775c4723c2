#pragma once
// Throwing a car model's loose part at the crash (CrashComponent).
#include "engine/core/SceneObject.h"

namespace game {

// Detaches the part (keeping its world pose), frees its rigid body, enables its box collider
// and throws it up and along the model's heading with a random tumble.
void ThrowPart(engine::SceneObject& part, const engine::SceneObject& model);

} // namespace game
