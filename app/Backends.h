#pragma once
// Puts together a world with the services and engine systems the options ask for.
#include <memory>
#include <string>

#include "app/Options.h"
#include "app/Platform.h"
#include "engine/core/DataFolderLock.h"
#include "engine/core/World.h"

namespace engine {
class Renderer;
class UiSystem;
}

namespace app {

// The file in the data folder that remembers the window's size, place and fullscreen state.
inline constexpr const char* kWindowStateFile = "window.json";

class Toast;

struct Backends {
    std::unique_ptr<PlatformWindow> window;          // null when headless
    std::unique_ptr<engine::World> world;
    engine::Renderer* renderer = nullptr;
    engine::UiSystem* ui = nullptr;
    engine::ManualClock* manualClock = nullptr;      // set when the wall clock is scripted (--clock, --control)
    std::shared_ptr<Toast> toast;                    // the desktop's notices (a share's answer)
    std::string windowError;                          // why no window opened, when one was asked for
    // The data folder's lock, held for the run; not owned when another game holds the folder.
    std::unique_ptr<engine::DataFolderLock> folderLock;
};

// The one world builder, for every platform: the platform's application services (data folder,
// languages; they record what the game asks of them, for the control channel), the data folder's
// lock, the log file, the window (unless headless), preferences, random seed, clock, the
// advertising stand-in, physics, the platform's audio backend, UI, the Java bridge (sharing) and
// the window's renderer. A data folder that cannot be used throws the platform's StartupError; so
// does one another game is using, headless and without --share-data-dir (exit code 2; with it,
// or windowed, the run reads the folder and saves nothing). A window that cannot be opened
// leaves `window` null with the reason in `windowError` (the shell refuses to run so).
Backends makeBackends(Platform& platform, const Options& options);

} // namespace app
