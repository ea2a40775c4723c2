#pragma once
// The control channel: a line protocol that drives a session for automated play tests, tools
// and bug reports. Each command line gets exactly one line of JSON back: {"ok":true,...} or
// {"ok":false,"error":"..."}.
//
//   frames N             run N frames                                   {"ok":true,"frame":F}
//   press NAME           pointer down on the centre of the first active UI object of that
//                        name, then one frame; refused when there is none or it is covered
//   release              pointer up where it went down, then one frame
//   click NAME           press NAME, one frame, release, one frame
//                        (press and click take NAME#K, the K-th active object of that name,
//                        and A/B, the object B inside the first active A; they combine)
//   drag X1 Y1 X2 Y2 N   pointer down at (X1, Y1) window pixels, one frame; then N frames
//                        moving to (X2, Y2), going up at the last; N + 1 frames in all
//   key K down|up        K: escape left right up down enter a d o; then one frame
//   pad B down|up        a game controller's button B: south east west north back start
//                        left_shoulder right_shoulder dpad_up dpad_down dpad_left dpad_right;
//                        then one frame
//   pad unplug           the controller is pulled out (its buttons let go); then one frame
//   axis A V             the controller's axis A (left_x, left_y) at V, -1..1; then one frame
//   app pause|resume     focus lost (ends the press) / the resume notice; then one frame
//   clock S              the wall clock moves S seconds forward; no frame
//   autopilot on|off     the autopilot drives from the next frame
//   state                {"ok":true,"state":{...}} (see StateJson.h)
//   screenshot FILE      windowed only: the last rendered frame as PNG
//   quit                 answers, then the session ends
//
// Every frame lasts 1/80 s of real time (times the time scale for the game).
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace app {

class AppShell;

class ControlChannel {
public:
    // The frame time of every frame the channel runs.
    static constexpr float kFrameSeconds = 1.0f / 80.0f;

    explicit ControlChannel(AppShell& shell) : m_shell(shell) {}

    // Frames one `frames` command may ask for by default: over a day of game time.
    static constexpr std::uint64_t kMaxFrames = 10'000'000;

    // Carries out one command line; returns its answer (one line of JSON, without the newline).
    // A line that is not UTF-8 is refused; an error inside a command is answered as a failure.
    std::string execute(std::string_view line);
    // Lowers the most frames one command may run (a fuzzer keeps each line short).
    void setMaxFrames(std::uint64_t frames) { m_maxFrames = frames; }
    // The session is over: `quit` was answered, or the window was closed.
    bool finished() const { return m_finished; }
    // Reads commands until the session is over or the input ends (which counts as `quit`),
    // writing each answer as one line and flushing it at once.
    void run(std::istream& in, std::ostream& out);

private:
    using Words = std::vector<std::string>;
    std::string dispatch(std::string_view line);
    std::string frames(const Words& w);
    std::string press(const Words& w);
    std::string release(const Words& w);
    std::string click(const Words& w);
    std::string drag(const Words& w);
    std::string key(const Words& w);
    std::string pad(const Words& w);
    std::string axis(const Words& w);
    std::string application(const Words& w);
    std::string clock(const Words& w);
    std::string autopilot(const Words& w);
    std::string state(const Words& w);
    std::string screenshot(const Words& w);
    std::string quit(const Words& w);

    // Runs one frame; false (and the session over) once the window is gone.
    bool runFrame();
    // Pointer down on the named object; an empty string, or the reason it cannot be.
    std::string pointerDown(const std::string& name);
    void pointerUp();
    std::string frameAnswer() const;

    AppShell& m_shell;
    bool m_finished = false;
    bool m_pointerDown = false;
    std::uint64_t m_maxFrames = kMaxFrames;
    glm::vec2 m_pointerAt{0, 0};
};

} // namespace app
