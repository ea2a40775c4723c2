#include "game/flow/SaveProblemNotice.h"

#include "engine/core/World.h"
#include "game/history/History.h"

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

std::string SaveProblemNotice::historyTextFor(engine::PreferenceStore::LoadProblem problem) {
    using P = engine::PreferenceStore::LoadProblem;
    switch (problem) {
    case P::None: return {};
    case P::SetAside: return "Part of your round history could not be read; a copy was kept";
    case P::CannotOpen: return "Your round history could not be opened; this session's rounds will not be kept";
    }
    return {};
}

void SaveProblemNotice::onStart() {
    auto& prefs = world().prefs();
    HistoryFile& history = History::of(world());
    // The progress first; the history's trouble is told at the next start when both had some.
    std::string text = textFor(prefs.loadProblem());
    if (text.empty()) text = historyTextFor(history.problem());
    if (text.empty()) {
        object().setActive(false);
        return;
    }
    if (auto* t = t_notice.get()) t->setText(text);
    // Once: the next load of the game scene finds nothing to tell.
    if (prefs.loadProblem() != engine::PreferenceStore::LoadProblem::None)
        prefs.acknowledgeLoadProblem();
    else
        history.acknowledgeProblem();
    world().log().info("told the player: " + text);
    m_left = shown_seconds;
}

void SaveProblemNotice::update() {
    // Real time, so a paused game still lets it go.
    m_left -= world().time().unscaledDeltaTime();
    if (m_left <= 0) object().setActive(false);
}

} // namespace game
