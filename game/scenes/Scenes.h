#pragma once
// The game's scenes, built by code.
namespace engine { class World; }

namespace game::scenes {

inline constexpr const char* kStartup = "startup";
inline constexpr const char* kGame = "game";

// The start-up scene: the advertising manager (kept for the whole run) and Init.
void buildStartup(engine::World& world);
// The game scene: arena, player's car, camera, sounds, every screen and the controller.
void buildGame(engine::World& world);
// Registers both with the world.
void registerScenes(engine::World& world);

} // namespace game::scenes
