#pragma once
// Small builders for the game's screens on a 1080 x 1920 canvas.
#include <functional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/TextLayout.h"
#include "engine/ui/UiText.h"

namespace engine {
class Button;
class RectTransform;
class SceneObject;
class UiImage;
class UiText;
class World;
}

namespace game::ui {

// Anchor points of the parent rect (y up).
inline constexpr glm::vec2 kCentre{0.5f, 0.5f};
inline constexpr glm::vec2 kTop{0.5f, 1.0f};
inline constexpr glm::vec2 kBottom{0.5f, 0.0f};
inline constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
inline constexpr glm::vec2 kTopRight{1.0f, 1.0f};
inline constexpr glm::vec2 kBottomLeft{0.0f, 0.0f};
inline constexpr glm::vec2 kBottomRight{1.0f, 0.0f};
inline constexpr glm::vec2 kLeft{0.0f, 0.5f};
inline constexpr glm::vec2 kRight{1.0f, 0.5f};

// The screens' colours.
inline constexpr glm::vec4 kInk{1, 1, 1, 1};
// The shade dims the screen behind a modal card; the card itself is opaque, so nothing under it
// shows through its text.
inline constexpr glm::vec4 kShade{0.05f, 0.07f, 0.16f, 0.72f};
inline constexpr glm::vec4 kCard{0.12f, 0.16f, 0.32f, 1};
// One colour per button role, the same on every screen:
inline constexpr glm::vec4 kGo{0.18f, 0.74f, 0.36f, 1};    // primary: the screen's main action
inline constexpr glm::vec4 kCool{0.2f, 0.5f, 0.95f, 1};    // secondary: another way on (shop, share, replays)
inline constexpr glm::vec4 kMuted{0.36f, 0.42f, 0.6f, 1};  // back and quiet ones: back, no, main menu, settings
inline constexpr glm::vec4 kWarm{1.0f, 0.55f, 0.12f, 1};   // reward: spends money on a prize or takes a gift
inline constexpr glm::vec4 kPrimary = kGo;
inline constexpr glm::vec4 kSecondary = kCool;
inline constexpr glm::vec4 kBack = kMuted;
inline constexpr glm::vec4 kReward = kWarm;
inline constexpr glm::vec4 kGold{1.0f, 0.82f, 0.2f, 1};
inline constexpr glm::vec4 kSteer{1, 1, 1, 0.16f};
// The round's counters over the scene: a dark outline and drop shadow round white figures, so
// they read on the pale sky, the asphalt and the grass alike (white on it is above 14:1).
inline constexpr engine::UiText::Edge kHudEdge{{0.04f, 0.05f, 0.12f, 0.92f}, 7.0f, {0.0f, -9.0f}};

// An object stretched over its parent, optionally with a backdrop colour (alpha 0: none).
engine::SceneObject& panel(engine::World& w, engine::SceneObject& parent, const std::string& name,
                           glm::vec4 backdrop = {0, 0, 0, 0});
// A box pinned at an anchor of its parent (pivot at the anchor).
engine::SceneObject& box(engine::World& w, engine::SceneObject& parent, const std::string& name, glm::vec2 anchor,
                         glm::vec2 position, glm::vec2 size);
// An image box.
engine::UiImage& image(engine::World& w, engine::SceneObject& parent, const std::string& name, glm::vec2 anchor,
                       glm::vec2 position, glm::vec2 size, glm::vec4 colour, float cornerRadius = 0);
// A text box.
engine::UiText& text(engine::World& w, engine::SceneObject& parent, const std::string& name, const std::string& utf8,
                     glm::vec2 anchor, glm::vec2 position, glm::vec2 size, float fontSize,
                     glm::vec4 colour = {1, 1, 1, 1}, engine::HAlign align = engine::HAlign::Center);
// A rounded button with a label child ("<name>_label"); onClick may be empty.
engine::Button& button(engine::World& w, engine::SceneObject& parent, const std::string& name, const std::string& label,
                       glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec4 colour,
                       std::function<void()> onClick, float fontSize = 64);
// The label a button was made with; null for one without.
engine::UiText* buttonLabel(engine::Button& button);
// Tags a text with its English phrase as its key (MyLocale), so that it shows in the player's
// language; the text must hold the phrase. Returns the text.
engine::UiText& localised(engine::UiText& text);
// The same for a button's label. Returns the button.
engine::Button& localised(engine::Button& button);

// A modal screen: a shaded panel "<name>" over the whole parent holding a rounded card
// ("<name>_card") with a title ("<name>_title"), tagged with its key when asked; returns the card.
engine::SceneObject& modal(engine::World& w, engine::SceneObject& parent, const std::string& name,
                           const std::string& title, glm::vec2 cardSize, bool localiseTitle = false);

} // namespace game::ui
