/*
 * Stores the window's rectangle and fullscreen flag as JSON and works out where a remembered
 * window can open. loadWindowState() accepts a file only as a whole: one missing, mistyped or
 * out-of-range value rejects all of it. It knows nothing of displays; fitting the rectangle to
 * those present is left to placeWindow(), which does no file access.
 */
#include "engine/desktop/WindowPlacement.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include <glm/common.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

namespace engine {

namespace {

// Sizes beyond any real display are a damaged file, not a wish.
constexpr int kLargestSide = 32768;

// Width and height of the shared area. Rectangles that are apart give a negative difference, which
// is raised to 0 on that axis.
glm::ivec2 overlap(const ScreenRect& a, const ScreenRect& b) {
    const glm::ivec2 lo = glm::max(a.position, b.position);
    const glm::ivec2 hi = glm::min(a.position + a.size, b.position + b.size);
    return glm::max(hi - lo, glm::ivec2(0));
}

} // namespace

ScreenRect placeWindow(const ScreenRect& saved, const std::vector<ScreenRect>& displays) {
    if (displays.empty()) return saved;
    // A window narrower than the minimum only has to lie on the display with its full width;
    // otherwise it could never qualify.
    const int needX = std::min(kWindowMinimumOnDisplay, saved.size.x);
    const int needY = std::min(kWindowMinimumOnDisplay, saved.size.y);
    for (const ScreenRect& d : displays) {
        const glm::ivec2 o = overlap(saved, d);
        // On a display 1920 wide starting at 0, a window 800 wide at x 1900 shows only 20 across
        // and fails, while at x 1800 it shows 120 and passes. The tests against 0 matter for an
        // empty saved size, where the need is 0 too. The first display that qualifies wins.
        if (o.x >= needX && o.y >= needY && o.x > 0 && o.y > 0)
            return {saved.position, glm::min(saved.size, d.size)};
    }
    const ScreenRect& d = displays.front();
    const glm::ivec2 size = glm::min(saved.size, d.size);
    // An 800x600 window on a 1920x1080 display at 0,0 opens at 560,240.
    return {d.position + (d.size - size) / 2, size};
}

std::optional<WindowState> loadWindowState(const std::filesystem::path& file, Log& log) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const auto doc = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    // Reads one integer within lo..hi, checking the range on the wide type before narrowing to
    // int. On failure `out` is left alone.
    auto whole = [&](const char* key, int& out, int lo, int hi) {
        if (!doc.is_object() || !doc.contains(key) || !doc[key].is_number_integer()) return false;
        const auto v = doc[key].get<long long>();
        if (v < lo || v > hi) return false;
        out = static_cast<int>(v);
        return true;
    };
    WindowState s;
    // The order matters: the first whole() establishes that doc is an object before the fullscreen
    // key is looked up directly.
    const bool ok = whole("x", s.windowed.position.x, -kLargestSide, kLargestSide) &&
                    whole("y", s.windowed.position.y, -kLargestSide, kLargestSide) &&
                    whole("width", s.windowed.size.x, kWindowMinimumSide, kLargestSide) &&
                    whole("height", s.windowed.size.y, kWindowMinimumSide, kLargestSide) && doc.contains("fullscreen") &&
                    doc["fullscreen"].is_boolean();
    if (!ok) {
        log.warning("Window: " + file.string() + " does not hold a usable window place; opening at the default");
        return std::nullopt;
    }
    s.fullscreen = doc["fullscreen"].get<bool>();
    return s;
}

bool saveWindowState(const std::filesystem::path& file, const WindowState& state, Log& log) {
    // The ordered type writes the keys in the order they are set here.
    nlohmann::ordered_json doc;
    doc["x"] = state.windowed.position.x;
    doc["y"] = state.windowed.position.y;
    doc["width"] = state.windowed.size.x;
    doc["height"] = state.windowed.size.y;
    doc["fullscreen"] = state.fullscreen;
    std::string error;
    if (writeFileAtomically(file, doc.dump(2) + "\n", error)) return true;
    log.warning("Window: the window's place was not saved: " + error);
    return false;
}

} // namespace engine
