// The screens' shared tools: time strings, bearings, bits, the number pool, the panel switcher,
// the fades and the animation-end relay.
#include <set>

#include "game/GameFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/presentation/AccessibilitySettings.h"
#include "game/presentation/AnimEvent.h"
#include "game/presentation/Burst.h"
#include "game/presentation/FadeAlpha.h"
#include "game/presentation/FlyToTarget.h"
#include "game/presentation/HelperTools.h"
#include "game/presentation/ManageUI.h"

using namespace gametest;
using game::HelperTools;

namespace {

// Plain calls check the static helpers, while small scenes stepped frame by frame check the UI
// components. The scene tests build objects in the fixture's world w, run a counted number of
// frames and then read position, scale, colour and the active flag. 80 frames make one second, so
// a frame count divided by 80 gives the time a component has seen. The fade test also drives the
// game core g through its states, since the fades depend on them.
TEST(HelperTools, TimeStrings) {
    struct Case { std::string (*f)(float); float t; const char* want; };
    // Fractions are cut, not rounded: 65.9 s is 1 min 5 s. timeString lets the minutes grow past
    // 99, while timeString2 ends in hundredths (61.25 s gives 01:01:25) and shows dashes for zero.
    // timeString3 shows the seconds within the minute, so 75 gives 15 and 120, with none left
    // over, gives "go". For the hours form, 3725 = 3600 + 2 * 60 + 5.
    const Case cases[] = {
        {HelperTools::timeString, 65.9f, "01:05"},
        {HelperTools::timeString, 0, "00:00"},
        {HelperTools::timeString, 6000, "100:00"},
        {HelperTools::timeString2, 0, "--:--:--"},
        {HelperTools::timeString2, 61.25f, "01:01:25"},
        {HelperTools::timeString3, 120, "go"},
        {HelperTools::timeString3, 3.5f, "3"},
        {HelperTools::timeString3, 75, "15"},
        {HelperTools::timeStringHMS, 3725, "01:02:05"},
        {HelperTools::timeStringHMS, 3725.9f, "01:02:05"},
        {HelperTools::timeStringHMS, 59.99f, "00:00:59"},
        {HelperTools::timeStringHMS, 7200 * 60, "120:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.f(c.t), c.want) << c.t;
}

// The angle grows from the positive x axis towards the positive y axis. A target straight along x
// gives 360 and not 0, so a caller can't use zero as that direction.
TEST(HelperTools, BearingIsAboveZeroAndAtMost360) {
    struct Case { glm::vec2 to; float deg; };
    for (const Case c : {Case{{1, 0}, 360}, Case{{0, 1}, 90}, Case{{-1, 0}, 180}, Case{{0, -1}, 270}, Case{{1, 1}, 45}})
        EXPECT_NEAR(HelperTools::PointPairToBearingDegrees({0, 0}, c.to), c.deg, 1e-3) << c.to.x << "," << c.to.y;
    // The offset is (3,3) - (2,3) = (1,0), the same direction as the first case. An angle taken
    // from the end point alone would be 45.
    EXPECT_NEAR(HelperTools::PointPairToBearingDegrees({2, 3}, {3, 3}), 360, 1e-3) << "relative to the start";
}

// The position is first reduced modulo 32 and the result is then cut to eight bits. Positions 8 to
// 31 therefore change nothing and read as unset, while 32 to 39 act like 0 to 7.
TEST(HelperTools, BitsShiftModulo32WithinAByte) {
    EXPECT_EQ(HelperTools::SetBit(0, 3), 8);
    // 35 modulo 32 is 3, and 1 << 3 is 8.
    EXPECT_EQ(HelperTools::SetBit(0, 35), 8);
    EXPECT_EQ(HelperTools::SetBit(5, 12), 5) << "positions 8 to 31 lie outside the byte";
    EXPECT_FALSE(HelperTools::IsBitSet(0xFF, 9));
    EXPECT_TRUE(HelperTools::IsBitSet(8, 3));
    EXPECT_FALSE(HelperTools::IsBitSet(8, 2));
    EXPECT_EQ(HelperTools::UnsetBit(0xFF, 0), 0xFE);
    EXPECT_EQ(HelperTools::ToggleBit(0x0F, 7), 0x8F);
    // 39 modulo 32 is 7, so the mask is 0x80 and clears the top bit that the line above set.
    EXPECT_EQ(HelperTools::ToggleBit(0x8F, 39), 0x0F);
}

// The pool is static state of HelperTools, shared by all callers: PrepareRandomNumbers fills it
// and DrawRandomInt takes numbers out. The upper bound is exclusive, so (0, 5) holds 0 to 4.
TEST(HelperTools, ThePoolGivesEveryNumberOnceThenZeroWithAWarning) {
    engine::SeededRandom random(3);
    engine::Log log;
    log.setEchoToStderr(false);
    HelperTools::PrepareRandomNumbers(0, 5);
    // The order of the draws depends on the seed, so they are compared as a sorted collection.
    std::multiset<int> drawn;
    for (int i = 0; i < 5; ++i) drawn.insert(HelperTools::DrawRandomInt(random, log));
    EXPECT_EQ(drawn, (std::multiset<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(log.warningCount(), 0u);
    // Zero is also a proper member of this pool, so the return value can't tell an empty pool from
    // a drawn 0. The warning is what marks the difference.
    EXPECT_EQ(HelperTools::DrawRandomInt(random, log), 0);
    EXPECT_EQ(log.warningCount(), 1u);
    // Equal bounds give an empty range, because the upper one is excluded.
    HelperTools::PrepareRandomNumbers(4, 4);
    EXPECT_TRUE(HelperTools::random_list.empty());
}

class UiUtilities : public MiniGameTest {};

// ManageUI shows a panel by moving it to the origin and hides it by parking it at x = 1100; the
// objects themselves stay active.
TEST_F(UiUtilities, PanelsMoveOnAndOffByName) {
    auto& manager = w->createObject("ui").addComponent<game::ManageUI>();
    std::vector<engine::RectTransform*> rects;
    // Two panels share the name pnl_shop on purpose: a name addresses all panels that carry it,
    // not just the first match.
    for (const char* name : {"pnl_title", "pnl_shop", "pnl_shop", "pnl_message"}) {
        auto& p = w->createObject(name);
        rects.push_back(&p.addComponent<engine::RectTransform>());
        // The start position is neither the shown nor the parked one, so both moves have to be
        // written by SetPanel.
        rects.back()->setAnchoredPosition({7, 7});
        manager.panels.emplace_back(&p);
    }
    manager.message = &w->createObject("t_message").addComponent<engine::UiText>();
    manager.SetPanel("pnl_shop");
    const std::vector<glm::vec2> shop = {{1100, 0}, {0, 0}, {0, 0}, {1100, 0}};
    for (std::size_t i = 0; i < rects.size(); ++i) EXPECT_EQ(rects[i]->anchoredPosition(), shop[i]) << i;
    // No panel was chosen before pnl_shop, yet going back leads to pnl_title: that is the panel
    // the manager starts from.
    manager.SetPrevPanel();
    EXPECT_EQ(rects[0]->anchoredPosition(), glm::vec2(0, 0));
    EXPECT_EQ(rects[1]->anchoredPosition(), glm::vec2(1100, 0));
    manager.SetPrevPanel();
    EXPECT_EQ(manager.curr_pnl, "pnl_shop") << "two calls switch back and forth";
    // SetMessage does two things: it fills the text and switches to pnl_message.
    manager.SetMessage("hello");
    EXPECT_EQ(manager.message->text(), "hello");
    EXPECT_EQ(rects[3]->anchoredPosition(), glm::vec2(0, 0));
    // A name that matches no panel is accepted and parks them all, which leaves an empty screen.
    manager.SetPanel("nothing");
    for (auto* r : rects) EXPECT_EQ(r->anchoredPosition(), glm::vec2(1100, 0));
}

TEST_F(UiUtilities, FadesRunOnlyDuringUnpausedPlayWithoutTheHint) {
    auto& imgObj = w->createObject("fading_image");
    auto& img = imgObj.addComponent<engine::UiImage>();
    // Three different colour channels show whether the fade writes anything besides the alpha.
    img.setColour({1, 0.5f, 0.25f, 1});
    auto& fade = imgObj.addComponent<game::FadeColorAlpha>();
    fade.fade_time = 2;
    auto& textObj = w->createObject("fading_text");
    auto& text = textObj.addComponent<engine::UiText>();
    textObj.addComponent<game::FadeTextAlpha>().fade_time = 2;

    frames(*w, 40); // the title: the running screen is hidden
    EXPECT_EQ(img.colour().a, 1.0f);
    g.core->GameReady(); // the hint is shown with the running screen
    frames(*w, 40);
    EXPECT_EQ(img.colour().a, 1.0f);
    g.core->GameStart();
    // Half of the 2 s fade gives alpha 0.5. The 80 frames run before GameStart must not count, or
    // the fade would already be over here.
    frames(*w, 80); // one second
    EXPECT_NEAR(img.colour().a, 0.5f, 0.02f);
    EXPECT_NEAR(img.colour().g, 0.5f, 1e-6) << "only the alpha fades";
    g.core->GamePause();
    // 200 frames are 2.5 s, longer than the whole fade, so a fade that ran on through the pause
    // would have finished.
    frames(*w, 200);
    EXPECT_NEAR(img.colour().a, 0.5f, 0.02f) << "the pause holds it";
    g.core->GameResume();
    // 80 + 79 frames are 1.9875 s, which leaves an alpha of about 0.006. Three more frames bring
    // it to 2.025 s, past the end, where the fade switches its object off.
    frames(*w, 79);
    EXPECT_NEAR(img.colour().a, 0.0f, 0.01f);
    EXPECT_TRUE(imgObj.activeSelf()) << "under 2 s: not yet over";
    frames(*w, 3);
    EXPECT_FALSE(imgObj.activeSelf());
    EXPECT_FALSE(textObj.activeSelf());
    EXPECT_EQ(text.colour().a, 0.0f);
}

TEST_F(UiUtilities, ACoinFliesToItsTargetAndWaitsToBeShownAgain) {
    w->app().setScreenSize({540, 960});
    auto& canvas = w->createObject("canvas");
    canvas.addComponent<engine::Canvas>();
    auto& counter = w->createObject("counter", &canvas);
    counter.addComponent<engine::RectTransform>().pin({1, 1}, {-100, -100}, {50, 50});
    auto& coin = w->createObject("coin", &canvas);
    auto& rect = coin.addComponent<engine::RectTransform>();
    rect.pin({0.5f, 0.5f}, {0, 0}, {40, 40});
    auto& fly = coin.addComponent<game::FlyToTarget>();
    fly.target = &counter;
    fly.delay = 0.1f;
    fly.duration = 0.4f;
    // 4 frames are 0.05 s, half of the delay.
    frames(*w, 4);
    EXPECT_EQ(rect.anchoredPosition(), glm::vec2(0, 0)) << "waits out its delay";
    // In all 44 frames, or 0.55 s, have passed, more than delay plus duration (0.5 s).
    frames(*w, 40);
    // Coin and counter hang on different anchors, so their anchored positions can't be compared;
    // the centres in window coordinates can.
    const glm::vec2 a = rect.windowCenter(), b = counter.getComponent<engine::RectTransform>()->windowCenter();
    EXPECT_NEAR(a.x, b.x, 0.5f);
    EXPECT_NEAR(a.y, b.y, 0.5f);
    EXPECT_EQ(rect.scale(), glm::vec2(0, 0)) << "arrived: out of sight";
    // Switching the coin off and on puts it back at its start in full size. No frame runs in
    // between, so the reset can't wait for an update.
    coin.setActive(false);
    coin.setActive(true);
    EXPECT_EQ(rect.anchoredPosition(), glm::vec2(0, 0));
    EXPECT_EQ(rect.scale(), glm::vec2(1, 1));
}

TEST_F(UiUtilities, AThrownCoinIsTossedOutInItsDelayAndStaysOutOfSightUnderReducedMotion) {
    w->app().setScreenSize({540, 960});
    auto& canvas = w->createObject("canvas");
    canvas.addComponent<engine::Canvas>();
    auto& counter = w->createObject("counter", &canvas);
    counter.addComponent<engine::RectTransform>().pin({1, 1}, {-100, -100}, {50, 50});
    for (const bool reduced : {false, true}) {
        game::AccessibilitySettings::of(*w).set(game::AccessibilitySettings::Setting::ReducedMotion, reduced,
                                                w->prefs());
        auto& coin = w->createObject("coin", &canvas);
        // The coin stays inactive while it is built, so that the delay, the throw and the target
        // are in place when it is switched on.
        coin.setActive(false);
        auto& rect = coin.addComponent<engine::RectTransform>();
        rect.pin({0.5f, 0.5f}, {0, 0}, {40, 40});
        auto& fly = coin.addComponent<game::FlyToTarget>();
        fly.target = &counter;
        fly.delay = 0.25f;
        fly.duration = 0.4f;
        fly.thrown = {120, 80};
        coin.setActive(true);
        // 20 frames are 0.25 s, exactly the delay, so the toss should have reached its offset of
        // (120, 80) and the flight is about to begin.
        frames(*w, 20);  // the delay: tossed out, or never shown
        if (reduced) {
            EXPECT_EQ(rect.scale(), glm::vec2(0, 0)) << "nothing flies under reduced motion";
            // 60 frames or 0.75 s in all, past the 0.65 s that the delay and flight would take:
            // the coin neither moves nor appears late.
            frames(*w, 40);
            EXPECT_EQ(rect.anchoredPosition(), glm::vec2(0, 0));
            EXPECT_EQ(rect.scale(), glm::vec2(0, 0));
        } else {
            EXPECT_NEAR(rect.anchoredPosition().x, 120, 2);
            EXPECT_NEAR(rect.anchoredPosition().y, 80, 2);
            EXPECT_EQ(rect.scale(), glm::vec2(1, 1));
            frames(*w, 40);  // and from there to the counter
            const glm::vec2 a = rect.windowCenter(), b = counter.getComponent<engine::RectTransform>()->windowCenter();
            EXPECT_NEAR(a.x, b.x, 0.5f);
            EXPECT_NEAR(a.y, b.y, 0.5f);
        }
        // The next pass builds a new coin under the same name, so this one has to go first.
        w->remove(coin);
    }
}

TEST_F(UiUtilities, ABurstFliesOutAndHidesAndOnlyGlowsUnderReducedMotion) {
    w->app().setScreenSize({540, 960});
    auto& canvas = w->createObject("canvas");
    canvas.addComponent<engine::Canvas>();
    struct Case { bool reduced; };
    for (const Case c : {Case{false}, Case{true}}) {
        game::AccessibilitySettings::of(*w).set(game::AccessibilitySettings::Setting::ReducedMotion, c.reduced,
                                                w->prefs());
        auto& centre = w->createObject("burst", &canvas);
        centre.addComponent<engine::RectTransform>().pin({0.5f, 0.5f}, {0, 0}, {10, 10});
        auto& burst = centre.addComponent<game::Burst>();
        burst.radius = 200;
        burst.duration = 0.5f;
        auto& glow = w->createObject("glow", &centre);
        glow.addComponent<engine::RectTransform>().pin({0.5f, 0.5f}, {0, 0}, {100, 100});
        burst.glow = &glow;
        std::vector<engine::RectTransform*> sparks;
        for (int i = 0; i < 4; ++i) {
            auto& s = w->createObject("spark", &centre);
            sparks.push_back(&s.addComponent<engine::RectTransform>());
            sparks.back()->pin({0.5f, 0.5f}, {0, 0}, {20, 20});
            burst.sparks.emplace_back(&s);
        }
        // The parts are created active; the burst itself hides them once the world runs.
        frames(*w, 2);
        EXPECT_FALSE(glow.activeSelf()) << "hidden until it plays";
        burst.play();
        frames(*w, 20);  // 0.25 s: half way
        EXPECT_TRUE(glow.activeSelf());
        for (auto* s : sparks) EXPECT_EQ(s->object().activeSelf(), !c.reduced) << c.reduced;
        if (!c.reduced) {
            // Half of the time gives more than 150 of the radius 200, where an even speed would
            // give 100: the sparks start fast and slow down. Neighbouring sparks differ in reach,
            // the first going farther than the second.
            EXPECT_GT(glm::length(sparks[0]->anchoredPosition()), 150.0f) << "the long sparks are most of the way out";
            EXPECT_LT(glm::length(sparks[1]->anchoredPosition()), glm::length(sparks[0]->anchoredPosition()));
        }
        // 50 frames or 0.625 s in all, past the duration of 0.5 s, after which the burst hides
        // glow and sparks again.
        frames(*w, 30);
        EXPECT_FALSE(burst.playing());
        EXPECT_FALSE(glow.activeSelf());
        for (auto* s : sparks) EXPECT_FALSE(s->object().activeSelf());
        w->remove(centre);
    }
}

TEST_F(UiUtilities, AnimEndInvokesTheCallbacksInOrder) {
    auto& relay = w->createObject("anim").addComponent<game::AnimEvent>();
    std::string order;
    // The callbacks run inside AnimEnd, before it returns, so the string can be read right after
    // the call without a frame.
    relay.AnimEndCallback.add([&] { order += "a"; });
    relay.AnimEndCallback.add([&] { order += "b"; });
    relay.AnimEnd();
    EXPECT_EQ(order, "ab");
}

} // namespace
