// The banner that tells the player the saved progress could not be used: once, then never again
// in the same run, and never in the way of a tap.
#include "game/GameFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/flow/SaveProblemNotice.h"
#include "game/scenes/SaveNoticeScreen.h"

using namespace gametest;

namespace {

using Problem = engine::PreferenceStore::LoadProblem;

class SaveNotice : public GameTest {
protected:
    // Loads a scene holding only the banner; returns it.
    engine::SceneObject* load(engine::World& w) {
        auto canvas = std::make_shared<engine::ObjectRef>();
        w.registerScene("notice", [canvas](engine::World& world) {
            auto& c = world.createObject("Canvas");
            c.addComponent<engine::Canvas>();
            game::scenes::buildSaveNotice(world, c);
            *canvas = &c;
        });
        w.loadScene("notice");
        frames(w, 1);
        // The banner is the canvas's one child (found also when it is hidden).
        return (*canvas)->children().at(0);
    }
};

TEST_F(SaveNotice, EachProblemIsToldOnceAndTheBannerGoesByItself) {
    struct Case { Problem problem; const char* text; };
    const Case cases[] = {
        {Problem::SetAside, "Your saved progress could not be read; a copy was kept"},
        {Problem::CannotOpen, "Your saved progress could not be opened; this session will not be saved"},
        {Problem::FolderInUse, "another Quorvane is using this data folder; this game will not save"},
    };
    for (const Case& c : cases) {
        auto w = makeWorld();
        static_cast<engine::MemoryPreferences&>(w->prefs()).setLoadProblem(c.problem);
        engine::SceneObject* banner = load(*w);
        ASSERT_NE(banner, nullptr);
        EXPECT_TRUE(banner->activeSelf());
        EXPECT_EQ(banner->children().at(0)->getComponent<engine::UiText>()->text(), c.text);
        EXPECT_FALSE(banner->getComponent<engine::UiImage>()->raycastTarget());
        frames(*w, 80 * 7);
        EXPECT_FALSE(banner->activeSelf()) << "gone after a few seconds";
        // The next load of the scene has nothing to tell.
        banner = load(*w);
        EXPECT_FALSE(banner->activeSelf());
    }
}

// A save that fails while the game runs (a disk that fills, a folder that turns read-only, a home
// that was never writable) is told at once, in the scene it happens in or the next one, once a
// run; later failures only go to the log, and what was earned stays in memory for the next try.
TEST_F(SaveNotice, TheFirstFailedSaveOfTheRunIsToldOnce) {
    auto w = makeWorld();
    auto& prefs = static_cast<engine::MemoryPreferences&>(w->prefs());
    prefs.failSavesWith("Read-only file system");
    // As at start: the launch is counted and saved before the game scene is up.
    prefs.setInt("launches", 1);
    EXPECT_FALSE(prefs.save());
    engine::SceneObject* banner = load(*w);
    ASSERT_TRUE(banner->activeSelf());
    const auto* text = banner->children().at(0)->getComponent<engine::UiText>();
    EXPECT_EQ(text->text(), "progress could not be saved: Read-only file system; the game keeps trying");
    frames(*w, 80 * 7);
    EXPECT_FALSE(banner->activeSelf());
    // Failing again, in this scene and the next: nothing more on screen.
    prefs.setInt("money", 55);
    EXPECT_FALSE(prefs.save());
    frames(*w, 2);
    EXPECT_FALSE(banner->activeSelf());
    EXPECT_FALSE(load(*w)->activeSelf());
    EXPECT_EQ(prefs.getInt("money", 0), 55) << "kept for the next save";

    // Failing first while a scene is up.
    auto w2 = makeWorld();
    banner = load(*w2);
    EXPECT_FALSE(banner->activeSelf());
    static_cast<engine::MemoryPreferences&>(w2->prefs()).failSavesWith("No space left on device");
    w2->prefs().save();
    frames(*w2, 1);
    EXPECT_TRUE(banner->activeSelf());
    EXPECT_EQ(banner->children().at(0)->getComponent<engine::UiText>()->text(),
              "progress could not be saved: No space left on device; the game keeps trying");
}

TEST_F(SaveNotice, NothingIsShownWhenTheSaveWasFine) {
    auto w = makeWorld();
    EXPECT_FALSE(load(*w)->activeSelf());
}

} // namespace
