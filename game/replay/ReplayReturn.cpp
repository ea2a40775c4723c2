#include "game/replay/ReplayReturn.h"

#include "engine/core/World.h"
#include "engine/ui/UiText.h"
#include "game/flow/GameCore.h"
#include "game/presentation/RoundSummary.h"
#include "game/shop/FreeGiftManager.h"

namespace game {

std::optional<ReplayReturn::Screen> ReplayReturn::shownBy(const GameCore& core) {
    if (!core.gameover_shown || !core.pnl_gameover || !core.pnl_gameover->activeSelf()) return std::nullopt;
    Screen s;
    s.score = core.score;
    if (const auto* summary = core.world().findComponent<RoundSummary>()) {
        if (const auto* t = summary->t_money_earned.get()) s.earned = t->text();
        s.newBest = summary->ribbon && summary->ribbon->activeSelf();
    }
    return s;
}

namespace {
struct PendingScreen {
    std::optional<ReplayReturn::Screen> screen;
};
} // namespace

std::optional<ReplayReturn::Screen>& ReplayReturn::pending(engine::World& world) {
    return world.perWorld<PendingScreen>().screen;
}

void ReplayReturn::update() {
    // The first update comes after GameCore's start, which shows the title.
    setEnabled(false);
    auto& pendingScreen = pending(world());
    if (!pendingScreen) return;
    const Screen s = *pendingScreen;
    pendingScreen.reset();
    GameCore* core = GameCore::instance.get();
    if (!core) return;
    // The round is over: the controller's update leaves it so, and the back key restarts.
    core->score = s.score;
    core->gameover = true;
    core->gameover_timer = 0;
    core->gameover_shown = true;
    for (auto* screen : {core->pnl_start.get(), core->pnl_running.get()})
        if (screen) screen->setActive(false);
    if (core->pnl_gameover) core->pnl_gameover->setActive(true);
    if (auto* t = core->t_final_score.get()) t->setText(std::to_string(s.score));
    if (auto* t = core->t_best_score.get()) t->setText(std::to_string(core->best_score));
    if (auto* summary = world().findComponent<RoundSummary>()) {
        if (auto* t = summary->t_money_earned.get()) t->setText(s.earned);
        if (summary->ribbon) summary->ribbon->setActive(s.newBest);
    }
    // What the game-over screen offers depends on the stored money and the gift's clock.
    core->ResolveGetNewCar();
    if (auto* gift = core->object().getComponent<FreeGiftManager>()) gift->ShouldFreeGiftBeShown();
}

} // namespace game
