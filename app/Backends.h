#pragma once
// Puts together a world with the services and engine systems the options ask for.
#include <memory>
#include <stdexcept>
#include <string>

#include "app/CommandLine.h"
#include "app/Platform.h"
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
};

// A run that cannot start as asked; main prints the message and exits with the code.
struct StartupError : std::runtime_error {
    StartupError(int exitCode, const std::string& message) : std::runtime_error(message), exitCode(exitCode) {}
    int exitCode;
};

// Builds the world: data folder, log file, the window (unless headless), preferences, random
// seed, clock, platform services (which record what the game asks of them, for the control
// channel), physics, audio, UI and the renderer. A --data-dir that cannot be used throws a
// StartupError with exit code 2. A window that cannot be opened leaves `window` null with the
// reason in `windowError` (a Session refuses to run so). A share copies its text to the clipboard
// and its picture to --pictures-dir, else the XDG pictures folder when windowed, else (headless,
// so that automated runs leave the user's folders alone) the data folder's "pictures".
Backends makeBackends(const Options& options);

} // namespace app
