#include "game/scenes/SaveNoticeScreen.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/flow/SaveProblemNotice.h"
#include "game/scenes/UiKit.h"

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

namespace game::scenes {

void buildSaveNotice(engine::World& w, engine::SceneObject& canvas) {
    auto& card = ui::image(w, canvas, "pnl_save_notice", ui::kTop, {0, -190}, {1000, 210}, {0.55f, 0.12f, 0.1f, 0.94f}, 40);
    card.setRaycastTarget(false); // the screens below keep every tap
    // On the canvas, which stays active, so that it can bring the banner back for a failed save.
    auto& notice = canvas.addComponent<SaveProblemNotice>();
    notice.pnl_notice = &card.object();
    notice.t_notice = &ui::text(w, card.object(), "t_save_notice", "", ui::kCentre, {0, 0}, {920, 180}, 40);
}

} // namespace game::scenes
