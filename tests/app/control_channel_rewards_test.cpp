// Between rounds, as the player meets it through the control channel: the gift clock after a
// clock that was far ahead, awards whose return never comes, the back key on the panels over the
// title, the get-new-car notice after every change, the draw's price and prize saved together,
// and a gift count at its limit.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "ControlFixture.h"
#include "engine/core/WallClock.h"

namespace {

using Json = ControlFixture::Json;

// The tests' wall clock starts here (HeadlessOptions).
constexpr const char* kNow = "2026-12-23T10:00:00";
// The game's waits between gifts end at two hours.
constexpr double kLongestWait = 120 * 60;
constexpr double kDay = 24 * 3600;

// The packed due time `ahead` seconds after the tests' start, as the game stores it.
std::string dueIn(double ahead) {
    engine::SystemTimeZone zone;
    return engine::DateTime::parseLocal(kNow, zone)->addSeconds(ahead, zone).toPackedText();
}

// Every car owned except those listed.
Json ownedExcept(Json prefs, std::initializer_list<int> locked, int cars = 10) {
    for (int k = 1; k <= cars; ++k)
        if (std::find(locked.begin(), locked.end(), k) == locked.end()) prefs["item" + std::to_string(k)] = 1;
    return prefs;
}

class Rewards : public ControlFixture {
protected:
    // Opens the gift on the title and waits for the box to pay.
    void takeGift() {
        expectOk("click btn_show_free_gift");
        expectOk("click btn_free_gift_get");
        expectOk("frames 80");
        ASSERT_TRUE(shown(state(), "btn_free_gift_continue"));
        expectOk("click btn_free_gift_continue");
        expectOk("frames 1");
    }
};

// A gift taken while the clock was far ahead must not lock the gift once the clock is right.
TEST_F(Rewards, AGiftDueFurtherAheadThanAnyWaitIsDueNow) {
    struct Case {
        const char* what;
        double ahead;
        bool due;
        const char* countdown;
    };
    const Case cases[] = {
        {"within the longest wait", kLongestWait - 60, false, "01:59:00"},
        {"at the longest wait and a day", kLongestWait + kDay, false, "26:00:00"},
        {"a second past that", kLongestWait + kDay + 1, true, nullptr},
        {"72 years ahead", 72 * 365.25 * kDay, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startWith(Json{{"money", 0}, {"launches", 10}, {"free_gift_no", 1}, {"next_fg_time", dueIn(c.ahead)}});
        Json s = state();
        EXPECT_EQ(shown(s, "btn_show_free_gift"), c.due);
        EXPECT_EQ(shown(s, "t_next_free_gift_in"), !c.due);
        EXPECT_EQ(sessionLogged("is further ahead than any wait; the free gift counts as due"), c.due);
        if (c.countdown) {
            EXPECT_EQ(uiEntry(s, "t_next_free_gift_in")["text"], c.countdown);
        }
        if (c.due) {
            // Taken now, the next one waits the schedule's second wait from now.
            takeGift();
            s = state();
            EXPECT_EQ(s["game"]["free_gift_no"], 2);
            EXPECT_EQ(uiEntry(s, "t_next_free_gift_in")["text"], "00:30:00");
        }
        quit();
    }
}

// The count of gifts stops at its limit (only a hand-edited file gets there) and the last wait
// goes on repeating.
TEST_F(Rewards, TheGiftCountStopsAtItsLimit) {
    startWith(Json{{"money", 0}, {"free_gift_no", INT_MAX}});
    takeGift();
    Json s = state();
    EXPECT_EQ(s["game"]["free_gift_no"], INT_MAX);
    EXPECT_EQ(s["prefs"]["free_gift_no"], INT_MAX);
    EXPECT_EQ(uiEntry(s, "t_next_free_gift_in")["text"], "02:00:00");
    quit();
    ASSERT_TRUE(launch());
    EXPECT_EQ(state()["game"]["free_gift_no"], INT_MAX);
}

// On the desktop an opened address or a finished share is the trip's return: paid at once,
// without waiting for a resume that never comes.
TEST_F(Rewards, ADesktopTripPaysWhenTheAddressIsOpenedOrTheShareDone) {
    for (const char* award : {"award_visit", "award_rate", "award_share"}) {
        SCOPED_TRACE(award);
        start(10);
        expectOk(std::string("click ") + award);
        expectOk("frames 1");
        const Json s = state();
        EXPECT_TRUE(shown(s, "pnl_confirm"));
        EXPECT_EQ(uiEntry(s, "t_award")["text"], "+ 50");
        EXPECT_EQ(s["game"]["money"], 60);
        EXPECT_EQ(s["prefs"]["money"], 60);
        EXPECT_FALSE(s["prefs"].contains("award_pending")) << "paid, so no longer owed";
        EXPECT_EQ(s["game"]["to_be_awarded"], 0);
        expectOk("click btn_confirm_ok");
        expectOk("app pause");
        expectOk("app resume");
        EXPECT_EQ(state()["game"]["money"], 60) << "paid once";
        quit();
    }
}

// A trip whose return never reaches the game (it ended while away) is paid at the next launch,
// once.
TEST_F(Rewards, AnAwardOwedWhenTheGameEndedIsPaidAtTheNextLaunch) {
    startWith(Json{{"money", 30}, {"launches", 10}});
    expectOk("click award_rate");
    EXPECT_EQ(savedPrefs()["award_pending"], 50) << "owed, in the same save as the button's use";
    EXPECT_EQ(savedPrefs()["award_rate"], 1);
    quit(); // before the frame that would have brought the return
    EXPECT_EQ(savedPrefs()["money"], 30);

    ASSERT_TRUE(launch());
    Json s = state();
    EXPECT_TRUE(shown(s, "pnl_confirm"));
    EXPECT_EQ(uiEntry(s, "t_award")["text"], "+ 50");
    EXPECT_EQ(s["game"]["money"], 80);
    EXPECT_FALSE(shown(s, "award_rate"));
    EXPECT_TRUE(shown(s, "pnl_to_go")) << "80: still 20 to go";
    EXPECT_EQ(uiEntry(s, "t_money_to_go")["text"], "20");
    quit();
    EXPECT_EQ(savedPrefs()["money"], 80);
    EXPECT_FALSE(savedPrefs().contains("award_pending"));

    ASSERT_TRUE(launch());
    s = state();
    EXPECT_FALSE(shown(s, "pnl_confirm")) << "paid once";
    EXPECT_EQ(s["game"]["money"], 80);
}

// The topmost panel owns the back key: it goes back on that panel and the exit question never
// opens hidden under it.
TEST_F(Rewards, TheBackKeyGoesBackOnThePanelOverTheTitle) {
    struct Case {
        const char* panel;
        std::vector<std::string> open;
        std::vector<std::string> closed; // hidden after the back key
    };
    const Case cases[] = {
        {"pnl_shop", {"click btn_shop"}, {"pnl_shop"}},
        {"pnl_getnewcar", {"click btn_get_new_car"}, {"pnl_getnewcar", "pnl_shop"}},
        {"pnl_free_gift", {"click btn_show_free_gift"}, {"pnl_free_gift"}},
        {"pnl_confirm", {"click award_visit", "frames 1"}, {"pnl_confirm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        start(150);
        for (const auto& line : c.open) expectOk(line);
        ASSERT_TRUE(shown(state(), c.panel));
        backKey();
        Json s = state();
        for (const auto& p : c.closed) EXPECT_FALSE(shown(s, p)) << p;
        EXPECT_FALSE(shown(s, "pnl_exit"));
        EXPECT_TRUE(shown(s, "pnl_start"));
        // On the bare title the back key still asks whether to leave.
        backKey();
        EXPECT_TRUE(shown(state(), "pnl_exit"));
        quit();
    }
}

// The consent question over the title keeps the back key from the exit question under it.
TEST_F(Rewards, TheBackKeyUnderTheConsentQuestionAsksNothingElse) {
    startWith(Json{{"money", 0}}, false, false);
    ASSERT_TRUE(shown(state(), "gdprpopup"));
    backKey();
    Json s = state();
    EXPECT_TRUE(shown(s, "gdprpopup")) << "it wants an answer";
    EXPECT_FALSE(shown(s, "pnl_exit"));
    expectOk("click btn_consent_personalised");
    s = state();
    EXPECT_FALSE(shown(s, "gdprpopup"));
    EXPECT_FALSE(shown(s, "pnl_exit")) << "nothing was waiting under it";
}

// While the draw spins or the gift box opens the back key does nothing (what is under the panel
// does not hear it either); after the reveal it leaves the draw.
TEST_F(Rewards, TheBackKeyWaitsForTheSpinAndTheOpeningBox) {
    start(150);
    expectOk("click btn_get_new_car");
    expectOk("click btn_win_new_car");
    expectOk("frames 20");
    backKey();
    Json s = state();
    EXPECT_TRUE(shown(s, "pnl_getnewcar"));
    EXPECT_FALSE(shown(s, "pnl_exit"));
    expectOk("frames 160");
    s = state();
    ASSERT_TRUE(shown(s, "btn_play_new_car")) << "revealed";
    backKey();
    s = state();
    EXPECT_FALSE(shown(s, "pnl_getnewcar"));
    EXPECT_FALSE(shown(s, "pnl_shop"));
    EXPECT_FALSE(shown(s, "pnl_exit"));
    EXPECT_TRUE(shown(s, "pnl_start"));
    EXPECT_EQ(s["game"]["character"], s["prefs"]["selected_item"]) << "left like the back button: the prize applied";

    expectOk("click btn_show_free_gift");
    expectOk("click btn_free_gift_get");
    const int before = state()["game"]["money"];
    backKey();
    s = state();
    EXPECT_TRUE(shown(s, "pnl_free_gift")) << "the box is opening";
    EXPECT_FALSE(shown(s, "pnl_exit"));
    expectOk("frames 80");
    s = state();
    EXPECT_GT(s["game"]["money"].get<int>(), before) << "paid as the box opened";
    backKey();
    EXPECT_FALSE(shown(state(), "pnl_free_gift"));
}

// The get-new-car button and the "to go" notice follow every change of money and ownership, and
// with every car owned neither shows.
TEST_F(Rewards, TheGetNewCarNoticeFollowsEveryChange) {
    struct Case {
        const char* what;
        Json prefs;
        std::vector<std::string> steps;
        bool button;
        bool toGo;
        int money;
    };
    const Case cases[] = {
        {"an award lifts 60 to 110", Json{{"money", 60}}, {"click award_visit", "frames 1"}, true, false, 110},
        {"a gift lifts 60 past 100", Json{{"money", 60}},
         {"click btn_show_free_gift", "click btn_free_gift_get", "frames 80", "click btn_free_gift_continue"}, true,
         false, -1},
        {"a purchase leaves 50", Json{{"money", 300}}, {"click btn_shop", "click item_shop_button#2/btn_buy",
                                                        "click btn_close_shop"}, false, true, 50},
        {"a purchase of the last locked car", ownedExcept(Json{{"money", 300}}, {2}),
         {"click btn_shop", "click item_shop_button#2/btn_buy", "click btn_close_shop"}, false, false, 50},
        {"every car owned, little money", ownedExcept(Json{{"money", 40}}, {}), {}, false, false, 40},
        {"every car owned, money for a draw", ownedExcept(Json{{"money", 500}}, {}), {}, false, false, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startWith(c.prefs);
        for (const auto& line : c.steps) expectOk(line);
        const Json s = state();
        if (c.money >= 0) {
            EXPECT_EQ(s["game"]["money"], c.money);
        }
        EXPECT_EQ(shown(s, "btn_get_new_car"), c.button);
        EXPECT_EQ(shown(s, "pnl_to_go"), c.toGo);
        if (c.toGo) {
            EXPECT_EQ(uiEntry(s, "t_money_to_go")["text"], std::to_string(100 - c.money));
        }
        quit();
    }
}

// The draw's price and its prize are saved together at the reveal: a game that ends during the
// spin keeps its 100 and loses no car.
TEST_F(Rewards, TheDrawSavesItsPriceWithItsPrize) {
    startWith(Json{{"money", 150}, {"launches", 10}});
    expectOk("click btn_get_new_car");
    expectOk("click btn_win_new_car");
    expectOk("frames 20");
    EXPECT_EQ(state()["game"]["money"], 50) << "the display shows the price gone";
    EXPECT_EQ(savedPrefs()["money"], 150);
    quit(); // during the spin
    Json saved = savedPrefs();
    EXPECT_EQ(saved["money"], 150);
    for (int k = 2; k <= 10; ++k) EXPECT_FALSE(saved.contains("item" + std::to_string(k))) << k;

    ASSERT_TRUE(launch());
    EXPECT_EQ(state()["game"]["money"], 150);
    expectOk("click btn_get_new_car");
    expectOk("click btn_win_new_car");
    expectOk("frames 170");
    const Json s = state();
    ASSERT_TRUE(shown(s, "btn_play_new_car"));
    quit();
    saved = savedPrefs();
    EXPECT_EQ(saved["money"], 50);
    const int prize = s["prefs"]["selected_item"];
    EXPECT_EQ(saved["selected_item"], prize);
    EXPECT_EQ(saved["item" + std::to_string(prize)], 1);
}

} // namespace
