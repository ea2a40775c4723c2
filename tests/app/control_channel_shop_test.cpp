// The control channel between rounds: target paths, drags, rects and pictures in the state, and
// one scripted pass through the shop and the rewards (earn, buy, draw, gift, award).
#include <gtest/gtest.h>

#include <string>

#include "ControlFixture.h"

namespace {

using ControlShop = ControlFixture;
using Json = ControlFixture::Json;

TEST_F(ControlShop, TargetPathsDragsRectsAndPictures) {
    start(0);
    Json s = state();
    // Rects are window pixels from the top-left; the title's play button sits in the lower half.
    const Json play = uiEntry(s, "btn_play")["rect"];
    ASSERT_EQ(play.size(), 4u);
    EXPECT_GT(play[1].get<double>(), 480);
    // Play and the daily run side by side, the pair centred in the 540-wide window.
    const Json daily = uiEntry(s, "btn_daily")["rect"];
    EXPECT_NEAR(play[0].get<double>(), 540 - (daily[0].get<double>() + daily[2].get<double>()), 1);
    EXPECT_LT(play[0].get<double>() + play[2].get<double>(), daily[0].get<double>());
    EXPECT_EQ(uiEntry(s, "img_active_car")["image"], "car_1");
    EXPECT_EQ(uiEntry(s, "img_question_mark")["image"], "question_mark");
    EXPECT_TRUE(uiEntry(s, "pnl_shop_card")["image"].is_null()) << "a plain rectangle shows no picture";
    EXPECT_FALSE(uiEntry(s, "t_title").contains("image"));

    expectOk("click btn_shop");
    s = state();
    EXPECT_EQ(uiEntry(s, "item", 3)["image"], "car_3");
    EXPECT_EQ(uiEntry(s, "item_name", 3)["text"], "Fire Truck");
    // Paths: the K-th row, a child inside it; bad numbers and missing children say why.
    EXPECT_NE(error("click item_shop_button#11").find("no 11th active UI object named \"item_shop_button\" (10 found)"),
              std::string::npos);
    EXPECT_NE(error("click item_shop_button#0").find("counts from 1"), std::string::npos);
    EXPECT_NE(error("click item_shop_button#1/btn_buy").find("no active UI object named \"btn_buy\" inside"),
              std::string::npos)
        << "car 1 is owned";
    EXPECT_NE(error("press item_shop_button#8/btn_buy").find("clipped out of its scroll list's view"), std::string::npos);

    // A drag up the list scrolls it; the press on a row does not click.
    const Json list = uiEntry(s, "shop_list")["rect"];
    const double x = list[0].get<double>() + list[2].get<double>() / 2;
    const double top = list[1].get<double>() + 20;
    const double bottom = list[1].get<double>() + list[3].get<double>() - 20;
    const double rowY = uiEntry(s, "item_shop_button", 8)["rect"][1].get<double>();
    const std::string up = "drag " + std::to_string(x) + " " + std::to_string(bottom) + " " + std::to_string(x) + " " +
                           std::to_string(top) + " 8";
    const auto frame0 = session->world().time().frameCount();
    const Json a = send(up);
    ASSERT_TRUE(a["ok"].get<bool>()) << a.dump();
    EXPECT_EQ(a["frame"].get<std::uint64_t>(), frame0 + 9) << "N + 1 frames";
    EXPECT_NEAR(uiEntry(state(), "item_shop_button", 8)["rect"][1].get<double>(), rowY - (bottom - top), 1)
        << "the list follows the pointer";
    expectOk(up);
    const Json row8 = uiEntry(state(), "item_shop_button", 8)["rect"];
    const double centre = row8[1].get<double>() + row8[3].get<double>() / 2;
    EXPECT_TRUE(centre > top && centre < bottom) << "row 8 came up into view: " << centre;
    expectOk("press item_shop_button#8/btn_buy");
    expectOk("release");
    EXPECT_EQ(state()["game"]["money"], 0) << "the money is short: nothing bought";
    EXPECT_NE(error("drag 1 2 3").find("usage: drag"), std::string::npos);
    EXPECT_NE(error("drag 1 2 3 4 0").find("N is a whole number"), std::string::npos);
}

TEST_F(ControlShop, PathsAndDragsWorkInAWindowToo) {
    if (!start(300, true)) GTEST_SKIP() << "no display to open a window on";
    ASSERT_TRUE(session->windowed());
    expectOk("click btn_shop");
    Json s = state();
    const Json list = uiEntry(s, "shop_list")["rect"];
    const double x = list[0].get<double>() + list[2].get<double>() / 2;
    const double top = list[1].get<double>() + 20, bottom = list[1].get<double>() + list[3].get<double>() - 20;
    // Row 5 is measured before the drag, so its shift can be compared with the pointer's path.
    const double before = uiEntry(s, "item_shop_button", 5)["rect"][1];
    expectOk("drag " + std::to_string(x) + " " + std::to_string(bottom) + " " + std::to_string(x) + " " +
             std::to_string(top) + " 6");
    s = state();
    EXPECT_NEAR(uiEntry(s, "item_shop_button", 5)["rect"][1].get<double>(), before - (bottom - top), 1);
    expectOk("click item_shop_button#5/btn_buy");
    s = state();
    EXPECT_EQ(s["prefs"]["item5"], 1);
    // Car 5 costs 250: 300 - 250 = 50.
    EXPECT_EQ(s["game"]["money"], 50);
    EXPECT_EQ(uiEntry(s, "img_chosen")["image"], "car_5");
}

// Earn in a round, buy a car, draw one, collect the gift, take an award.
TEST_F(ControlShop, EarnBuyDrawGiftAndAward) {
    start(350);
    Json s = state();
    EXPECT_EQ(s["game"]["money"], 350);
    EXPECT_EQ(s["game"]["free_gift_no"], 0);
    EXPECT_TRUE(s["game"]["next_fg_time"].is_null());
    EXPECT_EQ(s["game"]["to_be_awarded"], 0);

    // Earn: the autopilot plays a round; the game-over screen stores what it picked up.
    expectOk("click btn_play");
    expectOk("click btn_how_to_play");
    expectOk("autopilot on");
    for (int i = 0; i < 300 && !state()["game"]["gameover"].get<bool>(); ++i) expectOk("frames 20");
    expectOk("autopilot off"); // before it presses play again
    for (int i = 0; i < 100 && !state()["game"]["gameover_shown"].get<bool>(); ++i) expectOk("frames 10");
    expectOk("frames 2");
    s = state();
    ASSERT_TRUE(s["game"]["gameover_shown"].get<bool>());
    const int earned = s["game"]["money"].get<int>() - 350;
    EXPECT_GT(earned, 0) << "this seed's round picks up money";
    EXPECT_EQ(s["prefs"]["money"], 350 + earned);
    expectOk("click btn_main_menu");
    expectOk("frames 2"); // the new scene's first frames

    // Buy car 2 (the second row is in view without scrolling).
    expectOk("click btn_shop");
    expectOk("click item_shop_button#2/btn_buy");
    s = state();
    EXPECT_EQ(s["game"]["money"], 100 + earned);
    EXPECT_EQ(s["prefs"]["item2"], 1);
    EXPECT_EQ(s["prefs"]["selected_item"], 2);
    EXPECT_EQ(s["game"]["unlocked_cars"], 2);
    EXPECT_EQ(uiEntry(s, "img_chosen")["image"], "car_2");
    expectOk("click btn_close_shop");
    s = state();
    EXPECT_EQ(s["game"]["character"], 2);
    EXPECT_EQ(uiEntry(s, "img_active_car")["image"], "car_2");

    // Draw: a hundred for one of the eight cars still locked.
    ASSERT_TRUE(shown(s, "btn_get_new_car"));
    expectOk("click btn_get_new_car");
    expectOk("click btn_win_new_car");
    s = state();
    EXPECT_FALSE(shown(s, "btn_win_new_car"));
    EXPECT_FALSE(shown(s, "btn_back_new_car"));
    EXPECT_EQ(s["game"]["money"], earned);
    expectOk("frames 170");
    s = state();
    ASSERT_TRUE(shown(s, "btn_play_new_car"));
    EXPECT_TRUE(logHas(s, "Unlocked Capacity8"));
    const int prize = s["prefs"]["selected_item"];
    EXPECT_TRUE(prize >= 3 && prize <= 10) << prize;
    EXPECT_EQ(uiEntry(s, "img_question_mark")["image"], "car_" + std::to_string(prize));
    EXPECT_EQ(s["game"]["unlocked_cars"], 3);
    expectOk("click btn_play_new_car");
    s = state();
    EXPECT_TRUE(shown(s, "pnl_running"));
    EXPECT_EQ(s["game"]["character"], prize) << "the prize drives the round";
    expectOk("key escape down"); // pause, and back to the title
    expectOk("key escape up");
    expectOk("click btn_main_menu");
    expectOk("frames 2");

    // Gift: due at once; opens, pays, waits five minutes.
    s = state();
    const int before = s["game"]["money"];
    ASSERT_TRUE(shown(s, "btn_show_free_gift"));
    expectOk("click btn_show_free_gift");
    expectOk("click btn_free_gift_get");
    expectOk("frames 80");
    s = state();
    ASSERT_TRUE(shown(s, "btn_free_gift_continue"));
    const int gift = s["game"]["money"].get<int>() - before;
    EXPECT_TRUE(gift >= 50 && gift <= 89) << gift;
    EXPECT_EQ(uiEntry(s, "t_free_gift_money")["text"], "+" + std::to_string(gift));
    EXPECT_EQ(s["game"]["free_gift_no"], 1);
    EXPECT_EQ(s["game"]["next_fg_time"], s["prefs"]["next_fg_time"]);
    expectOk("click btn_free_gift_continue");
    expectOk("frames 1");
    s = state();
    EXPECT_FALSE(shown(s, "btn_show_free_gift"));
    EXPECT_EQ(uiEntry(s, "t_next_free_gift_in")["text"], "00:05:00");
    expectOk("clock 301");
    expectOk("frames 1");
    EXPECT_TRUE(shown(state(), "btn_show_free_gift"));

    // Award: out to the store page and back.
    const int beforeAward = state()["game"]["money"];
    expectOk("click award_rate");
    s = state();
    EXPECT_EQ(s["game"]["to_be_awarded"], 50);
    EXPECT_FALSE(shown(s, "award_rate"));
    EXPECT_EQ(s["platform"]["urls"].back(), "market://details?id=com.quorvane.game");
    expectOk("app pause");
    expectOk("app resume");
    s = state();
    EXPECT_TRUE(shown(s, "pnl_confirm"));
    EXPECT_EQ(uiEntry(s, "t_award")["text"], "+ 50");
    EXPECT_EQ(s["game"]["money"], beforeAward + 50);
    EXPECT_EQ(s["prefs"]["money"], beforeAward + 50);
    EXPECT_EQ(s["game"]["to_be_awarded"], 0);
    expectOk("click btn_confirm_ok");
    expectOk("app pause");
    expectOk("app resume");
    s = state();
    EXPECT_FALSE(shown(s, "pnl_confirm")) << "paid once";
    EXPECT_EQ(s["game"]["money"], beforeAward + 50);
}

} // namespace
