// The new-car draw: 100 money, a two-second spin, a car that is still locked.
#include "game/ShopFixture.h"
#include "game/presentation/AccessibilitySettings.h"

using namespace gametest;

namespace {

// Follows a draw from the panel to the revealed car. DrawACar() takes 100 from the balance in
// memory and hides the panel's buttons, the frames that follow turn the question mark, and the
// reveal stores money, prize and choice together and shows the play button, which the tests take
// as the end of the draw. Preferences come before start(n), where n is the number of cars, and the
// panel needs one frame before a draw so that its rows have started.
class Draw : public ShopTest {
protected:
    // Opens the panel (the shop's rows start under it) and draws.
    void openAndDraw() {
        s.core->OpenNewCarPanel();
        frames(*w, 1);
        s.core->DrawACar();
    }
    // Frames until the play button shows (bounded); how many ran.
    int framesToReveal() {
        // Counting from 1 makes the result the number of frames run. The limit of 400 is five
        // seconds at 80 frames a second, well over the spin, and -1 fails the callers' checks for
        // a positive count.
        for (int i = 1; i <= 400; ++i) {
            w->runFrame(kFrame);
            if (s.core->btn_play_new_car->activeSelf()) return i;
        }
        return -1;
    }
    // Reads the object's own flag, so a hidden parent does not change the answer.
    bool shown(const engine::ObjectRef& o) const { return o->activeSelf(); }
};

TEST_F(Draw, ExactlyAHundredBuysAStillLockedCarAfterTwoSecondsOfSpin) {
    w->prefs().setInt("money", 100);
    start(3);
    EXPECT_TRUE(shown(s.core->btn_get_new_car));
    openAndDraw();
    EXPECT_EQ(s.core->money, 0);
    // Until the reveal the preferences hold the old balance and no prize, so what is stored never
    // shows a payment without its car.
    EXPECT_EQ(w->prefs().getInt("money"), 100) << "stored with the prize, at the reveal";
    EXPECT_EQ(s.core->t_money_to_go->text(), "100");
    // During the spin no button of the panel shows, so no second draw can start.
    EXPECT_FALSE(shown(s.core->btn_win_new_car));
    EXPECT_FALSE(shown(s.core->btn_back_new_car));
    EXPECT_FALSE(shown(s.core->btn_play_new_car));
    // These ten frames belong to the spin and are added back when its length is checked below.
    frames(*w, 10);
    EXPECT_GT(s.core->rot_speed, 0.0f);
    EXPECT_NE(s.core->img_question_mark->object().getComponent<engine::RectTransform>()->zRotation(), 0.0f);

    const int more = framesToReveal();
    EXPECT_NEAR(more + 10, 160, 2) << "2 s at 80 frames a second";
    EXPECT_FALSE(shown(s.core->btn_win_new_car));
    EXPECT_FALSE(shown(s.core->btn_back_new_car));
    // The number in this line follows the candidates: 2 with cars 2 and 3 locked, 1 in the test
    // that buys car 2 first.
    EXPECT_TRUE(logHas("Unlocked Capacity2"));
    // The default 0 is no car, so a choice that was never stored fails the next check.
    const int prize = w->prefs().getInt("selected_item", 0);
    ASSERT_TRUE(prize == 2 || prize == 3) << prize;
    EXPECT_EQ(w->prefs().getInt("item" + std::to_string(prize)), 1);
    EXPECT_EQ(w->prefs().getInt("money"), 0);
    EXPECT_EQ(s.core->img_question_mark->sprite().name, "car_" + std::to_string(prize));
    // The picture that spun now shows the car, so it has to be turned upright again.
    EXPECT_EQ(s.core->img_question_mark->object().getComponent<engine::RectTransform>()->zRotation(), 0.0f);
    EXPECT_EQ(s.core->unlocked_cars, 2);
    // The button is re-evaluated: 0 money left.
    EXPECT_FALSE(shown(s.core->btn_get_new_car));
    EXPECT_TRUE(shown(s.core->pnl_to_go));
    // The prize's row shows owned at once.
    EXPECT_FALSE(s.row(prize).button);
}

// With reduced motion the question mark waits as long but never turns, and the prize shows.
TEST_F(Draw, ReducedMotionRevealsWithoutTheSpin) {
    w->prefs().setInt("money", 100);
    start(3);
    game::AccessibilitySettings::of(*w).set(game::AccessibilitySettings::Setting::ReducedMotion, true, w->prefs());
    openAndDraw();
    auto* rect = s.core->img_question_mark->object().getComponent<engine::RectTransform>();
    // Declared outside the loop because the count is compared with the spin's length afterwards.
    int frame = 0;
    for (; frame < 400 && !s.core->btn_play_new_car->activeSelf(); ++frame) {
        w->runFrame(kFrame);
        ASSERT_EQ(rect->zRotation(), 0.0f) << "frame " << frame;
    }
    EXPECT_NEAR(frame, 160, 2) << "the same two seconds";
    const int prize = w->prefs().getInt("selected_item", 0);
    EXPECT_EQ(s.core->img_question_mark->sprite().name, "car_" + std::to_string(prize));
}

TEST_F(Draw, TheOnlyLockedCarIsTheOnlyPrizeAndAnOwnedOneIsNeverDrawn) {
    // Car 2 bought since the scene loaded: still in the locked list, but not a candidate.
    w->prefs().setInt("money", ShopGame::kPrice + 100);
    start(3);
    s.core->OpenNewCarPanel();
    frames(*w, 1);
    s.row(2).UnlockButton();
    // Buying does not shorten the list, so the draw itself has to pass over cars that became
    // owned.
    ASSERT_EQ(s.manager->locked_items.size(), 2u);
    s.core->DrawACar();
    ASSERT_GT(framesToReveal(), 0);
    EXPECT_TRUE(logHas("Unlocked Capacity1"));
    EXPECT_FALSE(logHas("Unlocked Capacity2"));
    EXPECT_EQ(w->prefs().getInt("selected_item", 0), 3);
}

TEST_F(Draw, NoDrawBelowAHundredOrWithNothingLeftToWin) {
    // The owned field lists car numbers as single digits: "23" stores item2 and item3.
    struct Case { int money; const char* owned; const char* says; };
    // One case is a single coin short with cars to win, the other has money enough but no locked
    // car.
    for (const Case c : {Case{99, "", "no draw: 99 money"}, Case{500, "23", "every car is owned"}}) {
        SCOPED_TRACE(c.money);
        resetStatics();
        w = makeWorld();
        w->prefs().setInt("money", c.money);
        for (const char* k = c.owned; *k; ++k) w->prefs().setInt(std::string("item") + *k, 1);
        start(3);
        s.core->OpenNewCarPanel();
        frames(*w, 1);
        // Counted just before the draw, so a refusal must add exactly one line.
        const auto lines = w->log().lines().size();
        s.core->DrawACar();
        // 200 frames are 2.5 seconds, longer than a spin, so a draw that had started would have
        // been revealed by now.
        frames(*w, 200);
        EXPECT_EQ(s.core->money, c.money);
        EXPECT_TRUE(shown(s.core->btn_win_new_car)) << "nothing started";
        EXPECT_FALSE(shown(s.core->btn_play_new_car));
        ASSERT_EQ(w->log().lines().size(), lines + 1);
        EXPECT_NE(w->log().lines().back().find(c.says), std::string::npos) << w->log().lines().back();
    }
}

TEST_F(Draw, ASecondDrawAfterTheRevealNeedsAHundredAgain) {
    w->prefs().setInt("money", 150);
    // With four cars, two are still locked after the first draw, so the refusal below can only
    // come from the 50 money left.
    start(4);
    openAndDraw();
    ASSERT_GT(framesToReveal(), 0);
    // A get-new-car button left on screen would allow this; the draw refuses.
    s.core->DrawACar();
    EXPECT_EQ(s.core->money, 50);
}

TEST_F(Draw, AFrameOfTwoSecondsEndsTheSpinInOneStep) {
    w->prefs().setInt("money", 100);
    start(3);
    s.core->OpenNewCarPanel();
    frames(*w, 1);
    // This long frame runs before the draw on purpose: its 2.5 seconds are still the current frame
    // time when DrawACar() takes its first step, and they exceed the two-second spin at once.
    w->runFrame(2.5f); // the draw's first step reads this frame's time
    s.core->DrawACar();
    EXPECT_FALSE(shown(s.core->btn_play_new_car));
    w->runFrame(kFrame);
    EXPECT_TRUE(shown(s.core->btn_play_new_car)) << "the reveal comes with the next frame";
}

TEST_F(Draw, ReopeningShowsTheQuestionMarkUprightAndTheDrawButtons) {
    w->prefs().setInt("money", 300);
    start(4);
    openAndDraw();
    ASSERT_GT(framesToReveal(), 0);
    s.core->CloseNewCarPanel();
    EXPECT_FALSE(shown(s.core->pnl_getnewcar));
    EXPECT_FALSE(shown(s.core->pnl_start));
    // Taken before reopening, so that opening the panel must add exactly one interstitial.
    const int interstitials = ads(*w).interstitials;
    s.core->OpenNewCarPanel();
    EXPECT_EQ(ads(*w).interstitials, interstitials + 1);
    EXPECT_EQ(s.core->img_question_mark->sprite().name, "question_mark");
    EXPECT_EQ(s.core->img_question_mark->object().getComponent<engine::RectTransform>()->zRotation(), 0.0f);
    EXPECT_TRUE(shown(s.core->btn_win_new_car));
    EXPECT_TRUE(shown(s.core->btn_back_new_car));
    EXPECT_FALSE(shown(s.core->btn_play_new_car));
    for (auto& p : {s.core->pnl_start, s.core->pnl_shop, s.core->pnl_getnewcar}) EXPECT_TRUE(shown(p));
}

} // namespace
