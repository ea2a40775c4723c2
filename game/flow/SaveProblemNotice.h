#pragma once
// Tells the player, once per run, that the saved progress (or the round history) could not be
// used at start: a short
// banner that goes away by itself and never takes a tap.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Preferences.h"
#include "engine/ui/UiText.h"

namespace game {

class SaveProblemNotice : public engine::Component {
public:
    engine::Ref<engine::UiText> t_notice;
    float shown_seconds = 6;

    // The words for a problem of the saved file; empty for none.
    static std::string textFor(engine::PreferenceStore::LoadProblem problem);
    // The same for the round history.
    static std::string historyTextFor(engine::PreferenceStore::LoadProblem problem);

protected:
    // Shows the banner (its own object) when the store reports a problem, else hides it.
    void onStart() override;
    void update() override;

private:
    float m_left = 0;
};

} // namespace game
