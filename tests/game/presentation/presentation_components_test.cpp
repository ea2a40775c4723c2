/*
 * Checks which sounds start in each sound mode, how the options panel restores that mode and
 * drives its toggles, and where the edge arrow and the safe frame's insets end up. The sound tests
 * run in a built world but meet in static state: the mode in GlobalVars::sounds and the list in
 * SoundManager::sounds. The options panel takes its mode from the world's preferences by the end
 * of its first frame, so a stored mode has to be set before that frame and the results read after
 * it. The placement tests call the geometry functions directly and need no world.
 */
#include "game/GameFixture.h"
#include "engine/ui/Animator.h"
#include "engine/ui/UiImage.h"
#include "game/presentation/EdgeArrow.h"
#include "game/presentation/SafeFrame.h"
#include "game/presentation/SoundOptions.h"
#include "game/presentation/SteeringButtonToggle.h"

using namespace gametest;

namespace {

class Sound : public MiniGameTest {};

TEST_F(Sound, ModesDecideWhatStarts) {
    struct Case { const char* mode; bool effects; bool music; };
    // "loud" is a mode with no meaning of its own: effects still start and music does not. So
    // music needs exactly "music" here, while effects are held back only by "off".
    const Case cases[] = {{"off", false, false}, {"sfx_only", true, false}, {"music", true, true}, {"loud", true, false}};
    for (const auto& c : cases) {
        // Both sources are silenced before each case, because a change of mode stops nothing:
        // music started by the "music" case would otherwise still be playing in the "loud" case
        // and fail it.
        for (const char* n : {"snd_coin", "snd_music_main"}) w->find(n)->getComponent<engine::AudioSource>()->stop();
        game::GlobalVars::sounds = c.mode;
        game::SoundManager::Play("snd_coin");
        game::SoundManager::StartMusic("snd_music_main");
        EXPECT_EQ(playing(*w, "snd_coin"), c.effects) << c.mode;
        EXPECT_EQ(playing(*w, "snd_music_main"), c.music) << c.mode;
    }
}

TEST_F(Sound, EverySourceOfTheNameStartsAndInactiveOnesWereNeverCollected) {
    auto w2 = makeWorld();
    engine::AudioSource *a = nullptr, *b = nullptr, *late = nullptr;
    w2->registerScene("s", [&](engine::World& wd) {
        auto& m = wd.createObject("SoundManager");
        auto clip = engine::AudioClip::fromFloat("t", std::vector<float>(8000, 0.1f), 8000);
        a = &wd.createObject("snd_point", &m).addComponent<engine::AudioSource>(clip);
        // Two sources share one name on purpose: Play has to start both, not just the first match.
        b = &wd.createObject("snd_point", &m).addComponent<engine::AudioSource>(clip);
        auto& off = wd.createObject("snd_cut", &m);
        late = &off.addComponent<engine::AudioSource>(clip);
        off.setActive(false);
        // The manager is added last, when its children exist and snd_cut is already inactive, so
        // it cannot collect from a half-built hierarchy.
        m.addComponent<game::SoundManager>();
    });
    w2->loadScene("s");
    frames(*w2, 1);
    game::SoundManager::Play("snd_point", 1.5f);
    EXPECT_TRUE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    EXPECT_FLOAT_EQ(a->pitch(), 1.5f);
    // Activating the object now does not help: Play goes by what was collected earlier, so the
    // source stays silent.
    late->object().setActive(true);
    game::SoundManager::Play("snd_cut");
    EXPECT_FALSE(late->isPlaying());
    game::SoundManager::Play("nothing"); // nothing happens
}

TEST_F(Sound, ChoosingOffLeavesTheMusicPlaying) {
    game::SoundManager::StartMusic("snd_music_main");
    // The mode is consulted when a sound starts, so music already running goes on after the switch
    // to "off".
    game::GlobalVars::sounds = "off";
    EXPECT_TRUE(playing(*w, "snd_music_main"));
}

TEST_F(Sound, SoundsOfAReplacedSceneAreSkipped) {
    // The list is emptied so that the source about to be removed is certain to be its front entry,
    // which the last check relies on.
    game::SoundManager::sounds.clear();
    auto* gone = w->find("snd_coin")->getComponent<engine::AudioSource>();
    game::SoundManager::sounds.emplace_back(gone);
    // The same sound of the scene that replaced it, after it in the list.
    auto clip = engine::AudioClip::fromFloat("tone", std::vector<float>(8000, 0.1f), 8000);
    auto& fresh = w->createObject("snd_coin").addComponent<engine::AudioSource>(clip);
    game::SoundManager::sounds.emplace_back(&fresh);
    w->remove(gone->object());
    frames(*w, 1);
    // The freed source is passed over (never touched) and the live one still plays.
    game::SoundManager::Play("snd_coin");
    EXPECT_TRUE(fresh.isPlaying());
    // The entry of the removed source now tests false but is still in the list. Had Play erased
    // it, the live source would be at the front and this would fail.
    EXPECT_FALSE(game::SoundManager::sounds.front());
}

// The sound-options panel with its three toggles.
struct Panel {
    // These pointers own nothing: the objects belong to the world passed to buildPanel and must
    // not be used after it is gone.
    game::SoundOptions* options;
    // The index follows the options' order: 0 is "off", 1 is "sfx_only" and 2 is "music".
    game::SteeringButtonToggle* t[3];
    engine::UiImage* img[3];
};

Panel buildPanel(engine::World& w) {
    Panel p{};
    auto& panel = w.createObject("pnl_sound_options");
    auto& anim = panel.addComponent<engine::Animator>();
    // RollIn plays these clips by name, so "in" and "out" must both be there.
    anim.addClip("in", engine::UiClip::fade(0, 1, 0.1f));
    anim.addClip("out", engine::UiClip::fade(1, 0, 0.1f));
    p.options = &panel.addComponent<game::SoundOptions>();
    for (int i = 0; i < 3; ++i) {
        auto& b = w.createObject("toggle", &panel);
        p.img[i] = &b.addComponent<engine::UiImage>();
        p.t[i] = &b.addComponent<game::SteeringButtonToggle>();
        p.t[i]->img = p.img[i];
        p.t[i]->color_pressed = {0, 1, 0, 1};
        p.t[i]->color_released = {1, 0, 0, 1};
    }
    // A second pass, since each toggle lists the other two and all three must exist first. Toggle
    // 0 gets 1 and 2, never itself.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (i != j) p.t[i]->untoggle.emplace_back(p.t[j]);
    p.options->option1 = p.t[0];
    p.options->option2 = p.t[1];
    p.options->option3 = p.t[2];
    return p;
}

TEST_F(Sound, OptionsRestoreTheStoredModeAndAFreshInstallPressesMusic) {
    // `pressed` is the index of the one toggle left down, or -1 when the stored mode matches none.
    // `keyAfter` tells whether the start writes the mode and saves it.
    struct Case { std::optional<std::string> stored; int pressed; std::string mode; bool keyAfter; };
    const Case cases[] = {{std::nullopt, 2, "music", true}, {"off", 0, "off", true}, {"sfx_only", 1, "sfx_only", true},
                          {"bogus", -1, "bogus", false}};
    for (const auto& c : cases) {
        auto w2 = makeWorld();
        if (c.stored) w2->prefs().setString("sound_options", *c.stored);
        else w2->prefs().deleteKey("sound_options");
        Panel p = buildPanel(*w2);
        for (auto* t : p.t) t->is_pressed = true; // any state the designer left
        // Counted after the setup, so that only a save made by the panel's first frame shows up in
        // the comparison below.
        const int saves = w2->prefs().saveCount();
        w2->runFrame(kFrame);
        EXPECT_EQ(game::GlobalVars::sounds, c.mode);
        for (int i = 0; i < 3; ++i) {
            // An unknown mode changes no toggle.
            const bool expected = c.pressed >= 0 ? i == c.pressed : true;
            EXPECT_EQ(p.t[i]->is_pressed, expected);
        }
        // For "bogus" the key is present only because the case stored it; nothing is saved, as the
        // next check shows.
        EXPECT_EQ(w2->prefs().hasKey("sound_options"), c.keyAfter || c.stored.has_value());
        EXPECT_EQ(w2->prefs().saveCount() > saves, c.keyAfter);
    }
}

TEST_F(Sound, TogglesPressAndReleaseTheirGroup) {
    Panel p = buildPanel(*w);
    w->runFrame(kFrame); // music pressed
    // Pressing toggle 0 releases toggle 2 through the untoggle list, and both images take their
    // new colour at once, with no frame in between.
    p.t[0]->OnPointerDown();
    EXPECT_TRUE(p.t[0]->is_pressed);
    EXPECT_FALSE(p.t[2]->is_pressed);
    EXPECT_EQ(p.img[0]->colour(), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(p.img[2]->colour(), glm::vec4(1, 0, 0, 1));
    p.t[0]->OnPointerDown(); // touching the pressed one releases it and nobody else
    EXPECT_FALSE(p.t[0]->is_pressed);
    EXPECT_EQ(p.img[0]->colour(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(game::GlobalVars::sounds, "music"); // the mode is what the option calls store
}

TEST_F(Sound, RollInTwiceGoesInThenOut) {
    Panel p = buildPanel(*w);
    w->runFrame(kFrame);
    auto* anim = p.options->object().getComponent<engine::Animator>();
    p.options->RollIn();
    EXPECT_TRUE(anim->playing("in"));
    EXPECT_TRUE(p.options->is_visible);
    // The same call works both ways, going by is_visible: hidden plays "in" and shows the panel,
    // visible plays "out" and hides it.
    p.options->RollIn();
    EXPECT_TRUE(anim->playing("out"));
    EXPECT_FALSE(p.options->is_visible);
}

TEST(EdgeArrowPlace, OnTheInsetEdgeAlongTheLineFromTheCentre) {
    // A 1000 x 2000 screen, 100 from the sides, 300 from the bottom and the top: the inset
    // rectangle runs 100..900 across and 300..1700 up, centred on (500, 1000).
    struct Case { glm::vec2 ndc; glm::vec2 at; float degrees; };
    // The last case in numbers: (2, 2) lies 1000 pixels right and 2000 up from the centre, an
    // angle of 63.43 degrees in pixels, not 45. The inset rectangle reaches 400 across and 700 up,
    // so the line is scaled by the smaller of 400/1000 and 700/2000, which is 0.35, giving (500 +
    // 350, 1000 - 700).
    const Case cases[] = {
        {{3, 0}, {900, 1000}, 0},        // far right
        {{0, 4}, {500, 300}, 90},        // far up: window y runs down
        {{-2, 0}, {100, 1000}, 180},     // left
        {{0, -1.5f}, {500, 1700}, -90},  // down
        {{2, 2}, {850, 300}, 63.4349f},  // up and right: stops at the top
    };
    for (const auto& c : cases) {
        float degrees = 0;
        const glm::vec2 at = game::EdgeArrow::edgePoint(c.ndc, {1000, 2000}, {100, 100}, {300, 300}, degrees);
        EXPECT_NEAR(at.x, c.at.x, 0.5f) << c.ndc.x << "," << c.ndc.y;
        EXPECT_NEAR(at.y, c.at.y, 0.5f) << c.ndc.x << "," << c.ndc.y;
        EXPECT_NEAR(degrees, c.degrees, 0.01f);
    }
}

TEST(SafeFramePlace, APortraitColumnClearOfATallPhonesNotchAndGestureBar) {
    // Canvas sizes (the window in canvas units) of the screens we lay out for.
    struct Case { const char* screen; glm::vec2 canvas; glm::vec4 insets; };
    // Wide canvases keep a centred column 1080 units across: 1440 - 1080 leaves 360, so 180 on
    // each side. The 9:20 canvas keeps its full width and gives up 60 at the bottom and 100 at the
    // top.
    const Case cases[] = {
        {"1080x1920", {1080, 1920}, {0, 0, 0, 0}},
        {"1080x2400 (9:20)", {1080, 2400}, {0, 60, 0, 100}},
        {"1536x2048 (3:4)", {1440, 1920}, {180, 0, 180, 0}},
        {"1920x1080", {3413.3f, 1920}, {1166.65f, 0, 1166.65f, 0}},
    };
    game::SafeFrame frame; // the designer values as they stand
    for (const auto& c : cases) {
        const glm::vec4 in = frame.insetsFor(c.canvas);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(in[i], c.insets[i], 0.1f) << c.screen << " inset " << i;
    }
}

TEST(SafeFramePlace, KeepsClearOfWhatTheDeviceReports) {
    // Device insets in screen pixels (left, bottom, right, top); the canvas is the screen scaled.
    struct Case { const char* what; glm::vec2 canvas, screen; glm::vec4 device, insets; };
    // Device pixels are scaled to canvas units, then the larger of the frame's own inset and the
    // device's wins on each edge. A 44 pixel notch on a 540 wide screen doubles to 88 on the 1080
    // canvas. In landscape, 90 pixels become 160 units, well inside the 1166.65 margin. Without a
    // screen size there is no scale, so the 300 is ignored.
    const Case cases[] = {
        {"nothing reported", {1080, 1920}, {1080, 1920}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"a notch on a short phone", {1080, 1920}, {540, 960}, {0, 0, 0, 44}, {0, 0, 0, 88}},
        {"less than the tall phone's own", {1080, 2400}, {1080, 2400}, {0, 20, 0, 80}, {0, 60, 0, 100}},
        {"more than the tall phone's own", {1080, 2400}, {1080, 2400}, {0, 90, 0, 140}, {0, 90, 0, 140}},
        {"landscape, a side notch inside the margin", {3413.3f, 1920}, {1920, 1080}, {90, 0, 0, 0},
         {1166.65f, 0, 1166.65f, 0}},
        {"negative values are none", {1080, 1920}, {1080, 1920}, {-5, -5, -5, -5}, {0, 0, 0, 0}},
        {"no screen size yet", {1080, 1920}, {0, 0}, {0, 0, 0, 300}, {0, 0, 0, 0}},
    };
    game::SafeFrame frame;
    for (const auto& c : cases) {
        const glm::vec4 in = frame.insetsFor(c.canvas, c.device, c.screen);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(in[i], c.insets[i], 0.1f) << c.what << " inset " << i;
    }
}

} // namespace
