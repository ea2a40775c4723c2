#pragma once
// Small worlds for the game's tests: a scripted random source, and a minimal game scene whose
// screens are plain objects, so each test sees only what it sets up.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/ProcessState.h"
#include "game/flow/GameCore.h"
#include "game/flow/GlobalVars.h"
#include "game/platform/AdManager.h"
#include "game/presentation/SoundManager.h"
#include "game/scenes/Scenes.h"

namespace gametest {

constexpr float kFrame = 1.0f / 80.0f;

// Hands out scripted draws in order and records every request; a test fails on an unscripted one.
class ScriptedRandom final : public engine::Random {
public:
    struct Call { bool isFloat; float min, max; };
    std::deque<std::variant<int, float>> script;
    std::vector<Call> calls;

    int range(int min, int maxExclusive) override {
        calls.push_back({false, float(min), float(maxExclusive)});
        if (script.empty() || !std::holds_alternative<int>(script.front())) {
            ADD_FAILURE() << "unscripted int draw " << min << ".." << maxExclusive;
            return min;
        }
        int v = std::get<int>(script.front());
        script.pop_front();
        return v;
    }
    float range(float min, float max) override {
        calls.push_back({true, min, max});
        if (script.empty() || !std::holds_alternative<float>(script.front())) {
            ADD_FAILURE() << "unscripted float draw " << min << ".." << max;
            return min;
        }
        float v = std::get<float>(script.front());
        script.pop_front();
        return v;
    }
};

// Resets what lives as long as the process, before and after every game test.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override { resetStatics(); }
    void TearDown() override { resetStatics(); }
    static void resetStatics() { game::resetProcessState(); }
};

// A world with physics and silent audio, quiet log.
inline std::unique_ptr<engine::World> makeWorld() {
    auto w = std::make_unique<engine::World>();
    w->log().setEchoToStderr(false);
    w->addSystem(std::make_unique<engine::PhysicsWorld>());
    w->addSystem(engine::AudioSystem::createSilent(w->log()));
    return w;
}

// The real game scene, headless (UI, null renderer, a 540 x 960 screen) with a seeded random
// source, three frames into the start-up; its data folder is `dataFolder` when one is given.
inline std::unique_ptr<engine::World> makeGameSceneWorld(std::uint32_t seed, const std::filesystem::path& dataFolder = {}) {
    auto w = makeWorld();
    if (!dataFolder.empty()) static_cast<engine::RecordingApplication&>(w->app()).folder = dataFolder;
    w->setRandom(std::make_unique<engine::SeededRandom>(seed));
    w->addSystem(std::make_unique<engine::UiSystem>(engine::FontStack::loadDefault(w->log())));
    w->addSystem(std::make_unique<engine::NullRenderer>());
    w->app().setScreenSize({540, 960});
    game::scenes::registerScenes(*w);
    w->loadScene(game::scenes::kStartup);
    for (int i = 0; i < 3; ++i) w->runFrame(kFrame);
    return w;
}

inline engine::RecordingAdService& ads(engine::World& w) { return static_cast<engine::RecordingAdService&>(w.ads()); }
inline engine::RecordingApplication& app(engine::World& w) { return static_cast<engine::RecordingApplication&>(w.app()); }

inline void frames(engine::World& w, int n) {
    for (int i = 0; i < n; ++i) w.runFrame(kFrame);
}

// A tap on the centre of the first active UI object of the name, as a player's finger would do
// it: down in one frame, up in the next.
inline void tapUi(engine::World& w, const char* name) {
    auto* o = w.find(name);
    ASSERT_NE(o, nullptr) << name;
    auto* rect = o->getComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr) << name;
    const glm::vec2 at = rect->windowCenter();
    w.input().queuePointer({engine::PointerEvent::Type::Down, 1, at, 0});
    w.runFrame(kFrame);
    w.input().queuePointer({engine::PointerEvent::Type::Up, 1, at, 0});
    w.runFrame(kFrame);
}

} // namespace gametest

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/UiText.h"
#include "game/vehicles/PlayerController.h"

namespace gametest {

// A bare game scene: GameCore with plain screen objects and texts, the player's car with two
// models, and the sound manager with one source per sound.
struct MiniGame {
    game::GameCore* core = nullptr;
    game::PlayerController* player = nullptr;
    engine::SceneObject* music = nullptr;

    static engine::Template emptyTemplate(const char* name) {
        return engine::Template([name](engine::World& w) -> engine::SceneObject& { return w.createObject(name); });
    }

    // Builds it as a registered scene "game" and loads it. A reload builds a fresh one (read it
    // through GameCore::instance).
    static MiniGame load(engine::World& w, int cars = 3) {
        auto latest = std::make_shared<MiniGame>();
        w.registerScene("game", [latest, cars](engine::World& world) { *latest = build(world, cars); });
        w.loadScene("game");
        return *latest;
    }

    static MiniGame build(engine::World& w, int cars) {
        MiniGame g;
        game::AdManager::Instance = nullptr; // each mini game is a process of its own
        auto& manager = w.createObject("AdManager");
        manager.addComponent<game::AdManager>();
        auto& coreObj = w.createObject("GameCore");
        auto& core = coreObj.addComponent<game::GameCore>();
        g.core = &core;
        auto screen = [&](const char* name) { return engine::ObjectRef(&w.createObject(name)); };
        core.pnl_start = screen("pnl_start");
        core.pnl_running = screen("pnl_running");
        core.pnl_gameover = screen("pnl_gameover");
        core.pnl_shop = screen("pnl_shop");
        core.pnl_how_to_play = screen("pnl_how_to_play");
        core.pnl_loading_video_ad = screen("pnl_loading_video_ad");
        core.pnl_credits = screen("pnl_credits");
        core.pnl_exit = screen("pnl_exit");
        core.pnl_pause = screen("pnl_pause");
        core.pnl_getnewcar = screen("pnl_getnewcar");
        core.btn_video = screen("btn_video");
        core.btn_get_new_car = screen("btn_get_new_car");
        core.pnl_to_go = screen("pnl_to_go");
        for (auto* p : {core.pnl_exit.get(), core.pnl_pause.get(), core.pnl_credits.get()}) p->setActive(false);
        auto text = [&](const char* name) { return &w.createObject(name).addComponent<engine::UiText>(); };
        core.t_score = text("t_score");
        core.t_final_score = text("t_final_score");
        core.t_best_score = text("t_best_score");
        core.t_money = text("t_money");
        core.t_money_to_go = text("t_money_to_go");
        for (int i = 0; i < cars; ++i) core.shop_images.push_back(engine::Sprite{std::make_shared<engine::Image>(2, 2)});
        core.follower = emptyTemplate("Follower");
        core.banknote = emptyTemplate("money");
        core.scissors = emptyTemplate("scissors");

        auto& car = w.createObject("Player");
        car.setTag("Player");
        car.addComponent<engine::RigidBody>().setUseGravity(false);
        auto& pc = car.addComponent<game::PlayerController>();
        pc.buffer_size = 1000;
        for (int i = 0; i < cars; ++i) pc.models.emplace_back(&w.createObject("model" + std::to_string(i + 1), &car));
        core.player = &car;
        g.player = &pc;

        auto& sounds = w.createObject("SoundManager");
        // One second of quiet tone each; the music loops.
        auto clip = engine::AudioClip::fromFloat("tone", std::vector<float>(8000, 0.1f), 8000);
        for (const char* n : {"snd_coin", "snd_point", "snd_fail", "snd_cut", "snd_music_main"}) {
            auto& src = w.createObject(n, &sounds).addComponent<engine::AudioSource>(clip);
            src.setLoop(std::string(n) == "snd_music_main");
        }
        sounds.addComponent<game::SoundManager>();
        g.music = w.find("snd_music_main");
        return g;
    }
};

inline bool playing(engine::World& w, const char* name) {
    auto* o = w.find(name);
    auto* s = o ? o->getComponent<engine::AudioSource>() : nullptr;
    return s && s->isPlaying();
}

// A world holding a started mini game.
class MiniGameTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        w = makeWorld();
        g = MiniGame::load(*w);
        frames(*w, 1);
    }
    std::unique_ptr<engine::World> w;
    MiniGame g;
};

} // namespace gametest
