#include "app/GameApp.h"

#include "app/Backends.h"
#include "app/Showcase.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/desktop/FramePacer.h"
#include "engine/render/Renderer.h"
#include "game/scenes/Scenes.h"

namespace app {

namespace {
constexpr float kFixedFrame = 1.0f / 80.0f;
}

int runGame(const Options& options) {
    Backends b = makeBackends(options);
    engine::World& world = *b.world;

    game::scenes::registerScenes(world);
    registerShowcase(world);
    world.loadScene(options.showcase ? kShowcaseScene : game::scenes::kStartup);

    engine::FramePacer pacer;
    const std::uint64_t limit = options.frames.value_or(0); // 0: until the game quits
    // Scripted runs (headless, or a wall clock given) use a fixed frame time, so they repeat exactly.
    const bool fixedFrames = !b.window || b.manualClock;
    for (std::uint64_t frame = 1; limit == 0 || frame <= limit; ++frame) {
        if (b.window) {
            if (!b.window->pollEvents(world)) break;
            b.renderer->setViewportSize(b.window->drawableSize());
        }
        if (world.app().quitRequested()) break;
        if (frame == limit && !options.screenshot.empty()) world.captureScreen(options.screenshot);
        const float dt = fixedFrames ? kFixedFrame : pacer.beginFrame();
        if (b.manualClock) b.manualClock->advanceSeconds(dt);
        world.runFrame(dt);
        if (b.window) {
            b.window->swap();
            if (!fixedFrames) pacer.waitForNextFrame(world.time().targetFrameRate());
        }
    }
    world.log().info("quorvane ran " + std::to_string(world.time().frameCount()) + " frames");
    world.prefs().save();
    // The world goes before the window, while its GL context is still current.
    b.world.reset();
    return 0;
}

} // namespace app
