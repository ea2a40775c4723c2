#include "engine/desktop/sdl/EventTranslator.h"

#include <optional>

#include <SDL.h>

#include "engine/core/World.h"

namespace engine {
namespace {

std::optional<Key> keyFor(SDL_Keycode code) {
    switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape; // the back button where there is one
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_a: return Key::A;
    case SDLK_d: return Key::D;
    case SDLK_o: return Key::O;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    default: return std::nullopt;
    }
}

PointerEvent pointerEvent(PointerEvent::Type type, int pointer, glm::vec2 position) {
    PointerEvent e;
    e.type = type;
    e.pointer = pointer;
    e.position = position;
    return e;
}

} // namespace

void EventTranslator::setSizes(glm::ivec2 window, glm::ivec2 drawable) {
    m_drawable = glm::vec2(drawable);
    m_scale = {1, 1};
    if (window.x > 0 && window.y > 0 && drawable.x > 0 && drawable.y > 0)
        m_scale = glm::vec2(drawable) / glm::vec2(window);
}

glm::vec2 EventTranslator::fromWindow(int x, int y) const {
    return glm::vec2(static_cast<float>(x), static_cast<float>(y)) * m_scale;
}

EventTranslator::Action EventTranslator::translate(const SDL_Event& e, World& world) {
    if (m_pads.handle(e, world)) return Action::None;
    switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        m_quit = true;
        return Action::Quit;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return key(e, world);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
        mouse(e, world);
        return Action::None;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        finger(e, world);
        return Action::None;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
        focusLost(world);
        return Action::None;
    case SDL_APP_DIDENTERFOREGROUND:
        focusGained(world);
        return Action::None;
    case SDL_LOCALECHANGED:
        // The system language changed under a running game (Android keeps the activity for it):
        // the round goes on and nothing reloads. The game's language is the one stored at its
        // first start or chosen in the language scene, so the texts stay as they are; only a
        // game that has stored none yet starts with the new one.
        world.log().info("System language now " + world.app().systemLanguage() +
                         "; the game keeps the language it has");
        return Action::None;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            m_quit = true;
            return Action::Quit;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focusLost(world);
            return Action::None;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focusGained(world);
            return Action::None;
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            return Action::SizeChanged;
        default:
            return Action::None;
        }
    default:
        return Action::None;
    }
}

EventTranslator::Action EventTranslator::key(const SDL_Event& e, World& world) {
    const bool down = e.type == SDL_KEYDOWN;
    const SDL_Keycode code = e.key.keysym.sym;
    if (e.key.repeat) return Action::None;

    if (down && code == SDLK_F11) return Action::ToggleFullscreen;
    // Alt+Enter is the window's. Its release may still reach the input: a release of a key the
    // input never saw pressed changes nothing there.
    const bool enter = code == SDLK_RETURN || code == SDLK_KP_ENTER;
    if (enter && down && (e.key.keysym.mod & KMOD_ALT)) return Action::ToggleFullscreen;

    if (auto k = keyFor(code)) world.input().queueKey(*k, down);
    return Action::None;
}

void EventTranslator::mouse(const SDL_Event& e, World& world) {
    Input& input = world.input();
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // A touch also arrives as a mouse click; the finger events already carry it.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        m_mousePosition = fromWindow(e.button.x, e.button.y);
        if (down == m_mouseHeld) return; // a press or release seen twice
        m_mouseHeld = down;
        input.queuePointer(pointerEvent(down ? PointerEvent::Type::Down : PointerEvent::Type::Up, 0, m_mousePosition));
        return;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return;
        m_mousePosition = fromWindow(e.motion.x, e.motion.y);
        // Like a finger, the mouse pointer only exists while pressed: hovering sends nothing.
        if (m_mouseHeld) input.queuePointer(pointerEvent(PointerEvent::Type::Move, 0, m_mousePosition));
        return;
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
        float steps = static_cast<float>(e.wheel.y);
#if SDL_VERSION_ATLEAST(2, 0, 18)
        if (e.wheel.preciseY != 0) steps = e.wheel.preciseY; // fractions from touchpads
#endif
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
        if (steps == 0) return; // sideways scrolling only
#if SDL_VERSION_ATLEAST(2, 26, 0)
        const glm::vec2 at = fromWindow(e.wheel.mouseX, e.wheel.mouseY);
#else
        const glm::vec2 at = m_mousePosition;
#endif
        PointerEvent w = pointerEvent(PointerEvent::Type::Wheel, 0, at);
        w.wheel = steps;
        input.queuePointer(w);
        return;
    }
    default:
        return;
    }
}

int EventTranslator::pointerForNewFinger() const {
    // The lowest free number from 1, so that pointer ids stay small and are reused.
    for (int p = 1;; ++p) {
        bool used = false;
        for (const auto& [id, f] : m_fingers) used = used || f.pointer == p;
        if (!used) return p;
    }
}

void EventTranslator::finger(const SDL_Event& e, World& world) {
    const SDL_TouchFingerEvent& t = e.tfinger;
    if (t.touchId == SDL_MOUSE_TOUCHID) return; // a touch SDL made up from the mouse
    const auto id = std::make_pair(static_cast<std::int64_t>(t.touchId), static_cast<std::int64_t>(t.fingerId));
    // Finger coordinates are 0..1 across the window.
    const glm::vec2 position = glm::vec2(t.x, t.y) * m_drawable;
    auto it = m_fingers.find(id);

    if (e.type == SDL_FINGERDOWN) {
        if (it != m_fingers.end()) return; // already down
        const int pointer = pointerForNewFinger();
        m_fingers[id] = {pointer, position};
        world.input().queuePointer(pointerEvent(PointerEvent::Type::Down, pointer, position));
        return;
    }
    if (it == m_fingers.end()) return; // its press was never seen (began before focus)
    it->second.position = position;
    if (e.type == SDL_FINGERMOTION) {
        world.input().queuePointer(pointerEvent(PointerEvent::Type::Move, it->second.pointer, position));
    } else {
        world.input().queuePointer(pointerEvent(PointerEvent::Type::Up, it->second.pointer, position));
        m_fingers.erase(it);
    }
}

void EventTranslator::focusLost(World& world) {
    // Once per loss: the background notices and the window's own loss come together.
    if (!m_focusLost && m_reportFocusLoss) world.input().queueFocusLost();
    m_focusLost = true;
    // Releases may never arrive once the window is in the background: end every press here,
    // so that no button stays pressed.
    if (m_mouseHeld) world.input().queuePointer(pointerEvent(PointerEvent::Type::Up, 0, m_mousePosition));
    m_mouseHeld = false;
    for (const auto& [id, f] : m_fingers)
        world.input().queuePointer(pointerEvent(PointerEvent::Type::Up, f.pointer, f.position));
    m_fingers.clear();
}

void EventTranslator::focusGained(World& world) {
    // Only a return after a loss is a resume; the first focus at start, or the foreground notice
    // that follows a focus gain, is not.
    if (!m_focusLost) return;
    m_focusLost = false;
    world.queueResume();
}

} // namespace engine
