#include "app/Backends.h"

#include <chrono>

#include "engine/audio/AudioSystem.h"
#include "engine/desktop/DesktopApplication.h"
#include "engine/desktop/DesktopJavaBridge.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/desktop/StandInAdService.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSystem.h"

namespace app {

namespace {

// The desktop application, except that a headless run never opens a browser: the addresses it
// would open are only recorded (and logged), like the rest of a headless run's platform calls.
class HeadlessApplication final : public engine::Application {
public:
    HeadlessApplication(std::unique_ptr<engine::DesktopApplication> desktop, engine::Log& log)
        : m_desktop(std::move(desktop)), m_log(log) {}
    void openUrl(const std::string& url) override { urls.push_back(url); m_log.info("open address (headless): " + url); }
    void quit() override { m_quit = true; }
    bool quitRequested() const override { return m_quit; }
    std::string systemLanguage() const override { return m_desktop->systemLanguage(); }
    std::string bundleIdentifier() const override { return m_desktop->bundleIdentifier(); }
    std::string productName() const override { return m_desktop->productName(); }
    std::filesystem::path dataFolder() const override { return m_desktop->dataFolder(); }
    bool isEditor() const override { return m_desktop->isEditor(); }
    glm::ivec2 screenSize() const override { return m_screen; }
    void setScreenSize(glm::ivec2 size) override { m_screen = size; }
    void setClipboard(const std::string& text) override { clipboard = text; }
    std::vector<std::string> urls;
    std::string clipboard;

private:
    std::unique_ptr<engine::DesktopApplication> m_desktop;
    engine::Log& m_log;
    bool m_quit = false;
    glm::ivec2 m_screen{1080, 1920};
};

} // namespace

Backends makeBackends(const Options& o) {
    Backends b;
    b.world = std::make_unique<engine::World>();
    engine::World& world = *b.world;
    engine::Log& log = world.log();

    if (!o.headless) {
        engine::WindowSettings ws;
        ws.title = "Quorvane";
        b.window = engine::DesktopWindow::create(ws, log);
        if (!b.window) log.warning("no window could be opened; running headless");
    }

    engine::DesktopSettings ds;
    ds.language = o.language;
    ds.dataFolder = o.dataDir;
    ds.editor = o.editor;
    auto desktop = std::make_unique<engine::DesktopApplication>(ds, log);
    const auto dataFolder = desktop->dataFolder();
    if (!log.openFile(dataFolder / "quorvane.log")) log.warning("the log file could not be opened in " + dataFolder.string());
    if (b.window)
        world.setApplication(std::move(desktop));
    else
        world.setApplication(std::make_unique<HeadlessApplication>(std::move(desktop), log));
    world.setPreferences(std::make_unique<engine::JsonFilePreferences>(dataFolder / "prefs.json", log));
    const auto seed = o.seed.value_or(static_cast<std::uint32_t>(
        std::chrono::steady_clock::now().time_since_epoch().count()));
    world.setRandom(std::make_unique<engine::SeededRandom>(seed));
    if (!o.clock.empty()) {
        auto zone = std::make_shared<engine::SystemTimeZone>();
        if (auto start = engine::DateTime::parseLocal(o.clock, *zone)) {
            auto clock = std::make_unique<engine::ManualClock>(*start, zone);
            b.manualClock = clock.get();
            world.setClock(std::move(clock));
        } else {
            log.warning("--clock \"" + o.clock + "\" is not YYYY-MM-DDTHH:MM:SS; using the system clock");
        }
    }
    world.setJavaBridge(std::make_unique<engine::DesktopJavaBridge>(log));
    world.setAdService(std::make_unique<engine::StandInAdService>(dataFolder / "ad_consent.json", log));

    world.addSystem(std::make_unique<engine::PhysicsWorld>());
    world.addSystem(engine::AudioSystem::createDefault(log, b.window == nullptr));
    b.ui = &world.addSystem(std::make_unique<engine::UiSystem>(engine::FontStack::loadDefault(log)));
    std::unique_ptr<engine::Renderer> renderer;
    if (b.window) renderer = engine::GlRenderer::create(log);
    if (!renderer) renderer = std::make_unique<engine::NullRenderer>();
    b.renderer = &world.addSystem(std::move(renderer));
    if (b.window) {
        b.renderer->setViewportSize(b.window->drawableSize());
        world.app().setScreenSize(b.window->drawableSize());
    } else {
        b.renderer->setViewportSize({540, 960});
        world.app().setScreenSize({540, 960});
    }
    auto* ui = b.ui;
    auto* w = b.world.get();
    b.renderer->addOverlay([ui, w](engine::DrawList2D& list, glm::ivec2) { ui->buildDrawList(*w, list); });
    log.info("quorvane " QUORVANE_VERSION ", seed " + std::to_string(seed) + (b.window ? ", windowed" : ", headless") +
             ", data in " + dataFolder.string());
    return b;
}

} // namespace app
