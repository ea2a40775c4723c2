#pragma once
// What the game's benchmark programs share (header only: every .cpp in bench/ is a program of
// its own). A headless game world built like the app builds it, the way to the title screen, a
// round whose chain of adopted cars is made by hand, a driver that keeps the car on the arena,
// and per-frame statistics.
//
// A chain of 100 or 1,000 cars cannot fit on a 9 x 9 arena: it runs through the player's car
// again and again. Those contacts would end the round at once, so while the chain is measured
// the game controller is detached (GameCore::instance reads as null): every contact is still
// found and delivered, but the handlers find no controller and do nothing, and the round goes on.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <stdlib.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/audio/AudioSystem.h"
#include "game/flow/ProcessState.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/GameCore.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/Tuning.h"
#include "game/vehicles/FollowerController.h"
#include "game/vehicles/PlayerController.h"

namespace bench {

// The app's frame time in scripted runs.
inline constexpr float kFrame = 1.0f / 80.0f;
// Samples of the player's path per place in the chain (half the 51 steps counted a second).
inline constexpr int kSamplesPerPlace = 25;

// ---------------------------------------------------------------- small tools

// A fresh folder under the system's temporary folder, removed with its contents at the end.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvane-bench-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) m_path = made;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    // Empty when no folder could be made.
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Durations of single frames (or other events), in microseconds.
class Samples {
public:
    void add(double microseconds) { m_values.push_back(microseconds); }
    std::size_t count() const { return m_values.size(); }
    double mean() const {
        if (m_values.empty()) return 0;
        double sum = 0;
        for (double v : m_values) sum += v;
        return sum / static_cast<double>(m_values.size());
    }
    // The value that this fraction of the samples does not exceed (nearest rank).
    double percentile(double fraction) const {
        if (m_values.empty()) return 0;
        std::vector<double> sorted = m_values;
        std::sort(sorted.begin(), sorted.end());
        const double rank = std::ceil(fraction * static_cast<double>(sorted.size()));
        const std::size_t i = static_cast<std::size_t>(std::clamp(rank, 1.0, static_cast<double>(sorted.size())));
        return sorted[i - 1];
    }

private:
    std::vector<double> m_values;
};

// Microseconds since a start point, on the steady clock.
class Stopwatch {
public:
    Stopwatch() : m_start(std::chrono::steady_clock::now()) {}
    double microseconds() const {
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - m_start).count();
    }

private:
    std::chrono::steady_clock::time_point m_start;
};

// ---------------------------------------------------------------- the world

struct HeadlessOptions {
    std::uint32_t seed = 7;
    // Preferences file and log live here; empty: preferences in memory only.
    std::filesystem::path dataFolder;
    // Systems added before the physics system and after the renderer (probes of the frame).
    std::function<void(engine::World&)> addFirst;
    std::function<void(engine::World&)> addLast;
};

// The app's headless world: seeded random source, the preferences file, physics, silent audio,
// UI with the default fonts and the null renderer drawing the UI overlay, a 540 x 960 screen.
// The log stays off standard error so that the benchmark's own output stays readable.
inline std::unique_ptr<engine::World> makeHeadlessWorld(const HeadlessOptions& o = {}) {
    game::resetProcessState(); // each benchmark run is a launch of its own
    auto w = std::make_unique<engine::World>();
    w->log().setEchoToStderr(false);
    auto platform = std::make_unique<engine::RecordingApplication>();
    if (!o.dataFolder.empty()) {
        platform->folder = o.dataFolder;
        w->log().openFile(o.dataFolder / "quorvane.log");
        w->setPreferences(std::make_unique<engine::JsonFilePreferences>(o.dataFolder / "prefs.json", w->log()));
    }
    w->setApplication(std::move(platform));
    w->setRandom(std::make_unique<engine::SeededRandom>(o.seed));
    if (o.addFirst) o.addFirst(*w);
    w->addSystem(std::make_unique<engine::PhysicsWorld>());
    w->addSystem(engine::AudioSystem::createSilent(w->log()));
    auto& ui = w->addSystem(std::make_unique<engine::UiSystem>(engine::FontStack::loadDefault(w->log())));
    auto& renderer = w->addSystem(std::make_unique<engine::NullRenderer>());
    renderer.setViewportSize({540, 960});
    w->app().setScreenSize({540, 960});
    engine::World* world = w.get();
    renderer.addOverlay([&ui, world](engine::DrawList2D& list, glm::ivec2) { ui.buildDrawList(*world, list); });
    if (o.addLast) o.addLast(*w);
    return w;
}

// ---------------------------------------------------------------- the game

// The game scene's controller has started and shows the title screen. Starts run before the
// frame's render, so after a frame that ends with this true the title has been drawn.
inline bool titleShown(const engine::World& w) {
    auto* core = game::GameCore::instance.get();
    return w.activeSceneName() == game::scenes::kGame && core && core->started() && core->pnl_start &&
           core->pnl_start->activeInHierarchy();
}

inline game::PlayerController* playerOf(game::GameCore& core) {
    return core.player ? core.player->getComponent<game::PlayerController>() : nullptr;
}

// Runs frames (each through runFrame) until the game scene's title has been drawn once;
// beforeStart runs once the game scene is built, before its first frame. Returns the frames
// run, 0 when the title did not show within 100 frames.
inline int runToTitle(engine::World& w, const std::function<void(engine::World&)>& runFrame,
                      const std::function<void(game::GameCore&)>& beforeStart = {}) {
    bool prepared = false;
    for (int frame = 1; frame <= 100; ++frame) {
        runFrame(w);
        if (!prepared && game::GameCore::instance) {
            prepared = true;
            if (beforeStart) beforeStart(*game::GameCore::instance);
        }
        if (titleShown(w)) return frame;
    }
    w.log().error("benchmark: the title screen did not show within 100 frames");
    return 0;
}

// Registers the game's scenes and loads the start-up scene, as the app does at launch, for a
// returning player: the consent popup was answered at an earlier launch, so it stays closed.
inline void launch(engine::World& w) {
    w.prefs().setInt("opened", 1);
    game::scenes::registerScenes(w);
    w.loadScene(game::scenes::kStartup);
}

// Player's ring buffer for a chain of n cars: every place replays a sample still held.
inline int bufferSizeFor(int cars) { return std::max(game::tuning::kBufferSize, (kSamplesPerPlace + 1) * cars + 100); }

// Detaches the game controller (see the top of this file) for as long as it lives.
class ControllerDetached {
public:
    ControllerDetached() : m_core(game::GameCore::instance) { game::GameCore::instance = nullptr; }
    ~ControllerDetached() { game::GameCore::instance = m_core; }
    ControllerDetached(const ControllerDetached&) = delete;
    ControllerDetached& operator=(const ControllerDetached&) = delete;

private:
    engine::Ref<game::GameCore> m_core;
};

// Play and the hint, as the buttons do it; then the player's car floats at its height (no
// gravity), so the arena's holes never end the benchmark's round.
inline void startRound(engine::World& w, game::GameCore& core) {
    core.GameReady();
    core.GameStart();
    if (auto* pc = playerOf(core))
        if (auto* body = pc->rb.get()) body->setUseGravity(false);
    w.runFrame(kFrame);
}

// Steers the player's car clockwise round the arena's centre, on a circle whose radius swings
// slowly (by default between 2.5 and 7.5 units), so that a long chain spreads over the arena
// instead of piling up on one line. It turns with TurnLeft / TurnRight, like the buttons.
struct Driver {
    float radius = 5.0f;   // middle of the swing, units
    float swing = 2.5f;    // the radius goes this far either way

    // -1 turn left, 0 straight on, 1 turn right, for a car at p heading along f at time t.
    int decide(const glm::vec3& p, const glm::vec3& f, float t) const {
        const float r = glm::length(glm::vec2(p.x, p.z));
        if (r <= 0.5f) return 0;
        const float target = radius + swing * std::sin(t * 6.2831853f / 23.0f);
        const glm::vec3 out(p.x / r, 0, p.z / r);
        const glm::vec3 tangent(out.z, 0, -out.x); // clockwise seen from above
        const glm::vec3 want = glm::normalize(tangent - 0.6f * (r - target) * out);
        const glm::vec3 right(f.z, 0, -f.x);
        const float side = glm::dot(want, right);
        if (glm::dot(want, f) < 0 || std::fabs(side) > 0.05f) return side >= 0 ? 1 : -1;
        return 0;
    }

    // Presses or releases the turns for the coming frame.
    void steer(engine::World& w, game::PlayerController& car) const {
        const int turn = decide(car.object().position(), car.object().forward(), static_cast<float>(w.time().time()));
        car.TurnRight(turn > 0);
        car.TurnLeft(turn < 0);
    }
};

// Cars of the chain whose centre the first camera sees.
inline int carsInView(engine::World& w, const std::vector<game::FollowerController*>& chain, glm::ivec2 viewport) {
    auto* camera = w.findComponent<engine::Camera>();
    if (!camera || viewport.y <= 0) return 0;
    const glm::mat4 vp = camera->projectionMatrix(static_cast<float>(viewport.x) / static_cast<float>(viewport.y)) *
                         camera->viewMatrix();
    int seen = 0;
    for (auto* fc : chain) {
        const glm::vec4 c = vp * glm::vec4(fc->object().position() + glm::vec3(0, 0.4f, 0), 1.0f);
        if (c.w > 0 && std::fabs(c.x) <= c.w && std::fabs(c.y) <= c.w && std::fabs(c.z) <= c.w) ++seen;
    }
    return seen;
}

// Adopts n cars at once, not through the game's rules: clones of the controller's loose-car
// template, placed where their place in the chain replays the player's path, one model each,
// following from places 1..n; the controller's chain length is set to n. Runs one frame so
// that the clones start (starting clears the adoption), then marks them adopted.
inline std::vector<game::FollowerController*> adoptChain(engine::World& w, game::GameCore& core, int n) {
    std::vector<game::FollowerController*> chain;
    auto* pc = playerOf(core);
    if (!core.follower || !pc || pc->follow_data.empty()) {
        w.log().error("benchmark: no loose-car template or no recording player; no chain built");
        return chain;
    }
    const int size = static_cast<int>(pc->follow_data.size());
    for (int place = 1; place <= n; ++place) {
        int slot = (pc->index - place * (pc->last_fps / 2)) % size;
        if (slot < 0) slot += size;
        const auto& sample = pc->follow_data[static_cast<std::size_t>(slot)];
        auto& car = w.clone(core.follower, sample.pos, sample.rot);
        car.setName("Follower");
        car.setTag("Follower");
        if (auto* fc = car.getComponent<game::FollowerController>()) {
            fc->SetCarModel();
            chain.push_back(fc);
        }
    }
    w.runFrame(kFrame);
    int place = 1;
    for (auto* fc : chain) {
        fc->follow = true;
        fc->pos_in_queue = place++;
    }
    core.snake_length = n;
    return chain;
}

// Gives the player's car the past that a chain of n cars replays, without driving it for real
// (which would take minutes of frames for a long chain): drives until a whole second of steps
// has been counted, then writes into the ring buffer the path the driver would have taken over
// the last 25 n + 60 steps, as the car's own steps record it, and moves the car to its end.
inline void layTrail(engine::World& w, game::PlayerController& car, int cars, const Driver& driver = {}) {
    while (car.last_fps == 0 || w.time().time() < 1.5) {
        driver.steer(w, car);
        w.runFrame(kFrame);
    }
    const int size = static_cast<int>(car.follow_data.size());
    const int samples = std::min(size - 1, kSamplesPerPlace * cars + 60);
    const float step = w.time().fixedDeltaTime();
    const float speed = car.current_forward_force;
    glm::vec3 pos = car.object().position();
    const glm::vec3 f0 = car.object().forward();
    float yaw = std::atan2(f0.x, f0.z); // 0 along +z, growing clockwise seen from above
    const float now = static_cast<float>(w.time().time());
    for (int k = 0; k < samples; ++k) {
        const glm::quat rot = glm::angleAxis(yaw, glm::vec3(0, 1, 0));
        auto& sample = car.follow_data[static_cast<std::size_t>((car.index + k) % size)];
        sample.pos = pos;
        sample.rot = rot;
        const glm::vec3 f = rot * glm::vec3(0, 0, 1);
        yaw += static_cast<float>(driver.decide(pos, f, now - static_cast<float>(samples - k) * step)) *
               car.turn_speed * step;
        pos += glm::vec3(std::sin(yaw), 0, std::cos(yaw)) * speed * step;
    }
    car.index = (car.index + samples) % size;
    car.object().setPosition(pos);
    car.object().setRotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
}

// A round under way with its chain, or what went wrong.
struct ChainedRound {
    game::PlayerController* car = nullptr;
    std::vector<game::FollowerController*> chain;
    std::string error;
};

// Takes a launched world to a round under way with a chain of `cars` adopted cars: runs to the
// title (with a ring buffer long enough for the chain), presses play and the hint, detaches the
// controller (into `detached`), lays the chain's past and adopts it.
inline ChainedRound startChainedRound(engine::World& w, int cars, const Driver& driver,
                                      std::optional<ControllerDetached>& detached) {
    ChainedRound round;
    const auto plainFrame = [](engine::World& world) { world.runFrame(kFrame); };
    if (runToTitle(w, plainFrame, [cars](game::GameCore& core) {
            if (auto* pc = playerOf(core)) pc->buffer_size = bufferSizeFor(cars);
        }) == 0) {
        round.error = "the title screen did not show";
        return round;
    }
    auto& core = *game::GameCore::instance;
    auto& car = *playerOf(core);
    startRound(w, core);
    detached.emplace();
    layTrail(w, car, cars, driver);
    round.chain = adoptChain(w, core, cars);
    if (static_cast<int>(round.chain.size()) != cars) {
        round.error = "the chain could not be built";
        return round;
    }
    round.car = &car;
    return round;
}

} // namespace bench
