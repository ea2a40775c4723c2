#pragma once
// The autopilot's view of the running game: reads the world's round (the tiles on show, the
// player's car and its recorded path, the chain, the pickups) and answers the autopilot's
// questions about it; it changes nothing.
#include "autopilot/RoundView.h"
#include "engine/core/ObjectRef.h"

namespace engine { class World; }
namespace game {
class GameCore;
class PlayerController;
}

namespace app {

class GameRoundView final : public autopilot::RoundView {
public:
    explicit GameRoundView(engine::World& world) : m_world(world) {}
    // Looks the round up again after a scene load; once a frame.
    void refresh();
    engine::World& world() const { return m_world; }
    // The player's car, if there is one.
    game::PlayerController* player() const { return m_player.get(); }

    std::uint64_t round() const override;
    bool hasCar() const override;
    bool driving() const override;
    autopilot::DriveModel carModel() const override;
    autopilot::DriveState carState() const override;
    int pathSize() const override;
    int pathCursor() const override;
    glm::vec2 pathAt(int slot) const override;
    std::vector<autopilot::FloorArea> floors() const override;
    int chainLength() const override;
    int chainSpacing() const override;
    std::vector<autopilot::Pickup> pickups() const override;
    int scissorsCut() const override;
    int progress() const override;

private:
    engine::World& m_world;
    std::uint64_t m_round = ~std::uint64_t{0};
    engine::Ref<game::PlayerController> m_player;
};

} // namespace app
