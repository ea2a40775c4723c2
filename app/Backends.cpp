#include "app/Backends.h"

#include <chrono>
#include <optional>

#include "app/ObservedApplication.h"
#include "app/ObservedJavaBridge.h"
#include "app/Toast.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/AtomicFile.h"
#include "engine/desktop/StandInAdService.h"
#include "engine/desktop/WindowPlacement.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSystem.h"
#include "game/content/SoundContent.h"
#include "game/history/History.h"
#include "game/platform/SessionFolder.h"
#include "game/scenes/Scenes.h"

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

namespace app {

Backends makeBackends(Platform& platform, const Options& o) {
    Backends b;
    b.world = std::make_unique<engine::World>();
    engine::World& world = *b.world;
    engine::Log& log = world.log();
    log.setEchoToStderr(o.logToStderr);
    platform.connectLog(log);

    auto application = platform.createApplication(log);
    const auto dataFolder = application->dataFolder();
    b.folderLock = std::make_unique<engine::DataFolderLock>(dataFolder);
    const bool ownsFolder = b.folderLock->owned();
    if (!ownsFolder && o.headless && !o.shareDataDir)
        throw StartupError(2, "another Quorvane is using the data folder " + dataFolder.string() +
                                  "; --share-data-dir runs without saving");
    if (!b.folderLock->problem().empty()) log.warning("Data folder: " + b.folderLock->problem());

    if (!o.headless) {
        // Synthesising the sounds takes longer than opening the window: it runs meanwhile.
        game::content::prepareSounds();
        WindowRequest request;
        request.gles = o.gles;
        request.reportFocusLoss = !o.control;
        if (o.windowWidth > 0 && o.windowHeight > 0) {
            // Asked for on the command line (screenshots at a phone's size): exactly that, centred.
            request.size = {o.windowWidth, o.windowHeight};
        } else if (auto saved = engine::loadWindowState(dataFolder / kWindowStateFile, log)) {
            // Where the player left the window last time.
            request.position = saved->windowed.position;
            request.size = saved->windowed.size;
            request.fullscreen = saved->fullscreen;
        }
        const std::size_t logged = log.lines().size();
        b.window = platform.openWindow(request, log);
        if (!b.window) {
            // The window's own last line names the problem (no display, no OpenGL).
            b.windowError = log.lines().size() > logged ? log.lines().back() : "the window could not be opened";
            if (const auto at = b.windowError.find("] "); at != std::string::npos) b.windowError.erase(0, at + 2);
        }
    }
    // The renderer comes with the window, so that the start-up picture is on screen before the
    // sound device, the fonts and the scenes are had; it joins the world's systems further down.
    std::unique_ptr<engine::Renderer> renderer;
    if (b.window) renderer = b.window->createRenderer(log);
    if (renderer) {
        renderer->setViewportSize(b.window->drawableSize());
        renderer->drawStartPicture(game::scenes::kStartPicture);
        b.window->swap();
    }
    // A second game shares the owner's log: it appends its lines but never rotates the file.
    if (!log.openFile(dataFolder / "quorvane.log", ownsFolder ? engine::Log::Rotation::BySize : engine::Log::Rotation::Never))
        log.warning("the log file could not be opened in " + dataFolder.string());
    // A headless run only records the addresses it would open; a windowed one opens them too.
    auto observed = std::make_unique<ObservedApplication>(std::move(application), log, b.window != nullptr);
    // Where the game stays in front for a trip (a desktop), the trip is over once the address is
    // handed on or the share is done: that is the resume an award waits for.
    auto* w = b.world.get();
    const bool staysInFront = platform.staysInFront();
    if (staysInFront) observed->setReturnNotice([w] { w->queueResume(); });
    world.setApplication(std::move(observed));
    using Access = engine::JsonFilePreferences::Access;
    world.setPreferences(std::make_unique<engine::JsonFilePreferences>(dataFolder / "prefs.json", log,
                                                                       ownsFolder ? Access::Owner : Access::Reader));
    // What crashed writes left is of no use once the preferences took what they needed.
    if (ownsFolder)
        if (const int n = engine::removeLeftTemporaries(dataFolder); n > 0)
            log.info("Data folder: removed " + std::to_string(n) + " temporary files of interrupted writes");
    const auto seed = o.seed.value_or(static_cast<std::uint32_t>(
        std::chrono::steady_clock::now().time_since_epoch().count()));
    world.setRandom(std::make_unique<engine::SeededRandom>(seed));
    // A scripted wall clock: from --clock, or in control mode from the system time, so that the
    // script's `clock S` can move it.
    std::optional<engine::DateTime> clockStart;
    auto zone = std::make_shared<engine::SystemTimeZone>();
    if (!o.clock.empty()) {
        clockStart = engine::DateTime::parseLocal(o.clock, *zone);
        if (!clockStart)
            log.warning("--clock \"" + o.clock + "\" is not YYYY-MM-DDTHH:MM:SS; using the system clock" +
                        (o.control ? "'s time as the start" : ""));
    }
    if (!clockStart && o.control) clockStart = engine::SystemClock().now();
    if (clockStart) {
        auto clock = std::make_unique<engine::ManualClock>(*clockStart, zone);
        b.manualClock = clock.get();
        world.setClock(std::move(clock));
    }
    auto ads = std::make_unique<engine::StandInAdService>(dataFolder / "ad_consent.json", log);
    if (!ownsFolder) {
        ads->keepInMemoryOnly();
        game::History::readOnly(world);
        game::SessionFolder::keepApart(world);
    }
    world.setAdService(std::move(ads));
    world.setSaveExchange(platform.createSaveExchange(world.app(), log));

    world.addSystem(std::make_unique<engine::PhysicsWorld>());
    world.addSystem(std::make_unique<engine::AudioSystem>(platform.createAudioBackend(b.window != nullptr, log), log));
    platform.prepareFonts(dataFolder, log);
    b.ui = &world.addSystem(std::make_unique<engine::UiSystem>(engine::FontStack::loadDefault(log)));

    // Sharing: the game starts an Android send intent, which the platform's bridge carries out.
    // What the desktop answers shows as a notice over the game.
    b.toast = std::make_shared<Toast>(b.ui->fonts());
    auto toast = b.toast;
    auto bridge = std::make_unique<ObservedJavaBridge>(platform.createJavaBridge(
        world.app(), log, [toast, w](const std::string& text) { toast->show(text, w->time().unscaledTime()); }));
    if (staysInFront) bridge->setReturnNotice([w] { w->queueResume(); });
    world.setJavaBridge(std::move(bridge));
    if (!renderer) renderer = std::make_unique<engine::NullRenderer>();
    b.renderer = &world.addSystem(std::move(renderer));
    if (b.window) {
        b.renderer->setViewportSize(b.window->drawableSize());
        world.app().setScreenSize(b.window->drawableSize());
    } else {
        // Headless runs lay the screens out for the size asked for, as a window of it would.
        const glm::ivec2 size = o.windowWidth > 0 ? glm::ivec2(o.windowWidth, o.windowHeight) : glm::ivec2(540, 960);
        b.renderer->setViewportSize(size);
        world.app().setScreenSize(size);
    }
    auto* ui = b.ui;
    b.renderer->addOverlay([ui, w](engine::DrawList2D& list, glm::ivec2) { ui->buildDrawList(*w, list); });
    b.renderer->addOverlay([toast, w](engine::DrawList2D& list, glm::ivec2 viewport) {
        toast->draw(list, viewport, w->time().unscaledTime());
    });
    log.info("quorvane " QUORVANE_VERSION ", seed " + std::to_string(seed) + (b.window ? ", windowed" : ", headless") +
             ", data in " + dataFolder.string());
    return b;
}

} // namespace app
