// The real game scene, headless: the cost of a frame of a running round with a chain of 10, 100
// and 1,000 adopted cars, and the time a restart takes to bring the next title screen up.
//
// Each frame is timed on its own (manual time); the counters give the mean and the 99th
// percentile of the measured frames in microseconds.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

namespace {

using namespace bench;

void plainFrame(engine::World& w) { w.runFrame(kFrame); }

// The headless game world, seed 7, its preferences and log in the folder.
std::unique_ptr<engine::World> gameWorld(const TempFolder& data) {
    HeadlessOptions options;
    options.seed = 7;
    options.dataFolder = data.path();
    return makeHeadlessWorld(options);
}

void BM_GameFrame(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    TempFolder data;
    auto w = gameWorld(data);
    launch(*w);
    const Driver driver;
    std::optional<ControllerDetached> detached;
    const ChainedRound round = startChainedRound(*w, cars, driver, detached);
    if (!round.car) {
        state.SkipWithError(round.error.c_str());
        return;
    }
    auto& car = *round.car;
    for (int i = 0; i < 80; ++i) {
        driver.steer(*w, car);
        w->runFrame(kFrame);
    }

    Samples frames;
    const std::uint64_t stepsBefore = w->physicsSteps();
    for (auto _ : state) {
        driver.steer(*w, car);
        const Stopwatch watch;
        w->runFrame(kFrame);
        const double us = watch.microseconds();
        frames.add(us);
        state.SetIterationTime(us * 1e-6);
    }
    // The chain must still be whole and following, or the numbers are of something else.
    int following = 0;
    for (auto* fc : w->findComponents<game::FollowerController>()) following += fc->follow ? 1 : 0;
    if (following != cars || car.stopped) state.SkipWithError("the round did not stay as built");
    state.counters["mean_us"] = frames.mean();
    state.counters["p99_us"] = frames.percentile(0.99);
    state.counters["cars"] = following;
    state.counters["steps_per_frame"] =
        static_cast<double>(w->physicsSteps() - stepsBefore) / static_cast<double>(frames.count());
}
BENCHMARK(BM_GameFrame)->Arg(10)->Iterations(4000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameFrame)->Arg(100)->Iterations(4000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameFrame)->Arg(1000)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Play again: from RestartGame (the scene is replaced) to the end of the first frame that shows
// the new title screen. Before each restart a short round runs with a chain of 10 cars, so that
// there is a round to tear down.
void BM_SceneRestart(benchmark::State& state) {
    constexpr int kCars = 10;
    TempFolder data;
    auto w = gameWorld(data);
    launch(*w);
    if (runToTitle(*w, plainFrame) == 0) {
        state.SkipWithError("the title screen did not show");
        return;
    }
    Samples restarts;
    for (auto _ : state) {
        auto& core = *game::GameCore::instance;
        auto& car = *playerOf(core);
        startRound(*w, core);
        {
            ControllerDetached detached;
            layTrail(*w, car, kCars);
            adoptChain(*w, core, kCars);
        }
        const Stopwatch watch;
        core.RestartGame();
        int frames = 0;
        do {
            w->runFrame(kFrame);
            ++frames;
        } while (!titleShown(*w) && frames < 100);
        const double us = watch.microseconds();
        if (frames >= 100) {
            state.SkipWithError("the title screen did not come back");
            return;
        }
        restarts.add(us);
        state.SetIterationTime(us * 1e-6);
    }
    state.counters["mean_ms"] = restarts.mean() / 1000.0;
    state.counters["max_ms"] = restarts.percentile(1.0) / 1000.0;
}
BENCHMARK(BM_SceneRestart)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
