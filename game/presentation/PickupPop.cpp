/*
 * Turns queued pickups into timed pops shown in a fixed set of slots. Once per frame update drains
 * the world's PickupFeed into slots, then advances the running ones, so a new pop is posed in the
 * frame it starts. A slot's age drives its life: Start sets it to 0, Step poses label and sparkle
 * from it, and Hide makes it negative again to free the slot.
 */
#include "game/presentation/PickupPop.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"
#include "game/flow/GameCore.h"
#include "game/presentation/AccessibilitySettings.h"
#include "game/presentation/PickupFeed.h"
#include "game/presentation/ScreenPoint.h"

namespace game {

namespace {
constexpr float kTwoPi = 6.28318530718f;
}

void PickupPop::onStart() {
    m_settings = &AccessibilitySettings::of(world());
    for (Slot& s : slots) Hide(s);
}

int PickupPop::showing() const {
    return static_cast<int>(std::count_if(slots.begin(), slots.end(), [](const Slot& s) { return s.age >= 0; }));
}

void PickupPop::Hide(Slot& slot) {
    slot.age = -1;
    if (auto* l = slot.label.get()) l->setActive(false);
    if (auto* s = slot.sparkle.get()) s->setActive(false);
}

void PickupPop::Start(Slot& slot, const glm::vec3& at, int amount) {
    slot.at = at;
    slot.age = 0;
    if (auto* l = slot.label.get()) {
        l->setActive(true);
        if (auto* t = l->getComponent<engine::UiText>()) t->setText("+" + std::to_string(amount));
    }
    if (auto* s = slot.sparkle.get()) s->setPosition({at.x, 0.3f, at.z});
}

void PickupPop::update() {
    auto& w = world();
    auto& feed = PickupFeed::of(w);
    const bool still = m_settings->reducedMotion();
    for (const auto& p : feed.pending) {
        // Without slots the pickups are dropped: the list is still cleared below, so it cannot
        // pile up.
        if (slots.empty()) break;
        // A free slot, or the one showing longest.
        auto slot = std::max_element(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) {
            // A free slot ranks as age 1e9, above running ones: ages 0.2, -1, 0.7 pick the second
            // slot, while 0.2, 0.5, 0.7 restart the third. A slot just started has age 0, so
            // further pickups of the same frame go to other slots first.
            const float ka = a.age < 0 ? 1e9f : a.age, kb = b.age < 0 ? 1e9f : b.age;
            return ka < kb;
        });
        Start(*slot, p.at, p.amount);
    }
    feed.pending.clear();
    const float dt = w.time().deltaTime();
    for (Slot& s : slots)
        if (s.age >= 0) Step(s, dt, still);
}

void PickupPop::Step(Slot& slot, float dt, bool still) {
    slot.age += dt;
    if (slot.age >= seconds) return Hide(slot);
    const float t = slot.age / seconds;

    // The "+N": it rises quickly, then slows, over the spot, and fades in its last third.
    if (auto* label = slot.label.get()) {
        auto* rect = label->getComponent<engine::RectTransform>();
        auto* text = label->getComponent<engine::UiText>();
        if (!m_camera) m_camera = world().findComponent<engine::Camera>();
        engine::SceneObject* parent = label->parent();
        const glm::vec2 screen(world().app().screenSize());
        const float ease = 1 - (1 - t) * (1 - t);
        // Halfway through, ease is 0.75, so the label's point is 1 + 1.6 * 0.75 = 2.2 units above
        // the spot.
        const glm::vec3 over = slot.at + glm::vec3(0, 1.0f + (still ? 0.0f : rise * ease), 0);
        const auto seen = m_camera ? windowPointOf(*m_camera, screen, over) : std::nullopt;
        glm::vec2 local;
        if (rect && parent && seen) {
            const engine::UiPlacement there = engine::RectTransform::placementOf(*parent);
            // The label is anchored at its parent's bottom-left corner, hence rect.min is taken
            // off. If the point cannot be mapped, the label keeps its last position.
            if (there.toLocal(*seen, local)) rect->setAnchoredPosition(local - there.rect.min);
            // A pop in its first tenth: it comes in large and settles.
            const float size = still ? 1.0f : 1.0f + 0.35f * std::max(0.0f, 1 - t * 8);
            rect->setScale({size, size});
        }
        if (text) {
            glm::vec4 c = text->colour();
            // Clamped to full until t = 2/3 (0.6 s of 0.9), then falling: 0.5 at t = 5/6.
            c.a = std::clamp((1 - t) * 3, 0.0f, 1.0f);
            text->setColour(c);
            engine::UiText::Edge edge = text->edge();
            edge.colour.a = 0.9f * c.a;
            text->setEdge(edge);
        }
    }

    // The sparkle: gold bits burst out and up, tumbling, and fade; none under reduced motion.
    auto* sparkle = slot.sparkle.get();
    if (!sparkle) return;
    // With the default times the sparkle ends before the label, and the slot stays taken until the
    // label is done. The age test also keeps u below 1.
    const bool shown = !still && slot.age < sparkle_seconds;
    sparkle->setActive(shown);
    if (!shown) return;
    const float u = slot.age / sparkle_seconds;
    const float ease = 1 - (1 - u) * (1 - u);
    const auto& bits = sparkle->children();
    for (std::size_t i = 0; i < bits.size(); ++i) {
        engine::SceneObject* b = bits[i];
        // Odd bits sit half a step further round, on a smaller circle and 0.3 higher, which makes
        // two interleaved rings: of 8 bits, bit 0 is at 0 degrees, bit 1 at 67.5, bit 2 at 90.
        const float a = kTwoPi * (static_cast<float>(i) + 0.5f * (i % 2)) / static_cast<float>(bits.size());
        const float r = sparkle_reach * ease * (i % 2 ? 0.7f : 1.0f);
        b->setLocalPosition({std::cos(a) * r, 1.6f * u - 1.2f * u * u + (i % 2 ? 0.3f : 0.0f), std::sin(a) * r});
        b->setLocalRotation(glm::angleAxis(a + u * 8.0f, glm::normalize(glm::vec3(1, 1, 0))));
        const float size = 1.0f - 0.6f * u;
        b->setLocalScale({size, size, size});
        if (auto* mr = b->getComponent<engine::MeshRenderer>()) mr->colour.a = 1 - u * u;
    }
}

} // namespace game
