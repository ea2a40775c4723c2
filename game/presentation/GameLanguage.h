#pragma once
// The language scene's controller: a language button stores the player's choice and returns to
// the game; the back key returns without a change.
#include <string>

#include "engine/core/Component.h"

namespace game {

class GameLanguage : public engine::Component {
public:
    // The scene a choice or the back key returns to.
    std::string game_scene = "game";

    // Bound to the language buttons: the new current language, stored at once; back to the game.
    void SetLanguage(const std::string& lang);
    // Bound to the back button, and what the back key does: back to the game, no change.
    void Back();

protected:
    void update() override;
};

} // namespace game
