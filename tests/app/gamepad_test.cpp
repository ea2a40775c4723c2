// The game played without a pointer, through the control channel as a player would: the focus
// on every screen, the controller's buttons and stick, start to pause, and a controller pulled
// out mid-round.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ControlChannel.h"
#include "HeadlessOptions.h"
#include "app/AppShell.h"
#include "app/desktop/HeadlessPlatform.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "game/vehicles/PlayerController.h"

namespace {

using Json = nlohmann::ordered_json;

class GamepadPlay : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("quorvane-pad-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        session = openShell(headlessTestOptions(dir, 5));
        channel = std::make_unique<app::ControlChannel>(*session);
    }
    void TearDown() override {
        channel.reset();
        session.reset();
        std::filesystem::remove_all(dir);
    }
    Json send(const std::string& line) { return Json::parse(channel->execute(line)); }
    void ok(const std::string& line) {
        const Json a = send(line);
        ASSERT_TRUE(a["ok"].get<bool>()) << line << " -> " << a.dump();
    }
    // A key or button pressed and let go.
    void tap(const std::string& what) {
        ok(what + " down");
        ok(what + " up");
    }
    // The names of the focused entries of state.ui (at most one), and whether a panel shows.
    std::string focused() {
        std::string out;
        const Json s = send("state");
        for (const auto& e : s["state"]["ui"])
            if (e.value("focused", false)) out += (out.empty() ? "" : ",") + e["name"].get<std::string>();
        return out;
    }
    bool shown(const std::string& name) {
        const Json s = send("state");
        for (const auto& e : s["state"]["ui"])
            if (e["name"] == name) return e["active"].get<bool>();
        return false;
    }
    game::PlayerController& player() {
        return *session->world().find("Player")->getComponent<game::PlayerController>();
    }

    std::filesystem::path dir;
    std::unique_ptr<app::AppShell> session;
    std::unique_ptr<app::ControlChannel> channel;
};

TEST_F(GamepadPlay, EveryScreenFromTheConsentToTheRoundWithoutAPointer) {
    ok("frames 120");
    ASSERT_TRUE(shown("gdprpopup"));
    EXPECT_EQ(focused(), "btn_consent_non_personalised") << "the privacy-keeping answer first";
    tap("pad south");
    EXPECT_FALSE(shown("gdprpopup"));
    EXPECT_EQ(session->world().ads().consentRecorded(), true);

    // The title: play first; down to the corner buttons, across, and back up.
    // The ring shows since south was used, so the first arrow already moves.
    EXPECT_EQ(focused(), "btn_play");
    tap("key down");
    EXPECT_EQ(focused(), "btn_credits");
    tap("pad dpad_right");
    EXPECT_EQ(focused(), "btn_shop");
    tap("key right");
    EXPECT_EQ(focused(), "btn_sound_options");
    tap("key left");
    tap("key left");
    EXPECT_EQ(focused(), "btn_credits");
    tap("key up");
    EXPECT_EQ(focused(), "btn_play");
    EXPECT_EQ(player().turn_left, false) << "on the screens the arrows do not steer";

    // Play, then the hint: south twice starts the round; while driving nothing is focused.
    tap("pad south");
    ASSERT_TRUE(shown("pnl_running"));
    EXPECT_EQ(focused(), "btn_how_to_play");
    tap("pad south");
    EXPECT_FALSE(shown("pnl_how_to_play"));
    ok("frames 2");
    EXPECT_EQ(focused(), "");
    EXPECT_GT(player().current_forward_force, 0);
}

// The shop's list follows the focus down its rows and back.
TEST_F(GamepadPlay, TheShopListScrollsToTheFocusedRow) {
    ok("frames 120");
    tap("pad south"); // consent
    tap("key down");
    tap("key right");
    ASSERT_EQ(focused(), "btn_shop");
    tap("key enter");
    ASSERT_TRUE(shown("pnl_shop"));
    const auto* list = session->world().find("shop_list")->getComponent<engine::ScrollList>();
    const std::string first = focused();
    EXPECT_EQ(list->scrollPosition(), 0);
    std::string last;
    for (int i = 0; i < 12 && focused() != "btn_close_shop"; ++i) {
        last = focused();
        tap("key down");
        // Whatever has the focus is inside the list's view (or is the close button below it).
        const Json s = send("state");
        for (const auto& e : s["state"]["ui"]) {
            if (!e.value("focused", false) || e["name"] == "btn_close_shop") continue;
            const auto& r = e["rect"];
            const auto* view = session->world().find("shop_list")->getComponent<engine::RectTransform>();
            const engine::UiRect v = view->placement().windowBounds();
            EXPECT_GE(r[1].get<double>() + 0.5, v.min.y) << e.dump();
            EXPECT_LE(r[1].get<double>() + r[3].get<double>() - 0.5, v.max.y) << e.dump();
        }
    }
    EXPECT_EQ(focused(), "btn_close_shop");
    EXPECT_EQ(last, "btn_buy") << "the last row's buy button comes before the close button";
    EXPECT_GT(list->scrollPosition(), 0) << "the list scrolled down with the focus";
    for (int i = 0; i < 12 && list->scrollPosition() > 0; ++i) tap("key up");
    EXPECT_EQ(list->scrollPosition(), 0);
    EXPECT_EQ(focused(), first);
}

TEST_F(GamepadPlay, ShouldersStickAndDpadSteerAndStartPauses) {
    ok("frames 120");
    tap("pad south");          // consent
    tap("pad south");          // play
    tap("pad south");          // the hint
    ok("frames 2");
    ok("pad left_shoulder down");
    EXPECT_TRUE(player().turn_left);
    ok("pad left_shoulder up");
    EXPECT_FALSE(player().turn_left);
    ok("pad dpad_right down");
    EXPECT_TRUE(player().turn_right) << "the d-pad steers as the arrows do";
    ok("pad dpad_right up");
    EXPECT_FALSE(player().turn_right);

    // The stick past its dead zone, and back inside its release zone.
    struct Step { const char* value; bool left, right; };
    const Step steps[] = {{"-0.3", false, false}, {"-0.8", true, false}, {"-0.3", true, false},
                          {"-0.2", false, false}, {"0.9", false, true}, {"0", false, false}};
    for (const Step& s : steps) {
        ok(std::string("axis left_x ") + s.value);
        EXPECT_EQ(player().turn_left, s.left) << s.value;
        EXPECT_EQ(player().turn_right, s.right) << s.value;
    }

    tap("pad start");
    EXPECT_TRUE(shown("pnl_pause"));
    EXPECT_EQ(session->world().time().timeScale(), 0.0f);
    EXPECT_EQ(focused(), "btn_continue");
    tap("pad start");
    EXPECT_FALSE(shown("pnl_pause")) << "start again continues";
    EXPECT_EQ(session->world().time().timeScale(), 1.0f);
}

TEST_F(GamepadPlay, AControllerPulledOutMidRoundPausesItAndLetsGo) {
    ok("frames 120");
    tap("pad south");
    tap("pad south");
    tap("pad south");
    ok("pad right_shoulder down");
    EXPECT_TRUE(player().turn_right);
    ok("pad unplug");
    EXPECT_FALSE(player().turn_right) << "what the controller held is let go";
    EXPECT_TRUE(shown("pnl_pause"));
    EXPECT_EQ(session->world().time().timeScale(), 0.0f);
    // East is back: on the pause screen it pauses again, as Escape does; south continues.
    tap("pad south");
    EXPECT_FALSE(shown("pnl_pause"));
    EXPECT_EQ(session->world().time().timeScale(), 1.0f);
    // On the title an unplug changes nothing.
}

TEST_F(GamepadPlay, RefusesBadControllerCommands) {
    struct Case { const char* line; const char* mention; };
    const Case cases[] = {
        {"pad", "usage: pad BUTTON down|up"},
        {"pad triangle down", "unknown button \"triangle\""},
        {"pad south sideways", "usage"},
        {"axis", "usage: axis"},
        {"axis right_x 0.5", "unknown axis \"right_x\""},
        {"axis left_x 1.5", "\"1.5\""},
        {"axis left_x soon", "\"soon\""},
        {"key tab down", "keys: a, d, down, enter, escape, left, o, right, up"},
    };
    for (const Case& c : cases) {
        const Json a = send(c.line);
        EXPECT_FALSE(a["ok"].get<bool>()) << c.line;
        EXPECT_NE(a["error"].get<std::string>().find(c.mention), std::string::npos) << c.line << " -> " << a.dump();
    }
}

} // namespace
