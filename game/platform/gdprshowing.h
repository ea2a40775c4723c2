#pragma once
// The one-time consent question about personalised advertising. While the popup is shown the
// round is held (time scale 0); an answer gives back the time scale it found, unless the player
// paused the game meanwhile (the pause screen is up): that pause is theirs and stays.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"

namespace game {

class gdprshowing : public engine::Component {
public:
    engine::ObjectRef gdprpopup;    // designer: the popup group
    float timer = 1;                // seconds before the popup may appear
    std::string privacy_policy_url; // designer: the privacy-policy page
    engine::ObjectRef pnl_pause;    // designer: the pause screen, whose pause an answer keeps

    void privacypolicy();
    void personalized();
    void nonpersonalized();

protected:
    void onStart() override;

private:
    engine::Routine Offer();
    void Choose(bool personalised);
    void Hold();
    void Release();

    bool m_holding = false;
    float m_heldScale = 1;
};

} // namespace game
