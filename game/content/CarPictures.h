#pragma once
// The shop's pictures of the cars, rendered from the car models themselves (once per world).
#include <vector>

#include "engine/render/Image.h"

namespace engine { class World; }

namespace game::content {

// One picture per car, in car order. With a renderer that draws and has a viewport they are
// rendered from the models; headless (the null renderer, no viewport, or no renderer) they are
// small plain white cards, so every screen still has a sprite to show, and no model is built
// for them.
const std::vector<engine::Sprite>& carPictures(engine::World& world);

} // namespace game::content
