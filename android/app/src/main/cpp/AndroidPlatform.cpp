/*
 * Supplies the shell with what it runs on under Android: SDL's video, the JNI bridge, a save
 * folder, audio, fonts and a full-screen OpenGL ES window. The Java bridge is made in
 * createApplication, lent to the application and then handed out by createJavaBridge, so these two
 * run in that order. Each frame AndroidWindow drains SDL's queue, passing lifecycle events to
 * AppEvents and other input to the event translator. A lost GL context is only noted there;
 * checkContext, called at the start of the shell's step, then tells the renderer.
 */
#include "AndroidPlatform.h"

#include <string>

#include <SDL.h>
#include <SDL_system.h>
#include <jni.h>

#include "AndroidApplication.h"
#include "AndroidAssets.h"
#include "LogcatSink.h"
#include "engine/audio/openal/OpenAlBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/SaveExchange.h"
#include "engine/core/World.h"
#include "engine/desktop/sdl/EventTranslator.h"
#include "engine/jni/JniJavaBridge.h"
#include "engine/render/gl/GlRenderer.h"
#include "game/save/SaveFile.h"

#ifndef QUORVANE_PRODUCT_NAME
#define QUORVANE_PRODUCT_NAME "Quorvane"
#endif

namespace quorvane_android {

namespace {

// SDL's activity, as a new local reference (SDL_AndroidGetActivity makes one).
jobject currentActivity(JNIEnv&) { return static_cast<jobject>(SDL_AndroidGetActivity()); }

// Runs before SDL_CreateWindow, because SDL picks the surface's configuration from these
// attributes when it makes the window; set later, they would miss it. The reset first drops
// whatever was asked for earlier.
void askForGles3() {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // Colours stay gamma-encoded end to end, as on the desktop: a plain surface, no sRGB one.
    SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, 0);
}

// Owns the window and its context from construction on. SDL_GL_CreateContext has already made the
// context current, which the swap interval call in the constructor relies on.
class AndroidWindow final : public app::PlatformWindow {
public:
    AndroidWindow(SDL_Window* window, SDL_GLContext gl, engine::Log& log)
        : m_window(window), m_gl(gl), m_events(&log) {
        SDL_GL_SetSwapInterval(1);
        refreshSizes();
    }
    ~AndroidWindow() override {
        SDL_GL_DeleteContext(m_gl);
        SDL_DestroyWindow(m_window);
    }

    bool pollEvents(engine::World& world, app::AppEvents& app) override {
        refreshSizes();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            // Ends the batch at once: events still queued stay unread, and the false makes the
            // main loop stop and save the preferences.
            case SDL_APP_TERMINATING: return false;
            case SDL_APP_WILLENTERBACKGROUND: app.enteredBackground(); break;
            case SDL_APP_DIDENTERFOREGROUND: app.enteredForeground(); break;
            case SDL_APP_LOWMEMORY: app.lowMemory(); break;
            case SDL_RENDER_DEVICE_RESET:
                // SDL found the GL context gone after the pause and made a new one current.
                m_contextReset = true;
                refreshSizes();
                break;
            default:
                // A size change is read at once, so later events of the same batch are translated
                // with the new sizes.
                if (m_events.translate(e, world) == engine::EventTranslator::Action::SizeChanged) refreshSizes();
                break;
            }
        }
        return !m_events.quitRequested();
    }
    void swap() override { SDL_GL_SwapWindow(m_window); }
    glm::ivec2 drawableSize() const override { return m_drawable; }
    glm::ivec2 windowSize() const override { return m_size; }
    // With no state to give, the shell's destructor writes no window place.
    std::optional<engine::WindowState> state() const override { return std::nullopt; }
    void checkContext(engine::Renderer& renderer) override {
        if (!m_contextReset) return;
        m_contextReset = false;
        auto* gl = dynamic_cast<engine::GlRenderer*>(&renderer);
        // The viewport is set again only after the renderer reports its context restored, since a
        // new context does not keep the old one's state.
        if (gl && gl->contextRestored()) gl->setViewportSize(m_drawable);
    }
    // The system tells of a reset (SDL_RENDER_DEVICE_RESET); there is no query to replace.
    void setResetProbe(std::function<bool()>) override {}
    std::unique_ptr<engine::Renderer> createRenderer(engine::Log& log) override { return engine::GlRenderer::create(log); }

private:
    void refreshSizes() {
        glm::ivec2 size{0, 0}, drawable{0, 0};
        SDL_GetWindowSize(m_window, &size.x, &size.y);
        SDL_GL_GetDrawableSize(m_window, &drawable.x, &drawable.y);
        m_events.setSizes(size, drawable);
        // A surface being made again reports nothing for a moment: the last size stays.
        if (drawable.x > 0 && drawable.y > 0) {
            // Both sizes change together or not at all: after 1080 x 2400, a drawable of 0 x 0
            // leaves m_size and m_drawable as they were.
            m_size = size;
            m_drawable = drawable;
        }
    }

    SDL_Window* m_window;
    SDL_GLContext m_gl;
    engine::EventTranslator m_events;
    glm::ivec2 m_size{1080, 1920}, m_drawable{1080, 1920};
    bool m_contextReset = false;
};

} // namespace

AndroidPlatform::AndroidPlatform() {
    // As the manifest has it (sensorPortrait): the game is made for a phone held upright, either way up.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    // Touches are the pointers; SDL's made-up mouse events would reach the game twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The back key reaches the game (as Escape) instead of closing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw app::StartupError(1, std::string("SDL cannot start: ") + SDL_GetError());
}

AndroidPlatform::~AndroidPlatform() {
    // Members are destroyed after this body, so a bridge still held here is let go by hand while
    // SDL is still up.
    m_java.reset();
    SDL_Quit();
}

void AndroidPlatform::connectLog(engine::Log& log) { log.setSink(logcatSink()); }

std::unique_ptr<engine::Application> AndroidPlatform::createApplication(engine::Log& log) {
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    JavaVM* vm = nullptr;
    if (env) env->GetJavaVM(&vm);
    if (vm) m_java = std::make_unique<engine::JniJavaBridge>(*vm, log, currentActivity);
    else m_java = std::make_unique<engine::RecordingJavaBridge>(); // cannot happen under SDL's activity
    auto application = std::make_unique<AndroidApplication>(log, *m_java, QUORVANE_PRODUCT_NAME);
    if (application->dataFolder().empty())
        throw app::StartupError(1, "no internal storage for the game's files");
    return application;
}

std::unique_ptr<engine::JavaBridge> AndroidPlatform::createJavaBridge(engine::Application&, engine::Log&, Notice) {
    // Moving the pointer leaves the bridge at the same address, so the reference the application
    // was built with stays good while the new owner keeps it. m_java is null afterwards, so a
    // second call would hand out nothing.
    return std::move(m_java);
}

std::unique_ptr<engine::SaveExchange> AndroidPlatform::createSaveExchange(engine::Application&, engine::Log& log) {
    std::filesystem::path folder;
    if (const char* external = SDL_AndroidGetExternalStoragePath()) folder = std::filesystem::path(external) / "Documents";
    else log.warning(std::string("Progress files: no external storage (") + SDL_GetError() + ")");
    // Without external storage the folder is still empty here; the exchange is made all the same,
    // so the caller gets an object, not null.
    return std::make_unique<engine::FolderSaveExchange>(folder, game::kSaveFileSuffix);
}

std::unique_ptr<app::PlatformWindow> AndroidPlatform::openWindow(const app::WindowRequest&, engine::Log& log) {
    askForGles3();
    SDL_Window* window = SDL_CreateWindow(QUORVANE_PRODUCT_NAME, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 0, 0,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        log.error(std::string("Window: the surface cannot be made (") + SDL_GetError() + ")");
        return nullptr;
    }
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (!gl) {
        log.error(std::string("Window: no OpenGL ES 3.0 context (") + SDL_GetError() + ")");
        // Nothing else owns the window yet, so it is destroyed here; without a window the shell
        // refuses to start unless it runs headless.
        SDL_DestroyWindow(window);
        return nullptr;
    }
    return std::make_unique<AndroidWindow>(window, gl, log);
}

std::unique_ptr<engine::AudioBackend> AndroidPlatform::createAudioBackend(bool, engine::Log& log) {
    return std::make_unique<engine::OpenAlBackend>(log);
}

void AndroidPlatform::prepareFonts(const std::filesystem::path& dataFolder, engine::Log& log) {
    if (!unpackFonts(dataFolder / "fonts", log)) log.warning("no font: texts are drawn as boxes");
}

} // namespace quorvane_android
