#include "app/Autopilot.h"

#include <string_view>
#include <utility>

#include "app/UiTap.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/GameCore.h"
#include "game/vehicles/PlayerController.h"

namespace app {

namespace {

// What the autopilot taps, most urgent first: the consent question covers everything else.
constexpr const char* kScreenButtons[] = {"btn_consent_non_personalised", "btn_play_again", "btn_how_to_play",
                                          "btn_play"};
// While the car drives, the screens are looked at every this many frames.
constexpr std::uint64_t kDrivingLookFrames = 16;

} // namespace

void Autopilot::release(engine::World& world) {
    if (m_wasEnabled) letGo(world);
    m_wasEnabled = false;
}

void Autopilot::beforeFrame(engine::World& world, const engine::UiSystem* ui) {
    if (!m_enabled) {
        release(world);
        return;
    }
    m_wasEnabled = true;
    if (world.sceneLoads() != m_sceneLoads) {
        m_sceneLoads = world.sceneLoads();
        newRound();
    }
    if (!m_view || &m_view->world() != &world) m_view = std::make_unique<GameRoundView>(world);
    m_view->refresh();
    if (auto s = m_driver.drive(*m_view))
        if (auto* pc = m_view->player()) steer(*pc, *s);
    if (ui) tapScreens(world, *ui);
}

void Autopilot::newRound() {
    m_pointerDown = false; // a scene load ends every press
    m_waitingFor.clear();
    m_waitFrames = 0;
}

void Autopilot::letGo(engine::World& world) {
    if (auto* pc = m_view ? m_view->player() : nullptr) steer(*pc, autopilot::Steer::Straight);
    if (m_pointerDown) world.input().queuePointer(tapEvent(engine::PointerEvent::Type::Up, m_pressAt));
    m_pointerDown = false;
    m_waitingFor.clear();
}

// ---------------------------------------------------------------- screens

void Autopilot::tapScreens(engine::World& world, const engine::UiSystem& ui) {
    // A tap is a press, one frame, and the release, as the control channel's `click`.
    if (m_pointerDown) {
        world.input().queuePointer(tapEvent(engine::PointerEvent::Type::Up, m_pressAt));
        m_pointerDown = false;
        return;
    }
    // While the car drives only the consent question can come up, and it need not be answered
    // at once: a look now and then will do.
    auto* core = game::GameCore::instance.get();
    auto* pc = m_view ? m_view->player() : nullptr;
    const bool driving = core && pc && !core->gameover && pc->current_forward_force > 0;
    if (driving && world.time().frameCount() % kDrivingLookFrames != 0 && m_waitingFor.empty()) return;
    for (const char* name : kScreenButtons) {
        if (driving && std::string_view(name) != kScreenButtons[0]) break;
        const UiTap tap = findUiTap(world, ui, name);
        if (!tap) continue;
        if (m_waitingFor != name) {
            m_waitingFor = name;
            m_waitFrames = kSettleFrames;
        }
        if (m_waitFrames-- > 0) return;
        world.input().queuePointer(tapEvent(engine::PointerEvent::Type::Down, tap.at));
        m_pointerDown = true;
        m_pressAt = tap.at;
        m_waitingFor.clear();
        return;
    }
    m_waitingFor.clear();
}

// ---------------------------------------------------------------- driving

void Autopilot::steer(game::PlayerController& pc, autopilot::Steer s) {
    pc.TurnLeft(s == autopilot::Steer::Left);
    pc.TurnRight(s == autopilot::Steer::Right);
}

} // namespace app
