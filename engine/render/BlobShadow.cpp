/*
 * Builds the soft disc picture in code and hangs a textured quad using it under a parent object.
 * The quad and picture are made on the first call and kept for the rest of the run.
 */
#include "engine/render/BlobShadow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

std::shared_ptr<Image> makeBlobShadowImage(int size) {
    size = std::max(size, 2);
    auto image = std::make_shared<Image>(size, size, glm::u8vec4(0, 0, 0, 0));
    const float centre = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Measured from the pixel's middle, so the disc is symmetric: at size 64, x = 31 and x
            // = 32 give -0.016 and +0.016.
            const float dx = (static_cast<float>(x) + 0.5f - centre) / centre;
            const float dy = (static_cast<float>(y) + 0.5f - centre) / centre;
            // Without the limit the fade would rise again outside the circle: a corner at t = 1.39
            // would get an alpha of about 0.87 instead of 0.
            const float t = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
            // (1 - t^2)^2: flat in the middle, no hard rim at the edge.
            const float a = (1.0f - t * t) * (1.0f - t * t);
            image->setPixel(x, y, {0, 0, 0, static_cast<std::uint8_t>(std::lround(a * 255.0f))});
        }
    }
    return image;
}

SceneObject& addBlobShadow(SceneObject& parent, glm::vec2 size, float darkness, float lift) {
    static const std::shared_ptr<Mesh> quad = std::make_shared<Mesh>(makeQuad({1, 1}));
    static const std::shared_ptr<Image> picture = makeBlobShadowImage(64);

    if (!std::isfinite(darkness) || darkness < 0 || darkness > 1) {
        parent.world().log().warning("Blob shadow of '" + parent.name() + "': darkness " + std::to_string(darkness) +
                                     " outside 0..1, clamped");
        // Clamping cannot mend a NaN, so non-finite values become 0.5; 1.5 becomes 1 and -0.2
        // becomes 0.
        darkness = std::isfinite(darkness) ? std::clamp(darkness, 0.0f, 1.0f) : 0.5f;
    }
    SceneObject& shadow = parent.world().createObject("BlobShadow", &parent);
    shadow.setLocalPosition({0, lift, 0});
    shadow.setLocalScale({size.x, 1, size.y});
    auto& r = shadow.addComponent<MeshRenderer>(quad, glm::vec4(0, 0, 0, darkness), Sprite{picture});
    r.alphaBlend = true;
    r.blendsInAnyOrder = true;
    return shadow;
}

} // namespace engine
