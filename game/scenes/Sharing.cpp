/*
 * Sets up sharing for the game scene: a Share component filled with the texts and address from the
 * tuning values, and a button on the game-over card that calls it.
 */
#include "game/scenes/Sharing.h"

#include "engine/core/World.h"
#include "game/platform/Screenshots.h"
#include "game/platform/Share.h"
#include "game/scenes/Tuning.h"
#include "game/scenes/UiKit.h"

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

namespace game::scenes {

void buildSharing(engine::World& w, engine::SceneObject& gameOverCard) {
    // An object of its own, not a child of the card, so hiding the card does not deactivate it.
    auto& object = w.createObject("Share");
    auto& share = object.addComponent<Share>();
    share.subject_text = tuning::kShareSubject;
    share.message_text1 = tuning::kShareText1;
    share.message_text2 = tuning::kShareText2;
    share.gameurl = tuning::kGameUrl;
    object.addComponent<Screenshots>();

    ui::localised(ui::button(w, gameOverCard, "btn_share", "share your screenshot", ui::kBottom, {0, 580},
                             {600, 130}, ui::kSecondary, [&share] { share.ShareScreenshot(); }, 60));
}

} // namespace game::scenes
