#pragma once
// Parts of the title screen: the dock at the bottom that the buttons stand on (so no button
// stands over the arena's holes), the money counter, the card of the active car, the progress
// towards a new car, the best score and the daily run's button.
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {
class SceneObject;
class World;
}

namespace game {
class GameCore;
}

namespace game::scenes {

// Heights in the title's frame, from its bottom edge (canvas units).
inline constexpr float kTitleButtonRow = 160;   // the bottom row: credits, shop, sound (above the banner)
inline constexpr float kTitleToGo = 300;        // the to-go notice or the get-new-car button
inline constexpr float kTitleBest = 455;        // the best score
inline constexpr float kTitlePlay = 530;        // the play button and the daily run's beside it
inline constexpr float kTitleDockTop = 790;

// The game's name as a logo: the name in white made heavy and round-cornered, ringed by an
// orange and a navy outline, over a navy drop below. "t_title" is its top layer (the white).
void buildTitleLogo(engine::World& world, engine::SceneObject& start);
// Beside a band of the column's width (pinned at `anchor`, `position`), strips of its colour
// fading out over a few hundred units on both sides: on a screen wider than the column the band
// fades into the scene instead of ending on a hard edge (on a phone they lie off the screen).
// `corner`: the band's rounded corners, filled square at its sides.
void buildSideFades(engine::World& world, engine::SceneObject& parent, const std::string& name, glm::vec2 anchor,
                    glm::vec2 position, float height, glm::vec4 colour, float corner = 0);
// The dock: an opaque band along the bottom, behind everything built after it.
void buildTitleDock(engine::World& world, engine::SceneObject& start);
// "img_money" (a coin that pops on "go") and "t_money" in a pill at the top right.
void buildMoneyCounter(engine::World& world, engine::SceneObject& start, GameCore& core);
// The opaque card holding "img_active_car", on a stage.
void buildCarCard(engine::World& world, engine::SceneObject& start);
// Under the to-go text in `toGo`: a bar filled by the money towards a draw, and its caption.
void buildToGoProgress(engine::World& world, engine::SceneObject& toGo, GameCore& core);
// The daily run's button "btn_daily" right of the play button, with today's best in it.
void buildDailyButton(engine::World& world, engine::SceneObject& start, GameCore& core);
// "best score" and its number, under the play button.
void buildTitleBest(engine::World& world, engine::SceneObject& start, GameCore& core);

} // namespace game::scenes
