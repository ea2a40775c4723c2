#pragma once
// The shop's pictures of the cars, rendered from the car models themselves (once per process).
#include <vector>

#include "engine/render/Image.h"

namespace engine { class World; }

namespace game::content {

// One picture per car, in car order. With a GL renderer they are rendered from the models;
// headless (or without a renderer) they are plain cards in each car's colour, so every screen
// still has a sprite to show.
const std::vector<engine::Sprite>& carPictures(engine::World& world);

} // namespace game::content
