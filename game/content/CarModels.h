#pragma once
// The car models, built from low-poly parts by code.
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {
class SceneObject;
class World;
}

namespace game::content {

// How a model is used: on the player's car it carries its crash component and loose parts
// (kinematic rigid bodies with disabled box colliders); on a loose car it is only drawn, with no
// physics at all, so loose and adopted cars never report each other.
enum class CarUse { Player, Loose };

// Beyond this distance from the eye a loose or adopted car is drawn without its underside and
// its tiniest faces. The round's camera is about 12 away from the player's car, so every car of
// a round is drawn that way and looks the same; the shop's close-up pictures keep every face.
inline constexpr float kCarLowDetailBeyond = 6.0f;

// Number of car models (the cars of the shop, car 1 first).
int carModelCount();
// The cars' display names, in car order.
const std::vector<std::string>& carNames();
// The main colour of car `index` (0-based), for pictures and cards of the car; out-of-range
// indices give white.
glm::vec4 carColour(int index);
// Builds car model `index` (0-based) as a child of `parent`, facing +z, wheels on y = 0, about
// 1 unit wide and 1.6 long. Returns the model's root object (named after the car).
engine::SceneObject& buildCarModel(engine::World& world, engine::SceneObject& parent, int index, CarUse use);
// The same model made only when it is first shown: an inactive root named after the car whose
// CarModelBuilder builds the car into it when the root is first activated. A car that carries
// every model but shows one (the player's car, a loose car) builds only what it shows.
engine::SceneObject& buildCarModelShell(engine::World& world, engine::SceneObject& parent, int index, CarUse use);
// Builds car model `index` into an existing, empty root (what the shell's builder does).
void buildCarModelInto(engine::World& world, engine::SceneObject& root, int index, CarUse use);

} // namespace game::content
