/*
 * Wraps the engine's SDL window in the PlatformWindow interface and supplies the desktop's audio
 * backend, address opener and clipboard writer. SdlGameWindow owns the engine window and mostly
 * forwards to it; its own work is bringing the renderer back after a restored GL context. Failure
 * to open travels as a null pointer, not as an exception.
 */
#include "app/desktop/DesktopPlatform.h"

#include <utility>

#include "engine/audio/SilentBackend.h"
#include "engine/audio/openal/OpenAlBackend.h"
#include "engine/desktop/DesktopApplication.h"
#include "engine/desktop/sdl/DesktopWindow.h"
#include "engine/desktop/sdl/SdlServices.h"
#include "engine/render/gl/GlRenderer.h"

namespace app {

namespace {

class SdlGameWindow final : public PlatformWindow {
public:
    explicit SdlGameWindow(std::unique_ptr<engine::DesktopWindow> window) : m_window(std::move(window)) {}
    bool pollEvents(engine::World& world, AppEvents&) override { return m_window->pollEvents(world); }
    void swap() override { m_window->swap(); }
    glm::ivec2 drawableSize() const override { return m_window->drawableSize(); }
    glm::ivec2 windowSize() const override { return m_window->windowSize(); }
    std::optional<engine::WindowState> state() const override { return m_window->state(); }
    void setResetProbe(std::function<bool()> probe) override { m_window->setResetProbe(std::move(probe)); }
    // The viewport is set again only when the window reports Restored, the renderer is a
    // GlRenderer and its contextRestored() returns true. The size comes from drawableSize(), as GL
    // viewports count pixels, which can differ from window units on a dense display.
    void checkContext(engine::Renderer& renderer) override {
        using Check = engine::DesktopWindow::ContextCheck;
        const Check check = m_window->checkContext();
        auto* gl = dynamic_cast<engine::GlRenderer*>(&renderer);
        if (gl && check == Check::Restored && gl->contextRestored()) gl->setViewportSize(m_window->drawableSize());
    }
    std::unique_ptr<engine::Renderer> createRenderer(engine::Log& log) override { return engine::GlRenderer::create(log); }

private:
    std::unique_ptr<engine::DesktopWindow> m_window;
};

} // namespace

std::unique_ptr<PlatformWindow> DesktopPlatform::openWindow(const WindowRequest& request, engine::Log& log) {
    engine::WindowSettings settings;
    settings.title = "Quorvane";
    settings.size = request.size;
    settings.position = request.position;
    settings.fullscreen = request.fullscreen;
    settings.gles = request.gles;
    settings.reportFocusLoss = request.reportFocusLoss;
    auto window = engine::DesktopWindow::create(settings, log);
    // SdlGameWindow's methods use m_window without testing it, so a null window must stop here.
    if (!window) return nullptr;
    return std::make_unique<SdlGameWindow>(std::move(window));
}

std::unique_ptr<engine::AudioBackend> DesktopPlatform::createAudioBackend(bool windowed, engine::Log& log) {
    if (!windowed) return std::make_unique<engine::SilentBackend>();
    return std::make_unique<engine::OpenAlBackend>(log);
}

engine::DesktopApplication::UrlOpener DesktopPlatform::urlOpener() const { return engine::sdlOpenUrl; }

engine::DesktopApplication::ClipboardWriter DesktopPlatform::clipboardWriter() const { return engine::sdlSetClipboard; }

} // namespace app
