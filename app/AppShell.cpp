#include "app/AppShell.h"

#include "app/Showcase.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Renderer.h"
#include "game/flow/ProcessState.h"
#include "game/platform/SessionFolder.h"
#include "game/replay/PlayMode.h"
#include "game/replay/ReplayRecorder.h"
#include "game/scenes/Scenes.h"

namespace app {

namespace {
Backends freshBackends(Platform& platform, const Options& options) {
    game::resetProcessState();
    Backends b = makeBackends(platform, options);
    // Before any scene runs, so nothing is counted or saved for a launch that does not happen.
    if (!options.headless && !b.window)
        throw StartupError(1, "no window could be opened (" + b.windowError +
                                  "); use --headless to run without a display");
    return b;
}
} // namespace

AppShell::AppShell(std::unique_ptr<Platform> platform, const Options& options)
    : m_platform(std::move(platform)), m_backends(freshBackends(*m_platform, options)) {
    engine::World& w = world();
    game::scenes::registerScenes(w);
    registerShowcase(w);
    m_replayFromCommandLine = !options.replayFile.empty();
    // A replay from the command line builds its own game scene; nothing else runs first.
    if (!m_replayFromCommandLine) w.loadScene(options.showcase ? kShowcaseScene : game::scenes::kStartup);
    m_autopilot.setEnabled(options.autopilot && !m_replayFromCommandLine);
}

AppShell::~AppShell() {
    // A game that does not own the data folder leaves the owner's window place alone.
    if (m_backends.window && (!m_backends.folderLock || m_backends.folderLock->owned()))
        if (const auto state = m_backends.window->state())
            engine::saveWindowState(world().app().dataFolder() / kWindowStateFile, *state, world().log());
    m_backends.world.reset();
    game::resetProcessState();
}

bool AppShell::pollEvents() {
    if (!m_backends.window) return true;
    if (!m_backends.window->pollEvents(world(), *this)) return false;
    m_backends.renderer->setViewportSize(m_backends.window->drawableSize());
    return true;
}

void AppShell::step(float seconds) {
    if (m_backends.window && m_backends.renderer) m_backends.window->checkContext(*m_backends.renderer);
    game::PlayMode& mode = game::PlayMode::of(world());
    if (!m_playback.active() && mode.replayRequested) startRequestedReplay();
    if (m_playback.active()) {
        m_playback.runFrames(world());
        if (m_playback.finished() && !m_replayFromCommandLine) m_playback.stop(world());
    } else {
        m_attract.beforeFrame(world());
        m_autopilot.beforeFrame(world(), m_backends.ui);
        world().runFrame(seconds);
        // Not after a replay from the command line: nothing else plays in that run.
        if (!m_replayFromCommandLine) m_attract.afterFrame(world(), seconds, m_autopilot.enabled());
    }
    if (m_backends.window) m_backends.window->swap();
}

void AppShell::startRequestedReplay() {
    engine::World& w = world();
    game::PlayMode::of(w).replayRequested = false;
    const auto file = game::SessionFolder::of(w) / game::ReplayRecorder::kFileName;
    game::ReplayParse parsed = game::readReplayFile(file);
    if (!parsed.replay) {
        w.log().warning("Replay: " + parsed.error);
        return;
    }
    // The autopilot lets go of everything while the replay drives.
    m_autopilot.release(w);
    if (auto why = m_playback.start(w, std::move(*parsed.replay)); !why.empty()) w.log().warning("Replay: " + why);
}

bool AppShell::screenshot(const std::filesystem::path& file) {
    engine::World& w = world();
    if (!m_backends.window || !m_backends.renderer) {
        w.log().warning("screenshot " + file.string() + " not written: a headless run renders nothing");
        return false;
    }
    // The back buffer is undefined after the swap, so the frame is drawn again from the same
    // state; it shows what the last frame showed.
    m_backends.renderer->render(w);
    return m_backends.renderer->capture(w, file);
}

void AppShell::enteredBackground() {
    engine::World& w = world();
    // The process may be ended while in the background: nothing may wait for later.
    w.prefs().save();
    // A round pauses: the player comes back to the pause screen.
    w.input().queueFocusLost();
    // No music in the background, and no power drawn for it.
    if (auto* audio = w.system<engine::AudioSystem>()) audio->backend().pauseDevice();
}

void AppShell::enteredForeground() {
    engine::World& w = world();
    if (auto* audio = w.system<engine::AudioSystem>()) audio->backend().resumeDevice();
    // Back from the store, a share or a web page: the awards are paid on this notice.
    w.queueResume();
}

void AppShell::lowMemory() {
    // Pictures and glyphs are made again as they are next needed; nothing the player sees changes.
    world().trimMemory();
}

} // namespace app
