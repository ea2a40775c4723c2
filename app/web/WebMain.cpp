// quorvane in a browser: the page's module. The browser calls one frame at a time
// (requestAnimationFrame, through emscripten's main loop); each runs the same AppShell frame the
// desktop loop and the control channel run. Before the first one, the data folder is loaded from
// IndexedDB; after any frame that wrote a file, it is written back. The frames are the
// application shell's, as on every platform.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <emscripten.h>
#include <glm/vec4.hpp>

#include "app/ControlChannel.h"
#include "app/AppShell.h"
#include "app/web/WebPlatform.h"
#include "app/web/WebQuery.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/World.h"
#include "engine/web/WebPage.h"
#include "engine/web/WebStorage.h"
#include "game/content/SoundContent.h"

namespace {

constexpr const char* kDataFolder = "/data";
// A frame longer than this (a tab that was in the background) counts as this long.
constexpr double kLongestFrame = 0.25;

struct Page {
    app::WebQuery query;
    std::unique_ptr<app::AppShell> shell;
    std::unique_ptr<app::ControlChannel> channel;
    double lastMs = 0;
    std::uint64_t frames = 0;
    std::uint64_t writesSeen = 0;
    bool soundsLeft = true;
    bool toldWriteProblem = false;
    // Control mode: frames still to run for the `frames N` under way.
    std::uint64_t pendingFrames = 0;
    std::string pendingAnswer;
};

Page& page() {
    static Page p;
    return p;
}

// clang-format off
EM_JS(char*, js_query, (), {
    var s = location.search || '';
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});

// Tells the page's script how far the start is: 'started' (the first frame is drawn) or
// 'failed' with a message for the player.
EM_JS(void, js_tell_page, (const char* what, const char* message), {
    if (Module.quorvaneNotice) Module.quorvaneNotice(UTF8ToString(what), UTF8ToString(message));
});

EM_JS(void, js_install_control, (), {
    var chain = Promise.resolve();
    var run = function(line) {
        return new Promise(function(resolve) {
            Module.quorvanePending = resolve;
            var answer = Module.ccall('quorvane_control', 'string', ['string'], [String(line)]);
            if (answer !== '') {
                Module.quorvanePending = null;
                resolve(JSON.parse(answer));
            }
        });
    };
    window.quorvane = window.quorvane || {};
    // Whether everything saved so far is in IndexedDB (a test reloads only then).
    window.quorvane.storageIdle = function() { return Module.ccall('quorvane_storage_idle', 'number', [], []) === 1; };
    // One command at a time, in the order given; `frames N` resolves after N animation frames.
    window.quorvane.control = function(line) {
        var p = chain.then(function() { return run(line); });
        chain = p.catch(function() {});
        return p;
    };
});

EM_JS(void, js_resolve_control, (const char* answer), {
    var resolve = Module.quorvanePending;
    Module.quorvanePending = null;
    if (resolve) resolve(JSON.parse(UTF8ToString(answer)));
});
// clang-format on

std::string takeString(char* p) {
    std::string s = p ? p : "";
    std::free(p);
    return s;
}

// The browser's languages, where DesktopApplication reads a desktop's.
void takeBrowserLanguages() {
    const std::string locales = engine::webpage::preferredLocales();
    if (locales.empty()) return;
    setenv("LANGUAGE", locales.c_str(), 1);
    setenv("LANG", (locales.substr(0, locales.find(':')) + ".UTF-8").c_str(), 1);
}

void start(Page& p) {
    try {
        p.shell = std::make_unique<app::AppShell>(std::make_unique<app::WebPlatform>(p.query.options), p.query.options);
    } catch (const std::exception& e) {
        js_tell_page("failed", e.what());
        emscripten_cancel_main_loop();
        return;
    }
    engine::World& world = p.shell->world();
    for (const auto& w : p.query.warnings) world.log().warning("Address: " + w);
    if (engine::WebStorage::state() == engine::WebStorage::State::Unavailable) {
        world.log().warning("Storage: " + engine::WebStorage::problem() + "; progress is kept only until the page closes");
        world.prefs().setLoadProblem(engine::PreferenceStore::LoadProblem::CannotOpen);
    }
    if (p.query.options.control) {
        // As on the desktop, no frame runs before the first command.
        p.channel = std::make_unique<app::ControlChannel>(*p.shell);
        js_install_control();
        js_tell_page("started", "");
    }
    engine::webpage::listen({
        [](bool hidden) {
            // A hidden tab is a phone's app in the background: the shell saves at once, pauses
            // the round and rests the sound; shown again, the resume notice. What was saved goes
            // out to IndexedDB now, as a hidden tab may be closed without another word. Under
            // the control channel `app pause` and `app resume` stand in, as on the desktop.
            Page& p = page();
            if (p.shell && !p.channel) {
                if (hidden) p.shell->enteredBackground();
                else p.shell->enteredForeground();
            }
            if (hidden) engine::WebStorage::sync();
        },
        [] {
            if (auto* s = page().shell.get()) {
                s->world().input().queueKey(engine::Key::Escape, true);
                s->world().input().queueKey(engine::Key::Escape, false);
            }
        },
    });
    p.writesSeen = engine::completedAtomicWrites();
    p.lastMs = emscripten_get_now();
}

// After each frame, and each control command: saves go out, and a sound is made in idle time.
void afterFrame(Page& p) {
    if (const auto writes = engine::completedAtomicWrites(); writes != p.writesSeen) {
        p.writesSeen = writes;
        engine::WebStorage::sync();
    }
    if (engine::WebStorage::takeWriteProblem()) {
        engine::World& world = p.shell->world();
        world.log().warning("Storage: the data folder could not be written back (" + engine::WebStorage::problem() +
                            ")");
        // A full or refused store: the save notice at the next scene, once, and play goes on.
        if (!p.toldWriteProblem) world.prefs().setLoadProblem(engine::PreferenceStore::LoadProblem::CannotOpen);
        p.toldWriteProblem = true;
    }
    // Idle slices: one sound a frame once the title is up; the music, the longest, comes last.
    if (p.soundsLeft && p.frames > 1) p.soundsLeft = game::content::prepareNextSound();
}

void tick() {
    Page& p = page();
    if (!p.shell) {
        if (!engine::WebStorage::settled()) return; // IndexedDB has not answered yet
        start(p);
        if (!p.shell || p.channel) return;
    }
    if (p.channel) {
        // Under the control channel only the commands run frames, each 1/80 s.
        if (p.pendingFrames == 0) return;
        p.pendingAnswer = p.channel->execute("frames 1");
        ++p.frames;
        if (--p.pendingFrames == 0 || p.pendingAnswer.find("\"ok\":false") != std::string::npos) {
            p.pendingFrames = 0;
            js_resolve_control(p.pendingAnswer.c_str());
        }
        afterFrame(p);
        return;
    }
    if (!p.shell->pollEvents()) return;
    const double now = emscripten_get_now();
    const float dt = static_cast<float>(std::clamp((now - p.lastMs) / 1000.0, 0.0, kLongestFrame));
    p.lastMs = now;
    p.shell->step(dt);
    if (++p.frames == 1) js_tell_page("started", "");
    afterFrame(p);
}

} // namespace

// The page's control entry: the answer, or "" when it comes later (`frames N`, one a frame).
extern "C" EMSCRIPTEN_KEEPALIVE const char* quorvane_control(const char* line) {
    static std::string answer;
    Page& p = page();
    if (!p.channel) return (answer = R"j({"ok":false,"error":"the control channel is off (add ?control=1)"})j").c_str();
    const std::string text = line ? line : "";
    if (text.rfind("frames", 0) == 0) {
        std::uint64_t n = 0;
        const std::string rest = text.substr(6);
        const auto first = rest.find_first_not_of(' ');
        if (first != std::string::npos && first > 0) {
            const char* b = rest.c_str() + first;
            char* end = nullptr;
            const unsigned long long v = std::strtoull(b, &end, 10);
            if (end && *end == '\0' && end != b && v > 0 && v <= app::ControlChannel::kMaxFrames) n = v;
        }
        if (n > 0) {
            p.pendingFrames = n;
            return "";
        }
        // Anything else the channel itself answers (and refuses as it does on the desktop).
    }
    answer = p.channel->execute(text);
    afterFrame(p);
    return answer.c_str();
}

// The page's safe-area insets (left, bottom, right, top) in canvas pixels, after each relayout.
extern "C" EMSCRIPTEN_KEEPALIVE void quorvane_safe_area(double left, double bottom, double right, double top) {
    if (auto* s = page().shell.get())
        s->world().app().setSafeAreaInsets(glm::vec4(static_cast<float>(left), static_cast<float>(bottom),
                                                     static_cast<float>(right), static_cast<float>(top)));
}

extern "C" EMSCRIPTEN_KEEPALIVE int quorvane_storage_idle() { return engine::WebStorage::idle() ? 1 : 0; }

int main() {
    Page& p = page();
    p.query = app::parseWebQuery(takeString(js_query()), kDataFolder);
    takeBrowserLanguages();
    engine::WebStorage::mount(kDataFolder);
    // 0: at the browser's own frame rate (requestAnimationFrame); the call returns at once.
    emscripten_set_main_loop(tick, 0, false);
    return 0;
}
