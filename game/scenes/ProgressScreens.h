#pragma once
// The settings screen's progress rows ("btn_export_progress", "btn_import_progress" at the foot
// of its card), the import picker "pnl_import", the confirmation "pnl_import_confirm" and the
// banner "pnl_progress_notice" that tells how it went (see ProgressTransfer).
namespace engine {
class SceneObject;
class World;
}

namespace game::scenes {

// `settingsCard` is the settings screen's card; the picker, the confirmation and the banner go
// on the canvas, over the settings screen.
void buildProgressTransfer(engine::World& world, engine::SceneObject& canvas, engine::SceneObject& settingsCard);

} // namespace game::scenes
