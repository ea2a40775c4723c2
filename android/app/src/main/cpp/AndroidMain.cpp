// The Android build's entry: SDL's activity (QuorvaneActivity) calls SDL_main on its game thread.
// It builds the same world as the desktop app, with the Android backends: an OpenGL ES 3.0
// surface, touch and the back key (through the same event translator), the app's pause and
// resume, a lost GL context, the internal data folder, the system language, the JNI bridge and
// the stand-in advertising service.
#include <chrono>
#include <memory>
#include <string>

#include <SDL.h>
#include <SDL_main.h>
#include <SDL_system.h>
#include <jni.h>

#include "AndroidApplication.h"
#include "AndroidAssets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/openal/OpenAlBackend.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/desktop/sdl/EventTranslator.h"
#include "engine/desktop/FramePacer.h"
#include "engine/desktop/StandInAdService.h"
#include "engine/jni/JniJavaBridge.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/ProcessState.h"
#include "game/scenes/Scenes.h"

#ifndef QUORVANE_PRODUCT_NAME
#define QUORVANE_PRODUCT_NAME "Quorvane"
#endif

namespace {

using quorvane_android::AndroidApplication;

// SDL's activity, as a new local reference (SDL_AndroidGetActivity makes one).
jobject currentActivity(JNIEnv&) { return static_cast<jobject>(SDL_AndroidGetActivity()); }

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

class AndroidGame {
public:
    bool open() {
        SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
        // Touches are the pointers; SDL's made-up mouse events would reach the game twice.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        // The back key reaches the game (as Escape) instead of closing the activity.
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
        askForGles3();
        m_window = SDL_CreateWindow(QUORVANE_PRODUCT_NAME, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 0, 0,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!m_window) return false;
        m_gl = SDL_GL_CreateContext(m_window);
        if (!m_gl) return false;
        SDL_GL_SetSwapInterval(1);
        buildWorld();
        return true;
    }

    void run() {
        engine::FramePacer pacer;
        while (!m_world->app().quitRequested() && !m_events.quitRequested()) {
            if (!pollEvents()) break;
            const float dt = pacer.beginFrame();
            m_world->runFrame(dt);
            SDL_GL_SwapWindow(m_window);
            pacer.waitForNextFrame(m_world->time().targetFrameRate());
        }
    }

    ~AndroidGame() {
        if (m_world) {
            m_world->prefs().save();
            m_world.reset(); // while its GL context is current
        }
        game::resetProcessState();
        if (m_gl) SDL_GL_DeleteContext(m_gl);
        if (m_window) SDL_DestroyWindow(m_window);
        SDL_Quit();
    }

private:
    void buildWorld() {
        // Android may start the game again in a process it kept: start like a fresh launch.
        game::resetProcessState();
        m_world = std::make_unique<engine::World>();
        engine::World& w = *m_world;
        engine::Log& log = w.log();

        auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
        JavaVM* vm = nullptr;
        if (env) env->GetJavaVM(&vm);
        std::unique_ptr<engine::JavaBridge> java;
        if (vm) java = std::make_unique<engine::JniJavaBridge>(*vm, log, currentActivity);
        else java = std::make_unique<engine::RecordingJavaBridge>(); // cannot happen under SDL's activity
        auto app = std::make_unique<AndroidApplication>(log, *java, QUORVANE_PRODUCT_NAME);
        const std::filesystem::path data = app->dataFolder();
        if (!log.openFile(data / "quorvane.log")) log.warning("the log file could not be opened in " + data.string());
        if (!quorvane_android::unpackFonts(data / "fonts", log)) log.warning("no font: texts are drawn as boxes");
        w.setApplication(std::move(app));
        w.setJavaBridge(std::move(java));
        w.setPreferences(std::make_unique<engine::JsonFilePreferences>(data / "prefs.json", log));
        w.setRandom(std::make_unique<engine::SeededRandom>(
            static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count())));
        w.setAdService(std::make_unique<engine::StandInAdService>(data / "ad_consent.json", log));

        w.addSystem(std::make_unique<engine::PhysicsWorld>());
        w.addSystem(std::make_unique<engine::AudioSystem>(std::make_unique<engine::OpenAlBackend>(log), log));
        m_ui = &w.addSystem(std::make_unique<engine::UiSystem>(engine::FontStack::loadDefault(log)));
        std::unique_ptr<engine::Renderer> renderer = engine::GlRenderer::create(log);
        m_gles = dynamic_cast<engine::GlRenderer*>(renderer.get());
        if (!renderer) renderer = std::make_unique<engine::NullRenderer>();
        m_renderer = &w.addSystem(std::move(renderer));
        auto* ui = m_ui;
        auto* world = m_world.get();
        m_renderer->addOverlay([ui, world](engine::DrawList2D& list, glm::ivec2) { ui->buildDrawList(*world, list); });
        refreshSizes();

        game::scenes::registerScenes(w);
        w.loadScene(game::scenes::kStartup);
    }

    void refreshSizes() {
        glm::ivec2 window{0, 0}, drawable{0, 0};
        SDL_GetWindowSize(m_window, &window.x, &window.y);
        SDL_GL_GetDrawableSize(m_window, &drawable.x, &drawable.y);
        m_events.setSizes(window, drawable);
        if (drawable.x <= 0 || drawable.y <= 0) return;
        m_world->app().setScreenSize(drawable);
        m_renderer->setViewportSize(drawable);
    }

    // False once the app is ending.
    bool pollEvents() {
        refreshSizes();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_APP_TERMINATING: return false;
            case SDL_APP_WILLENTERBACKGROUND:
                // The process may be ended while in the background: nothing may wait for later.
                m_world->prefs().save();
                // A round pauses: the player comes back to the pause screen, not to a crash.
                m_world->input().queueFocusLost();
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                // Back from the store, a share or a web page: the awards are paid on this notice.
                m_world->queueResume();
                break;
            case SDL_RENDER_DEVICE_RESET:
                // SDL found the GL context gone after the pause and made a new one current.
                if (m_gles && m_gles->contextRestored()) m_world->log().info("Android: drawing again on the new context");
                refreshSizes();
                break;
            default:
                if (m_events.translate(e, *m_world) == engine::EventTranslator::Action::SizeChanged) refreshSizes();
                break;
            }
        }
        return true;
    }

    SDL_Window* m_window = nullptr;
    SDL_GLContext m_gl = nullptr;
    std::unique_ptr<engine::World> m_world;
    engine::UiSystem* m_ui = nullptr;
    engine::Renderer* m_renderer = nullptr;
    engine::GlRenderer* m_gles = nullptr;
    engine::EventTranslator m_events;
};

} // namespace

extern "C" int SDL_main(int, char*[]) {
    AndroidGame game;
    if (!game.open()) {
        SDL_Log("Quorvane: cannot start (%s)", SDL_GetError());
        return 1;
    }
    game.run();
    return 0;
}
