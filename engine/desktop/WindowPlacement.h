#pragma once
// Where the window opens: its size, place and fullscreen state as the player left them, kept in
// "window.json" in the data folder (apart from the game's preferences, which the game may
// delete), and moved to the middle of a display when the place is no longer on any.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class Log;

// A rectangle in SDL's desktop coordinates.
struct ScreenRect {
    glm::ivec2 position{0, 0};
    glm::ivec2 size{0, 0};
    bool operator==(const ScreenRect&) const = default;
};

// What is remembered of the window between runs: the windowed rectangle (also while fullscreen,
// so that leaving fullscreen next time goes back there) and whether it was fullscreen.
struct WindowState {
    ScreenRect windowed;
    bool fullscreen = false;
    bool operator==(const WindowState&) const = default;
};

// At least this much of the window, across and down, must lie on one display for its place to
// be kept: enough to see it and grab it.
inline constexpr int kWindowMinimumOnDisplay = 64;
// The smallest window side the game lays its screens out for (also the least --window takes); a
// smaller remembered size opens at the default instead.
inline constexpr int kWindowMinimumSide = 160;

// The rectangle to open at: the saved one when enough of it lies on one of the displays,
// otherwise the saved size centred on the first display. Either way the size is shrunk to fit
// the display it ends up on. With no display known the saved rectangle is returned as it is.
ScreenRect placeWindow(const ScreenRect& saved, const std::vector<ScreenRect>& displays);

// The state in the file; nothing (and a log line, unless the file does not exist) when it cannot
// be read or holds unusable values, such as a side below kWindowMinimumSide.
std::optional<WindowState> loadWindowState(const std::filesystem::path& file, Log& log);
// Writes the state atomically; false, logged, when it cannot be written.
bool saveWindowState(const std::filesystem::path& file, const WindowState& state, Log& log);

} // namespace engine
