// Heap allocations per physics step of a steady round (the real game scene, headless, a chain of
// adopted cars). This program replaces the global operator new and delete with counting ones.
// Bullet's own allocator is the physics library's recycling heap, which takes its slabs and
// large blocks from operator new, so what it takes from the system is counted too.
//
// Counters, all per physics step of the measured frames:
//   frame_allocs         everything the frames allocated, whatever the phase; the six below
//                        add up to it
//   frame_start_allocs   the frame's start and end: platform input, the systems' beginFrame,
//                        end-of-frame routines and captures, clean-up
//   component_allocs     the components' physics steps (and the bookkeeping between steps)
//   physics_allocs       the engine systems' physics step: Bullet, the triggers and what the
//                        contacts' handlers do
//   pointer_allocs       pending starts and the UI's pointer events
//   update_allocs        the components' per-frame updates and the routines
//   render_allocs        the render phase (with the null renderer: the UI's draw list)
//   bullet_allocs        what Bullet's heap took from the system, wherever it happened
//   bullet_requests      the blocks Bullet asked its heap for (served from recycled memory)
//   chain_allocs         the player's and the followers' physics steps alone (the recording
//                        and the replay), called directly; these must allocate nothing
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "engine/physics/RecyclingHeap.h"

namespace {

std::atomic<std::uint64_t> g_allocations{0};

void* counted(std::size_t size) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}

void* countedAligned(std::size_t size, std::align_val_t alignment) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const auto a = static_cast<std::size_t>(alignment);
    const std::size_t rounded = (size + a - 1) / a * a; // aligned_alloc wants a multiple
    return std::aligned_alloc(a, rounded ? rounded : a);
}

// Not inlined into the delete operators: GCC would otherwise see free() meet a pointer from
// operator new and warn, although here both ends are malloc's.
[[gnu::noinline]] void release(void* p) noexcept { std::free(p); }

} // namespace

// ---- The counting global allocation functions (this program only).
void* operator new(std::size_t size) {
    if (void* p = counted(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return counted(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return counted(size); }
void* operator new(std::size_t size, std::align_val_t a) {
    if (void* p = countedAligned(size, a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t a) { return ::operator new(size, a); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return countedAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return countedAligned(size, a);
}
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete(void* p, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { release(p); }

namespace {

using namespace bench;

std::uint64_t allocations() { return g_allocations.load(std::memory_order_relaxed); }

// Allocations split by phase of the frame. Two probes, the first system and the last, mark the
// frame at each hook the systems have; what was allocated since the previous mark is put to
// the part of the frame that the mark ends. Every allocation of a frame falls in one part:
//   Input, the systems' beginFrame        ... up to the last probe's beginFrame: frame start
//   the components' physics steps         ... up to the first probe's physicsStep (each step)
//   the systems' physics step             ... up to the last probe's physicsStep (each step)
//   pending starts, UI pointer events     ... up to the last probe's pointerEvents
//   the components' updates, routines     ... up to the first probe's render
//   the systems' render                   ... up to the last probe's render
//   end-of-frame routines, captures, clean-up (a scene load), and the next frame's Input up to
//   the first probe's beginFrame are counted with the frame start.
enum class Part { FrameStart, Components, Systems, Pointer, Update, Render, Count };

struct PhaseCounts {
    bool active = false;
    std::uint64_t mark = 0;
    std::uint64_t part[static_cast<int>(Part::Count)] = {};

    // The allocations since the last mark belong to `p`.
    void close(Part p) {
        const std::uint64_t now = allocations();
        if (active) part[static_cast<int>(p)] += now - mark;
        mark = now;
    }
    double per(Part p, double steps) const { return static_cast<double>(part[static_cast<int>(p)]) / steps; }
};

class PhaseProbe final : public engine::EngineSystem {
public:
    PhaseProbe(PhaseCounts& counts, bool first) : m_counts(counts), m_first(first) {}
    void beginFrame(engine::World&) override { m_counts.close(Part::FrameStart); }
    void physicsStep(engine::World&, float) override { m_counts.close(m_first ? Part::Components : Part::Systems); }
    void pointerEvents(engine::World&) override { m_counts.close(Part::Pointer); }
    void render(engine::World&) override { m_counts.close(m_first ? Part::Update : Part::Render); }

private:
    PhaseCounts& m_counts;
    bool m_first;
};

// The world calls the controllers' physics steps, which are protected; naming them through a
// derived class gives member pointers with which the benchmark calls them on their own.
struct PlayerStep : game::PlayerController {
    static auto pointer() { return &PlayerStep::physicsStep; }
};
struct FollowerStep : game::FollowerController {
    static auto pointer() { return &FollowerStep::physicsStep; }
};

void BM_AllocationsPerPhysicsStep(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    PhaseCounts phases;
    HeadlessOptions options;
    options.seed = 7;
    options.addFirst = [&phases](engine::World& w) { w.addSystem(std::make_unique<PhaseProbe>(phases, true)); };
    options.addLast = [&phases](engine::World& w) { w.addSystem(std::make_unique<PhaseProbe>(phases, false)); };
    auto w = makeHeadlessWorld(options);
    launch(*w);
    const Driver driver;
    std::optional<ControllerDetached> detached;
    const ChainedRound round = startChainedRound(*w, cars, driver, detached);
    if (!round.car) {
        state.SkipWithError(round.error.c_str());
        return;
    }
    auto& car = *round.car;
    const auto& chain = round.chain;
    // Long enough for every cache that fills once (glyphs, pair caches) to have filled.
    for (int i = 0; i < 400; ++i) {
        driver.steer(*w, car);
        w->runFrame(kFrame);
    }

    const std::uint64_t stepsBefore = w->physicsSteps();
    const std::uint64_t allocsBefore = allocations();
    engine::bullet::RecyclingHeap* bulletHeap = engine::bullet::installRecyclingHeap();
    if (!bulletHeap) {
        state.SkipWithError("Bullet's recycling heap is not in use (a sanitizer build)");
        return;
    }
    const std::uint64_t bulletBefore = bulletHeap->systemTakes();
    const std::uint64_t bulletRequestsBefore = bulletHeap->requests();
    phases.mark = allocations();
    phases.active = true;
    for (auto _ : state) {
        driver.steer(*w, car);
        w->runFrame(kFrame);
    }
    phases.close(Part::FrameStart); // the last frame's end
    phases.active = false;
    const double steps = static_cast<double>(w->physicsSteps() - stepsBefore);
    const double frameAllocs = static_cast<double>(allocations() - allocsBefore);
    const double bulletAllocs = static_cast<double>(bulletHeap->systemTakes() - bulletBefore);
    const double bulletRequests = static_cast<double>(bulletHeap->requests() - bulletRequestsBefore);

    // The recording and the replay on their own, as many steps as the frames ran.
    const auto playerStep = PlayerStep::pointer();
    const auto followerStep = FollowerStep::pointer();
    const std::uint64_t chainBefore = allocations();
    for (std::uint64_t s = 0; s < static_cast<std::uint64_t>(steps); ++s) {
        (car.*playerStep)();
        for (auto* fc : chain) (fc->*followerStep)();
    }
    const double chainAllocs = static_cast<double>(allocations() - chainBefore);

    if (steps <= 0) {
        state.SkipWithError("no physics step ran");
        return;
    }
    state.counters["steps"] = steps;
    state.counters["frame_allocs"] = frameAllocs / steps;
    state.counters["frame_start_allocs"] = phases.per(Part::FrameStart, steps);
    state.counters["component_allocs"] = phases.per(Part::Components, steps);
    state.counters["physics_allocs"] = phases.per(Part::Systems, steps);
    state.counters["pointer_allocs"] = phases.per(Part::Pointer, steps);
    state.counters["update_allocs"] = phases.per(Part::Update, steps);
    state.counters["render_allocs"] = phases.per(Part::Render, steps);
    state.counters["bullet_allocs"] = bulletAllocs / steps;
    state.counters["bullet_requests"] = bulletRequests / steps;
    state.counters["chain_allocs"] = chainAllocs / steps;
}
BENCHMARK(BM_AllocationsPerPhysicsStep)->Arg(100)->Iterations(800)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
