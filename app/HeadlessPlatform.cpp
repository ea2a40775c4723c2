/*
 * Supplies the platform functions for a build without windows or a sound device: opening a window
 * logs an error and yields null, audio is silent whatever the caller asks for, and the desktop
 * application gets neither a URL opener nor a clipboard writer.
 */
#include "app/Platform.h"

#include "engine/audio/SilentBackend.h"
#include "engine/core/Log.h"
#include "engine/desktop/DesktopApplication.h"
#include "engine/render/Renderer.h"

namespace app {

std::unique_ptr<PlatformWindow> openPlatformWindow(const WindowRequest&, engine::Log& log) {
    log.error("Window: this build has no window system (built without the desktop backends); run with --headless");
    return nullptr;
}

std::unique_ptr<engine::AudioBackend> createAudioBackend(bool, engine::Log&) {
    return std::make_unique<engine::SilentBackend>();
}

std::unique_ptr<engine::DesktopApplication> createDesktopApplication(const engine::DesktopSettings& settings,
                                                                     engine::Log& log) {
    return std::make_unique<engine::DesktopApplication>(settings, log);
}

} // namespace app
