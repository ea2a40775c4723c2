// The game's 3D content: car models for both uses, the arena tile and its variants, the
// pickups and the surroundings.
#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <glm/gtc/matrix_inverse.hpp>

#include "game/GameFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"
#include "game/arena/Hex.h"
#include "game/arena/HexMoney.h"
#include "game/arena/Money.h"
#include "game/arena/Scissors.h"
#include "game/arena/ShadowQuad.h"
#include "game/arena/Tile.h"
#include "game/content/ArenaContent.h"
#include "game/content/ArenaModels.h"
#include "game/content/CarModels.h"
#include "game/scenes/Tuning.h"
#include "game/vehicles/BetonMixer.h"
#include "game/vehicles/MilitaryTroopTransport.h"
#include "game/vehicles/ModelAnimation.h"
#include "game/vehicles/TypicalCar.h"

using namespace gametest;
using engine::BoxCollider;
using engine::MeshRenderer;
using engine::RigidBody;
using engine::SceneObject;
using game::content::CarUse;

namespace {

constexpr float kStep = 0.02f;

// Everything under (and including) an object, inactive ones too.
std::vector<SceneObject*> subtree(SceneObject& root) {
    std::vector<SceneObject*> out;
    root.visit([&](const SceneObject& o) { out.push_back(const_cast<SceneObject*>(&o)); }, true);
    return out;
}

template <class T>
std::vector<T*> all(SceneObject& root) {
    return root.getComponentsInChildren<T>(true);
}

int crashComponents(const SceneObject& o) {
    return static_cast<int>(o.getComponents<game::TypicalCar>().size() + o.getComponents<game::BetonMixer>().size() +
                            o.getComponents<game::MilitaryTroopTransport>().size());
}

bool isBlobShadow(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (p->name() == "BlobShadow") return true;
    return false;
}

// Box of every drawn mesh under root (blob shadows left out), in root's own space.
engine::Bounds drawnBounds(SceneObject& root) {
    engine::Bounds b;
    const glm::mat4 toRoot = glm::inverse(root.worldMatrix());
    for (auto* r : all<MeshRenderer>(root)) {
        if (!r->mesh || isBlobShadow(r->object())) continue;
        const glm::mat4 m = toRoot * r->object().worldMatrix();
        for (const auto& v : r->mesh->vertices) b.add(glm::vec3(m * glm::vec4(v.position, 1.0f)));
    }
    return b;
}

// Box of a collider in root's space (axis-aligned around its eight corners).
engine::Bounds colliderBounds(SceneObject& root, const BoxCollider& c) {
    engine::Bounds b;
    const glm::mat4 m = glm::inverse(root.worldMatrix()) * c.object().worldMatrix();
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner = c.centre() + 0.5f * c.size() * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        b.add(glm::vec3(m * glm::vec4(corner, 1.0f)));
    }
    return b;
}

// The vertex colours of a model's body, averaged: a cheap fingerprint of its look.
glm::vec3 averageColour(const engine::Mesh& m) {
    glm::vec3 sum(0.0f);
    for (const auto& v : m.vertices) sum += glm::vec3(v.colour);
    return m.vertices.empty() ? sum : sum / static_cast<float>(m.vertices.size());
}

class Content : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        w = makeWorld();
    }
    SceneObject& car(int index, CarUse use) {
        auto& holder = w->createObject("Player");
        return game::content::buildCarModel(*w, holder, index, use);
    }
    std::unique_ptr<engine::World> w;
};

// ---------------------------------------------------------------- cars

TEST_F(Content, TenNamedModels) {
    const auto& names = game::content::carNames();
    ASSERT_EQ(game::content::carModelCount(), 10);
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(names[0], "Taxi");
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    for (int i = 0; i < 10; ++i) EXPECT_EQ(car(i, CarUse::Loose).name(), names[static_cast<std::size_t>(i)]);
}

TEST_F(Content, EveryCarHasItsOwnCardColour) {
    for (int a = 0; a < 10; ++a)
        for (int b = a + 1; b < 10; ++b)
            EXPECT_GT(glm::length(game::content::carColour(a) - game::content::carColour(b)), 0.1f) << a << " / " << b;
    EXPECT_EQ(game::content::carColour(-1), glm::vec4(1.0f));
    EXPECT_EQ(game::content::carColour(10), glm::vec4(1.0f));
}

class CarModel : public Content, public ::testing::WithParamInterface<int> {};

TEST_P(CarModel, PlayerModelCarriesOneCrashComponentAndPhysicsReadyLooseParts) {
    SceneObject& model = car(GetParam(), CarUse::Player);
    EXPECT_EQ(crashComponents(model), 1);
    for (auto* o : subtree(model))
        if (o != &model) {
            EXPECT_EQ(crashComponents(*o), 0) << o->name();
        }

    const auto bodies = all<RigidBody>(model);
    ASSERT_GE(bodies.size(), 2u);
    for (auto* rb : bodies) {
        SceneObject& part = rb->object();
        SCOPED_TRACE(part.name());
        EXPECT_TRUE(rb->isKinematic());
        EXPECT_TRUE(rb->useGravity());
        EXPECT_GE(rb->mass(), 0.2f);
        EXPECT_LE(rb->mass(), 0.5f);
        auto* box = part.getComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->enabled());
        EXPECT_FALSE(box->isTrigger());
        // Sized to the part: the box holds the part's own mesh and is not much bigger.
        auto* r = part.getComponent<MeshRenderer>();
        ASSERT_TRUE(r && r->mesh);
        const engine::Bounds mesh = r->mesh->bounds();
        EXPECT_LT(glm::length(box->centre() - mesh.centre()), 1e-3f);
        EXPECT_GE(box->size().x, mesh.size().x - 1e-3f);
        EXPECT_LE(box->size().y, mesh.size().y + 0.05f);
        // Its own shadow, kept on the ground once it flies.
        const auto shadows = part.getComponentsInChildren<game::ShadowQuad>(true);
        ASSERT_EQ(shadows.size(), 1u);
        EXPECT_EQ(shadows[0]->object().parent(), &part);
    }
    // Colliders only on loose parts: nothing else of the model may touch the arena.
    for (auto* box : all<BoxCollider>(model)) EXPECT_NE(box->object().getComponent<RigidBody>(), nullptr);
}

TEST_P(CarModel, LooseModelHasNoPhysicsAndNoCrashComponent) {
    SceneObject& model = car(GetParam(), CarUse::Loose);
    EXPECT_TRUE(all<RigidBody>(model).empty());
    EXPECT_TRUE(all<BoxCollider>(model).empty());
    for (auto* o : subtree(model)) EXPECT_EQ(crashComponents(*o), 0) << o->name();
    EXPECT_FALSE(all<MeshRenderer>(model).empty());
}

TEST_P(CarModel, SizedLikeACarWithWheelsOnTheGround) {
    SceneObject& model = car(GetParam(), CarUse::Player);
    EXPECT_EQ(model.localPosition(), glm::vec3(0.0f));
    const engine::Bounds b = drawnBounds(model);
    EXPECT_NEAR(b.min.y, 0.0f, 0.02f);                 // wheels rest on y = 0
    EXPECT_GT(b.size().x, 0.85f);
    EXPECT_LT(b.size().x, 1.12f);                      // about one unit wide
    EXPECT_GT(b.size().z, 1.3f);
    EXPECT_LT(b.size().z, 2.45f);                      // 1.6 long, long vehicles up to ~2.2 plus parts
    EXPECT_GT(b.size().z, b.size().x);                 // longer than wide: it faces along z
    EXPECT_NEAR(b.centre().x, 0.0f, 0.05f);            // footprint centred
    EXPECT_NEAR(b.centre().z, 0.0f, 0.15f);
}

TEST_P(CarModel, CrashThrowsEveryLoosePartAndFreezesTheAnimation) {
    SceneObject& model = car(GetParam(), CarUse::Player);
    const auto bodies = all<RigidBody>(model);
    std::vector<SceneObject*> parts;
    for (auto* rb : bodies) parts.push_back(&rb->object());
    w->runFrame(kStep); // starts the crash component: it collects the parts
    ASSERT_GT(model.parent()->sendMessage("OnCrash"), 0);
    for (auto* part : parts) {
        SCOPED_TRACE(part->name());
        EXPECT_EQ(part->parent(), nullptr);
        EXPECT_FALSE(part->getComponent<RigidBody>()->isKinematic());
        EXPECT_TRUE(part->getComponent<BoxCollider>()->enabled());
    }
    auto* anim = model.getComponent<game::ModelAnimation>();
    if (anim && model.getComponent<game::TypicalCar>()) {
        EXPECT_FALSE(anim->enabled());
    }
    // The thrown parts fly and fall under the physics.
    const float before = parts[0]->position().y;
    for (int i = 0; i < 10; ++i) w->runFrame(kStep);
    EXPECT_GT(parts[0]->position().y, before);
}

INSTANTIATE_TEST_SUITE_P(EveryCar, CarModel, ::testing::Range(0, 10));

TEST_F(Content, MixerDrumTurnsOnItsOwnLongAxisAndStaysOnTheTruck) {
    SceneObject& model = car(7, CarUse::Player);
    auto* mixer = model.getComponent<game::BetonMixer>();
    ASSERT_NE(mixer, nullptr);
    SceneObject* drum = mixer->mixer.get();
    ASSERT_NE(drum, nullptr);
    EXPECT_TRUE(drum->isDescendantOf(model));
    EXPECT_EQ(drum->getComponent<RigidBody>(), nullptr); // not a loose part
    auto* r = drum->getComponent<MeshRenderer>();
    ASSERT_TRUE(r && r->mesh);
    // Long along its own z and centred on that axis, so turning about z spins it in place.
    const engine::Bounds b = r->mesh->bounds();
    EXPECT_GT(b.size().z, b.size().x);
    EXPECT_NEAR(b.centre().x, 0.0f, 0.01f);
    EXPECT_NEAR(b.centre().y, 0.0f, 0.01f);

    w->runFrame(kStep);
    model.parent()->sendMessage("OnCrash");
    EXPECT_EQ(drum->parent(), &model);
}

TEST_F(Content, LooseMixerStillTurnsItsDrum) {
    SceneObject& model = car(7, CarUse::Loose);
    auto* anim = model.getComponent<game::ModelAnimation>();
    ASSERT_NE(anim, nullptr);
    ASSERT_EQ(anim->spins.size(), 1u);
    EXPECT_EQ(anim->spins[0].part->name(), "Drum");
}

TEST_F(Content, TroopTransportListsEveryLoosePartAsItsGuys) {
    SceneObject& model = car(8, CarUse::Player);
    auto* troops = model.getComponent<game::MilitaryTroopTransport>();
    ASSERT_NE(troops, nullptr);
    std::set<SceneObject*> guys;
    for (auto& g : troops->guys) guys.insert(g.get());
    std::set<SceneObject*> loose;
    for (auto* rb : all<RigidBody>(model)) loose.insert(&rb->object());
    EXPECT_EQ(guys, loose); // none left on the truck, none listed that cannot fly
    EXPECT_GE(std::count_if(guys.begin(), guys.end(), [](SceneObject* o) { return o->name() == "Soldier"; }), 2);
}

TEST_F(Content, ModelsLookDifferent) {
    struct Look { std::string name; glm::vec3 size; glm::vec3 colour; const engine::Mesh* body; };
    std::vector<Look> looks;
    for (int i = 0; i < 10; ++i) {
        SceneObject& m = car(i, CarUse::Loose);
        auto* body = m.getComponent<MeshRenderer>();
        ASSERT_TRUE(body && body->mesh) << i;
        looks.push_back({m.name(), drawnBounds(m).size(), averageColour(*body->mesh), body->mesh.get()});
    }
    for (std::size_t a = 0; a < looks.size(); ++a)
        for (std::size_t b = a + 1; b < looks.size(); ++b) {
            SCOPED_TRACE(looks[a].name + " / " + looks[b].name);
            EXPECT_NE(looks[a].body, looks[b].body);
            const float differ = glm::length(looks[a].size - looks[b].size) + glm::length(looks[a].colour - looks[b].colour);
            EXPECT_GT(differ, 0.03f);
        }
}

TEST_F(Content, RepeatedModelsShareTheirMeshes) {
    // Loose cars build every model per spawn: the meshes must be built once and drawn instanced.
    SceneObject& a = car(2, CarUse::Loose);
    SceneObject& b = car(2, CarUse::Player);
    const auto ra = all<MeshRenderer>(a), rb = all<MeshRenderer>(b);
    std::set<const engine::Mesh*> meshesA;
    for (auto* r : ra) meshesA.insert(r->mesh.get());
    for (auto* r : rb) EXPECT_TRUE(meshesA.count(r->mesh.get()) || isBlobShadow(r->object())) << r->object().name();
}

// Seen from the round's distance, a loose car is drawn as one mesh (plus the parts that spin)
// with fewer triangles; close up every part is drawn in full, and the player's car always is.
TEST_F(Content, FarAwayALooseCarIsOneMeshBesidesItsSpinningParts) {
    const auto drawn = [](const SceneObject& model, glm::vec3 eye, std::size_t& triangles) {
        engine::RenderQueue q;
        q.build(model, eye);
        std::size_t instances = 0;
        triangles = 0;
        for (const auto& b : q.batches()) {
            instances += b.instanceCount;
            triangles += b.mesh->triangleCount() * b.instanceCount;
        }
        return instances;
    };
    for (int i = 0; i < game::content::carModelCount(); ++i) {
        SCOPED_TRACE(i);
        SceneObject& loose = car(i, CarUse::Loose);
        const auto spinning = loose.getComponent<game::ModelAnimation>()
                                  ? loose.getComponent<game::ModelAnimation>()->spins.size() : 0u;
        std::size_t nearTriangles = 0, farTriangles = 0;
        const glm::vec3 nearEye{0, 2, -3}, farEye{0, 10, -6};
        EXPECT_EQ(drawn(loose, nearEye, nearTriangles), all<MeshRenderer>(loose).size());
        EXPECT_EQ(drawn(loose, farEye, farTriangles), 1 + spinning);
        EXPECT_LT(farTriangles, nearTriangles);
        // A turning part shows its underside too: it is drawn whole from any distance.
        if (auto* anim = loose.getComponent<game::ModelAnimation>()) {
            for (const auto& spin : anim->spins) {
                if (auto* r = spin.part ? spin.part->getComponent<MeshRenderer>() : nullptr) {
                    EXPECT_FALSE(r->lowDetail) << spin.part->name();
                }
            }
        }
        SceneObject& player = car(i, CarUse::Player);
        std::size_t playerTriangles = 0;
        const auto parts = all<MeshRenderer>(player).size();
        EXPECT_EQ(drawn(player, farEye, playerTriangles), parts);
    }
}

// From afar the riders of a closed cabin (inside the body and its glass) are left out of the
// car's one mesh; a rider on an open seat stays. Close up every rider is drawn.
TEST_F(Content, FarAwayTheRidersOfAClosedCabinAreLeftOut) {
    const auto& names = game::content::carNames();
    struct Case { const char* car; const char* rider; bool seenFromAfar; };
    const Case cases[] = {
        {"Taxi", "Driver", false}, {"Taxi", "Passenger", false}, {"Bus", "Passenger", false},
        {"Police", "Officer", false}, {"Tractor", "Farmer", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.car) + " " + c.rider);
        const auto index = std::find(names.begin(), names.end(), c.car) - names.begin();
        ASSERT_LT(index, static_cast<std::ptrdiff_t>(names.size()));
        SceneObject& model = car(static_cast<int>(index), CarUse::Loose);
        SceneObject* rider = nullptr;
        for (auto* r : all<MeshRenderer>(model))
            if (r->object().name() == c.rider) rider = &r->object();
        ASSERT_TRUE(rider);
        const auto& far = model.getComponent<MeshRenderer>()->lowDetail;
        ASSERT_TRUE(far);
        // The rider's triangles, placed in the model, looked for among the far mesh's by their centres.
        const glm::mat4 toModel = glm::inverse(model.worldMatrix()) * rider->worldMatrix();
        // Each triangle's centre and area, placed in the model.
        const auto triangles = [](const engine::Mesh& m, const glm::mat4& t) {
            std::vector<std::pair<glm::vec3, float>> out;
            for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
                glm::vec3 p[3];
                for (std::size_t k = 0; k < 3; ++k) p[k] = glm::vec3(t * glm::vec4(m.vertices[m.indices[i + k]].position, 1));
                out.emplace_back((p[0] + p[1] + p[2]) / 3.0f, 0.5f * glm::length(glm::cross(p[1] - p[0], p[2] - p[0])));
            }
            return out;
        };
        const auto farTriangles = triangles(*far, glm::mat4(1.0f));
        const auto riderTriangles = triangles(*rider->getComponent<MeshRenderer>()->mesh, toModel);
        ASSERT_FALSE(riderTriangles.empty());
        // What the eye sees of the rider from afar is its surface: the far mesh also leaves out
        // its undersides, the faces against its seat and faces of a pixel or two, so the share of
        // the rider's area found there is what counts (about three quarters for the farmer).
        std::size_t found = 0;
        float area = 0.0f, foundArea = 0.0f;
        for (const auto& [p, a] : riderTriangles) {
            area += a;
            if (std::any_of(farTriangles.begin(), farTriangles.end(), [&](const auto& q) { return glm::distance(p, q.first) < 1e-4f; })) {
                ++found;
                foundArea += a;
            }
        }
        if (c.seenFromAfar) EXPECT_GT(foundArea, 0.65f * area) << found << " of " << riderTriangles.size() << " triangles";
        else EXPECT_EQ(found, 0u);
        EXPECT_TRUE(rider->getComponent<MeshRenderer>()->mesh && !rider->getComponent<MeshRenderer>()->mesh->empty())
            << "close up the rider is drawn";
    }
}

// A shell is an empty, inactive root named after the car; showing it builds the car once,
// exactly as buildCarModel would, and hiding and showing it again builds nothing more.
TEST_F(Content, ShellBuildsItsCarWhenFirstShownAndOnlyOnce) {
    auto& holder = w->createObject("Player");
    for (CarUse use : {CarUse::Player, CarUse::Loose}) {
        SCOPED_TRACE(use == CarUse::Player ? "player" : "loose");
        SceneObject& shell = game::content::buildCarModelShell(*w, holder, 8, use);
        EXPECT_EQ(shell.name(), "Troop Transport");
        EXPECT_FALSE(shell.activeSelf());
        EXPECT_TRUE(shell.children().empty());
        shell.setActive(true);
        SceneObject& eager = car(8, use);
        EXPECT_EQ(subtree(shell).size(), subtree(eager).size());
        EXPECT_EQ(all<MeshRenderer>(shell).size(), all<MeshRenderer>(eager).size());
        EXPECT_EQ(crashComponents(shell), crashComponents(eager));
        const auto parts = subtree(shell).size();
        shell.setActive(false);
        shell.setActive(true);
        EXPECT_EQ(subtree(shell).size(), parts);
    }
}

TEST_F(Content, UnknownModelIsLoggedAndBuildsTheFirstCar) {
    for (int index : {-1, 10, 1000}) {
        const auto warnings = w->log().warningCount();
        SceneObject& m = car(index, CarUse::Player);
        EXPECT_EQ(m.name(), "Taxi") << index;
        EXPECT_EQ(w->log().warningCount(), warnings + 1) << index;
    }
}

// ---------------------------------------------------------------- the tile

class TileContent : public Content {
protected:
    void SetUp() override {
        Content::SetUp();
        root = &game::content::buildTile(*w);
        tile = root->getComponent<game::Tile>();
        ASSERT_NE(tile, nullptr);
    }
    // The variant holding objects with this name.
    SceneObject* variantWith(const std::string& name) {
        for (auto* v : tile->tiles)
            for (auto* o : subtree(*v))
                if (o->name() == name) return v;
        return nullptr;
    }
    SceneObject* root = nullptr;
    game::Tile* tile = nullptr;
};

TEST_F(TileContent, PlainAsphaltFirstWithASolidFloorAndNoBody) {
    ASSERT_GE(tile->tiles.size(), 4u);
    for (auto* v : tile->tiles) {
        EXPECT_EQ(v->parent(), root);
        EXPECT_TRUE(v->activeSelf());
        EXPECT_EQ(v->tag(), "Untagged"); // Tile tags entry 0 itself, when the tile is free
    }
    SceneObject& plain = *tile->tiles[0];
    EXPECT_TRUE(all<RigidBody>(plain).empty());
    const auto boxes = all<BoxCollider>(plain);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(boxes[0]->isTrigger());
    // The floor covers the whole square with its top at y = 0.
    const engine::Bounds b = colliderBounds(*root, *boxes[0]);
    EXPECT_NEAR(b.max.y, 0.0f, 1e-4f);
    EXPECT_NEAR(b.min.x, -2.0f, 1e-4f);
    EXPECT_NEAR(b.max.x, 0.0f, 1e-4f);
    EXPECT_NEAR(b.min.z, 0.0f, 1e-4f);
    EXPECT_NEAR(b.max.z, 2.0f, 1e-4f);
}

// From the round's distance a slab is drawn without its underside and without the slivers
// turned away from the camera; what is left is part of the slab, its top and markings included.
TEST_F(TileContent, FarAwayASlabKeepsWhatTheCameraSees) {
    const auto drawn = all<MeshRenderer>(*tile->tiles[0]);  // the plain asphalt: its slab alone
    ASSERT_EQ(drawn.size(), 1u);
    const MeshRenderer* slab = drawn.front();
    ASSERT_TRUE(slab->lowDetail);
    EXPECT_GT(slab->lowDetailBeyond, 6.0f);
    const engine::Mesh& full = *slab->mesh;
    const engine::Mesh& far = *slab->lowDetail;
    EXPECT_TRUE(far.valid());
    EXPECT_LT(far.triangleCount(), full.triangleCount() / 2);
    const auto corners = [](const engine::Mesh& m, std::size_t t) {
        std::vector<glm::vec3> c;
        for (std::size_t k = 0; k < 3; ++k) c.push_back(m.vertices[m.indices[t + k]].position);
        std::sort(c.begin(), c.end(), [](const glm::vec3& a, const glm::vec3& b) {
            return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
        });
        return c;
    };
    std::set<std::vector<float>> fullTriangles;
    for (std::size_t t = 0; t + 2 < full.indices.size(); t += 3) {
        std::vector<float> key;
        for (const glm::vec3& p : corners(full, t)) key.insert(key.end(), {p.x, p.y, p.z});
        fullTriangles.insert(key);
    }
    float topArea = 0;
    for (std::size_t t = 0; t + 2 < far.indices.size(); t += 3) {
        std::vector<float> key;
        const auto c = corners(far, t);
        for (const glm::vec3& p : c) key.insert(key.end(), {p.x, p.y, p.z});
        EXPECT_TRUE(fullTriangles.count(key)) << "a triangle of the slab itself";
        const glm::vec3 n = far.vertices[far.indices[t + 2]].normal;
        EXPECT_GT(n.y, -0.85f) << "nothing facing down";
        if (n.y > 0.99f) topArea += 0.5f * glm::length(glm::cross(c[1] - c[0], c[2] - c[0]));
    }
    // The asphalt's top, 2 x 2, and the markings' tops above it.
    EXPECT_GT(topArea, 4.0f);
}

TEST_F(TileContent, MoneyHexesAreDrawnCoinsWithABodilessTriggerChild) {
    SceneObject* variant = variantWith("money_hex");
    ASSERT_NE(variant, nullptr);
    const auto coins = [&] {
        std::vector<SceneObject*> c;
        for (auto* o : subtree(*variant))
            if (o->name() == "money_hex") c.push_back(o);
        return c;
    }();
    EXPECT_GE(coins.size(), 3u);
    EXPECT_LE(coins.size(), 5u);
    for (auto* coin : coins) {
        EXPECT_NE(coin->getComponent<MeshRenderer>(), nullptr);
        EXPECT_EQ(coin->getComponent<RigidBody>(), nullptr);
        EXPECT_EQ(coin->getComponent<BoxCollider>(), nullptr);
        const auto picks = coin->getComponentsInChildren<game::HexMoney>(true);
        ASSERT_EQ(picks.size(), 1u);
        SceneObject& pick = picks[0]->object();
        EXPECT_EQ(pick.parent(), coin); // HexMoney removes its parent: the coin
        auto* box = pick.getComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isTrigger());
        EXPECT_EQ(pick.getComponent<RigidBody>(), nullptr);
    }
    // The coins stand on a floor of their own.
    int floors = 0;
    for (auto* box : variant->getComponentsInChildren<BoxCollider>(true))
        floors += (!box->isTrigger() && !box->object().getComponent<RigidBody>()) ? 1 : 0;
    EXPECT_EQ(floors, 1);
}

TEST_F(TileContent, HexPiecesAreSpinningDynamicBodiesOnAFloor) {
    SceneObject* variant = variantWith("hex");
    ASSERT_NE(variant, nullptr);
    int pieces = 0;
    for (auto* o : subtree(*variant)) {
        if (o->name() != "hex") continue;
        ++pieces;
        auto* rb = o->getComponent<RigidBody>();
        ASSERT_NE(rb, nullptr);
        EXPECT_FALSE(rb->isKinematic());
        EXPECT_TRUE(rb->useGravity());
        auto* box = o->getComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->isTrigger());
        EXPECT_NE(o->getComponent<game::Hex>(), nullptr);
        EXPECT_NE(o->getComponent<MeshRenderer>(), nullptr);
        // Resting on the floor, not sunk into it.
        EXPECT_GE(colliderBounds(*root, *box).min.y, 0.0f);
    }
    EXPECT_GE(pieces, 2);
    EXPECT_LE(pieces, 3);
    // They really stand on it: a second of simulation later they are still on the tile.
    for (auto* v : tile->tiles) v->setActive(v == variant);
    for (int i = 0; i < 50; ++i) w->runFrame(0.02f);
    for (auto* o : subtree(*variant))
        if (o->name() == "hex") {
            EXPECT_GT(o->position().y, 0.0f);
        }
}

TEST_F(TileContent, TheHoleHasNoColliderAtAll) {
    int holes = 0;
    for (auto* v : tile->tiles)
        if (all<BoxCollider>(*v).empty()) {
            ++holes;
            EXPECT_FALSE(all<MeshRenderer>(*v).empty()); // the pit is drawn, so the gap shows
        }
    EXPECT_EQ(holes, 1);
}

TEST_F(TileContent, EveryVariantLiesWithinTheTilesSquare) {
    for (auto* v : tile->tiles) {
        SCOPED_TRACE(v->name());
        engine::Bounds b = drawnBounds(*v);
        const glm::mat4 toRoot = glm::inverse(root->worldMatrix()) * v->worldMatrix();
        b = [&] {
            engine::Bounds r;
            r.add(glm::vec3(toRoot * glm::vec4(b.min, 1)));
            r.add(glm::vec3(toRoot * glm::vec4(b.max, 1)));
            return r;
        }();
        for (auto* box : all<BoxCollider>(*v)) {
            const engine::Bounds c = colliderBounds(*root, *box);
            b.add(c.min);
            b.add(c.max);
        }
        constexpr float slack = 0.01f; // kerb paint stands proud of the side by a hair
        EXPECT_GE(b.min.x, -2.0f - slack);
        EXPECT_LE(b.max.x, 0.0f + slack);
        EXPECT_GE(b.min.z, 0.0f - slack);
        EXPECT_LE(b.max.z, 2.0f + slack);
        EXPECT_LE(b.max.y, 0.8f); // nothing towers over the cars
    }
}

TEST_F(TileContent, RepeatedTilesShareTheirMeshes) {
    SceneObject& other = game::content::buildTile(*w);
    std::set<const engine::Mesh*> first;
    for (auto* r : all<MeshRenderer>(*root)) first.insert(r->mesh.get());
    for (auto* r : all<MeshRenderer>(other)) EXPECT_TRUE(first.count(r->mesh.get())) << r->object().name();
}

TEST_F(TileContent, CarsDriveOnTheFloorAndFallThroughTheHole) {
    // A box dropped on each variant: it rests on every floor at y = 0 and falls through the hole.
    for (std::size_t i = 0; i < tile->tiles.size(); ++i) {
        auto world = makeWorld();
        auto& t = game::content::buildTile(*world);
        auto* tc = t.getComponent<game::Tile>();
        for (std::size_t k = 0; k < tc->tiles.size(); ++k) tc->tiles[k]->setActive(k == i);
        const bool isHole = all<BoxCollider>(*tc->tiles[i]).empty();
        auto& car = world->createObject("probe");
        car.setPosition({-1.0f, 0.6f, 1.0f}); // the tile's middle, where cars and pickups are spawned
        car.addComponent<RigidBody>();
        car.addComponent<BoxCollider>(glm::vec3(0.3f, 0.3f, 0.3f));
        for (int s = 0; s < 60; ++s) world->runFrame(kStep);
        SCOPED_TRACE(tc->tiles[i]->name());
        if (isHole) EXPECT_LT(car.position().y, -2.0f);
        else EXPECT_GT(car.position().y, 0.0f);
    }
}

// ---------------------------------------------------------------- pickups and surroundings

TEST_F(Content, PickupsAreBodilessTriggersWithTheirComponent) {
    struct Case {
        const char* what;
        SceneObject& (*build)(engine::World&);
        bool (*hasComponent)(const SceneObject&);
    };
    const Case cases[] = {
        {"banknote", game::content::buildBanknote, [](const SceneObject& o) { return o.getComponent<game::Money>() != nullptr; }},
        {"scissors", game::content::buildScissors, [](const SceneObject& o) { return o.getComponent<game::Scissors>() != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject& root = c.build(*w);
        EXPECT_EQ(root.parent(), nullptr);
        EXPECT_TRUE(c.hasComponent(root));
        EXPECT_TRUE(all<RigidBody>(root).empty());
        const auto boxes = all<BoxCollider>(root);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(&boxes[0]->object(), &root);
        EXPECT_TRUE(boxes[0]->isTrigger());
        // Reachable by a car's box: it covers the height a car occupies.
        const engine::Bounds t = colliderBounds(root, *boxes[0]);
        EXPECT_LE(t.min.y, 0.1f);
        EXPECT_GE(t.max.y, 0.6f);
        const engine::Bounds drawn = drawnBounds(root);
        EXPECT_GT(drawn.min.y, 0.0f); // floating
        EXPECT_LT(drawn.size().x, 1.3f);
        EXPECT_NE(root.getComponentsInChildren<MeshRenderer>(true).size(), 0u);
    }
}

TEST_F(Content, SurroundingsHaveTheGroundPlaneAndCatchNothing) {
    game::content::buildSurroundings(*w);
    SceneObject* plane = w->find("Plane");
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->position(), glm::vec3(0.0f));
    float lowest = 0;
    for (auto* r : w->roots()) {
        EXPECT_TRUE(all<BoxCollider>(*r).empty()) << r->name();
        EXPECT_TRUE(all<RigidBody>(*r).empty()) << r->name();
        for (auto* mr : all<MeshRenderer>(*r)) {
            const glm::mat4 m = mr->object().worldMatrix();
            for (const auto& v : mr->mesh->vertices) {
                const glm::vec3 p(m * glm::vec4(v.position, 1.0f));
                lowest = std::min(lowest, p.y);
                // Under the arena's square only below its slabs: nothing shows through or above the tiles.
                if (std::abs(p.x) < 8.99f && std::abs(p.z) < 8.99f) {
                    EXPECT_LE(p.y, -0.5f + 1e-3f);
                }
            }
        }
    }
    EXPECT_LT(lowest, -6.0f); // the far ground lies well below the arena
}

// The scenery leaves out the faces turned away from every place the round's camera can be: that
// place is the camera's own, and reaches past the arena's edge.
TEST_F(Content, SceneryIsCutForTheRoundsCamera) {
    EXPECT_EQ(game::content::arena::kSceneryCameraOffset, game::tuning::kCameraOffset);
    EXPECT_GE(game::content::arena::kSceneryCameraReach, 4.5f * game::content::arena::kTileSize + 4.0f);
    // Seen from where the camera is over the arena's centre, most of what is left shows its front
    // (a sign slip would leave mostly back faces).
    const glm::vec3 eye = game::tuning::kCameraOffset;
    std::size_t facing = 0, total = 0;
    for (const auto& piece : game::content::arena::scenery())
        for (std::size_t t = 0; t + 2 < piece->indices.size(); t += 3) {
            const glm::vec3 a = piece->vertices[piece->indices[t]].position, b = piece->vertices[piece->indices[t + 1]].position,
                            c = piece->vertices[piece->indices[t + 2]].position;
            facing += glm::dot(glm::cross(b - a, c - a), eye - a) > 0 ? 1 : 0;
            ++total;
        }
    ASSERT_GT(total, 0u);
    EXPECT_GT(static_cast<double>(facing) / static_cast<double>(total), 0.75);
}

// The far ground: 400 units across round the rock but none under it (the rock closes round that
// square up to the slabs), and in each piece after everything else, so that what lies on it is
// drawn first and the depth test turns the ground under it away.
TEST_F(Content, TheGroundLiesRoundTheRockAndIsDrawnLastInEachPiece) {
    const float g = game::content::arena::kGroundHeight;
    double area = 0;
    for (const auto& piece : game::content::arena::scenery()) {
        bool groundSeen = false;
        for (std::size_t t = 0; t + 2 < piece->indices.size(); t += 3) {
            const glm::vec3 a = piece->vertices[piece->indices[t]].position, b = piece->vertices[piece->indices[t + 1]].position,
                            c = piece->vertices[piece->indices[t + 2]].position;
            const bool ground = a.y == g && b.y == g && c.y == g;
            if (!ground) {
                EXPECT_FALSE(groundSeen) << "a triangle after the ground at " << a.x << ", " << a.y << ", " << a.z;
                continue;
            }
            groundSeen = true;
            EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f) << "the ground faces up";
            const glm::vec3 mid = (a + b + c) / 3.0f;
            EXPECT_FALSE(std::abs(mid.x) < 10.6f && std::abs(mid.z) < 10.6f) << "ground under the rock at " << mid.x << ", " << mid.z;
            area += 0.5 * glm::length(glm::cross(b - a, c - a));
        }
    }
    const double inner = 2 * 10.66;
    EXPECT_NEAR(area, 400.0 * 400.0 - inner * inner, 1.0);
}

} // namespace

namespace {

TEST_F(TileContent, SpawnedObjectsLandInTheMiddleOfAFreeTile) {
    // Spawning places objects at the plain variant's (x - 1, 0, z + 1): the middle of the slab.
    root->setPosition({5, 0, -3});
    SceneObject* plain = tile->tiles[0];
    const glm::vec3 spawn = plain->position() + glm::vec3(-1, 0, 1);
    const auto floors = plain->getComponentsInChildren<BoxCollider>(true);
    ASSERT_EQ(floors.size(), 1u);
    const auto bounds = colliderBounds(*root, *floors[0]);
    const glm::vec3 middle = root->position() + (bounds.min + bounds.max) * 0.5f;
    EXPECT_NEAR(spawn.x, middle.x, 1e-4);
    EXPECT_NEAR(spawn.z, middle.z, 1e-4);
}

} // namespace
