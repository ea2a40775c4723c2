#include "game/scenes/RoundEffects.h"

#include <memory>

#include "engine/core/World.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Animator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/content/ModelKit.h"
#include "engine/render/InterpolatedPose.h"
#include "game/presentation/ChainLook.h"
#include "game/presentation/ChainMember.h"
#include "game/presentation/CrashImpact.h"
#include "game/presentation/EdgeArrow.h"
#include "game/flow/GameCore.h"
#include "game/presentation/Icons.h"
#include "game/presentation/LiveValue.h"
#include "game/presentation/LooseCarMarker.h"
#include "game/presentation/PickupPop.h"
#include "game/presentation/RoundFraming.h"
#include "game/presentation/ScorePop.h"
#include "game/scenes/UiKit.h"

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

namespace game::scenes {

using glm::vec3;
using glm::vec4;

namespace {

constexpr vec4 kMarker{1.0f, 0.78f, 0.1f, 1};
constexpr vec4 kMarkerEdge{0.85f, 0.36f, 0.05f, 1};
constexpr vec4 kBurst{1.0f, 0.95f, 0.6f, 1};
constexpr vec4 kMarkerInner{0.04f, 0.05f, 0.12f, 0.95f};
constexpr vec4 kCoinDeep{0.86f, 0.56f, 0.06f, 1};

// A flat arrow pointing down, about 1.9 high, gold on a white edge, in the x-y plane with its
// face towards -z: the marker tilts it to face the round's camera, so from there it reads as an
// arrow, not as a block seen from above.
const content::MeshPtr& markerArrow() {
    static const content::MeshPtr mesh = [] {
        content::PartList p;
        const glm::vec3 down{0, 0, 180};
        // The white edge, behind.
        p.taper({1.5f, 0.1f}, {0.05f, 0.1f}, 1.02f, {0, 0.5f, 0.08f}, {1, 1, 1, 1}, 0, down);
        p.box({0.74f, 1.0f, 0.1f}, {0, 1.38f, 0.08f}, {1, 1, 1, 1});
        // The gold arrow in front of it.
        p.taper({1.2f, 0.2f}, {0.02f, 0.2f}, 0.82f, {0, 0.56f, -0.04f}, kMarker, 0, down);
        p.box({0.48f, 0.86f, 0.2f}, {0, 1.38f, -0.04f}, kMarker);
        p.box({0.5f, 0.06f, 0.21f}, {0, 0.99f, -0.04f}, kMarkerEdge); // a shade where the head meets the shaft
        return p.bake();
    }();
    return mesh;
}

const std::shared_ptr<engine::Mesh>& flatQuad() {
    static const std::shared_ptr<engine::Mesh> quad = std::make_shared<engine::Mesh>(engine::makeQuad({1, 1}));
    return quad;
}

engine::SceneObject& ringQuad(engine::World& w, engine::SceneObject& parent, const char* name, vec4 colour) {
    auto& o = w.createObject(name, &parent);
    auto& r = o.addComponent<engine::MeshRenderer>(flatQuad(), colour, icons::ring());
    r.alphaBlend = true;
    return o;
}

} // namespace

void buildLooseCarMarker(engine::World& w) {
    auto& root = w.createObject("LooseCarMarker");
    auto& marker = root.addComponent<LooseCarMarker>();
    auto& arrow = w.createObject("marker_arrow", &root);
    arrow.addComponent<engine::MeshRenderer>(markerArrow());
    marker.arrow = &arrow;
    auto& ring = ringQuad(w, root, "marker_ring", kMarker);
    ring.setLocalPosition({0, 0.04f, 0});
    marker.ring = &ring;
    // The colour-safe palette's dark ring inside the white one.
    auto& inner = ringQuad(w, ring, "marker_ring_inner", kMarkerInner);
    // Relative to the outer ring, so it lies 0.045 above the root; in the same plane the two quads
    // would flicker.
    inner.setLocalPosition({0, 0.005f, 0});
    inner.setLocalScale({0.74f, 1, 0.74f});
    inner.setActive(false);
    marker.ring_inner = &inner;

    // Has no parent, so moving or hiding the marker does not touch a burst.
    auto& burst = w.createObject("join_burst");
    marker.burst = &burst;
    marker.burst_ring = &ringQuad(w, burst, "burst_ring", kBurst);
    static const content::MeshPtr spark = [] {
        content::PartList p;
        p.box({0.18f, 0.18f, 0.18f}, {0, 0, 0}, vec4(1.0f));
        return p.bake();
    }();
    // Even sparks take the pale burst colour, odd ones the marker's. They all start at the burst's
    // centre.
    for (int i = 0; i < 8; ++i) {
        auto& s = w.createObject("burst_spark", &burst);
        s.addComponent<engine::MeshRenderer>(spark, i % 2 ? kMarker : kBurst);
        marker.sparks.emplace_back(&s);
    }
}

void buildChainLook(engine::World& w, engine::SceneObject& player) {
    auto& root = w.createObject("ChainLook");
    auto& look = root.addComponent<ChainLook>();
    look.player = &player;
    auto& mark = w.createObject("player_mark", &root);
    // Drawn with the car's blend along the ground, as the camera is, so it never lags the car.
    auto& smooth = mark.addComponent<engine::InterpolatedPose>();
    smooth.leader = player.getComponent<engine::InterpolatedPose>();
    smooth.leader_axes = {1, 0, 1};
    auto& ring = ringQuad(w, mark, "player_ring", vec4(1.0f));
    ring.setLocalScale({2.9f, 1, 2.9f});
    // A chevron on the ground ahead of the car, pointing the way it drives: no other car has one.
    auto& heading = w.createObject("player_heading", &mark);
    auto& r = heading.addComponent<engine::MeshRenderer>(flatQuad(), vec4(1.0f), icons::chevron());
    r.alphaBlend = true;
    heading.setLocalPosition({0, 0.01f, 2.0f});
    heading.setLocalRotation(glm::angleAxis(glm::radians(-90.0f), vec3(0, 1, 0)));
    heading.setLocalScale({0.8f, 1, 0.8f});
    look.marker = &mark;
}

void addChainRing(engine::World& w, engine::SceneObject& car) {
    auto& ring = ringQuad(w, car, "chain_ring", vec4(1.0f));
    // Rings of one colour blend alike in any order: the chain's rings go in one instanced draw
    // instead of one sorted draw a car (the nearest one's warning colour only where it touches
    // its neighbours' rings).
    ring.getComponent<engine::MeshRenderer>()->blendsInAnyOrder = true;
    ring.setLocalPosition({0, 0.035f, 0});
    ring.setLocalScale({2.6f, 1, 2.6f}); // wider than the longest car, so it shows round it
    auto& member = car.addComponent<ChainMember>();
    member.ring = &ring;
}

void buildRunningEffects(engine::World& w, engine::SceneObject& running, engine::SceneObject& score) {
    auto& arrow = ui::image(w, running, "img_loose_car_arrow", ui::kBottomLeft, {0, 0}, {120, 120}, kMarker);
    arrow.setSprite(icons::arrow());
    arrow.setRaycastTarget(false);
    arrow.object().addComponent<EdgeArrow>();

    constexpr float kPopScale = 1.45f;
    score.addComponent<engine::Animator>().addClip("pop", engine::UiClip::scalePop(kPopScale, 0.28f));
    // Its glyphs are made for the top of the pop, so that their outline holds all through it.
    if (auto* text = score.getComponent<engine::UiText>()) text->setDetail(kPopScale);
    score.addComponent<ScorePop>();
}

void buildRoundMoney(engine::World& w, engine::SceneObject& running, GameCore& core) {
    auto& counter = ui::box(w, running, "grp_round_money", ui::kTopLeft, {40, -70}, {320, 110});
    auto& coin = ui::image(w, counter, "img_round_coin", ui::kLeft, {10, 0}, {72, 72}, ui::kGold, 36);
    coin.setRaycastTarget(false);
    ui::image(w, coin.object(), "img_round_coin_inner", ui::kCentre, {0, 0}, {42, 42}, kCoinDeep, 21)
        .setRaycastTarget(false);
    auto& money = ui::text(w, counter, "t_round_money", "0", ui::kLeft, {100, 0}, {220, 110}, 72, ui::kInk,
                           engine::HAlign::Left);
    money.setEdge(ui::kHudEdge);
    GameCore* c = &core;
    money.object().addComponent<LiveNumber>().value = [c] { return c->money; };
}

void buildPickupPop(engine::World& w, engine::SceneObject& running) {
    auto& root = w.createObject("PickupPop");
    auto& pop = root.addComponent<PickupPop>();
    static const content::MeshPtr bit = [] {
        content::PartList p;
        p.box({0.16f, 0.16f, 0.16f}, {0, 0, 0}, vec4(1.0f));
        return p.bake();
    }();
    for (int i = 0; i < 4; ++i) {
        auto& label = ui::text(w, running, "t_pickup_pop", "+1", ui::kBottomLeft, {0, 0}, {300, 110}, 84, ui::kGold);
        label.setEdge(ui::kHudEdge);
        label.object().getComponent<engine::RectTransform>()->setPivot({0.5f, 0.5f});
        auto& sparkle = w.createObject("pickup_sparkle");
        for (int k = 0; k < 10; ++k) {
            auto& b = w.createObject("pickup_spark", &sparkle);
            auto& r = b.addComponent<engine::MeshRenderer>(bit, k % 3 ? kMarker : kBurst);
            r.alphaBlend = true;
        }
        pop.slots.push_back({&label.object(), &sparkle});
    }
}

void buildRoundCamera(engine::World& w, engine::SceneObject& camera, engine::SceneObject& running) {
    auto* framing = camera.getComponent<RoundFraming>();
    auto* impact = camera.getComponent<CrashImpact>();
    if (!framing || !impact) return;
    for (const char* name : {"btn_turn_left", "btn_turn_right"})
        if (auto* hit = w.find(name))
            for (auto* face : hit->children())
                if (face->name() == "img_steer_face") framing->buttons.emplace_back(face);
    for (const char* name : {"t_score", "grp_round_money", "btn_pause"})
        if (auto* counter = w.find(name)) framing->counters.emplace_back(counter);
    framing->chain = w.findComponent<ChainLook>();

    auto& flash = ui::image(w, running, "img_crash_flash", ui::kCentre, {0, 0}, {0, 0}, vec4(1.0f));
    flash.setRaycastTarget(false);
    // Past the safe column to the window's edges, as the hint's shade.
    flash.object().getComponent<engine::RectTransform>()->stretch({-2000, -400}, {-2000, -400});
    impact->flash = &flash.object();
}

} // namespace game::scenes
