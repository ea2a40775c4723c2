#include "game/presentation/SteeringLayout.h"

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/presentation/AccessibilitySettings.h"

namespace game {

namespace {
constexpr glm::vec2 kLowerLeft{0, 0};
constexpr glm::vec2 kLowerRight{1, 0};
constexpr float kSideGap = 10;                 // from the screen's side
// Two hands: a large hit area in each corner, so a thumb need not aim.
constexpr glm::vec2 kCornerHit{500, 560};
constexpr float kCornerFace = 220;
// One hand: two narrower areas side by side, 10 apart; their faces' edges are 100 apart (about
// 6 mm on a phone) and their centres 280 (a thumb's width and a half).
constexpr glm::vec2 kPairHit{270, 560};
constexpr float kPairFace = 180;
constexpr float kPairGap = 10;
// The hint's pointer stands this far above the button's bottom edge, over its face.
constexpr float kHoldAbove = 300;
// The chevron's share of its round face.
constexpr float kChevronShare = 170.0f / 280.0f;

void sizeFace(engine::SceneObject& face, float diameter) {
    if (auto* rect = face.getComponent<engine::RectTransform>()) {
        rect->setSizeDelta({diameter, diameter});
        rect->setAnchoredPosition({0, kSteeringFaceLift + diameter * 0.5f}); // centred, so a press grows it evenly
    }
    if (auto* image = face.getComponent<engine::UiImage>()) image->setCornerRadius(diameter * 0.5f);
    for (auto* chevron : face.children())
        if (auto* rect = chevron->getComponent<engine::RectTransform>())
            rect->setSizeDelta(glm::vec2(diameter * kChevronShare));
}
} // namespace

SteeringSpot steeringSpot(bool turnsRight, bool leftHanded, bool oneHand, float bannerReserve) {
    if (!oneHand) {
        const bool rightCorner = turnsRight != leftHanded;
        return {rightCorner ? kLowerRight : kLowerLeft, {rightCorner ? -kSideGap : kSideGap, bannerReserve}, kCornerHit,
                kCornerFace};
    }
    // The pair keeps left on the left, so each chevron points the way it turns.
    const bool rightCorner = !leftHanded;
    const bool outer = turnsRight == rightCorner; // the one nearer the screen's side
    const float fromSide = kSideGap + (outer ? 0.0f : kPairHit.x + kPairGap);
    return {rightCorner ? kLowerRight : kLowerLeft, {rightCorner ? -fromSide : fromSide, bannerReserve}, kPairHit,
            kPairFace};
}

float steeringFacesTop(bool oneHand, float bannerReserve) {
    return bannerReserve + kSteeringFaceLift + (oneHand ? kPairFace : kCornerFace);
}

void SteeringLayout::update() {
    if (!m_settings) m_settings = &AccessibilitySettings::of(world());
    if (m_settings->revision() != m_applied) Apply();
}

void SteeringLayout::Apply() {
    m_settings = &AccessibilitySettings::of(world());
    m_applied = m_settings->revision();
    const bool leftHanded = m_settings->leftHanded(), oneHand = m_settings->oneHand();
    for (bool right : {false, true}) {
        const SteeringSpot spot = steeringSpot(right, leftHanded, oneHand, banner_reserve);
        if (auto* button = (right ? turn_right : turn_left).get()) {
            if (auto* rect = button->getComponent<engine::RectTransform>()) rect->pin(spot.anchor, spot.position, spot.size);
            for (auto* face : button->children())
                if (face->name() == "img_steer_face") sizeFace(*face, spot.face);
        }
        // One pointer over the middle of the pair for one hand; one over each button for two.
        auto* hold = (right ? hold_right : hold_left).get();
        auto* rect = hold ? hold->getComponent<engine::RectTransform>() : nullptr;
        if (!rect) continue;
        const float towardsMiddle = spot.anchor.x > 0.5f ? -1.0f : 1.0f;
        const float centre = spot.position.x + towardsMiddle * spot.size.x * 0.5f;
        const float pairMiddle = towardsMiddle * (kSideGap + kPairHit.x + kPairGap * 0.5f);
        const bool shown = !oneHand || right;
        hold->setActive(shown);
        rect->setAnchorMin(spot.anchor);
        rect->setAnchorMax(spot.anchor);
        rect->setAnchoredPosition({oneHand ? pairMiddle : centre, banner_reserve + kHoldAbove});
    }
}

} // namespace game
