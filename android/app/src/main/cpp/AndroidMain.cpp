// The Android build's entry: SDL's activity (QuorvaneActivity) calls SDL_main on its game thread.
// The phone is the shell's platform (AndroidPlatform): the same world, scenes, replay, demo and
// frame as on the desktop; this loop only pumps the events (in the platform's window) and paces
// the frames.
#include <exception>
#include <memory>

#include <SDL.h>
#include <SDL_main.h>

#include "AndroidPlatform.h"
#include "app/AppShell.h"
#include "app/Options.h"
#include "engine/core/Preferences.h"
#include "engine/core/World.h"
#include "engine/desktop/FramePacer.h"

extern "C" int SDL_main(int, char*[]) {
    try {
        // A launch from the home screen: no options. The log goes to its file (and to logcat).
        app::Options options;
        options.logToStderr = false;
        // Android may start the game again in a process it kept: the shell starts like a fresh launch.
        app::AppShell shell(std::make_unique<quorvane_android::AndroidPlatform>(), options);
        engine::World& world = shell.world();
        engine::FramePacer pacer;
        while (!world.app().quitRequested() && shell.pollEvents()) {
            shell.step(pacer.beginFrame());
            pacer.waitForNextFrame(world.time().targetFrameRate());
        }
        world.prefs().save();
        return 0;
    } catch (const app::StartupError& e) {
        SDL_Log("Quorvane: cannot start (%s)", e.what());
        return 1;
    } catch (const std::exception& e) {
        SDL_Log("Quorvane: stopped by an error (%s)", e.what());
        return 1;
    }
}
