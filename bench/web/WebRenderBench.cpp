// The rendered frame in a browser: render_bench's round with a chain of cars (100 unless the
// address says ?cars=N), on the web platform's WebGL 2 window, one frame an animation frame.
// Each frame is timed from the world's frame to a glFinish() after the swap, so that the GPU
// process's drawing (SwiftShader in a headless Chromium) is inside it, as llvmpipe's is inside
// the desktop's swap. The result goes to window.quorvaneBench:
//   {frames, mean_us, p99_us, cpu_mean_us, width, height, cars_in_view}.
#include <cstdlib>
#include <memory>
#include <string>

#include <GLES3/gl3.h>
#include <emscripten.h>

#include "BenchSupport.h"
#include "app/Backends.h"
#include "app/web/WebPlatform.h"
#include "engine/render/Renderer.h"

namespace {

using namespace bench;

constexpr int kFrames = 400;
constexpr int kWarmUp = 40;

struct IgnoredAppEvents final : app::AppEvents {
    void enteredBackground() override {}
    void enteredForeground() override {}
    void lowMemory() override {}
} ignored;

struct Run {
    std::unique_ptr<app::Platform> platform;
    app::Backends b;
    std::unique_ptr<ControllerDetached> detached;
    std::vector<game::FollowerController*> chain;
    game::PlayerController* car = nullptr;
    Driver driver{1.8f, 0.3f};
    Samples total, cpu;
    double inView = 0;
    int warm = 0;
};

Run* g_run = nullptr;

// clang-format off
EM_JS(void, js_report, (const char* json), { window.quorvaneBench = JSON.parse(UTF8ToString(json)); });
EM_JS(int, js_cars, (), {
    var m = /[?&]cars=(\d+)/.exec(location.search);
    return m ? Number(m[1]) : 100;
});
// clang-format on

void fail(const std::string& why) {
    js_report(("{\"error\":\"" + why + "\"}").c_str());
    emscripten_cancel_main_loop();
}

void frame(Run& r) {
    engine::World& w = *r.b.world;
    r.driver.steer(w, *r.car);
    r.b.window->pollEvents(w, ignored);
    r.b.renderer->setViewportSize(r.b.window->drawableSize());
    const Stopwatch watch;
    w.runFrame(kFrame);
    const double cpuUs = watch.microseconds();
    r.b.window->swap();
    glFinish();
    if (r.warm < kWarmUp) {
        ++r.warm;
        return;
    }
    r.total.add(watch.microseconds());
    r.cpu.add(cpuUs);
    r.inView += carsInView(w, r.chain, r.b.renderer->viewportSize());
    if (r.total.count() < kFrames) return;
    const glm::ivec2 size = r.b.renderer->viewportSize();
    const std::string json = "{\"frames\":" + std::to_string(r.total.count()) + ",\"mean_us\":" +
                             std::to_string(r.total.mean()) + ",\"p99_us\":" + std::to_string(r.total.percentile(0.99)) +
                             ",\"cpu_mean_us\":" + std::to_string(r.cpu.mean()) + ",\"width\":" + std::to_string(size.x) +
                             ",\"height\":" + std::to_string(size.y) + ",\"cars\":" + std::to_string(r.chain.size()) +
                             ",\"cars_in_view\":" + std::to_string(r.inView / static_cast<double>(r.total.count())) + "}";
    js_report(json.c_str());
    emscripten_cancel_main_loop();
}

void tick() {
    if (!g_run) return;
    frame(*g_run);
}

bool setUp(Run& r, int cars) {
    game::resetProcessState();
    app::Options options;
    options.seed = 7;
    options.gles = true;
    options.dataDir = "/tmp/bench";
    r.platform = std::make_unique<app::WebPlatform>(options);
    r.b = app::makeBackends(*r.platform, options);
    if (!r.b.window || !r.b.renderer) return false;
    engine::World& w = *r.b.world;
    w.log().setEchoToStderr(false);
    auto windowedFrame = [&r](engine::World& world) {
        r.b.window->pollEvents(world, ignored);
        r.b.renderer->setViewportSize(r.b.window->drawableSize());
        world.runFrame(kFrame);
        r.b.window->swap();
    };
    launch(w);
    if (runToTitle(w, windowedFrame, [cars](game::GameCore& core) {
            if (auto* pc = playerOf(core)) pc->buffer_size = bufferSizeFor(cars);
        }) == 0)
        return false;
    auto& core = *game::GameCore::instance;
    r.car = playerOf(core);
    startRound(w, core);
    r.detached = std::make_unique<ControllerDetached>();
    layTrail(w, *r.car, cars, r.driver);
    r.chain = adoptChain(w, core, cars);
    return static_cast<int>(r.chain.size()) == cars;
}

} // namespace

int main() {
    static Run run;
    if (!setUp(run, js_cars())) {
        fail("the round with its chain could not be set up");
        return 0;
    }
    g_run = &run;
    emscripten_set_main_loop(tick, 0, false);
    return 0;
}
