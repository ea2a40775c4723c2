// The settings screen on the real game scene, headless: opened from the title, each toggle
// flips and stores its setting, the steering layout follows at once, the settings survive a
// scene load, and a damaged stored value counts as off with a log line.
#include <algorithm>
#include <string>

#include "game/GameFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/AccessibilitySettings.h"
#include "game/presentation/SettingToggle.h"

using namespace gametest;
using Setting = game::AccessibilitySettings::Setting;

namespace {

class SettingsScreen : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        w = makeGameSceneWorld(11);
        frames(*w, 90); // the first launch's consent question comes up
        tapUi(*w, "btn_consent_personalised");
    }

    bool shown(const char* name) {
        auto* o = w->find(name);
        return o && o->activeInHierarchy();
    }
    // The named object, shown or not.
    engine::SceneObject* anywhere(const char* name) {
        engine::SceneObject* found = nullptr;
        for (auto* root : w->roots())
            root->visit([&](const engine::SceneObject& o) {
                if (!found && o.name() == name) found = const_cast<engine::SceneObject*>(&o);
            }, true);
        return found;
    }
    bool on(const char* toggle) {
        auto* o = anywhere(toggle);
        return o && o->getComponent<game::SettingToggle>() && o->getComponent<game::SettingToggle>()->on();
    }
    const game::AccessibilitySettings& settings() { return game::AccessibilitySettings::of(*w); }
    // Where an object is drawn, in window pixels from the top left.
    engine::UiRect drawn(const engine::SceneObject& o) { return engine::RectTransform::placementOf(o).windowBounds(); }
    engine::SceneObject& child(const char* parent, const char* name) {
        for (auto* c : w->find(parent)->children())
            if (c->name() == name) return *c;
        ADD_FAILURE() << parent << " has no " << name;
        return *w->find(parent);
    }
    // Whether a toggle shows its tick (the knob's, shown when on).
    bool ticked(const char* toggle) {
        bool shows = false;
        anywhere(toggle)->visit([&](const engine::SceneObject& o) {
            if (o.name() == "img_switch_tick") shows = o.activeInHierarchy();
        }, true);
        return shows;
    }

    std::unique_ptr<engine::World> w;
};

constexpr const char* kToggles[] = {"tgl_left_handed", "tgl_one_hand", "tgl_colour_safe", "tgl_reduced_motion", "tgl_no_ghost"};

TEST_F(SettingsScreen, OpensFromTheTitleFlipsAndStoresEachSettingAndGoesBack) {
    tapUi(*w, "btn_settings");
    ASSERT_TRUE(shown("pnl_settings"));
    EXPECT_FALSE(shown("pnl_start"));
    const int saves = w->prefs().saveCount();
    for (std::size_t i = 0; i < std::size(kToggles); ++i) {
        const Setting s = game::AccessibilitySettings::kAll[i];
        EXPECT_FALSE(on(kToggles[i]));
        tapUi(*w, kToggles[i]);
        EXPECT_TRUE(on(kToggles[i])) << kToggles[i];
        EXPECT_TRUE(settings().get(s));
        EXPECT_EQ(w->prefs().getInt(game::AccessibilitySettings::key(s)), 1);
        // It shows: the knob's tick appears.
        EXPECT_TRUE(ticked(kToggles[i]));
    }
    EXPECT_EQ(w->prefs().saveCount(), saves + static_cast<int>(std::size(kToggles))) << "each change is saved at once";
    tapUi(*w, "tgl_one_hand");
    EXPECT_FALSE(settings().oneHand());
    EXPECT_EQ(w->prefs().getInt("one_hand"), 0);
    EXPECT_FALSE(ticked("tgl_one_hand"));

    tapUi(*w, "btn_settings_back");
    EXPECT_FALSE(shown("pnl_settings"));
    EXPECT_TRUE(shown("pnl_start"));
}

TEST_F(SettingsScreen, TheBackKeyClosesItWithoutAskingToLeave) {
    tapUi(*w, "btn_settings");
    ASSERT_TRUE(shown("pnl_settings"));
    w->input().queueKey(engine::Key::Escape, true);
    frames(*w, 1);
    w->input().queueKey(engine::Key::Escape, false);
    frames(*w, 1);
    EXPECT_FALSE(shown("pnl_settings"));
    EXPECT_TRUE(shown("pnl_start"));
    EXPECT_FALSE(shown("pnl_exit")) << "the same press must not also ask to leave the game";
}

TEST_F(SettingsScreen, SettingsSurviveANewSceneAndADamagedValueCountsAsOff) {
    tapUi(*w, "btn_settings");
    tapUi(*w, "tgl_left_handed");
    tapUi(*w, "tgl_reduced_motion");
    w->loadScene(game::scenes::kGame);
    frames(*w, 3);
    EXPECT_TRUE(settings().leftHanded());
    EXPECT_FALSE(settings().oneHand());
    EXPECT_FALSE(settings().colourSafe());
    EXPECT_TRUE(settings().reducedMotion());
    EXPECT_TRUE(on("tgl_left_handed"));
    EXPECT_TRUE(on("tgl_reduced_motion"));

    // Hand-edited values: out of range, of the wrong type.
    w->prefs().setInt("left_handed", 7);
    w->prefs().setString("reduced_motion", "yes");
    w->prefs().setInt("colour_safe", 1);
    const auto warnings = w->log().warningCount();
    w->loadScene(game::scenes::kGame);
    frames(*w, 3);
    EXPECT_FALSE(settings().leftHanded());
    EXPECT_FALSE(settings().reducedMotion());
    EXPECT_TRUE(settings().colourSafe()) << "the good value is kept";
    EXPECT_EQ(w->log().warningCount(), warnings + 2);
    const auto& lines = w->log().lines();
    auto logged = [&](const std::string& what) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(what) != l.npos; });
    };
    EXPECT_TRUE(logged("\"left_handed\": the stored value 7 is not 0 or 1"));
    EXPECT_TRUE(logged("\"reduced_motion\": the stored value is not a number"));
    EXPECT_EQ(w->prefs().getInt("left_handed"), 7) << "a value that is only read is not rewritten";
}

// Where the two steering buttons stand in a round, for every layout: which half of the screen
// holds each, and for all of them clear of each other, of the screen's sides and of the banner.
TEST_F(SettingsScreen, TheSteeringButtonsFollowTheLayoutAtOnce) {
    struct Case { bool leftHanded, oneHand; bool leftTurnOnLeft, rightTurnOnLeft; };
    const Case cases[] = {
        {false, false, true, false},   // one in each corner
        {true, false, false, true},    // swapped
        {false, true, false, false},   // both on the right
        {true, true, true, true},      // both on the left
    };
    tapUi(*w, "btn_settings");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("left-handed ") + (c.leftHanded ? "on" : "off") + ", one hand " + (c.oneHand ? "on" : "off"));
        if (settings().leftHanded() != c.leftHanded) tapUi(*w, "tgl_left_handed");
        if (settings().oneHand() != c.oneHand) tapUi(*w, "tgl_one_hand");
        tapUi(*w, "btn_settings_back");
        tapUi(*w, "btn_play"); // no restart in between
        frames(*w, 2);
        const glm::vec2 screen(540, 960);
        const float banner = 140 * 0.5f;  // the banner's reserve, at this screen's scale
        const engine::UiRect left = drawn(*w->find("btn_turn_left")), right = drawn(*w->find("btn_turn_right"));
        EXPECT_EQ(left.center().x < screen.x / 2, c.leftTurnOnLeft);
        EXPECT_EQ(right.center().x < screen.x / 2, c.rightTurnOnLeft);
        if (c.oneHand) {
            EXPECT_LT(left.center().x, right.center().x) << "the pair keeps left on the left";
        }
        EXPECT_TRUE(left.max.x <= right.min.x || right.max.x <= left.min.x) << "the hit areas do not overlap";
        for (const engine::UiRect& r : {left, right}) {
            EXPECT_GE(r.min.x, 0);
            EXPECT_LE(r.max.x, screen.x);
            EXPECT_LE(r.max.y, screen.y - banner + 0.5f);
        }
        // The round faces a thumb aims at stay well apart (a face's edge to the other's).
        const engine::UiRect faceL = drawn(child("btn_turn_left", "img_steer_face"));
        const engine::UiRect faceR = drawn(child("btn_turn_right", "img_steer_face"));
        const float gap = std::max(faceL.min.x - faceR.max.x, faceR.min.x - faceL.max.x);
        EXPECT_GE(gap, 25.0f) << "at least 50 canvas units between the faces";

        // The hint over the round: its card on the screen, a "hold to turn" over each button, or
        // one over the pair's middle.
        const engine::UiRect card = drawn(*w->find("img_hint_card"));
        EXPECT_GE(card.min.y, 0);
        EXPECT_LE(card.max.x, screen.x);
        for (const char* name : {"t_hold_left", "t_hold_right"}) {
            auto* hold = anywhere(name);
            const bool overLeft = std::string(name) == "t_hold_left";
            EXPECT_EQ(hold->activeInHierarchy(), !c.oneHand || !overLeft) << name;
            if (!hold->activeInHierarchy()) continue;
            const engine::UiRect r = drawn(*hold);
            EXPECT_GE(r.min.x, 0) << name;
            EXPECT_LE(r.max.x, screen.x) << name;
            const float under = c.oneHand ? (left.center().x + right.center().x) / 2
                                          : (overLeft ? left : right).center().x;
            EXPECT_NEAR(r.center().x, under, 1.0f) << name;
            EXPECT_LT(r.max.y, std::min(faceL.min.y, faceR.min.y)) << name << " stands above the buttons";
        }

        // Back to the title for the next case, through the pause screen's main menu.
        game::GameCore::instance->GameBackToMain();
        frames(*w, 3);
        ASSERT_TRUE(shown("pnl_start"));
        tapUi(*w, "btn_settings");
    }
}

} // namespace
