// The free gift: due at the first launch, then after each wait of the schedule, on the wall
// clock and across restarts of the process.
#include "game/ShopFixture.h"
#include <set>

#include "engine/ui/Animator.h"
#include "game/presentation/AccessibilitySettings.h"
#include "game/presentation/HelperTools.h"

using namespace gametest;

namespace {

// Plays the free gift on a manual clock: a test opens the panel, lets the box's animation end, and
// compares money, buttons and the stored due time. The whole state sits in two preferences,
// next_fg_time for the due time and free_gift_no for the number of gifts paid, so carrying the
// preferences and the clock over is enough to imitate a restart. Values the game should load are
// written before start(), and s is usable only after it.
class FreeGift : public ShopTest {
protected:
    bool buttonShown() const { return s.gift->btn_show_free_gift->activeSelf(); }
    bool countdownShown() const { return s.gift->t_next_free_gift_in->activeSelf(); }
    std::string countdown() const { return s.gift->t_next_free_gift_in->getComponent<engine::UiText>()->text(); }
    // Opens the panel and the box; the box's animation ends and pays.
    int collect() {
        // The result is a difference, so a test can collect at any balance. FreeGiftAnimEnd() is
        // called directly, so no frames have to run for the animation.
        const int before = s.core->money;
        s.gift->OpenFreeGiftPanel();
        s.gift->FreeGiftButton();
        s.gift->FreeGiftAnimEnd();
        return s.core->money - before;
    }
    // Seconds from now to the stored due time.
    double storedWait() const {
        // Needs a due time that is stored and readable, since both lookups are dereferenced
        // unchecked: call it after a gift was paid. The result is positive while the gift lies
        // ahead.
        const auto due = engine::DateTime::fromPackedText(*w->prefs().getString("next_fg_time"), clock->zone());
        return due->secondsSince(clock->now());
    }
    // A new process on the same store (and clock): a fresh world, the same preferences.
    void restart() {
        // The copy is made while the old world still exists, because that world holds the
        // preferences. An entry is either an int or a text; std::get would throw on another kind.
        auto prefs = std::make_unique<engine::MemoryPreferences>();
        for (const auto& [key, value] : w->prefs().values()) {
            if (auto* i = std::get_if<std::int32_t>(&value)) prefs->setInt(key, *i);
            else prefs->setString(key, std::get<std::string>(value));
        }
        // Read before the old world is replaced, as the clock pointer refers to that world's
        // clock.
        const engine::DateTime now = clock->now();
        // Statics survive the swap of worlds, which they would not do in a really new process.
        resetStatics();
        w = makeWorld();
        // Has to precede start(), which loads the game's state from these preferences.
        w->setPreferences(std::move(prefs));
        clock = &manualClock(*w);
        clock->set(now);
        start();
    }
};

TEST_F(FreeGift, FirstLaunchShowsTheGiftAndPayingWaitsTheFirstEntry) {
    // With 50 in hand, a gift of 50 to 89 always lifts the balance to at least the 100 that a draw
    // costs.
    w->prefs().setInt("money", 50);
    start();
    EXPECT_TRUE(buttonShown());
    EXPECT_FALSE(countdownShown());
    EXPECT_FALSE(w->prefs().hasKey("next_fg_time")) << "nothing stored until the first gift";
    EXPECT_TRUE(s.gift->pnl_free_gift->activeSelf() == false);
    s.gift->OpenFreeGiftPanel();
    EXPECT_TRUE(s.gift->pnl_free_gift->activeSelf());
    EXPECT_TRUE(s.gift->btn_free_gift_get->activeSelf());
    EXPECT_FALSE(s.gift->btn_free_gift_continue->activeSelf());
    s.gift->FreeGiftButton();
    EXPECT_TRUE(s.gift->img_free_gift->getComponent<engine::Animator>()->playing("go"));
    EXPECT_EQ(s.core->money, 50) << "the box pays when its animation ends";
    s.gift->FreeGiftAnimEnd();
    // The amount is drawn at random, so the test reads it back and checks the label, the balance
    // and the stored money against it.
    const int amount = s.gift->free_gift_amount;
    EXPECT_GE(amount, 50);
    EXPECT_LE(amount, 89);
    EXPECT_EQ(s.gift->t_free_gift_money->text(), "+" + std::to_string(amount));
    EXPECT_EQ(s.core->money, 50 + amount);
    EXPECT_EQ(w->prefs().getInt("money"), 50 + amount);
    EXPECT_TRUE(s.core->btn_get_new_car->activeSelf()) << "100 to 139: the draw is offered";
    EXPECT_FALSE(s.gift->img_free_gift->activeSelf());
    EXPECT_TRUE(s.gift->img_free_gift_money->activeSelf());
    EXPECT_TRUE(s.gift->btn_free_gift_continue->activeSelf());
    EXPECT_NEAR(storedWait(), 5 * 60, 1e-6);
    // This count picks the next wait: after one gift the second entry of the schedule is due.
    EXPECT_EQ(w->prefs().getInt("free_gift_no"), 1);
    EXPECT_FALSE(buttonShown());
    EXPECT_TRUE(countdownShown());
    s.gift->CloseFreeGiftPanel();
    EXPECT_FALSE(s.gift->pnl_free_gift->activeSelf());
}

TEST_F(FreeGift, ReducedMotionOpensTheBoxWithoutItsShaking) {
    // The game's box shakes on "go" and opens on "open"; with reduced motion the button plays its
    // "still" opening instead. A box without a still opening of its own plays "go" either way.
    struct Case { bool reduced; bool hasStill; const char* plays; };
    const Case cases[] = {{false, true, "go"}, {true, true, "still"}, {true, false, "go"}};
    for (const Case& c : cases) {
        resetStatics();
        w = makeWorld();
        clock = &manualClock(*w);
        start();
        auto& anim = *s.gift->img_free_gift->getComponent<engine::Animator>();
        // The fixture's box has no "still" clip of its own, so the test adds one where the case
        // asks for it.
        if (c.hasStill) anim.addClip("still", engine::UiClip::scalePop(1.0f, 0.3f));
        // Set after start() and before the press, so the button has to respect a setting changed
        // during the game.
        game::AccessibilitySettings::of(*w).set(game::AccessibilitySettings::Setting::ReducedMotion, c.reduced,
                                                w->prefs());
        s.gift->OpenFreeGiftPanel();
        s.gift->FreeGiftButton();
        EXPECT_TRUE(anim.playing(c.plays)) << c.reduced << c.hasStill;
    }
}

TEST_F(FreeGift, TheAmountIsAlwaysFrom50To89) {
    start();
    std::set<int> seen;
    // There are 40 possible amounts, so 300 rounds give each about seven turns if they come up
    // evenly, enough to expect both ends.
    for (int i = 0; i < 300; ++i) {
        s.gift->FreeGiftAnimEnd();
        seen.insert(s.gift->free_gift_amount);
    }
    // A std::set is sorted, so checking its first and last element bounds all the amounts between
    // them.
    EXPECT_EQ(*seen.begin(), 50);
    EXPECT_EQ(*seen.rbegin(), 89);
}

TEST_F(FreeGift, TheScheduleRunsOnTheWallClockAcrossRestarts) {
    start();
    // The fourth wait repeats the third, which shows that the schedule stays on its last entry.
    const double waits[] = {5, 30, 120, 120};
    for (double minutes : waits) {
        SCOPED_TRACE(minutes);
        ASSERT_TRUE(buttonShown());
        EXPECT_GT(collect(), 0);
        EXPECT_NEAR(storedWait(), minutes * 60, 1e-6);
        // Closed for a while: a second short of the wait nothing is due, even after a restart.
        clock->advanceSeconds(minutes * 60 - 1);
        restart();
        EXPECT_FALSE(buttonShown());
        EXPECT_TRUE(countdownShown());
        EXPECT_EQ(countdown(), "00:00:01");
        // One second was left, so this lands half a second past the due time; the button changes
        // only when a frame runs.
        clock->advanceSeconds(1.5);
        frames(*w, 1);
        EXPECT_TRUE(buttonShown()) << "the due time passed while the game ran";
    }
    EXPECT_EQ(w->prefs().getInt("free_gift_no"), 4);
}

TEST_F(FreeGift, TheCountdownShowsHoursMinutesAndSeconds) {
    start();
    // 3725 seconds are 1 hour (3600), 2 minutes (120) and 5 seconds.
    w->prefs().setString("next_fg_time", clock->now().addSeconds(3725, clock->zone()).toPackedText());
    // The key was written after start(), so the manager is told to look at it again.
    s.gift->ShouldFreeGiftBeShown();
    frames(*w, 1);
    EXPECT_EQ(countdown(), "01:02:05");
    EXPECT_EQ(countdown(), game::HelperTools::timeStringHMS(3725));
    clock->advanceSeconds(3600);
    frames(*w, 1);
    EXPECT_EQ(countdown(), "00:02:05");
}

// The comparison is strict: a gift is due only once the clock has passed the stored time, not when
// both are equal.
TEST_F(FreeGift, AtTheDueInstantTheCheckStillWaitsAndTheNextFrameShowsTheButton) {
    w->prefs().setString("next_fg_time", clock->now().toPackedText());
    start();
    EXPECT_FALSE(buttonShown());
    EXPECT_TRUE(countdownShown());
    clock->advanceSeconds(0.0125);
    frames(*w, 1);
    EXPECT_TRUE(buttonShown());
}

TEST_F(FreeGift, StoredValuesThatCannotBeRightReadAsTheirDefaultsWithOneLogLine) {
    struct Case { const char* text; bool due; };
    const Case cases[] = {{"soon", true}, {"", true}, {"-1", true}, {"12 34", true},
                          {"99999999999999999999", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        resetStatics();
        w = makeWorld();
        clock = &manualClock(*w);
        w->prefs().setString("next_fg_time", c.text);
        start();
        s.gift->btn_show_free_gift->parent()->setActive(false); // checks now run every frame
        // Five checks of the same bad text must leave one log line, not five.
        frames(*w, 5);
        s.gift->btn_show_free_gift->parent()->setActive(true);
        EXPECT_EQ(buttonShown(), c.due);
        EXPECT_EQ(logCount("\"next_fg_time\""), 1);
        EXPECT_FALSE(s.gift->scheduledText().has_value());
    }
    // A number instead of the text, and a count below 0.
    resetStatics();
    w = makeWorld();
    clock = &manualClock(*w);
    // The key exists but holds the wrong kind, which must count as no due time.
    w->prefs().setInt("next_fg_time", 5);
    w->prefs().setInt("free_gift_no", -3);
    start();
    EXPECT_TRUE(buttonShown());
    EXPECT_EQ(s.gift->free_gift_no, 0);
    EXPECT_EQ(logCount("\"free_gift_no\" -3"), 1);
    collect();
    EXPECT_NEAR(storedWait(), 5 * 60, 1e-6) << "counted from 0: the first wait";
}

TEST_F(FreeGift, PastTheLastWaitTheLastRepeatsAndNoWaitsMeansNoWait) {
    // 17 lies far beyond the end of the schedule, so the index has to stop at the last entry.
    w->prefs().setInt("free_gift_no", 17);
    start();
    collect();
    EXPECT_NEAR(storedWait(), 120 * 60, 1e-6);
    s.gift->free_gift_time_seq.clear();
    collect();
    EXPECT_NEAR(storedWait(), 0, 1e-6);
    // 17 plus the two gifts collected here; the count keeps rising even with an empty schedule.
    EXPECT_EQ(w->prefs().getInt("free_gift_no"), 19);
}

TEST_F(FreeGift, TheGameOverScreenChecksTheGift) {
    start();
    collect();
    s.core->GameReady(); // hides the title and with it the gift button and the countdown
    s.core->GameStart();
    // Collecting hid the button, so only a new check at game over can bring it back.
    w->prefs().deleteKey("next_fg_time"); // as if a gift were due
    s.core->GameOver();
    // The screen comes after some frames; the limit of 400 keeps a failure from looping forever.
    for (int i = 0; i < 400 && !s.core->pnl_gameover->activeSelf(); ++i) w->runFrame(kFrame);
    ASSERT_TRUE(s.core->pnl_gameover->activeSelf());
    EXPECT_TRUE(buttonShown());
}

} // namespace
