#pragma once
// The sound button of the title screen and the sound-options popup that opens above it.
namespace engine {
class SceneObject;
class World;
}

namespace game::scenes {

// "btn_sound_options" in the bottom-right corner of `start` (its icon shows the current mode)
// and "pnl_sound_options" above it: "off", "effects", "effects + music".
void buildSoundOptions(engine::World& world, engine::SceneObject& start);

} // namespace game::scenes
