#include "game/content/CarPictures.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "game/content/CarModels.h"

namespace game::content {

namespace {
constexpr int kPictureSize = 256;
constexpr int kCardSize = 8;

// The pictures, once per world: scene loads reuse them.
struct CarPictureCache {
    std::vector<engine::Sprite> pictures;
    bool rendered = false; // rendered by a real renderer (blank cards may be replaced)
};
} // namespace

const std::vector<engine::Sprite>& carPictures(engine::World& world) {
    auto& [pictures, rendered] = world.perWorld<CarPictureCache>();
    auto* renderer = world.system<engine::Renderer>();
    const bool canRender = renderer && renderer->drawsPictures() && renderer->viewportSize().x > 0;
    if (!pictures.empty() && (rendered || !canRender)) return pictures;

    pictures.clear();
    const int n = carModelCount();
    for (int i = 0; i < n; ++i) {
        std::shared_ptr<engine::Image> image;
        if (canRender) {
            // A studio object away from the arena, removed again straight after.
            auto& studio = world.createObject("picture_studio");
            studio.setPosition({0, -500, 0});
            auto& model = buildCarModel(world, studio, i, CarUse::Loose);
            model.setLocalEuler({0, 150, 0});
            engine::CameraPose pose;
            pose.position = studio.position() + glm::vec3(0, 2.2f, -3.0f);
            pose.rotation = glm::quatLookAtLH(glm::normalize(glm::vec3(0, -1.9f, 3.0f)), glm::vec3(0, 1, 0));
            image = renderer->renderToImage(world, studio, pose, 40.0f, kPictureSize, kPictureSize, {0, 0, 0, 0});
            world.remove(studio);
        }
        // Nothing can show a picture: a small card stands in (no model is built for it).
        if (!image) image = std::make_shared<engine::Image>(kCardSize, kCardSize, glm::u8vec4(255, 255, 255, 255));
        pictures.push_back(engine::Sprite{image, {0, 0}, {1, 1}, "car_" + std::to_string(i + 1)});
    }
    rendered = canRender;
    return pictures;
}

} // namespace game::content
