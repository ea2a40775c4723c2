// A car that leaves its floor is seen to go over: driven off the arena's border or into a hole,
// the player's car model is drawn nose-down and below the surface before the round ends, the
// round still ends within a second, and the body the rules see stays as the step left it.
#include <optional>

#include <glm/gtc/quaternion.hpp>

#include "game/GameFixture.h"
#include "engine/render/InterpolatedPose.h"
#include "game/arena/Tile.h"
#include "game/vehicles/PlayerController.h"
#include "game/vehicles/TipOver.h"

using namespace gametest;

namespace {

struct Fall {
    const char* name;
    std::uint32_t seed;
    bool intoHole;      // start two units before an inner hole, heading at it
    float steerLeft;    // seconds the left button is held after the hint
};

class TipOverTest : public GameTest, public ::testing::WithParamInterface<Fall> {};

// The centre of the first hole among the inner tiles, or nothing.
std::optional<glm::vec3> innerHole(engine::World& w) {
    for (auto* t : w.findAllNamed("asphalt")) {
        const auto* tile = t->getComponent<game::Tile>();
        if (tile->x < 2 || tile->x > 6 || tile->z < 1 || tile->z > 6) continue;
        if (tile->tiles.back()->activeSelf()) return t->position() + glm::vec3(-1, 0, 1);
    }
    return std::nullopt;
}

TEST_P(TipOverTest, TheCarIsSeenToTipAndFallBeforeTheRoundEnds) {
    const Fall& c = GetParam();
    auto w = makeGameSceneWorld(c.seed);
    frames(*w, 90);
    tapUi(*w, "btn_consent_personalised");
    tapUi(*w, "btn_play");
    auto* core = game::GameCore::instance.get();
    auto* pc = core->player->getComponent<game::PlayerController>();
    engine::SceneObject* model = nullptr;
    for (auto& m : pc->models)
        if (m->activeSelf()) model = m.get();
    ASSERT_NE(model, nullptr);
    auto* tip = model->getComponent<game::TipOver>();
    ASSERT_NE(tip, nullptr);
    if (c.intoHole) {
        const auto hole = innerHole(*w);
        ASSERT_TRUE(hole) << "seed " << c.seed << " has no inner hole";
        core->player->setPosition(*hole - glm::vec3(0, 0, 2));
    }
    tapUi(*w, "btn_how_to_play");
    pc->TurnLeft(true);
    frames(*w, static_cast<int>(c.steerLeft * 80));
    pc->TurnLeft(false);

    engine::SceneObject* shadow = nullptr;
    for (auto* child : core->player->children())
        if (child->name() == "BlobShadow") shadow = child;
    ASSERT_NE(shadow, nullptr);

    // Drive on until the round ends; watch the model as the renderer draws it.
    int tipFrame = -1, frame = 0;
    bool seenOver = false, bodyLevel = true, shadowHidden = true;
    for (; frame < 80 * 10 && !core->gameover; ++frame) {
        w->runFrame(kFrame);
        if (!tip->tipping()) continue;
        if (tipFrame < 0) tipFrame = frame;
        const glm::mat4 drawn = engine::InterpolatedPose::correctionFor(*model, w->time().stepFraction()) *
                                model->worldMatrix();
        const glm::vec3 nose = glm::normalize(glm::vec3(drawn[2]));
        if (nose.y < -0.5f && drawn[3].y < -0.5f) seenOver = true;
        // The rules' body neither tips nor drops with its model.
        bodyLevel = bodyLevel && pc->object().forward().y > -0.1f && pc->object().position().y > -0.3f;
        shadowHidden = shadowHidden && !shadow->activeSelf();
    }
    EXPECT_TRUE(bodyLevel);
    EXPECT_TRUE(shadowHidden) << "no shadow left on the floor the car has left";
    ASSERT_TRUE(core->gameover);
    ASSERT_GE(tipFrame, 0) << "the car never left the floor";
    EXPECT_TRUE(seenOver) << "drawn nose-down (more than 30 degrees) and half a unit under the surface";
    EXPECT_LE(frame - tipFrame, 80) << "the round ends within a second of the car leaving the floor";

    // The crash throws the car from where it was seen, and the fade still takes three seconds
    // of the scene's time (the crash slows it for a moment, so a little more in real time).
    const glm::vec3 atCrash = model->position();
    float played = 0;
    for (int i = 0; i < 2; ++i) {
        w->runFrame(kFrame);
        played += w->time().deltaTime();
    }
    EXPECT_LT(glm::distance(model->position(), atCrash), 0.5f);
    int fade = 2;
    for (; fade < 80 * 5 && !core->pnl_gameover->activeSelf(); ++fade) {
        w->runFrame(kFrame);
        played += w->time().deltaTime();
    }
    EXPECT_NEAR(played, 3.0f, 3 * kFrame);
    EXPECT_LE(fade, 3 * 80 + 40) << "the slow-down is brief";
}

INSTANTIATE_TEST_SUITE_P(Falls, TipOverTest,
                         ::testing::Values(Fall{"straight_off_the_border", 7, false, 0.0f},
                                           Fall{"turned_off_the_border", 7, false, 0.3f},
                                           Fall{"into_a_hole", 2, true, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

// ---------------------------------------------------------------- a small arena

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"

namespace {

// Three tiles in a row along z: floor, a hole, floor; a car on the first, heading at the hole.
struct SmallArena : GameTest {
    std::unique_ptr<engine::World> w = makeWorld();
    engine::SceneObject* car = nullptr;
    engine::SceneObject* model = nullptr;
    engine::SceneObject* shadow = nullptr;
    game::TipOver* tip = nullptr;

    void tile(float z, bool floor) {
        auto& root = w->createObject("asphalt");
        root.setPosition({1, 0, z}); // its square: x -1..1, z z..z+2
        auto& t = root.addComponent<game::Tile>();
        auto& variant = w->createObject("variant", &root);
        t.tiles.push_back(&variant);
        if (!floor) return;
        auto& slab = w->createObject("slab", &variant);
        slab.setLocalPosition({-1, 0, 1});
        slab.addComponent<engine::BoxCollider>(glm::vec3(2, 0.5f, 2), glm::vec3(0, -0.25f, 0), false);
    }
    void build(bool withTiles) {
        if (withTiles) {
            tile(-1, true);
            tile(1, false);
            tile(3, true);
        }
        car = &w->createObject("Player");
        auto& body = car->addComponent<engine::RigidBody>();
        car->addComponent<engine::BoxCollider>(glm::vec3(0.9f, 0.7f, 1.5f), glm::vec3(0, 0.35f, 0), false);
        auto& pc = car->addComponent<game::PlayerController>();
        pc.forward_force = 4;
        pc.rb = &body;
        shadow = &w->createObject("BlobShadow", car);
        model = &w->createObject("Model", car);
        model->addComponent<engine::InterpolatedPose>();
        tip = &model->addComponent<game::TipOver>();
        tip->shadow = shadow;
        pc.StartMoving();
    }
};

TEST_F(SmallArena, ACarThatFindsFloorAgainTipsBack) {
    build(true);
    frames(*w, 36); // the centre passed over the hole's edge at z = 1 a fifth of a second ago
    ASSERT_TRUE(tip->tipping());
    EXPECT_FALSE(shadow->activeSelf());
    EXPECT_GT(glm::angle(model->localRotation()), 0.2f);
    // It came through (the corner of a hole): floor again under the centre.
    car->setPosition({0, 0, 3.05f});
    frames(*w, 16);
    EXPECT_FALSE(tip->tipping());
    EXPECT_TRUE(shadow->activeSelf());
    EXPECT_FLOAT_EQ(glm::length(model->localPosition()), 0.0f);
    EXPECT_NEAR(glm::angle(model->localRotation()), 0.0f, 1e-4f);
}

TEST_F(SmallArena, WithoutAnArenaNothingTips) {
    build(false);
    frames(*w, 80);
    EXPECT_FALSE(tip->tipping());
    EXPECT_TRUE(shadow->activeSelf());
}

} // namespace
