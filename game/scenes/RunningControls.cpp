#include "game/scenes/RunningControls.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/content/CarPictures.h"
#include "game/flow/GameCore.h"
#include "game/flow/HideObject.h"
#include "game/presentation/Icons.h"
#include "game/presentation/SteeringDeck.h"
#include "game/presentation/SteeringLayout.h"
#include "game/scenes/Tuning.h"
#include "game/scenes/UiKit.h"
#include "game/vehicles/PlayerController.h"

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

namespace game::scenes {

using engine::SceneObject;
using engine::World;
using glm::vec2;
using glm::vec4;

namespace {
using ui::kInk;

// Faint at rest, so the arena shows through them; bright while a thumb holds one.
constexpr vec4 kFace{1, 1, 1, 0.12f};
constexpr vec4 kFaceHeld{1, 1, 1, 0.5f};
constexpr vec4 kChevron{1, 1, 1, 0.5f};
constexpr vec4 kChevronHeld{1, 1, 1, 1};
constexpr float kHeldScale = 1.08f;
constexpr vec4 kCard{0.05f, 0.07f, 0.16f, 0.82f};
constexpr vec4 kSoft{1, 1, 1, 0.8f};
constexpr vec4 kDanger{0.95f, 0.25f, 0.2f, 1};
} // namespace

void buildSteering(World& w, SceneObject& running, PlayerController* pc) {
    // Where the buttons stand follows the player's settings (SteeringLayout places them).
    auto& layout = running.addComponent<SteeringLayout>();
    layout.banner_reserve = tuning::kBannerReserve; // above the banner, clear of the sides
    // The deck reaches the window's sides and fades the buttons out at the crash.
    auto& deck = ui::panel(w, running, "grp_steering");
    deck.addComponent<engine::UiGroup>();
    deck.addComponent<SteeringDeck>();
    for (bool right : {false, true}) {
        const SteeringSpot spot = steeringSpot(right, false, false, tuning::kBannerReserve);
        auto& hit = ui::box(w, deck, right ? "btn_turn_right" : "btn_turn_left", spot.anchor, spot.position, spot.size);
        (right ? layout.turn_right : layout.turn_left) = &hit;
        auto& area = hit.addComponent<engine::UiImage>();
        area.setColour({1, 1, 1, 0}); // takes the touch, draws nothing
        auto& b = hit.addComponent<engine::Button>();

        // Low in its hit area, near the thumb, leaving the view above it clear.
        auto& face = ui::image(w, hit, "img_steer_face", ui::kBottom, {0, kSteeringFaceLift}, {spot.face, spot.face},
                               kFace, spot.face * 0.5f);
        face.object().getComponent<engine::RectTransform>()->setPivot({0.5f, 0.5f});
        face.setRaycastTarget(false);
        auto& chevron = ui::image(w, face.object(), "img_steer_chevron", ui::kCentre, {right ? 8.0f : -8.0f, 0},
                                  {170, 170}, kChevron);
        chevron.setSprite(icons::chevron());
        chevron.setRaycastTarget(false);
        if (!right) chevron.object().getComponent<engine::RectTransform>()->setZRotation(180);

        auto* faceRect = face.object().getComponent<engine::RectTransform>();
        auto* faceImage = &face;
        auto* chevronImage = &chevron;
        b.onPress.add([faceImage, faceRect, chevronImage] {
            faceImage->setColour(kFaceHeld);
            chevronImage->setColour(kChevronHeld);
            faceRect->setScale({kHeldScale, kHeldScale});
        });
        b.onRelease.add([faceImage, faceRect, chevronImage] {
            faceImage->setColour(kFace);
            chevronImage->setColour(kChevron);
            faceRect->setScale({1, 1});
        });
        if (!pc) continue;
        b.onPress.add([pc, right] { right ? pc->TurnRight(true) : pc->TurnLeft(true); });
        b.onRelease.add([pc, right] { right ? pc->TurnRight(false) : pc->TurnLeft(false); });
    }
}

SceneObject& buildHint(World& w, SceneObject& running, GameCore& core) {
    auto& hint = ui::panel(w, running, "pnl_how_to_play");
    core.pnl_how_to_play = &hint;
    auto& btn = ui::panel(w, hint, "btn_how_to_play", {0, 0, 0, 0.18f});
    // Past the safe column to the window's edges on every side: the shade and the tap cover
    // the whole screen, also beside a landscape window's column.
    btn.getComponent<engine::RectTransform>()->stretch({-2000, -400}, {-2000, -400});
    btn.addComponent<engine::Button>().onClick.add([&core] { core.GameStart(); });
    // The cards and the pointers stand in the column again (the shade reaches past it).
    auto& column = ui::panel(w, btn, "hint_column");
    column.getComponent<engine::RectTransform>()->stretch({2000, 400}, {2000, 400});

    // Two cards in the upper part of the screen, above the car in the middle: how to start,
    // then the rules, which players know from the third launch on (HideObject).
    auto& top = ui::image(w, column, "img_hint_card", ui::kTop, {0, -250}, {900, tuning::kShowKeyboardKeys ? 250.0f : 190.0f},
                          kCard, 56);
    top.setRaycastTarget(false);
    ui::localised(ui::text(w, top.object(), "t_tap_to_start", "tap to start", ui::kTop, {0, -30}, {820, 130}, 100, kInk));
    if (tuning::kShowKeyboardKeys)
        ui::localised(ui::text(w, top.object(), "t_keys", "or steer with A / D or the arrow keys", ui::kTop, {0, -165},
                               {820, 56}, 36, kSoft));
    auto& card = ui::image(w, column, "t_how_to_play", ui::kTop, {0, -530}, {900, 460}, kCard, 56);
    card.setRaycastTarget(false);
    card.object().addComponent<HideObject>();
    auto& rows = ui::box(w, card.object(), "hint_rows", ui::kTop, {0, -20}, {820, 420});
    const auto& pictures = content::carPictureSlots(w);
    auto row = [&](int i, const char* name, const char* label) -> SceneObject& {
        auto& r = ui::box(w, rows, name, ui::kTop, {0, -140.0f * static_cast<float>(i)}, {820, 130});
        ui::localised(ui::text(w, r, std::string(name) + "_label", label, ui::kLeft, {205, 0}, {610, 110}, 58, kInk,
                               engine::HAlign::Left));
        return r;
    };
    auto icon = [&](SceneObject& r, const engine::Sprite& sprite, vec4 colour, vec2 at, float size) {
        auto& img = ui::image(w, r, "img_icon", ui::kLeft, at, {size, size}, colour);
        img.setSprite(sprite);
        img.setPreserveAspect(true);
        img.setRaycastTarget(false);
        return &img;
    };
    auto& collect = row(0, "row_collect", "collect cars");
    if (pictures.size() > 1) icon(collect, content::drawCarPicture(w, 1), {1, 1, 1, 1}, {40, 0}, 130);
    ui::text(w, collect, "t_plus_one", "+1", ui::kLeft, {128, 34}, {70, 56}, 40, {1.0f, 0.82f, 0.2f, 1});
    auto& tail = row(1, "row_tail", "don't hit your tail");
    if (!pictures.empty()) icon(tail, content::drawCarPicture(w, 0), {1, 1, 1, 1}, {40, 0}, 130);
    icon(tail, icons::cross(), kDanger, {90, -20}, 70);
    auto& fall = row(2, "row_fall", "don't fall off");
    icon(fall, icons::fallOff(), kSoft, {50, 0}, 110);

    // Pointers to the buttons, over them: on a layer as wide as the buttons' deck.
    auto& pointers = ui::panel(w, column, "hint_pointers");
    pointers.addComponent<SteeringDeck>();
    for (bool right : {false, true}) {
        auto& t = ui::localised(ui::text(w, pointers, right ? "t_hold_right" : "t_hold_left", "hold to turn",
                           right ? ui::kBottomRight : ui::kBottomLeft,
                           {right ? -260.0f : 260.0f, tuning::kBannerReserve + 420}, {380, 70}, 44, kSoft));
        t.object().getComponent<engine::RectTransform>()->setPivot({0.5f, 0});
        if (auto* layout = running.getComponent<SteeringLayout>()) (right ? layout->hold_right : layout->hold_left) = &t.object();
    }
    return hint;
}

} // namespace game::scenes
