#pragma once
// Pictures of the shop's screens, drawn by code: the draw's question mark and the closed gift box.
#include "engine/render/Image.h"

namespace game::content {

// A gold question mark with a dark outline on a clear ground ("question_mark").
const engine::Sprite& questionMarkPicture();
// A red box with a gold ribbon and bow ("gift_box").
const engine::Sprite& giftBoxPicture();

} // namespace game::content
