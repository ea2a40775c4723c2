#pragma once
// The autopilot in the running game: it taps through the screens like a player (consent, play,
// the hint, play again after a game over) and holds the steering the autopilot's driver
// (autopilot/Driver.h) chooses from its read-only view of the round (GameRoundView), with the
// same TurnLeft / TurnRight the steering buttons use. It acts once before every frame.
#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "app/GameRoundView.h"
#include "autopilot/Driver.h"

namespace engine {
class UiSystem;
class World;
}

namespace game { class PlayerController; }

namespace app {

class Autopilot {
public:
    // Frames a screen is left to settle before the autopilot taps it.
    static constexpr int kSettleFrames = 24;

    // On: it acts from the next frame. Off: it lets go of the steering and of the pointer.
    void setEnabled(bool on) { m_enabled = on; }
    bool enabled() const { return m_enabled; }
    // Lets go of the steering and the pointer now, if it held them; whether it is on stays.
    void release(engine::World& world);

    // Taps and steers for the coming frame (queued input, steering flags). ui may be null: then
    // only the steering works.
    void beforeFrame(engine::World& world, const engine::UiSystem* ui);

    // Plans made so far, and how many of them found no safe way.
    std::uint64_t plans() const { return m_driver.plans(); }
    std::uint64_t unsafePlans() const { return m_driver.unsafePlans(); }

private:
    // A scene (re)load: the taps in progress end.
    void newRound();
    // Releases the steering and the pointer.
    void letGo(engine::World& world);
    // Taps the button the current screen waits for, if any.
    void tapScreens(engine::World& world, const engine::UiSystem& ui);
    // Holds the turn the driver chose, as the steering buttons would.
    static void steer(game::PlayerController& pc, autopilot::Steer s);

    bool m_enabled = false;
    bool m_wasEnabled = false;
    std::uint64_t m_sceneLoads = ~std::uint64_t{0};

    // Tapping.
    bool m_pointerDown = false;
    glm::vec2 m_pressAt{0, 0};
    std::string m_waitingFor;
    int m_waitFrames = 0;

    // Driving.
    std::unique_ptr<GameRoundView> m_view;
    autopilot::Driver m_driver;
};

} // namespace app
