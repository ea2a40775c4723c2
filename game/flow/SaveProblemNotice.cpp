/*
 * Turns the load problems of two stores, the preferences and the round history, into one banner
 * text at start, then asks the preferences in every update whether a save has failed. Both paths
 * end in show(), which sets the countdown that update() runs down to hide the banner. A problem is
 * acknowledged in its store when told, so it is not shown again.
 */
#include "game/flow/SaveProblemNotice.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/history/History.h"

namespace game {

std::string SaveProblemNotice::textFor(engine::PreferenceStore::LoadProblem problem) {
    using P = engine::PreferenceStore::LoadProblem;
    switch (problem) {
    case P::None: return {};
    case P::SetAside: return "Your saved progress could not be read; a copy was kept";
    case P::CannotOpen: return "Your saved progress could not be opened; this session will not be saved";
    case P::FolderInUse: return "another Quorvane is using this data folder; this game will not save";
    }
    return {};
}

std::string SaveProblemNotice::historyTextFor(engine::PreferenceStore::LoadProblem problem) {
    using P = engine::PreferenceStore::LoadProblem;
    switch (problem) {
    case P::None: return {};
    case P::SetAside: return "Part of your round history could not be read; a copy was kept";
    case P::CannotOpen: return "Your round history could not be opened; this session's rounds will not be kept";
    // textFor already has the words for a folder in use, and the empty text here keeps onStart
    // from raising a second banner for it.
    case P::FolderInUse: return {};
    }
    return {};
}

std::string SaveProblemNotice::textForFailedSave(const std::string& reason) {
    return "progress could not be saved: " + reason + "; the game keeps trying";
}

void SaveProblemNotice::onStart() {
    if (auto* banner = pnl_notice.get()) banner->setActive(false);
    auto& prefs = world().prefs();
    HistoryFile& history = History::of(world());
    // The progress first; the history's trouble is told at the next start when both had some.
    std::string text = textFor(prefs.loadProblem());
    if (text.empty()) text = historyTextFor(history.problem());
    if (text.empty()) return;
    // Once: the next load of the game scene finds nothing to tell.
    if (prefs.loadProblem() != engine::PreferenceStore::LoadProblem::None)
        prefs.acknowledgeLoadProblem();
    else
        history.acknowledgeProblem();
    show(text);
}

void SaveProblemNotice::update() {
    auto& prefs = world().prefs();
    // A failed save replaces the text of a banner still showing and restarts its full time. The
    // reason is read after the acknowledgement, so the store must keep it past that call.
    if (prefs.saveFailureToTell()) {
        prefs.acknowledgeSaveFailure();
        show(textForFailedSave(prefs.saveFailure()));
    }
    // Zero or less means no countdown is running, so the banner is hidden once per showing and not
    // again in every later update.
    if (m_left <= 0) return;
    // Real time, so a paused game still lets it go.
    m_left -= world().time().unscaledDeltaTime();
    if (m_left <= 0)
        if (auto* banner = pnl_notice.get()) banner->setActive(false);
}

void SaveProblemNotice::show(const std::string& text) {
    if (auto* t = t_notice.get()) t->setText(text);
    if (auto* banner = pnl_notice.get()) banner->setActive(true);
    world().log().info("told the player: " + text);
    m_left = shown_seconds;
}

} // namespace game
