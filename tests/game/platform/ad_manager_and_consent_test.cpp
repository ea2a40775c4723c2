/*
 * Checks when the game asks for interstitials and how the consent popup is offered, answered and
 * held. The advertising tests count the requests that reach the fixture's service. The consent
 * tests build a bare scene with the component and its popup, run frames past the one-second wait
 * and then call the answer methods directly. What the component does at start depends on the
 * stored "opened" mark and on whether the service already has a recorded consent.
 */
#include "game/GameFixture.h"
#include "game/platform/gdprshowing.h"

using namespace gametest;

namespace {

class Ads : public GameTest {};

TEST_F(Ads, ASecondManagerRemovesItselfAndTheFirstStaysAcrossLoads) {
    auto w = makeWorld();
    w->registerScene("a", [](engine::World& wd) { wd.createObject("AdManager").addComponent<game::AdManager>(); });
    w->loadScene("a");
    auto* first = game::AdManager::Instance.get();
    ASSERT_NE(first, nullptr);
    // The first manager survives this load while the scene creates another one, so for a moment
    // there are two; the newcomer has to give way.
    w->loadScene("a");
    frames(*w, 1);
    EXPECT_EQ(game::AdManager::Instance.get(), first);
    EXPECT_EQ(w->findAllNamed("AdManager").size(), 1u);
}

TEST_F(Ads, EveryScreenChangeThatShouldAsksForOneInterstitial) {
    auto w = makeWorld();
    auto g = MiniGame::load(*w);
    frames(*w, 1);
    using Op = void (game::GameCore::*)();
    // RestartGame has to stay last: it loads the scene again, and g.core could not be used for a
    // further call.
    const Op ops[] = {&game::GameCore::GamePause, &game::GameCore::GameExitPopUp, &game::GameCore::GoCredits,
                      &game::GameCore::RestartGame};
    int expected = 0;
    for (Op op : ops) {
        (g.core->*op)();
        // Raising the expected count by one per call catches both a missing request and a doubled
        // one.
        EXPECT_EQ(ads(*w).interstitials, ++expected);
    }
    // And nothing else asks. The restart loaded the scene again: its controller is a new one.
    frames(*w, 1);
    auto* core = game::GameCore::instance.get();
    ASSERT_NE(core, nullptr);
    core->GameResume();
    core->CloseCredits();
    EXPECT_EQ(ads(*w).interstitials, expected);
}

class Consent : public GameTest {
protected:
    struct Scene {
        game::gdprshowing* consent;
        engine::SceneObject* popup;
    };
    Scene build(engine::World& w) {
        Scene s{};
        auto& o = w.createObject("Consent");
        // The fields are filled in after the component is added but before any frame runs, so they
        // are in place when its start needs them.
        s.consent = &o.addComponent<game::gdprshowing>();
        s.popup = &w.createObject("gdprpopup");
        s.consent->gdprpopup = s.popup;
        s.consent->privacy_policy_url = "https://example.test/privacy";
        return s;
    }
};

TEST_F(Consent, FirstLaunchOffersThePopupAfterOneSecondAndMarksItOffered) {
    auto w = makeWorld();
    auto s = build(*w);
    w->runFrame(kFrame);
    EXPECT_FALSE(s.popup->activeSelf());
    // Not marked during the wait, so a player who leaves within the first second is offered the
    // popup again at the next launch.
    EXPECT_FALSE(w->prefs().hasKey("opened"));
    const int saves = w->prefs().saveCount();
    // 85 frames of 12.5 ms make 1.0625 seconds.
    frames(*w, 85); // a little over a second
    EXPECT_TRUE(s.popup->activeSelf());
    EXPECT_EQ(w->prefs().getInt("opened"), 1);
    EXPECT_EQ(w->prefs().saveCount(), saves); // written without a save of its own
}

TEST_F(Consent, ChoicesRecordInitialiseStoreAndHide) {
    struct Case { bool personalised; int stored; };
    for (const Case c : {Case{true, 0}, Case{false, 1}}) {
        auto w = makeWorld();
        auto s = build(*w);
        frames(*w, 90);
        c.personalised ? s.consent->personalized() : s.consent->nonpersonalized();
        EXPECT_EQ(ads(*w).consent, c.personalised);
        EXPECT_EQ(ads(*w).initialised, 1);
        // The stored number is the reverse of the consent flag: 0 stands for personalised and 1
        // for not personalised.
        EXPECT_EQ(w->prefs().getInt("PA#1"), c.stored);
        EXPECT_FALSE(s.popup->activeSelf());
    }
}

TEST_F(Consent, LaterLaunchWithConsentInitialisesAtOnceAndKeepsThePopupHidden) {
    auto w = makeWorld();
    // Both are needed for this path: the recorded consent allows initialising at once, and the
    // "opened" mark keeps the popup from being offered.
    ads(*w).consent = true;
    w->prefs().setInt("opened", 1);
    auto s = build(*w);
    w->runFrame(kFrame);
    EXPECT_EQ(ads(*w).initialised, 1);
    frames(*w, 100);
    EXPECT_FALSE(s.popup->activeSelf());
}

TEST_F(Consent, HoldsTheRoundWhileShownAndKeepsAPauseThePlayerChose) {
    // The answer, and whether the player paused (the pause screen up, time scale 0) under the popup.
    struct Case { bool personalised; bool pausedUnder; float after; };
    for (const Case c : {Case{true, false, 1.0f}, Case{false, false, 1.0f}, Case{true, true, 0.0f}}) {
        auto w = makeWorld();
        auto s = build(*w);
        auto& pause = w->createObject("pnl_pause");
        pause.setActive(false);
        s.consent->pnl_pause = &pause;
        frames(*w, 90);
        ASSERT_TRUE(s.popup->activeSelf());
        EXPECT_EQ(w->time().timeScale(), 0.0f) << "the round stands under the popup";
        // Time is compared exactly, since at time scale 0 the 40 frames must add nothing at all.
        const double t = w->time().time();
        frames(*w, 40);
        EXPECT_EQ(w->time().time(), t) << "no scaled time passes under the popup";
        if (c.pausedUnder) {
            // The popup already holds the time scale at 0, so the number cannot show that the
            // player paused too. The visible pause screen makes the difference, and the answer
            // then leaves the scale at 0.
            pause.setActive(true);
            w->time().setTimeScale(0);
        }
        c.personalised ? s.consent->personalized() : s.consent->nonpersonalized();
        EXPECT_EQ(w->time().timeScale(), c.after) << "paused under the popup: " << c.pausedUnder;
        // A second answer (a double tap) changes nothing more.
        s.consent->personalized();
        EXPECT_EQ(w->time().timeScale(), c.after);
    }
}

TEST_F(Consent, APauseBeforeThePopupDelaysItAndAPopupNotOfferedHoldsNothing) {
    auto w = makeWorld();
    auto s = build(*w);
    w->runFrame(kFrame);
    w->time().setTimeScale(0); // the player paused in the first second
    // 200 frames would be 2.5 seconds, well past the wait, if game time were running.
    frames(*w, 200);
    EXPECT_FALSE(s.popup->activeSelf()) << "the wait runs on game time";
    w->time().setTimeScale(1);
    frames(*w, 90);
    EXPECT_TRUE(s.popup->activeSelf());
    EXPECT_EQ(w->time().timeScale(), 0.0f);

    auto later = makeWorld();
    // Marked as offered but without a recorded consent: no popup comes up, and so the time scale
    // must stay at 1.
    later->prefs().setInt("opened", 1);
    auto t = build(*later);
    frames(*later, 100);
    EXPECT_FALSE(t.popup->activeSelf());
    EXPECT_EQ(later->time().timeScale(), 1.0f);
}

TEST_F(Consent, PrivacyPolicyOpensItsAddress) {
    auto w = makeWorld();
    auto s = build(*w);
    s.consent->privacypolicy();
    // The fixture's application collects the addresses it is asked to open, so exactly one request
    // is expected.
    EXPECT_EQ(app(*w).urls, (std::vector<std::string>{"https://example.test/privacy"}));
}

} // namespace
