#pragma once
// The settings: "btn_settings" (a cog) on the title beside the language button, and the screen
// "pnl_settings" it opens, with a row for each accessibility setting ("tgl_left_handed",
// "tgl_one_hand", "tgl_colour_safe", "tgl_reduced_motion"), the progress rows
// "btn_export_progress" and "btn_import_progress" (ProgressScreens) and "btn_settings_back".
namespace engine {
class SceneObject;
class World;
}

namespace game {
class GameCore;
}

namespace game::scenes {

// Reads the settings from the preferences and builds the button and the screen; `window` is the
// canvas (the screen's shade covers all of it).
void buildSettings(engine::World& world, engine::SceneObject& window, GameCore& core);

} // namespace game::scenes
