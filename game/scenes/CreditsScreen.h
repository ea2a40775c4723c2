#pragma once
// The credits: the game's own (design, code, models, sound and music) above the libraries it is
// made with and their licences. Every line is laid out on one line (shrunk, never wrapped), so
// no heading or name breaks in the middle.
namespace engine {
class SceneObject;
class World;
}

namespace game::scenes {

// Fills the credits card (its title is already there) from `top` (canvas units below the
// card's top edge) downwards.
void buildCreditsText(engine::World& world, engine::SceneObject& card, float top);

} // namespace game::scenes
