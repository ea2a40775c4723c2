/*
 * Stands in for a drawing backend: overlays are collected and frames counted, and a requested
 * picture is plain background.
 */
#include "engine/render/NullRenderer.h"

#include <string>

#include "engine/core/World.h"
#include "engine/render/ImageHelpers.h"

namespace engine {

void NullRenderer::render(World&) {
    // Providers run before the count rises, so framesRendered() read inside one excludes the
    // current frame.
    collectOverlays();
    countFrame();
}

std::shared_ptr<Image> NullRenderer::renderToImage(World& world, SceneObject&, const CameraPose&, float, int width,
                                                   int height, glm::vec4 background) {
    const glm::ivec2 size = checkedImageSize(world.log(), width, height, MaxImageSide);
    return std::make_shared<Image>(size.x, size.y, toRgba8(background));
}

} // namespace engine
