#include "game/content/CarPictures.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/World.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Renderer.h"
#include "game/content/CarModels.h"

namespace game::content {

namespace {
constexpr int kPictureSize = 256;
constexpr int kCardSize = 8;

// The pictures, once per world: scene loads reuse them.
struct CarPictureCache {
    std::vector<engine::Sprite> pictures;
    std::vector<bool> rendered; // per picture: rendered by a real renderer (a card until then)
};

engine::Image card() { return engine::Image(kCardSize, kCardSize, glm::u8vec4(255, 255, 255, 255)); }

// Short of memory: the rendered pictures nothing shows (only the cache holds them) become cards
// again, rendered anew when a screen next asks for them.
std::size_t trim(CarPictureCache& cache) {
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < cache.pictures.size(); ++i) {
        auto& image = cache.pictures[i].image;
        if (!cache.rendered[i] || image.use_count() > 1) continue;
        const std::size_t before = image->rgba.capacity();
        const auto version = image->version;
        *image = card();
        image->version = version + 1;
        cache.rendered[i] = false;
        bytes += before - std::min(before, image->rgba.size());
    }
    return bytes;
}

CarPictureCache& cacheOf(engine::World& world) {
    auto& cache = world.perWorld<CarPictureCache>();
    if (cache.pictures.empty()) {
        const int n = carModelCount();
        for (int i = 0; i < n; ++i)
            cache.pictures.push_back(engine::Sprite{std::make_shared<engine::Image>(card()), {0, 0}, {1, 1},
                                                    "car_" + std::to_string(i + 1)});
        cache.rendered.assign(cache.pictures.size(), false);
        world.addMemoryTrim([&cache] { return trim(cache); });
    }
    return cache;
}

// Renders picture i into its image where pictures can be seen; a card stays otherwise.
void render(engine::World& world, CarPictureCache& cache, std::size_t i) {
    if (i >= cache.pictures.size() || cache.rendered[i]) return;
    auto* renderer = world.system<engine::Renderer>();
    if (!renderer || !renderer->drawsPictures() || renderer->viewportSize().x <= 0) return;
    // A studio object away from the arena, removed again straight after.
    auto& studio = world.createObject("picture_studio");
    studio.setPosition({0, -500, 0});
    auto& model = buildCarModel(world, studio, static_cast<int>(i), CarUse::Loose);
    model.setLocalEuler({0, 150, 0});
    engine::CameraPose pose;
    pose.position = studio.position() + glm::vec3(0, 2.2f, -3.0f);
    pose.rotation = glm::quatLookAtLH(glm::normalize(glm::vec3(0, -1.9f, 3.0f)), glm::vec3(0, 1, 0));
    // Lit by the renderer's own studio light, as when they were all taken before the arena and
    // its sun were built: the scene's lights are off while a picture is taken.
    std::vector<engine::DirectionalLight*> lights;
    for (auto* light : world.findComponents<engine::DirectionalLight>())
        if (light->enabled()) lights.push_back(light);
    for (auto* light : lights) light->setEnabled(false);
    auto image = renderer->renderToImage(world, studio, pose, 40.0f, kPictureSize, kPictureSize, {0, 0, 0, 0});
    for (auto* light : lights) light->setEnabled(true);
    world.remove(studio);
    if (!image) return;
    // Into the card's own image, as a newer version of it: sprites already showing it follow.
    engine::Image& picture = *cache.pictures[i].image;
    const auto version = picture.version;
    picture = std::move(*image);
    picture.version = std::max(picture.version, version) + 1;
    cache.rendered[i] = true;
}
} // namespace

const std::vector<engine::Sprite>& carPictures(engine::World& world) {
    auto& cache = cacheOf(world);
    for (std::size_t i = 0; i < cache.pictures.size(); ++i) render(world, cache, i);
    return cache.pictures;
}

const std::vector<engine::Sprite>& carPictureSlots(engine::World& world) { return cacheOf(world).pictures; }

const engine::Sprite& drawCarPicture(engine::World& world, int index) {
    auto& cache = cacheOf(world);
    const std::size_t i = index >= 0 && static_cast<std::size_t>(index) < cache.pictures.size() ? static_cast<std::size_t>(index) : 0;
    render(world, cache, i);
    return cache.pictures[i];
}

} // namespace game::content
