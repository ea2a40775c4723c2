#pragma once
// Blob shadows: a soft dark disc on a transparent quad just above the ground, under each car.
#include <memory>

#include <glm/vec2.hpp>

#include "engine/render/Image.h"
#include "engine/render/Mesh.h"

namespace engine {

class SceneObject;

// A size x size picture, black, alpha 255 at the centre falling smoothly to 0 at the inscribed
// circle's edge (and 0 outside it). Sizes below 2 are taken as 2.
std::shared_ptr<Image> makeBlobShadowImage(int size = 64);

// Adds a child "BlobShadow" to parent: a unit quad scaled to size (x by z) lift above the
// parent's origin, drawn transparent with this darkness (0..1, the alpha at the centre).
// The quad mesh and picture are shared by every blob shadow.
SceneObject& addBlobShadow(SceneObject& parent, glm::vec2 size, float darkness = 0.5f, float lift = 0.02f);

} // namespace engine
