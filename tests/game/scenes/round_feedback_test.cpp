// What a round shows at its events, on the real game scene, headless: the "+N" and sparkle of a
// money pickup, the crash's flash, shake and slow-down (none of them under reduced motion), the
// camera coming close to the crash, and a car that drove off the border falling out of sight
// (its ring gone as it leaves the floor).
#include "game/GameFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/Animator.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/arena/Money.h"
#include "game/presentation/AccessibilitySettings.h"
#include "game/presentation/CrashImpact.h"
#include "game/presentation/PickupPop.h"
#include "game/presentation/RoundFraming.h"
#include "game/presentation/ScreenPoint.h"
#include "game/vehicles/TipOver.h"

using namespace gametest;

namespace {

class RoundFeedback : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        fresh();
    }
    // A new scene, its first launch's consent question answered.
    void fresh() {
        w.reset();
        resetStatics();
        w = makeGameSceneWorld(7);
        frames(*w, 90);
        tapUi(*w, "btn_consent_personalised");
    }
    void play(bool reducedMotion) {
        game::AccessibilitySettings::of(*w).set(game::AccessibilitySettings::Setting::ReducedMotion, reducedMotion,
                                                w->prefs());
        tapUi(*w, "btn_play");
        tapUi(*w, "btn_how_to_play");
    }
    game::GameCore& core() { return *game::GameCore::instance; }
    std::vector<engine::SceneObject*> shown(const char* name) {
        std::vector<engine::SceneObject*> out;
        for (auto* o : w->findAllNamed(name)) out.push_back(o);
        return out;
    }

    std::unique_ptr<engine::World> w;
};

TEST_F(RoundFeedback, AMoneyPickupShowsItsAmountRisingAndASparkleThatGo) {
    for (bool still : {false, true}) {
        SCOPED_TRACE(still ? "reduced motion" : "full motion");
        if (still) fresh();
        play(still);
        frames(*w, 10);
        auto* pop = w->findComponent<game::PickupPop>();
        ASSERT_NE(pop, nullptr);
        EXPECT_EQ(pop->showing(), 0);
        const int money = core().money;
        // A banknote just ahead of the car, taken.
        auto& note = w->createObject("money");
        const glm::vec3 spot = core().player->position() + glm::vec3(1, 0, 2);
        note.setPosition(spot);
        note.addComponent<game::Money>();
        note.deliverTriggerEnter(*core().player.get());
        frames(*w, 1);
        EXPECT_EQ(core().money, money + 5);
        ASSERT_EQ(pop->showing(), 1);
        const auto labels = shown("t_pickup_pop");
        engine::UiText* label = nullptr;
        for (auto* l : labels)
            if (l->activeSelf()) label = l->getComponent<engine::UiText>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), "+5");
        int sparkling = 0;
        for (auto* s : shown("pickup_sparkle")) sparkling += s->activeSelf();
        EXPECT_EQ(sparkling, still ? 0 : 1);
        // How high over the spot where the note lay it stands on the screen (pixels, y down).
        auto above = [&] {
            const auto at = game::windowPointOf(*w->findComponent<engine::Camera>(), glm::vec2(540, 960), spot);
            return at->y - label->object().getComponent<engine::RectTransform>()->windowCenter().y;
        };
        const float first = above();
        frames(*w, 30);
        if (still) {
            EXPECT_NEAR(above(), first, 2.0f) << "it stays over the spot";
        } else {
            EXPECT_GT(above(), first + 10.0f) << "it rises";
        }
        frames(*w, 60); // past its 0.9 s
        EXPECT_EQ(pop->showing(), 0);
        for (auto* s : shown("pickup_sparkle")) EXPECT_FALSE(s->activeSelf());
    }
}

// The money counter's coin on the title pops at every change of the money, but not under reduced
// motion; the controller holds it from the build.
TEST_F(RoundFeedback, TheMoneyCountersCoinPopsAtEveryChangeButNotUnderReducedMotion) {
    for (bool still : {false, true}) {
        SCOPED_TRACE(still ? "reduced motion" : "full motion");
        if (still) fresh();
        game::AccessibilitySettings::of(*w).set(game::AccessibilitySettings::Setting::ReducedMotion, still, w->prefs());
        engine::Animator* coin = core().money_coin_pop.get();
        ASSERT_NE(coin, nullptr);
        EXPECT_EQ(coin->object().name(), "img_money");
        EXPECT_FALSE(coin->playing("go"));
        core().money += 3;
        core().UpdateMoney();
        EXPECT_EQ(coin->playing("go"), !still);
        frames(*w, 40); // past its 0.3 s
        EXPECT_FALSE(coin->playing());
    }
}

TEST_F(RoundFeedback, TheCrashFlashesShakesAndSlowsForAMomentButNotUnderReducedMotion) {
    for (bool still : {false, true}) {
        SCOPED_TRACE(still ? "reduced motion" : "full motion");
        if (still) fresh();
        play(still);
        frames(*w, 40);
        auto* impact = w->findComponent<game::CrashImpact>();
        auto* framing = w->findComponent<game::RoundFraming>();
        ASSERT_TRUE(impact && framing);
        auto* flash = impact->flash.get();
        ASSERT_NE(flash, nullptr);
        EXPECT_FALSE(flash->activeSelf());
        core().GameOver();
        frames(*w, 2);
        EXPECT_TRUE(framing->framingCrash());
        EXPECT_EQ(flash->activeSelf(), !still);
        if (!still) {
            EXPECT_GT(flash->getComponent<engine::UiImage>()->colour().a, 0.3f);
        }
        EXPECT_EQ(w->time().timeScale() < 0.5f, !still);
        EXPECT_EQ(impact->slowing(), !still);
        frames(*w, 80); // a second
        EXPECT_FALSE(flash->activeSelf());
        EXPECT_EQ(w->time().timeScale(), 1.0f) << "the scene's time runs at full speed again";
        EXPECT_FALSE(impact->slowing());
        // The camera has come in on the crash.
        EXPECT_LT(framing->shot().pull, 0.9f);
    }
}

TEST_F(RoundFeedback, TheSlowDownEasesBackToFullSpeedAndAPauseKeepsItsHold) {
    const game::CrashImpact impact;
    EXPECT_EQ(impact.speedAt(-1), 1.0f);
    EXPECT_EQ(impact.speedAt(0), impact.slow_scale);
    EXPECT_EQ(impact.speedAt(impact.slow_hold_seconds * 0.5f), impact.slow_scale);
    float last = impact.slow_scale;
    for (float t = impact.slow_hold_seconds; t < impact.slow_hold_seconds + impact.slow_ease_seconds; t += 0.02f) {
        EXPECT_GE(impact.speedAt(t), last);
        last = impact.speedAt(t);
    }
    EXPECT_EQ(impact.speedAt(impact.slow_hold_seconds + impact.slow_ease_seconds), 1.0f);

    // Paused at the crash: the pause's hold on the time stands.
    play(false);
    frames(*w, 40);
    core().GameOver();
    frames(*w, 1);
    w->time().setTimeScale(0);
    frames(*w, 40);
    EXPECT_EQ(w->time().timeScale(), 0.0f);
}

TEST_F(RoundFeedback, ACarThatDrivesOffTheBorderFallsOutOfSight) {
    play(false);
    auto* car = core().player->getComponent<game::PlayerController>();
    auto* tip = w->findComponent<game::TipOver>();
    ASSERT_TRUE(car && tip);
    // Straight ahead from the start: seed 7's arena has floor all the way to the border.
    auto* ring = w->find("player_mark");
    ASSERT_NE(ring, nullptr);
    bool ringOverTheEdge = false;
    for (int i = 0; i < 80 * 20 && !core().gameover; ++i) {
        w->runFrame(kFrame);
        ringOverTheEdge = ringOverTheEdge || (tip->tipping() && ring->activeSelf());
    }
    ASSERT_TRUE(core().gameover);
    EXPECT_FALSE(ringOverTheEdge) << "the car's ring is not left hanging in the air past the rim";
    frames(*w, 10); // the next step sees the crash (the scene is slowed)
    EXPECT_TRUE(tip->fallingAway());
    const float rim = 0;
    float lowest = rim;
    for (int i = 0; i < 80 * 4 && tip->object().activeSelf(); ++i) {
        w->runFrame(kFrame);
        lowest = std::min(lowest, tip->object().position().y);
    }
    EXPECT_FALSE(tip->object().activeSelf()) << "hidden once far below";
    EXPECT_LT(lowest, rim - 15.0f) << "it fell, not lying on a ledge under the rim";
}

} // namespace
