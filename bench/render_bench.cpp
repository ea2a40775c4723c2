// Rendered frames of the real game scene: the app's window and its OpenGL renderer at the size
// the game opens at (540 x 960) and at a phone's native size (1080 x 1920), a running round with
// a chain of 100 adopted cars around the player's car; with ghost 1, a daily run's ghost beside
// it with the longest chain it draws (its cars see-through, so drawn one by one, sorted). Each frame is timed from runFrame to the
// end of the buffer swap; the process's CPU time over the same frames (every thread: a software
// renderer's rasteriser threads do the work a phone's GPU would) is counted per frame as well.
// Needs a display as large as the larger window: scripts/bench runs it under Xvfb with Mesa's
// software renderer; without one it reports an error and measures nothing.
#include <cmath>
#include <memory>

#include <time.h>

#include <benchmark/benchmark.h>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "app/Backends.h"
#include "app/desktop/HeadlessPlatform.h"
#include "BenchSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/Renderer.h"
#include "game/daily/Ghost.h"
#include "game/scenes/GhostCar.h"

namespace {

// A desktop window sends no notices of a phone's app lifecycle.
struct IgnoredAppEvents final : app::AppEvents {
    void enteredBackground() override {}
    void enteredForeground() override {}
    void lowMemory() override {}
} ignored;

using namespace bench;

// Seconds of CPU time the whole process (all its threads) has used.
double processCpuSeconds() {
    timespec t{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return 0;
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A ghost's track round the arena's centre, a little outside the chain's ring, with the longest
// chain the ghost draws, for longer than the benchmark runs.
game::GhostTrack ringTrack() {
    game::GhostTrack t;
    t.character = 2;
    constexpr float kRadius = 3.2f, kSpeed = 5.0f;
    for (int i = 0; i < 4000; ++i) {
        const float a = kSpeed / kRadius * kFrame * static_cast<float>(i);
        const glm::vec3 at{kRadius * std::cos(a), 0, kRadius * std::sin(a)};
        const glm::quat heading = glm::angleAxis(-a, glm::vec3(0, 1, 0)); // along the ring
        t.seconds.push_back(kFrame);
        t.poses.push_back(game::ReplayPose::of(at, heading, game::scenes::kMostChainCars));
    }
    return t;
}

void BM_RenderedFrame(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    const bool withGhost = state.range(3) != 0;
    TempFolder data;
    game::resetProcessState();
    app::Options options;
    options.seed = 7;
    options.dataDir = data.path().string();
    options.windowWidth = static_cast<int>(state.range(1));
    options.windowHeight = static_cast<int>(state.range(2));
    const auto platform = app::desktopBuildPlatform(options);
    app::Backends b = app::makeBackends(*platform, options);
    if (!b.window || !b.renderer) {
        state.SkipWithError("no window could be opened (run under a display, e.g. xvfb-run)");
        return;
    }
    engine::World& w = *b.world;
    w.log().setEchoToStderr(false);
    // The app's loop body: the window's events, the frame, the swap.
    const auto windowedFrame = [&b](engine::World& world) {
        b.window->pollEvents(world, ignored);
        b.renderer->setViewportSize(b.window->drawableSize());
        world.runFrame(kFrame);
        b.window->swap();
    };
    launch(w);
    if (runToTitle(w, windowedFrame, [cars](game::GameCore& core) {
            if (auto* pc = playerOf(core)) pc->buffer_size = bufferSizeFor(cars);
        }) == 0) {
        state.SkipWithError("the title screen did not show");
        return;
    }
    auto& core = *game::GameCore::instance;
    auto& car = *playerOf(core);
    startRound(w, core);
    ControllerDetached detached;
    // A tight ring round the centre keeps the chain close to the car, in the camera's view.
    const Driver driver{1.8f, 0.3f};
    layTrail(w, car, cars, driver);
    const auto chain = adoptChain(w, core, cars);
    if (static_cast<int>(chain.size()) != cars) {
        state.SkipWithError("the chain could not be built");
        return;
    }
    // The ghost sets off with the measured frames (its track outlasts them).
    if (withGhost) game::scenes::buildGhostOf(w, ringTrack());
    for (int i = 0; i < 40; ++i) {
        driver.steer(w, car);
        windowedFrame(w);
    }

    auto* gl = dynamic_cast<engine::GlRenderer*>(b.renderer);
    const bool counting = gl && gl->countPipeline(true);
    Samples frames;
    double inView = 0;
    const double cpuStart = processCpuSeconds();
    for (auto _ : state) {
        driver.steer(w, car);
        b.window->pollEvents(w, ignored);
        b.renderer->setViewportSize(b.window->drawableSize());
        const Stopwatch watch;
        w.runFrame(kFrame);
        b.window->swap();
        const double us = watch.microseconds();
        frames.add(us);
        state.SetIterationTime(us * 1e-6);
        inView += carsInView(w, chain, b.renderer->viewportSize());
    }
    const double cpuSeconds = processCpuSeconds() - cpuStart;
    const glm::ivec2 size = b.renderer->viewportSize();
    if (size != glm::ivec2(options.windowWidth, options.windowHeight)) {
        state.SkipWithError("the window did not get its size (is the display large enough?)");
        b.world.reset();
        return;
    }
    state.counters["mean_us"] = frames.mean();
    state.counters["cpu_us"] = cpuSeconds * 1e6 / static_cast<double>(frames.count());
    state.counters["p99_us"] = frames.percentile(0.99);
    state.counters["cars_in_view"] = inView / static_cast<double>(frames.count());
    if (gl) {
        const auto& stats = gl->lastFrameStats();
        state.counters["draw_calls"] = static_cast<double>(stats.sceneDrawCalls + stats.overlayDrawCalls);
        state.counters["scene_draw_calls"] = static_cast<double>(stats.sceneDrawCalls);
        state.counters["instances"] = static_cast<double>(stats.instancesDrawn);
        state.counters["triangles"] = static_cast<double>(stats.sceneTriangles);
        engine::PipelineCounts counts;
        if (counting && gl->lastPipelineCounts(counts)) {
            state.counters["vertices_shaded"] = static_cast<double>(counts.vertexShaderInvocations);
            state.counters["fragments_shaded"] = static_cast<double>(counts.fragmentShaderInvocations);
            state.counters["primitives_submitted"] = static_cast<double>(counts.primitivesSubmitted);
        }
        gl->countPipeline(false);
    }
    if (withGhost) {
        const auto* ghost = w.findComponent<game::Ghost>();
        if (!ghost || ghost->frame() < 0) {
            state.SkipWithError("the ghost did not drive");
            b.world.reset();
            return;
        }
    }
    state.counters["width"] = size.x;
    state.counters["height"] = size.y;
    b.world.reset(); // before the window, while its GL context is still current
}
BENCHMARK(BM_RenderedFrame)
    ->ArgNames({"cars", "width", "height", "ghost"})
    ->Args({100, 540, 960, 0})
    ->Args({100, 540, 960, 1})
    ->Args({100, 1080, 1920, 0})
    ->Args({100, 1080, 1920, 1})
    ->Iterations(400)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
