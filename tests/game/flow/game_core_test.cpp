/*
 * Drives the game's controller as a player would, by queued keys and by the methods its buttons
 * stand for, then reads back panels, texts, stored preferences, sound, time scale and ad counts.
 * Most tests use the world and game the fixture has ready, while those that depend on stored
 * values build a second world, because the values must be in the store before the game loads.
 * State changes through controller calls or frames of 12.5 ms, so a check often has to wait for an
 * update. A scene reload replaces the controller, after which the tests go through
 * GameCore::instance instead of g.
 */
#include "game/GameFixture.h"

using namespace gametest;

namespace {

// Both helpers run the fixture's own world w, so a test with a second world has to step that one
// itself.
class Controller : public MiniGameTest {
protected:
    // Runs two frames, one with the key down and one with it up, so the next call counts as a new
    // press. Each call therefore also moves the game on by a frame after the key was handled.
    void pressEscape() {
        w->input().queueKey(engine::Key::Escape, true);
        w->runFrame(kFrame);
        w->input().queueKey(engine::Key::Escape, false);
        w->runFrame(kFrame);
    }
    // Plays until the game-over screen is up (bounded).
    int framesToGameOverScreen() {
        // Counting starts at 1, so the result is the number of frames run. The bound is 12.5 s of
        // frames, well past the three-second fade, and a screen that never comes gives -1 instead
        // of a hang.
        for (int i = 1; i <= 1000; ++i) {
            w->runFrame(kFrame);
            if (g.core->pnl_gameover->activeSelf()) return i;
        }
        return -1;
    }
};

TEST_F(Controller, TitleScreenAfterTheFirstUpdateWithStoredMoneyAndBest) {
    auto w2 = makeWorld();
    w2->prefs().setInt("money", 42);
    w2->prefs().setInt("best_score", 7);
    auto g2 = MiniGame::load(*w2);
    frames(*w2, 1);
    EXPECT_EQ(g2.core->money, 42);
    EXPECT_EQ(g2.core->best_score, 7);
    EXPECT_EQ(g2.core->t_money->text(), "42");
    EXPECT_TRUE(g2.core->pnl_start->activeSelf());
    for (auto* p : {g2.core->pnl_running.get(), g2.core->pnl_gameover.get(), g2.core->pnl_shop.get(),
                    g2.core->pnl_getnewcar.get()})
        EXPECT_FALSE(p->activeSelf()) << p->name();
    EXPECT_EQ(w2->time().targetFrameRate(), 80);
    ASSERT_EQ(w2->capturesRequested().size(), 1u);
    EXPECT_EQ(w2->capturesRequested()[0].filename(), "quorvanescreenshot.png");
    EXPECT_EQ(ads(*w2).banners, 1);
}

TEST_F(Controller, OutOfRangeStoredValuesReadAsDefaults) {
    auto w2 = makeWorld();
    w2->prefs().setInt("money", -50);
    // Text under a key that is read as a number counts as no value, so the best score is 0.
    w2->prefs().setString("best_score", "lots");
    w2->prefs().setInt("selected_item", 99);
    auto g2 = MiniGame::load(*w2, 3);
    frames(*w2, 1);
    EXPECT_EQ(g2.core->money, 0);
    EXPECT_EQ(g2.core->best_score, 0);
    // An unknown selection falls back to the first car, not to the nearest valid one. Characters
    // count from 1 and models from 0, so character 1 shows models[0].
    EXPECT_EQ(g2.core->character, 1);
    EXPECT_TRUE(g2.player->models[0]->activeSelf());
}

TEST_F(Controller, LanguageComesFromTheStoreElseTheDeviceAndIsStored) {
    EXPECT_EQ(game::GlobalVars::language, "English");
    EXPECT_EQ(w->prefs().getString("language"), "English");
    auto w2 = makeWorld();
    w2->prefs().setString("language", "Polish");
    // No frame follows the load, so the language has to be settled while loading. It lives in a
    // static, so this load overwrites what the fixture's game had set.
    MiniGame::load(*w2);
    EXPECT_EQ(game::GlobalVars::language, "Polish");
}

TEST_F(Controller, BackKeyOnTitleAsksToLeaveEveryTime) {
    pressEscape();
    EXPECT_TRUE(g.core->pnl_exit->activeSelf());
    EXPECT_EQ(ads(*w).interstitials, 1);
    pressEscape();
    // The exit panel is already open here, and the second press still brings another ad.
    EXPECT_EQ(ads(*w).interstitials, 2);
}

TEST_F(Controller, BackKeyWhilePlayingPausesAndTheFadeWaits) {
    g.core->GameReady();
    g.core->GameStart();
    frames(*w, 2);
    pressEscape();
    EXPECT_TRUE(g.core->pnl_pause->activeSelf());
    EXPECT_EQ(w->time().timeScale(), 0.0f);
    EXPECT_EQ(ads(*w).interstitials, 1);
    pressEscape(); // the running screen stays shown under the pause screen
    EXPECT_EQ(ads(*w).interstitials, 2);
    // Crash while paused: nothing moves on until the game resumes.
    g.core->GameOver();
    // These 400 frames are 5 s, longer than the whole fade, so a timer that ignored the pause
    // would have run out.
    frames(*w, 400);
    EXPECT_FLOAT_EQ(g.core->gameover_timer, 3.0f);
    EXPECT_FALSE(g.core->pnl_gameover->activeSelf());
    g.core->GameResume();
    EXPECT_GT(framesToGameOverScreen(), 0);
}

TEST_F(Controller, BackKeyOnGameOverRestartsAndOverTheDrawPanelAlsoAsksToLeave) {
    // With the title hidden, the press can only act on the game-over screen.
    g.core->pnl_start->setActive(false);
    g.core->pnl_gameover->setActive(true);
    const auto loads = w->sceneLoads();
    pressEscape();
    EXPECT_EQ(w->sceneLoads(), loads + 1);
    EXPECT_EQ(ads(*w).interstitials, 1);

    // The new-car panel over the game-over screen shows the title too: one press does both.
    auto* core = game::GameCore::instance.get();
    frames(*w, 1);
    core->pnl_gameover->setActive(true);
    core->pnl_start->setActive(true);
    const auto loads2 = w->sceneLoads();
    // Only the press is queued and only one frame run, so the restart and the question to leave
    // must both come from that frame. Each brings its own ad, which takes the count from 1 to 3.
    w->input().queueKey(engine::Key::Escape, true);
    w->runFrame(kFrame);
    EXPECT_EQ(w->sceneLoads(), loads2 + 1);
    EXPECT_EQ(ads(*w).interstitials, 3);
}

TEST_F(Controller, BackKeyOnCreditsDoesNothing) {
    g.core->GoCredits();
    // Opening the credits has already shown this one ad, so the check after the key is that the
    // count stays put.
    EXPECT_EQ(ads(*w).interstitials, 1);
    pressEscape();
    EXPECT_EQ(ads(*w).interstitials, 1);
    EXPECT_FALSE(g.core->pnl_exit->activeSelf());
}

TEST_F(Controller, FadeLastsThreeSecondsAndTheGameOverScreenComesInTheFrameThatFindsItOver) {
    g.core->GameReady();
    ASSERT_TRUE(playing(*w, "snd_music_main"));
    g.core->GameStart();
    frames(*w, 10);
    g.core->GameOver();
    auto* music = g.music->getComponent<engine::AudioSource>();
    frames(*w, 120); // 1.5 s
    // The volume follows the time left: 1.5 s of 3 s remain, which gives 0.5.
    EXPECT_NEAR(music->volume(), 0.5f, 0.01f);
    const int more = framesToGameOverScreen();
    // 240 frames of 12.5 ms bring the timer to 0 (or a hair above); the screen shows at the
    // end of the next update that finds it at or below 0.
    EXPECT_GE(120 + more, 240);
    EXPECT_LE(120 + more, 242);
    EXPECT_TRUE(g.core->gameover_shown);
    EXPECT_FALSE(g.core->pnl_running->activeSelf());
    EXPECT_FALSE(playing(*w, "snd_music_main"));
}

TEST_F(Controller, BestScoreIsStoredOnlyWhenBeatenAndMoneyAlways) {
    struct Case { int best; int score; bool stored; };
    for (const Case c : {Case{5, 5, false}, Case{5, 6, true}, Case{0, 0, false}}) {
        auto w2 = makeWorld();
        w2->prefs().setInt("best_score", c.best);
        auto g2 = MiniGame::load(*w2);
        frames(*w2, 1);
        g2.core->GameReady();
        for (int i = 0; i < c.score; ++i) g2.core->AddScore();
        g2.core->AddMoney(5);
        // Taken just before the crash, so saves made while loading don't count. The money costs
        // one save and a beaten best a second one; an equal score, 5 against 5, is not a beat.
        const int savesBefore = w2->prefs().saveCount();
        g2.core->GameOver();
        for (int i = 0; i < 400 && !g2.core->pnl_gameover->activeSelf(); ++i) w2->runFrame(kFrame);
        EXPECT_EQ(w2->prefs().getInt("best_score"), std::max(c.best, c.score));
        EXPECT_EQ(w2->prefs().saveCount() - savesBefore, c.stored ? 2 : 1);
        EXPECT_EQ(w2->prefs().getInt("money"), 5);
        EXPECT_EQ(g2.core->t_final_score->text(), std::to_string(c.score));
        EXPECT_EQ(g2.core->t_best_score->text(), std::to_string(std::max(c.best, c.score)));
    }
}

TEST_F(Controller, ASecondGameOverIsIgnored) {
    g.core->GameReady();
    // No frame runs between the two calls, so the second must be turned away without help from an
    // update.
    g.core->GameOver();
    g.core->GameOver();
    EXPECT_TRUE(g.player->stopped);
    EXPECT_TRUE(playing(*w, "snd_fail"));
    frames(*w, 400);
    EXPECT_TRUE(g.core->pnl_gameover->activeSelf());
}

TEST_F(Controller, MoneyToGoAndTheGetNewCarButton) {
    struct Case { int money; int unlocked; bool button; bool notice; std::string toGo; };
    const Case cases[] = {
        {99, 1, false, true, "1"},
        {100, 1, true, false, "1"},  // the text keeps what it held at 99
        {100, 3, false, false, "1"}, // every car unlocked: nothing to draw, nothing to save up for
        {99, 3, false, false, "1"},
    };
    for (const auto& c : cases) {
        // Every case starts from 99 money and one car, which writes "1" into the text. Without
        // this reset, the expected text would depend on the case before.
        g.core->money = 99;
        g.core->unlocked_cars = 1;
        g.core->ResolveGetNewCar();
        g.core->money = c.money;
        g.core->unlocked_cars = c.unlocked;
        g.core->ResolveGetNewCar();
        EXPECT_EQ(g.core->btn_get_new_car->activeSelf(), c.button);
        EXPECT_EQ(g.core->pnl_to_go->activeSelf(), c.notice);
        EXPECT_EQ(g.core->t_money_to_go->text(), c.toGo);
    }
}

TEST_F(Controller, MoneyPickedUpIsLostWhenTheRoundIsLeftThroughThePause) {
    g.core->GameReady();
    // The 5 is held only by the controller until the game-over routine stores it. Leaving through
    // the pause skips that routine, so the new controller reads 0 from the store.
    g.core->AddMoney(5);
    g.core->GamePause();
    const auto loads = w->sceneLoads();
    g.core->GameBackToMain();
    frames(*w, 1);
    ASSERT_EQ(w->sceneLoads(), loads + 1);
    auto* core = game::GameCore::instance.get();
    frames(*w, 1);
    EXPECT_EQ(core->money, 0);
    // The pause had set the scale to 0; going back to the title has to undo that, or the new scene
    // would stand still.
    EXPECT_EQ(w->time().timeScale(), 1.0f);
}

TEST_F(Controller, ResetPrefsKeepsTheTimeScale) {
    w->prefs().setInt("money", 9);
    g.core->GamePause();
    g.core->ResetPrefs();
    frames(*w, 1);
    EXPECT_EQ(w->time().timeScale(), 0.0f);
    EXPECT_FALSE(w->prefs().hasKey("money"));
}

TEST_F(Controller, ScoreAndChainGrowTogetherButTheCutLowersOnlyTheChain) {
    g.core->AddScore();
    g.core->AddScore();
    EXPECT_EQ(g.core->score, 2);
    EXPECT_EQ(g.core->snake_length, 2);
    EXPECT_EQ(g.core->t_score->text(), "2");
    g.core->scissors_cut_amount = 5; // more than the chain: it stops at 0
    g.core->UseScissors();
    // 2 - 5 would be -3, but the chain stops at 0, and the score keeps the 2 already earned.
    EXPECT_EQ(g.core->snake_length, 0);
    EXPECT_EQ(g.core->score, 2);
}

TEST_F(Controller, ScreensSwitchAsTheButtonsSay) {
    // One walk through the screens, where each step starts from what the last one left, so the
    // order of the calls matters.
    g.core->GoCredits();
    EXPECT_FALSE(g.core->pnl_start->activeSelf());
    EXPECT_TRUE(g.core->pnl_credits->activeSelf());
    g.core->CloseCredits();
    EXPECT_TRUE(g.core->pnl_start->activeSelf());
    g.core->ShowVideoAd();
    EXPECT_FALSE(g.core->btn_video->activeSelf());
    EXPECT_TRUE(g.core->pnl_loading_video_ad->activeSelf());
    g.core->HideVideoAdLoadingPanel();
    EXPECT_FALSE(g.core->pnl_loading_video_ad->activeSelf());
    // In the test the quit request is only recorded, so the walk can go on to a round.
    g.core->GameExit();
    EXPECT_TRUE(app(*w).quitCalled);
    g.core->GameReady();
    EXPECT_TRUE(g.core->pnl_running->activeSelf());
    EXPECT_FALSE(g.core->pnl_start->activeSelf());
    g.core->GameStart();
    EXPECT_FALSE(g.core->pnl_how_to_play->activeSelf());
    EXPECT_EQ(g.player->current_forward_force, g.player->forward_force);
    EXPECT_TRUE(g.player->rb->useGravity());
}

} // namespace
