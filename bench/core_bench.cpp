// Frame cost of the engine loop: 1,000 components with per-frame and per-step work, and the
// same number that do no per-frame work (which must cost nothing per frame).
#include <benchmark/benchmark.h>

#include "engine/core/World.h"

namespace {

class Busy : public engine::Component {
public:
    float acc = 0;

protected:
    void update() override { acc += world().time().deltaTime(); }
    // Runs per physics step rather than per frame, so its share of the frame time depends on how
    // many steps runFrame takes for the delta it is given.
    void physicsStep() override { object().turn({0, 1, 0}, 0.1f); }
};

class Idle : public engine::Component {};

void buildWorld(engine::World& w, int busy, int idle) {
    auto& root = w.createObject("root");
    for (int i = 0; i < busy; ++i) w.createObject("busy", &root).addComponent<Busy>();
    for (int i = 0; i < idle; ++i) w.createObject("idle", &root).addComponent<Idle>();
    // Runs one frame before the benchmarks start timing, so whatever the world does only on its
    // first frame stays out of the results.
    w.runFrame(0.0f);
}

void BM_FrameWithBusyComponents(benchmark::State& state) {
    engine::World w;
    buildWorld(w, static_cast<int>(state.range(0)), 0);
    for (auto _ : state) w.runFrame(1.0f / 80.0f);
    // Counts one item per component per frame: 500 iterations with 1,000 components report 500,000
    // items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithBusyComponents)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithIdleComponents(benchmark::State& state) {
    engine::World w;
    buildWorld(w, 0, static_cast<int>(state.range(0)));
    for (auto _ : state) w.runFrame(1.0f / 80.0f);
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_FindByNameAmong1000(benchmark::State& state) {
    engine::World w;
    buildWorld(w, 0, 1000);
    // Created last, behind the root and 1,000 idle objects, so a search in creation order passes
    // 1,001 others first.
    w.createObject("needle");
    for (auto _ : state) benchmark::DoNotOptimize(w.find("needle"));
}
BENCHMARK(BM_FindByNameAmong1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
