#pragma once
// How one run of the game is set up: what a platform's entry hands the application shell. The
// desktop takes them from its command line (app/desktop/CommandLine); a phone's launch keeps the
// defaults.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    bool showcase = false;
    bool editor = false;
    bool control = false;
    bool autopilot = false;
    bool gles = false;                     // an OpenGL ES 3.0 context, as on Android
    bool shareDataDir = false;             // run on a data folder another game owns, saving nothing
    bool help = false;
    bool version = false;
    std::optional<std::uint32_t> seed;
    std::optional<std::uint64_t> frames;   // quit after this many frames
    std::string dataDir;                   // empty: the platform's data folder
    std::string language;                  // empty: the system language
    std::string screenshot;                // capture the last frame before quitting
    std::string replayFile;                // play this replay back, print its score, quit
    std::string exportSave;                // write the whole progress to this file, quit (no window)
    std::string importSave;                // replace the progress with this file's, quit (no window)
    std::string documentsDir;              // where the settings screen's progress files go; empty: see Backends.h
    std::string picturesDir;               // where a share saves its picture; empty: see Backends.h
    std::string clock;                     // wall-clock start, "YYYY-MM-DDTHH:MM:SS" (local time)
    std::optional<int> trialRounds;        // play this many seeded autopilot rounds and report them
    int windowWidth = 0, windowHeight = 0; // --window WxH: the window's size at start (0: the default)
    bool logToStderr = true;               // echo the engine log on standard error (not an option)
};

} // namespace app
