#pragma once
// The game's scenes, built by code.
#include <glm/vec4.hpp>

#include "engine/render/Camera.h"

namespace engine {
class SceneObject;
class World;
}

namespace game::scenes {

inline constexpr const char* kStartup = "startup";
inline constexpr const char* kGame = "game";
inline constexpr const char* kLanguage = "language";

// The start-up picture, in the window before anything of the game is loaded: the title's sky
// (the game camera's clear colour), so the title comes up over the colour already there.
inline constexpr glm::vec4 kStartPicture = engine::Camera::kSky;

// The start-up scene: the advertising manager (kept for the whole run) and Init.
void buildStartup(engine::World& world);
// The game scene: arena, player's car, camera, sounds, every screen and the controller.
void buildGame(engine::World& world);
// The language scene: one button per language, each labelled in its own language, and back.
void buildLanguage(engine::World& world);
// Registers all three with the world.
void registerScenes(engine::World& world);

// Parts of the game scene built in their own files, on the scene's canvas.
void buildRatingPopup(engine::World& world, engine::SceneObject& canvas);

} // namespace game::scenes
