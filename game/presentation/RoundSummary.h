#pragma once
// What the game-over screen adds to the score: a "new best!" ribbon when the round beat the best
// score it started with, and the money the round earned. It watches the round from the moment
// the running screen first shows, so it sits on an object that is always active.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/UiText.h"

namespace game {

class RoundSummary : public engine::Component {
public:
    engine::ObjectRef ribbon;                   // shown on a new best (pops with the trigger "go")
    engine::Ref<engine::UiText> t_money_earned; // "+ N"

    int moneyAtStart() const { return m_moneyAtStart; }
    int bestAtStart() const { return m_bestAtStart; }

protected:
    void onStart() override;
    void update() override;

private:
    bool m_started = false;
    bool m_shown = false;
    int m_moneyAtStart = 0;
    int m_bestAtStart = 0;
};

} // namespace game
