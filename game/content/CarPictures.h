#pragma once
// The shop's pictures of the cars, rendered from the car models themselves (once per world, each
// when it is first needed).
#include <vector>

#include "engine/render/Image.h"

namespace engine { class World; }

namespace game::content {

// One picture per car, in car order, every one rendered from its model where pictures can be
// seen: a renderer that draws and has a viewport. Headless (the null renderer, no viewport, or
// no renderer) they are small plain white cards, so every screen still has a sprite to show,
// and no model is built for them.
const std::vector<engine::Sprite>& carPictures(engine::World& world);
// The same pictures, the same image objects, without rendering any: each is a card until
// drawCarPicture or carPictures renders it into its own image, so every sprite made of it shows
// the picture from then on. For screens that show a few cars only when they open.
const std::vector<engine::Sprite>& carPictureSlots(engine::World& world);
// Renders picture `index` (0-based) if it is still a card and can be rendered; returns it (the
// first for an index out of range).
const engine::Sprite& drawCarPicture(engine::World& world, int index);
// When the world trims its memory, the rendered pictures no sprite holds become cards again.

} // namespace game::content
