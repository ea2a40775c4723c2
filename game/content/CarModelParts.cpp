#include "game/content/CarModelParts.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshRenderer.h"
#include "game/arena/ShadowQuad.h"
#include "game/content/Palette.h"
#include "game/vehicles/ModelAnimation.h"

namespace game::content {

using glm::vec3;
using glm::vec4;
namespace pal = palette;

Shape shapeOf(const PartList& parts) {
    Shape s;
    s.mesh = parts.bakeCentred(s.centre);
    return s;
}

namespace {

struct Outfit {
    vec4 shirt;
    vec4 trousers;
    vec4 skin;
};

// Body, arms, head and face: everything but the headgear.
void addPerson(PartList& p, const Outfit& o) {
    p.box({0.14f, 0.12f, 0.08f}, {0, 0.06f, 0}, o.trousers);
    p.box({0.17f, 0.13f, 0.10f}, {0, 0.185f, 0}, o.shirt);
    for (float x : {-0.105f, 0.105f}) {
        p.box({0.04f, 0.10f, 0.06f}, {x, 0.195f, 0}, o.shirt);
        p.box({0.035f, 0.03f, 0.05f}, {x, 0.13f, 0}, o.skin);
    }
    p.box({0.10f, 0.10f, 0.10f}, {0, 0.30f, 0}, o.skin);
    for (float x : {-0.022f, 0.022f}) p.box({0.016f, 0.018f, 0.01f}, {x, 0.31f, 0.052f}, pal::kBlack);
}

Shape makeFigure(Figure kind) {
    PartList p;
    switch (kind) {
    case Figure::Driver:
        addPerson(p, {{0.22f, 0.52f, 0.92f, 1}, pal::kTrousers, pal::kSkin});
        p.box({0.106f, 0.035f, 0.106f}, {0, 0.36f, -0.004f}, pal::kHair);
        break;
    case Figure::Passenger:
        addPerson(p, {{0.86f, 0.32f, 0.62f, 1}, {0.30f, 0.30f, 0.34f, 1}, pal::kSkinDark});
        p.box({0.108f, 0.04f, 0.108f}, {0, 0.36f, -0.006f}, pal::kBlack);
        break;
    case Figure::Officer:
        addPerson(p, {pal::kPoliceBlue, {0.12f, 0.14f, 0.26f, 1}, pal::kSkin});
        p.box({0.112f, 0.04f, 0.112f}, {0, 0.365f, 0}, {0.10f, 0.14f, 0.36f, 1});
        p.box({0.11f, 0.012f, 0.05f}, {0, 0.35f, 0.07f}, pal::kBlack);
        p.box({0.03f, 0.03f, 0.01f}, {0, 0.37f, 0.057f}, pal::kHelmetYellow); // badge
        break;
    case Figure::Firefighter:
        addPerson(p, {{0.60f, 0.50f, 0.30f, 1}, {0.48f, 0.40f, 0.24f, 1}, pal::kSkin});
        p.box({0.176f, 0.02f, 0.106f}, {0, 0.16f, 0}, pal::kHelmetYellow); // reflective band
        p.ball({0.072f, 0.05f, 0.078f}, {0, 0.355f, 0}, pal::kFireRed);
        p.box({0.13f, 0.012f, 0.15f}, {0, 0.345f, -0.01f}, pal::kFireRed);
        break;
    case Figure::Soldier:
        addPerson(p, {pal::kOlive, pal::kOliveDark, pal::kSkin});
        p.ball({0.076f, 0.05f, 0.08f}, {0, 0.355f, 0}, pal::kOliveDark);
        p.box({0.06f, 0.08f, 0.04f}, {0, 0.20f, -0.07f}, {0.36f, 0.30f, 0.18f, 1}); // backpack
        break;
    case Figure::Farmer:
        addPerson(p, {{0.86f, 0.20f, 0.18f, 1}, {0.24f, 0.40f, 0.72f, 1}, pal::kSkin});
        p.cylinder(0.12f, 0.014f, {0, 0.352f, 0}, pal::kHay, Axis::Y, 10);
        p.cylinder(0.06f, 0.05f, {0, 0.38f, 0}, pal::kHay, Axis::Y, 8);
        p.cylinder(0.062f, 0.012f, {0, 0.362f, 0}, pal::kFireRed, Axis::Y, 8);
        break;
    case Figure::Vendor:
        addPerson(p, {pal::kWhite, {0.36f, 0.50f, 0.86f, 1}, pal::kSkin});
        p.box({0.176f, 0.07f, 0.02f}, {0, 0.15f, 0.056f}, pal::kIceCreamPink); // apron
        p.box({0.10f, 0.07f, 0.10f}, {0, 0.38f, 0}, pal::kWhite);
        break;
    case Figure::Racer:
        addPerson(p, {pal::kWhite, pal::kWhite, pal::kSkin});
        p.box({0.176f, 0.13f, 0.03f}, {0, 0.185f, 0.04f}, pal::kSportsOrange);
        p.ball({0.074f, 0.068f, 0.078f}, {0, 0.32f, 0}, pal::kFireRed);
        p.box({0.10f, 0.03f, 0.02f}, {0, 0.315f, 0.07f}, pal::kBlack); // visor
        break;
    }
    return shapeOf(p);
}

// Faces pointing down this steeply are never seen by a camera 35 degrees or more above them.
// At the round's distance a sixtieth of a unit is about a pixel at 1080 x 1920: faces under
// kTinyFace units² (about two by two pixels) and slivers narrower than kThinFace (about one
// pixel) change a few single pixels along edges at most, and are left out of the far mesh.
constexpr float kUndersideY = -0.85f;
constexpr float kTinyFace = 1.1e-3f;
constexpr float kThinFace = 0.0167f;
// No part of a model is farther than this from the model's origin.
constexpr float kModelReach = 2.0f;

// The low-detail version of a shared car mesh, made once per mesh.
const MeshPtr& lowDetailOf(const MeshPtr& mesh) {
    static std::unordered_map<std::uint64_t, MeshPtr> made;
    MeshPtr& low = made[mesh->id()];
    if (!low) low = std::make_shared<engine::Mesh>(engine::seenFromAbove(*mesh, kUndersideY, kTinyFace, kThinFace));
    return low;
}

} // namespace

void CarAssembly::draw(engine::SceneObject& object, const MeshPtr& mesh) {
    auto& r = object.addComponent<engine::MeshRenderer>(mesh);
    if (m_use == CarUse::Player) return; // it crashes and tumbles: its underside shows
    r.lowDetail = lowDetailOf(mesh);
    r.lowDetailBeyond = kCarLowDetailBeyond;
    m_drawn.push_back(&object);
}

void CarAssembly::finish() {
    if (m_use == CarUse::Player || m_drawn.empty() || m_drawn.front() != &m_root) return;
    const auto spins = [this](engine::SceneObject* o) {
        for (; o && o != &m_root; o = o->parent())
            if (std::find(m_spun.begin(), m_spun.end(), o) != m_spun.end()) return true;
        return false;
    };
    // Every loose car of a model is built alike, so the merged mesh is made once per model.
    static std::unordered_map<std::uint64_t, MeshPtr> merged;
    auto* body = m_root.getComponent<engine::MeshRenderer>();
    MeshPtr& far = merged[body->mesh->id()];
    if (!far) {
        const glm::mat4 toModel = glm::inverse(m_root.worldMatrix());
        std::vector<engine::MeshPart> parts;
        for (auto* o : m_drawn)
            if (!spins(o))
                parts.push_back({*o->getComponent<engine::MeshRenderer>()->lowDetail, toModel * o->worldMatrix(), vec4(1.0f)});
        // What the body's closed solids enclose (the figures riding in a closed cabin) is never
        // seen: the far mesh leaves it out.
        const engine::SolidSet* solids = keptSolids(*body->mesh);
        far = std::make_shared<engine::Mesh>(solids ? solids->withoutHidden(engine::merge(parts)) : engine::merge(parts));
    }
    static const MeshPtr nothing = std::make_shared<engine::Mesh>();
    for (auto* o : m_drawn) {
        if (o == &m_root) continue;
        if (spins(o)) {
            // A turning part shows every side in turn: it keeps all its faces.
            o->getComponent<engine::MeshRenderer>()->lowDetail = nullptr;
            continue;
        }
        // Parts switch a little farther out than the body: never gone while the body is near.
        auto* r = o->getComponent<engine::MeshRenderer>();
        r->lowDetail = nothing;
        r->lowDetailBeyond = kCarLowDetailBeyond + kModelReach;
    }
    body->lowDetail = far;
}

const Shape& figureShape(Figure kind) {
    static const std::array<Shape, 8> shapes = [] {
        std::array<Shape, 8> s;
        for (int i = 0; i < 8; ++i) s[static_cast<std::size_t>(i)] = makeFigure(static_cast<Figure>(i));
        return s;
    }();
    return shapes[static_cast<std::size_t>(kind)];
}

void addWheel(PartList& p, const vec3& centre, float radius, float width, const vec4& hub) {
    p.cylinder(radius, width, centre, pal::kTyre, Axis::X, 10);
    p.cylinder(radius * 0.55f, width + 0.02f, centre, hub, Axis::X, 6);
}

void addAxle(PartList& p, float x, float z, float radius, float width, const vec4& hub) {
    for (float side : {-1.0f, 1.0f}) addWheel(p, {side * x, radius, z}, radius, width, hub);
}

void addLights(PartList& p, float x, float y, float frontZ, float backZ) {
    for (float side : {-1.0f, 1.0f}) {
        p.box({0.16f, 0.07f, 0.03f}, {side * x, y, frontZ}, pal::kHeadlight);
        p.box({0.14f, 0.06f, 0.03f}, {side * x, y, backZ}, pal::kTailLight);
    }
}

CarAssembly::CarAssembly(engine::World& world, engine::SceneObject& parent, const std::string& name, CarUse use)
    : m_world(world), m_root(world.createObject(name, &parent)), m_use(use) {}

CarAssembly::CarAssembly(engine::World& world, engine::SceneObject& root, CarUse use)
    : m_world(world), m_root(root), m_use(use) {}

void CarAssembly::body(const MeshPtr& mesh) { draw(m_root, mesh); }

engine::SceneObject& CarAssembly::place(const std::string& name, const Shape& shape, const vec3& position,
                                        const vec3& euler, engine::SceneObject& parent) {
    auto& part = m_world.createObject(name, &parent);
    const glm::quat turn = engine::eulerDegrees(euler);
    part.setLocalPosition(position + turn * shape.centre);
    part.setLocalRotation(turn);
    draw(part, shape.mesh);
    return part;
}

engine::SceneObject& CarAssembly::loose(const std::string& name, const Shape& shape, const vec3& position,
                                        const vec3& euler, float mass) {
    auto& part = place(name, shape, position, euler, m_root);
    m_loose.push_back(&part);
    if (m_use != CarUse::Player) return part;

    // Riding, the part is carried by the car; the crash sets it free and turns its box on.
    const engine::Bounds b = shape.mesh->bounds();
    auto& body = part.addComponent<engine::RigidBody>();
    body.setKinematic(true);
    body.setUseGravity(true);
    body.setMass(std::clamp(mass, 0.2f, 0.5f));
    auto& box = part.addComponent<engine::BoxCollider>(glm::max(b.size(), vec3(0.04f)), b.centre(), false);
    box.setEnabled(false);
    // Its own shadow, so a thrown part shows where it will land.
    auto& shadow = engine::addBlobShadow(part, {std::max(b.size().x, 0.15f) * 1.2f, std::max(b.size().z, 0.15f) * 1.2f},
                                         0.35f, 0.02f);
    shadow.addComponent<ShadowQuad>();
    return part;
}

engine::SceneObject& CarAssembly::fixed(const std::string& name, const Shape& shape, const vec3& position,
                                        const vec3& euler, engine::SceneObject* parent) {
    return place(name, shape, position, euler, parent ? *parent : m_root);
}

void CarAssembly::spin(engine::SceneObject& part, const vec3& axis, float degreesPerSecond) {
    if (!m_animation) m_animation = &m_root.addComponent<ModelAnimation>();
    m_spun.push_back(&part);
    m_animation->spins.push_back({&part, axis, degreesPerSecond});
}

} // namespace game::content
