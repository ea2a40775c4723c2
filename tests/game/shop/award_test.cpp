// The awards: used once, paid once when the game resumes after the trip; the video reward.
#include "game/ShopFixture.h"
#include "game/flow/GlobalVars.h"
#include "game/replay/PlayMode.h"
#include "game/shop/Award.h"
#include "game/shop/AwardConfirm.h"

using namespace gametest;

namespace {

class Awards : public ShopTest {
protected:
    // Builds an award the way the scene would hold it. The object's name matters: it is also the
    // preferences key that marks the award as used, so two awards in one test need different
    // names. The amount and the label are set after the component is added, so the first
    // activation has neither.
    game::Award& addAward(const char* name, int money) {
        auto& o = w->createObject(name);
        auto& a = o.addComponent<game::Award>();
        a.money = money;
        a.t_text = &w->createObject(std::string(name) + "_money", &o).addComponent<engine::UiText>();
        // Activated again so that its text is written.
        o.setActive(false);
        o.setActive(true);
        return a;
    }
    // The resume is only queued; the frame after it delivers it, so a payment can be checked as
    // soon as this returns.
    void resume() {
        w->queueResume();
        frames(*w, 1);
    }
    // Reads the component of the scene that start() built, so it does not serve after a loadScene.
    bool confirmShown() const { return s.awards->pnl_confirm->activeSelf(); }
};

TEST_F(Awards, AnAwardShowsItsAmountAndHidesForGoodOnceUsed) {
    // Stored before addAward, because the award looks for its key when it is activated.
    w->prefs().setInt("award_rate", 7); // any value counts
    start();
    auto& used = addAward("award_rate", 50);
    EXPECT_EQ(used.t_text->text(), "+ 50") << "written before it hides";
    EXPECT_FALSE(used.object().activeSelf());
    auto& fresh = addAward("award_visit", 30);
    EXPECT_TRUE(fresh.object().activeSelf());
    fresh.UseAward();
    EXPECT_FALSE(fresh.object().activeSelf());
    EXPECT_EQ(w->prefs().getInt("award_visit"), 1);
    EXPECT_EQ(s.awards->to_be_awarded, 30);
    EXPECT_FALSE(w->prefs().hasKey("award_share")) << "each award has its own key";
}

TEST_F(Awards, ATripPaysOnceWhenTheGameResumes) {
    w->prefs().setInt("money", 10);
    start();
    auto& rate = addAward("award_rate", 50);
    rate.UseAward();
    s.awards->RateForMoney();
    EXPECT_EQ(app(*w).urls.back(), "market://details?id=" + w->app().bundleIdentifier());
    // So far the 50 is only owed: UseAward put it in to_be_awarded, and the resume will add it to
    // the stored 10, giving 60.
    EXPECT_FALSE(confirmShown()) << "paid on the return, not on the way out";
    resume();
    EXPECT_TRUE(confirmShown());
    EXPECT_EQ(s.awards->t_award->text(), "+ 50");
    EXPECT_EQ(s.core->money, 60);
    EXPECT_EQ(w->prefs().getInt("money"), 60);
    EXPECT_EQ(game::GlobalVars::award, 50);
    EXPECT_EQ(s.awards->to_be_awarded, 0);
    s.awards->CloseConfirm();
    EXPECT_FALSE(confirmShown());

    // A pause and resume without a trip, and a later trip with no award used, pay nothing.
    resume();
    // This trip leaves the game too, but to_be_awarded is 0 by now, so the resume has nothing to
    // pay.
    s.awards->OpenURL("https://example.org/");
    EXPECT_EQ(app(*w).urls.back(), "https://example.org/");
    resume();
    EXPECT_EQ(s.core->money, 60);
    EXPECT_FALSE(confirmShown());
}

// A scene load before the return pays what the old scene owed, once; the resume that comes
// later pays nothing more.
TEST_F(Awards, ASceneLoadBeforeTheReturnPaysWhatIsOwed) {
    w->prefs().setInt("money", 10);
    start();
    auto& rate = addAward("award_rate", 50);
    rate.UseAward();
    s.awards->RateForMoney();
    // The debt is also kept in the preferences, which outlive the scene whose to_be_awarded holds
    // it.
    EXPECT_EQ(w->prefs().getInt("award_pending"), 50);
    w->loadScene("game");
    frames(*w, 2);
    // The pointers in s belong to the old scene, so both components are looked up again.
    auto* core = game::GameCore::instance.get();
    auto* awards = w->findComponent<game::Awards>();
    ASSERT_NE(awards, s.awards) << "a new scene";
    EXPECT_EQ(core->money, 60);
    EXPECT_EQ(w->prefs().getInt("money"), 60);
    EXPECT_FALSE(w->prefs().hasKey("award_pending"));
    EXPECT_TRUE(awards->pnl_confirm->activeSelf());
    EXPECT_EQ(awards->t_award->text(), "+ 50");
    // Both ways of being paid are tried again. Had the key stayed, the second load would make it
    // 110.
    resume();
    w->loadScene("game");
    frames(*w, 2);
    EXPECT_EQ(game::GameCore::instance->money, 60) << "paid once";
}

// A replay or the demo plays on a copy of the preferences: an award owed is not paid there.
TEST_F(Awards, AReplayOrTheDemoLeavesWhatIsOwed) {
    for (const bool replay : {true, false}) {
        SCOPED_TRACE(replay ? "replay" : "demo");
        w->prefs().setInt("money", 10);
        w->prefs().setInt("award_pending", 50);
        // The mode is set before start(), since an owed award is paid as the scene comes up.
        auto& mode = game::PlayMode::of(*w);
        mode.replaying = replay;
        mode.demo = !replay;
        start();
        EXPECT_EQ(s.core->money, 10);
        EXPECT_FALSE(confirmShown());
        EXPECT_EQ(w->prefs().getInt("award_pending"), 50);
        mode = game::PlayMode{};
    }
}

TEST_F(Awards, ShareForMoneyGoesOutThroughTheSceneShare) {
    start();
    auto& share = addAward("award_share", 40);
    share.UseAward();
    s.awards->ShareForMoney();
    // The trip counts as begun even with nothing to share through, so the resume pays 0 + 40.
    EXPECT_TRUE(s.awards->was_away);
    EXPECT_TRUE(logHas("no share component")) << "this mini scene has none";
    resume();
    EXPECT_EQ(s.core->money, 40);
}

TEST_F(Awards, AwardConfirmShowsTheLatestAwardOnceItsKeyExists) {
    start();
    auto& rate = addAward("award_rate", 50);
    rate.UseAward();
    s.awards->RateForMoney();
    resume();
    auto& o = w->createObject("award_rate_thanks");
    auto& confirm = o.addComponent<game::AwardConfirm>();
    // It is given no amount of its own; the 50 comes from the payment just made.
    confirm.t_award = &o.addComponent<engine::UiText>();
    o.setActive(false);
    o.setActive(true);
    EXPECT_EQ(confirm.t_award->text(), "") << "no key of that name";
    o.setName("award_rate");
    o.setActive(false);
    o.setActive(true);
    EXPECT_EQ(confirm.t_award->text(), "+ 50");
}

TEST_F(Awards, TestEarnPaysTwentyInTheNextFrame) {
    // 85 is too little for the draw and 85 + 20 = 105 is enough, so the draw's button also shows
    // that the payment refreshed it.
    w->prefs().setInt("money", 85);
    start();
    s.core->ResolveGetNewCar();
    ASSERT_FALSE(s.core->btn_get_new_car->activeSelf());
    s.core->TestEarn();
    frames(*w, 1);
    EXPECT_TRUE(confirmShown());
    EXPECT_EQ(s.awards->t_award->text(), "+ 20");
    EXPECT_EQ(s.core->money, 105);
    EXPECT_EQ(w->prefs().getInt("money"), 105);
    EXPECT_TRUE(s.core->btn_get_new_car->activeSelf());
    // A flag left raised would pay 20 in each of these frames, ending at 165.
    frames(*w, 3);
    EXPECT_EQ(s.core->money, 105) << "once per raising of the flag";
}

} // namespace
