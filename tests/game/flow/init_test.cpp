/*
 * Checks the startup scene: advertising is initialised before the store is touched, the launch
 * count goes up by one and the game scene is loaded. The launch helper plays one process start by
 * building a new world on a copy of the given store and copying the result back, so the count
 * passes from call to call. GlobalVars is static and outlives these worlds, so a test that wants a
 * truly new process has to reset it itself.
 */
#include "game/GameFixture.h"
#include "game/flow/HideObject.h"
#include "game/flow/Init.h"

using namespace gametest;

namespace {

// Records whether the store had been touched when the advertising service was initialised.
class OrderAds final : public engine::AdService {
public:
    explicit OrderAds(engine::World& w) : m_w(w) {}
    // Either sign counts as touched: a save, or a launches key that was written but not yet saved.
    void initialize() override { storeTouchedAtInit = m_w.prefs().saveCount() > 0 || m_w.prefs().hasKey("launches"); ++inits; }
    void showBanner() override {}
    void showInterstitial() override {}
    bool consentRecorded() const override { return false; }
    void recordConsent(bool) override {}
    // Starts as true so that the order test fails if initialize is never called.
    bool storeTouchedAtInit = true;
    int inits = 0;

private:
    engine::World& m_w;
};

class Startup : public GameTest {
protected:
    // One launch: a fresh world (a new process, as far as the scene is concerned) on the same store.
    void launch(engine::MemoryPreferences& store) {
        world = makeWorld();
        auto prefs = std::make_unique<engine::MemoryPreferences>(store);
        // Taken before the move, because the world owns the copy from then on and the result is
        // read back through this pointer.
        storePtr = prefs.get();
        world->setPreferences(std::move(prefs));
        world->registerScene("startup", [](engine::World& w) { w.createObject("Init").addComponent<game::Init>(); });
        world->registerScene("game", [this](engine::World& w) {
            // Points into the current world, so it goes stale as soon as the next launch replaces
            // that world.
            guarded = &w.createObject("guarded");
            guarded->addComponent<game::HideObject>();
        });
        world->loadScene("startup");
        // The first frame is enough for the startup scene to hand over to the game scene; the
        // second gives HideObject time to act there.
        frames(*world, 2);
        store = *storePtr;
    }
    std::unique_ptr<engine::World> world;
    engine::MemoryPreferences* storePtr = nullptr;
    engine::SceneObject* guarded = nullptr;
};

TEST_F(Startup, AdvertisingFirstThenCountsTheLaunchThenLoadsTheGame) {
    auto w = makeWorld();
    auto ads = std::make_unique<OrderAds>(*w);
    auto* order = ads.get();
    w->setAdService(std::move(ads));
    w->registerScene("startup", [](engine::World& wd) { wd.createObject("Init").addComponent<game::Init>(); });
    w->registerScene("game", [](engine::World&) {});
    w->loadScene("startup");
    frames(*w, 1);
    EXPECT_EQ(order->inits, 1);
    EXPECT_FALSE(order->storeTouchedAtInit);
    EXPECT_EQ(w->prefs().getInt("launches"), 1);
    EXPECT_GE(w->prefs().saveCount(), 1);
    EXPECT_EQ(w->activeSceneName(), "game");
}

TEST_F(Startup, LaunchesCountAndHideObjectHidesFromTheThirdLaunch) {
    engine::MemoryPreferences store;
    const bool visible[] = {true, true, false, false};
    for (int launchNo = 1; launchNo <= 4; ++launchNo) {
        game::GlobalVars::reset(); // a new process
        launch(store);
        EXPECT_EQ(store.getInt("launches"), launchNo);
        EXPECT_EQ(game::GlobalVars::launches, launchNo);
        ASSERT_NE(guarded, nullptr);
        // Launch n is looked up at index n - 1: the object shows on launches 1 and 2 and is hidden
        // on 3 and 4.
        EXPECT_EQ(guarded->activeSelf(), visible[launchNo - 1]) << "launch " << launchNo;
    }
}

TEST_F(Startup, ResetPrefsStartsTheCountAgainButTheProcessKeepsItsLaunchNumber) {
    engine::MemoryPreferences store;
    launch(store);
    // GlobalVars is not reset in between, and the count still comes out as 2, one more than the
    // stored 1.
    launch(store);
    EXPECT_EQ(game::GlobalVars::launches, 2);
    store.deleteAll(); // what ResetPrefs does to the store
    EXPECT_EQ(game::GlobalVars::launches, 2);
    game::GlobalVars::reset();
    launch(store);
    EXPECT_EQ(store.getInt("launches"), 1);
}

TEST_F(Startup, AnUnusableStoredCountIsLoggedAndCountsAsMissing) {
    struct Case { std::variant<int, std::string> stored; int expected; };
    // INT32_MAX cannot be raised by one without overflowing, so it starts again at 1 like the
    // negative number and the text; 41 is usable and becomes 42.
    const Case cases[] = {{-7, 1}, {INT32_MAX, 1}, {std::string("three"), 1}, {41, 42}};
    for (const auto& c : cases) {
        engine::MemoryPreferences store;
        if (auto* i = std::get_if<int>(&c.stored)) store.setInt("launches", *i);
        else store.setString("launches", std::get<std::string>(c.stored));
        launch(store);
        EXPECT_EQ(store.getInt("launches"), c.expected);
    }
}

} // namespace
