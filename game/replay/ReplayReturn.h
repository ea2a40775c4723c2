#pragma once
// Back to the game-over screen a replay was watched from. The replay plays in a game scene of
// its own, so when it ends the game scene is loaded afresh: this brings that scene up on the
// game-over screen the player left, with the round's score, the money it earned and its
// ribbon (the best score and the money are the stored ones, which the round already set).
// Nothing of the round is played again: the screen is only shown.
#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace game {

class GameCore;

class ReplayReturn : public engine::Component {
public:
    // What the game-over screen showed.
    struct Screen {
        int score = 0;
        std::string earned;   // "+ N"
        bool newBest = false;
    };
    // The world's screen to come back to when its next game scene starts; set when a replay
    // that was started from the game-over screen ends, used once.
    static std::optional<Screen>& pending(engine::World& world);

    // What the game-over screen of this scene shows, if it is up.
    static std::optional<Screen> shownBy(const GameCore& core);

protected:
    void update() override;
};

} // namespace game
