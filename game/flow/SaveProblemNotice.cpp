#include "game/flow/SaveProblemNotice.h"

#include "engine/core/World.h"

namespace game {

std::string SaveProblemNotice::textFor(engine::PreferenceStore::LoadProblem problem) {
    using P = engine::PreferenceStore::LoadProblem;
    switch (problem) {
    case P::None: return {};
    case P::SetAside: return "Your saved progress could not be read; a copy was kept";
    case P::CannotOpen: return "Your saved progress could not be opened; this session will not be saved";
    }
    return {};
}

void SaveProblemNotice::onStart() {
    auto& prefs = world().prefs();
    const std::string text = textFor(prefs.loadProblem());
    if (text.empty()) {
        object().setActive(false);
        return;
    }
    if (auto* t = t_notice.get()) t->setText(text);
    // Once: the next load of the game scene finds nothing to tell.
    prefs.acknowledgeLoadProblem();
    world().log().info("told the player: " + text);
    m_left = shown_seconds;
}

void SaveProblemNotice::update() {
    // Real time, so a paused game still lets it go.
    m_left -= world().time().unscaledDeltaTime();
    if (m_left <= 0) object().setActive(false);
}

} // namespace game
