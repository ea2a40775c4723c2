/*
 * Turns text lines into actions on a running shell and hands back one JSON answer per line. run
 * reads the lines, execute turns away bad bytes and catches exceptions, and dispatch picks a
 * handler by the first word. Handlers that imitate input first queue events in the world and then
 * run a frame, since the frame is what takes the queued events in; the queries and settings answer
 * without one. A shared finished flag, set by quit, a closed window, a quit signal or the end of
 * input, ends the session for good. The pointer's state outlives a command, so that a press can be
 * released by a later line.
 */
#include "app/ControlChannel.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <istream>
#include <map>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/AppShell.h"
#include "app/StateJson.h"
#include "app/UiTap.h"
#include "engine/core/Utf8.h"
#include "engine/core/World.h"
#include "engine/desktop/QuitSignals.h"

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

namespace app {

namespace {

// A whole word as a number, as std::from_chars reads it (no sign '+', no spaces, no hex floats).
// Standard libraries without from_chars for floating point (the browser build's) read it with
// strtod, in the "C" locale the game always runs in, after refusing what from_chars would.
template <class T>
bool parseReal(const std::string& t, T& out) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    // from_chars stops at the first character it cannot use and still reports success, so the end
    // must be checked as well: "1.5x" reads as 1.5 and stops at the x, which refuses the word.
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    return ec == std::errc() && end == t.data() + t.size();
#else
    if (t.empty() || t.find_first_of("+xX \t\n") != std::string::npos) return false;
    char* end = nullptr;
    // strtod reports a range error only by setting errno and never clears it, so a value left by
    // an earlier call would refuse a good number.
    errno = 0;
    const double v = std::strtod(t.c_str(), &end);
    if (end != t.c_str() + t.size() || errno == ERANGE) return false;
    out = static_cast<T>(v);
    return true;
#endif
}

using Json = nlohmann::ordered_json;

// Text from outside (names, a language, stored strings) may hold bytes that are not UTF-8: they
// are shown as U+FFFD, so an answer is always written.
std::string dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The JSON type keeps insertion order, so "ok" comes first and the fields of extra follow in their
// own order: {"frame":12} becomes {"ok":true,"frame":12}.
std::string ok(Json extra = Json::object()) {
    Json j;
    j["ok"] = true;
    for (auto it = extra.begin(); it != extra.end(); ++it) j[it.key()] = it.value();
    return dump(j);
}

// The reason may quote the caller's text freely: writing it as JSON escapes quotes and line
// breaks, so the answer stays on one line.
std::string fail(const std::string& why) {
    Json j;
    j["ok"] = false;
    j["error"] = why;
    return dump(j);
}

// Text of nothing but blanks gives an empty string. Stripping '\r' lets lines with Windows endings
// work, as getline removes only the '\n'. For "  a b " the first kept index is 2 and the last 4,
// so 3 characters remain; inner blanks are kept.
std::string trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(b, e - b + 1));
}

// The words of a command line; words[0] is the command, and `rest` keeps everything after it
// (names may hold spaces).
struct Line {
    std::vector<std::string> words;
    std::string rest;
};

// Trimming first puts the command word at index 0, so cutting off its length leaves exactly the
// arguments. "click  Play Again" gives the words click, Play, Again and the rest "Play Again". A
// blank line gives no words and an empty rest.
Line split(std::string_view text) {
    Line line;
    const std::string t = trim(text);
    std::istringstream in(t);
    for (std::string w; in >> w;) line.words.push_back(w);
    if (!line.words.empty()) line.rest = trim(std::string_view(t).substr(line.words[0].size()));
    return line;
}

const std::map<std::string, engine::Key>& keyNames() {
    static const std::map<std::string, engine::Key> names = {
        {"escape", engine::Key::Escape}, {"left", engine::Key::Left}, {"right", engine::Key::Right},
        {"up", engine::Key::Up},         {"down", engine::Key::Down}, {"enter", engine::Key::Enter},
        {"a", engine::Key::A},           {"d", engine::Key::D},       {"o", engine::Key::O},
    };
    return names;
}

// Besides looking up a button, the pad command walks this whole table to let go of everything on
// unplug, so a button missing here would stay held then.
const std::map<std::string, engine::PadButton>& padNames() {
    using B = engine::PadButton;
    static const std::map<std::string, B> names = {
        {"south", B::South},          {"east", B::East},
        {"west", B::West},            {"north", B::North},
        {"back", B::Back},            {"start", B::Start},
        {"left_shoulder", B::LeftShoulder}, {"right_shoulder", B::RightShoulder},
        {"dpad_up", B::DpadUp},       {"dpad_down", B::DpadDown},
        {"dpad_left", B::DpadLeft},   {"dpad_right", B::DpadRight},
    };
    return names;
}

// The maps are sorted by name, so error messages list the names alphabetically, whatever order the
// tables are written in.
template <class Map>
std::string namesOf(const Map& map) {
    std::string out;
    for (const auto& [name, value] : map) out += (out.empty() ? "" : ", ") + name;
    return out;
}

} // namespace

std::string ControlChannel::execute(std::string_view text) {
    // Checked before any parsing, because error answers quote parts of the line. The position is
    // reported counting from 1.
    if (const auto bad = engine::firstInvalidUtf8(text); bad != std::string_view::npos)
        return fail("the command is not UTF-8 text (byte " + std::to_string(bad + 1) + ")");
    // Nothing a command throws leaves the channel: the line is answered and the session goes on.
    try {
        return dispatch(text);
    } catch (const std::exception& e) {
        return fail(std::string("the command failed: ") + e.what());
    }
}

// Arguments are checked by the handlers, not here. The table holds member function pointers, so a
// new command needs an entry in it as well as its method.
std::string ControlChannel::dispatch(std::string_view text) {
    const Line line = split(text);
    if (line.words.empty()) return fail("empty command");
    // A caller may go on using execute after the end; such lines are answered but reach no
    // handler.
    if (m_finished) return fail("the session is over");
    const std::string& cmd = line.words[0];
    Words args(line.words.begin() + 1, line.words.end());
    // Commands whose one argument is a name or a file keep it whole, spaces and all.
    if (cmd == "press" || cmd == "click" || cmd == "screenshot") args = line.rest.empty() ? Words{} : Words{line.rest};

    using Handler = std::string (ControlChannel::*)(const Words&);
    static const std::map<std::string, Handler> handlers = {
        {"frames", &ControlChannel::frames},   {"press", &ControlChannel::press},
        {"release", &ControlChannel::release}, {"click", &ControlChannel::click},
        {"key", &ControlChannel::key},         {"app", &ControlChannel::application},
        {"pad", &ControlChannel::pad},         {"axis", &ControlChannel::axis},
        {"clock", &ControlChannel::clock},     {"autopilot", &ControlChannel::autopilot},
        {"state", &ControlChannel::state},     {"screenshot", &ControlChannel::screenshot},
        {"quit", &ControlChannel::quit},       {"drag", &ControlChannel::drag},
    };
    auto it = handlers.find(cmd);
    if (it == handlers.end())
        return fail("unknown command \"" + cmd +
                    "\" (commands: frames, press, release, click, drag, key, pad, axis, app, clock, autopilot, state, "
                    "screenshot, "
                    "quit)");
    return (this->*(it->second))(args);
}

void ControlChannel::run(std::istream& in, std::ostream& out) {
    // The finished flag and the quit signal are tested before getline, so after a quit the loop
    // ends without waiting for another line.
    for (std::string line; !m_finished && !engine::QuitSignals::received() && std::getline(in, line);) {
        out << execute(line) << '\n' << std::flush;
        if (!out) {
            // The reader went away (EPIPE; SIGPIPE is ignored): nobody hears the answers any more.
            m_shell.world().log().warning("Control: the output was closed; the session ends");
            break;
        }
    }
    m_finished = true; // the end of the input counts as quit
}

// Events are polled before the step, so once the window is gone no further frame runs. A quit
// signal is treated the same way, and callers then answer that the window was closed. The step is
// a fixed length, not measured time: 80 frames are one second however fast they run.
bool ControlChannel::runFrame() {
    if (!m_shell.pollEvents() || engine::QuitSignals::received()) {
        m_finished = true;
        return false;
    }
    m_shell.step(kFrameSeconds);
    return true;
}

std::string ControlChannel::frameAnswer() const {
    Json j;
    j["frame"] = m_shell.world().time().frameCount();
    return ok(j);
}

// ---------------------------------------------------------------- commands

std::string ControlChannel::frames(const Words& w) {
    // Zero is allowed: no frame runs and the answer gives the current count. A minus sign is
    // refused because the number is read as unsigned, and one too large for 64 bits fails in ec.
    if (w.size() != 1) return fail("usage: frames N");
    std::uint64_t n = 0;
    const std::string& t = w[0];
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
    if (ec != std::errc() || end != t.data() + t.size() || n > m_maxFrames)
        return fail("frames takes a whole number from 0 to " + std::to_string(m_maxFrames) + ", not \"" + t + "\"");
    // When frame i fails, i frames have been completed, which is the number the answer reports.
    for (std::uint64_t i = 0; i < n; ++i)
        if (!runFrame()) return fail("the window was closed after " + std::to_string(i) + " frames");
    return frameAnswer();
}

// Returns an empty string on success, otherwise the reason. It only queues the event; the caller
// must run a frame for it to take effect.
std::string ControlChannel::pointerDown(const std::string& name) {
    engine::UiSystem* ui = m_shell.ui();
    if (!ui) return "this world has no UI system";
    const UiTap tap = findUiTap(m_shell.world(), *ui, name);
    if (!tap) return tap.error;
    m_shell.world().input().queuePointer(tapEvent(engine::PointerEvent::Type::Down, tap.at));
    m_pointerDown = true;
    // Kept so that the release lands where the press did, even if the object moves or disappears
    // in between.
    m_pointerAt = tap.at;
    return {};
}

// Queues the release without running a frame, so that a caller can put further events into the
// same frame.
void ControlChannel::pointerUp() {
    m_shell.world().input().queuePointer(tapEvent(engine::PointerEvent::Type::Up, m_pointerAt));
    m_pointerDown = false;
}

// The pointer is still down when the answer goes out, so a script can hold a button by running
// frames before it sends release.
std::string ControlChannel::press(const Words& w) {
    if (w.size() != 1) return fail("usage: press NAME");
    if (auto why = pointerDown(w[0]); !why.empty()) return fail(why);
    if (!runFrame()) return fail("the window was closed");
    return frameAnswer();
}

std::string ControlChannel::release(const Words& w) {
    if (!w.empty()) return fail("release takes no arguments");
    if (!m_pointerDown) return fail("the pointer is not down (press first)");
    pointerUp();
    if (!runFrame()) return fail("the window was closed");
    return frameAnswer();
}

std::string ControlChannel::click(const Words& w) {
    if (w.size() != 1) return fail("usage: click NAME");
    if (auto why = pointerDown(w[0]); !why.empty()) return fail(why);
    // Down and up get a frame each, so the UI sees the button held for one frame rather than both
    // changes at once.
    if (!runFrame()) return fail("the window was closed");
    pointerUp();
    if (!runFrame()) return fail("the window was closed");
    return frameAnswer();
}

// The whole gesture begins and ends within this command, so it leaves m_pointerDown and
// m_pointerAt alone. All arguments are checked before the first event is queued: a refused drag
// moves nothing.
std::string ControlChannel::drag(const Words& w) {
    const char* usage = "usage: drag X1 Y1 X2 Y2 N (window pixels, N frames of movement, 1 or more)";
    if (w.size() != 5) return fail(usage);
    float v[4];
    for (int i = 0; i < 4; ++i) {
        const std::string& t = w[static_cast<std::size_t>(i)];
        // The number parser accepts "inf" and "nan", which are no positions on a screen.
        if (!parseReal(t, v[i]) || !std::isfinite(v[i]))
            return fail(std::string(usage) + "; \"" + t + "\" is no number");
    }
    int n = 0;
    const std::string& t = w[4];
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
    if (ec != std::errc() || end != t.data() + t.size() || n < 1 || n > 10000)
        return fail(std::string(usage) + "; N is a whole number from 1 to 10000, not \"" + t + "\"");
    if (m_pointerDown) return fail("the pointer is already down (release first)");
    const glm::vec2 from(v[0], v[1]), to(v[2], v[3]);
    auto& input = m_shell.world().input();
    input.queuePointer(tapEvent(engine::PointerEvent::Type::Down, from));
    if (!runFrame()) return fail("the window was closed");
    for (int i = 1; i <= n; ++i) {
        // Each point is computed from the start rather than added to the last one, so rounding
        // does not build up. From (0, 0) to (100, 40) with N = 4 the points are (25, 10), (50,
        // 20), (75, 30) and (100, 40).
        const glm::vec2 at = from + (to - from) * (static_cast<float>(i) / static_cast<float>(n));
        input.queuePointer(tapEvent(engine::PointerEvent::Type::Move, at));
        // The release follows the last move within the same frame, at the same point.
        if (i == n) input.queuePointer(tapEvent(engine::PointerEvent::Type::Up, at));
        if (!runFrame()) return fail("the window was closed");
    }
    return frameAnswer();
}

// Only the one change is queued: a key sent down needs its own "up" line later.
std::string ControlChannel::key(const Words& w) {
    if (w.size() != 2 || (w[1] != "down" && w[1] != "up")) return fail("usage: key K down|up");
    auto it = keyNames().find(w[0]);
    if (it == keyNames().end())
        return fail("unknown key \"" + w[0] + "\" (keys: " + namesOf(keyNames()) + ")");
    m_shell.world().input().queueKey(it->second, w[1] == "down");
    if (!runFrame()) return fail("the window was closed");
    return frameAnswer();
}

std::string ControlChannel::pad(const Words& w) {
    if (w.size() == 1 && w[0] == "unplug") {
        // As the desktop does when a controller goes: everything it held is let go.
        for (const auto& [name, button] : padNames()) m_shell.world().input().queuePad(button, false);
        // The sticks are centred as well, since a tilt has no release event of its own.
        for (auto a : {engine::PadAxis::LeftX, engine::PadAxis::LeftY}) m_shell.world().input().queueAxis(a, 0);
        m_shell.world().input().queuePadRemoved();
    } else {
        if (w.size() != 2 || (w[1] != "down" && w[1] != "up")) return fail("usage: pad BUTTON down|up, or pad unplug");
        auto it = padNames().find(w[0]);
        if (it == padNames().end())
            return fail("unknown button \"" + w[0] + "\" (buttons: " + namesOf(padNames()) + ")");
        m_shell.world().input().queuePad(it->second, w[1] == "down");
    }
    if (!runFrame()) return fail("the window was closed");
    return frameAnswer();
}

std::string ControlChannel::axis(const Words& w) {
    if (w.size() != 2) return fail("usage: axis left_x|left_y VALUE");
    engine::PadAxis a;
    if (w[0] == "left_x") a = engine::PadAxis::LeftX;
    else if (w[0] == "left_y") a = engine::PadAxis::LeftY;
    else return fail("unknown axis \"" + w[0] + "\" (axes: left_x, left_y)");
    double v = 0;
    const std::string& t = w[1];
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too.
    if (!parseReal(t, v) || !(v >= -1 && v <= 1))
        return fail("axis takes a value from -1 to 1, not \"" + t + "\"");
    m_shell.world().input().queueAxis(a, static_cast<float>(v));
    if (!runFrame()) return fail("the window was closed");
    return frameAnswer();
}

// Pause queues the pointer's release ahead of the focus loss, and both fall into the one frame run
// below. Resume goes to the world, not to the input queue.
std::string ControlChannel::application(const Words& w) {
    if (w.size() != 1 || (w[0] != "pause" && w[0] != "resume")) return fail("usage: app pause|resume");
    if (w[0] == "pause") {
        // As on the desktop: a press cannot outlive the focus, its release would never come;
        // and the game hears of the loss (a round pauses).
        if (m_pointerDown) pointerUp();
        m_shell.world().input().queueFocusLost();
    } else {
        m_shell.world().queueResume();
    }
    if (!runFrame()) return fail("the window was closed");
    return frameAnswer();
}

// Negative values are refused, so a script can only move time forward; 0 just reads the clock. No
// frame runs, so the game meets the new time in the next one. The answer gives the local time
// after the move.
std::string ControlChannel::clock(const Words& w) {
    if (w.size() != 1) return fail("usage: clock S");
    double s = 0;
    const std::string& t = w[0];
    if (!parseReal(t, s) || !std::isfinite(s) || s < 0)
        return fail("clock takes a number of seconds, 0 or more, not \"" + t + "\"");
    engine::ManualClock* c = m_shell.manualClock();
    if (!c) return fail("the wall clock is not scripted in this run");
    c->advanceSeconds(s);
    Json j;
    j["clock"] = c->now().toLocalString();
    return ok(j);
}

// Only sets the switch. As no frame runs, the answer carries no frame number, and turning it off
// lets go of the steering and pointer later, not at once.
std::string ControlChannel::autopilot(const Words& w) {
    if (w.size() != 1 || (w[0] != "on" && w[0] != "off")) return fail("usage: autopilot on|off");
    m_shell.autopilot().setEnabled(w[0] == "on");
    return ok();
}

// Runs no frame and queues nothing, so it can be asked between any two commands without changing
// how the session goes on.
std::string ControlChannel::state(const Words& w) {
    if (!w.empty()) return fail("state takes no arguments");
    Json j;
    j["state"] = describeState(m_shell.world());
    return ok(j);
}

std::string ControlChannel::screenshot(const Words& w) {
    if (w.size() != 1) return fail("usage: screenshot FILE");
    // Tested before the attempt, so that a headless run gets its own reason instead of a pointer
    // to the log.
    if (!m_shell.windowed()) return fail("screenshot needs a window; this run is headless");
    if (!m_shell.screenshot(w[0])) return fail("screenshot " + w[0] + " could not be written (see the log)");
    Json j;
    j["file"] = w[0];
    return ok(j);
}

std::string ControlChannel::quit(const Words& w) {
    if (!w.empty()) return fail("quit takes no arguments");
    // The flag is set before the answer is written; run still writes this answer and stops at its
    // next loop test.
    m_finished = true;
    return ok();
}

} // namespace app
