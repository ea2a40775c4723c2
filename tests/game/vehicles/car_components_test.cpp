/*
 * Checks how the player's car, the cars following it and the animated models behave over time and
 * at a crash. The player writes its pose into a ring buffer on each physics step and counts steps
 * per second; a follower turns its place in the queue and that count into an offset, and reads the
 * pose the player had back then. Crashing stops the player and throws the loose parts of its model
 * into the world. Most tests advance in steps of a fiftieth of a second, because the expected
 * sample counts depend on that length.
 */
#include <glm/gtc/epsilon.hpp>

#include "game/GameFixture.h"
#include "engine/physics/BoxCollider.h"
#include "game/vehicles/BetonMixer.h"
#include "game/vehicles/FollowerController.h"
#include "game/vehicles/MilitaryTroopTransport.h"
#include "game/vehicles/ModelAnimation.h"
#include "game/vehicles/TypicalCar.h"

using namespace gametest;

namespace {

constexpr float kStep = 0.02f;

class Vehicles : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        w = makeWorld();
        g = MiniGame::load(*w);
        w->runFrame(0.0f); // starts, no physics step
    }
    // Each frame is exactly one physics step long, so n frames write n samples into the player's
    // buffer.
    void steps(int n) {
        for (int i = 0; i < n; ++i) w->runFrame(kStep);
    }
    std::unique_ptr<engine::World> w;
    MiniGame g;
};

TEST_F(Vehicles, StepsPerSecondSettleAt51WithAFiftiethOfASecondStep) {
    steps(1);
    EXPECT_EQ(g.player->last_fps, 0); // the first window is still open
    // 1 + 50 + 1 steps make the first window: 51 are counted and the 52nd closes it. Until then
    // last_fps stays 0, which followers have to cope with.
    steps(50);
    EXPECT_EQ(g.player->last_fps, 0);
    steps(1); // the 52nd step closes the first window of 51 counted steps
    EXPECT_EQ(g.player->last_fps, 51);
    // Three more whole windows of 52 steps, to show that the count does not drift.
    steps(52 * 3);
    EXPECT_EQ(g.player->last_fps, 51);
}

TEST_F(Vehicles, RingBufferWrapsAndOverwritesTheOldestSample) {
    auto w2 = makeWorld();
    g = MiniGame::load(*w2);
    // The size has to be set before the first frame, since the buffer is allocated when the player
    // starts.
    g.player->buffer_size = 4;
    w2->runFrame(0.0f); // start: the buffer is made
    ASSERT_EQ(g.player->follow_data.size(), 4u);
    // Sample i goes to slot i with x = i, so four steps fill slots 0 to 3 and bring the index back
    // to 0.
    for (int i = 0; i < 4; ++i) {
        g.player->object().setPosition({float(i), 0, 0});
        w2->runFrame(kStep);
    }
    EXPECT_EQ(g.player->index, 0);
    // The fifth sample lands in slot 0, while slot 1 still holds the x = 1 of the second step.
    g.player->object().setPosition({9, 0, 0});
    w2->runFrame(kStep);
    EXPECT_EQ(g.player->index, 1);
    EXPECT_FLOAT_EQ(g.player->follow_data[0].pos.x, 9); // overwritten in place
    EXPECT_FLOAT_EQ(g.player->follow_data[1].pos.x, 1);
}

TEST_F(Vehicles, SteeringRightWinsWhenBothAreHeldAndNeitherHeldIsExactlyZero) {
    g.core->GameStart();
    steps(1);
    auto* rb = g.player->rb.get();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->angularVelocity(), glm::vec3(0.0f));
    g.player->TurnLeft(true);
    g.player->TurnRight(true);
    steps(1);
    EXPECT_EQ(g.player->turn_vec, glm::vec3(0, g.player->turn_speed, 0));
    // Left is still held, so letting go of right turns the car the other way at once, with the
    // sign of y reversed.
    g.player->TurnRight(false);
    steps(1);
    EXPECT_EQ(g.player->turn_vec, glm::vec3(0, -g.player->turn_speed, 0));
    g.player->TurnLeft(false);
    rb->setAngularVelocity({1, 2, 3}); // as a contact might
    steps(1);
    EXPECT_EQ(g.player->turn_vec, glm::vec3(0.0f));
    // The car drives along its heading at the set speed, vertical speed included.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(rb->velocity(), g.player->object().forward() * g.player->forward_force, 0.3f)));
}

TEST_F(Vehicles, AHeldTurnActuallyTurnsTheCarClockwiseFromAboveForRight) {
    g.core->GameStart();
    steps(1);
    g.player->TurnRight(true);
    steps(20); // 0.4 s at the turn rate
    const glm::vec3 f = g.player->object().forward();
    EXPECT_GT(f.x, 0.3f); // heading moved from +z towards +x
}

TEST_F(Vehicles, AStoppedCarChangesNothing) {
    g.core->GameStart();
    // 60 steps take the car past its first counting window, so last_fps, the index and the timer
    // are all away from their starting values and a reset would show up.
    steps(60);
    g.player->stopped = true;
    auto* rb = g.player->rb.get();
    rb->setVelocity({0, 3, 0});
    const int index = g.player->index, frameCount = g.player->frame_count, lastFps = g.player->last_fps;
    const float timer = g.player->timer;
    // This is a copy of the whole buffer, so a sample written while the car is stopped makes the
    // comparison fail.
    const auto samples = g.player->follow_data;
    steps(10);
    EXPECT_EQ(g.player->index, index);
    EXPECT_EQ(g.player->timer, timer);
    EXPECT_EQ(g.player->frame_count, frameCount);
    EXPECT_EQ(g.player->last_fps, lastFps);
    for (std::size_t i = 0; i < samples.size(); ++i) ASSERT_EQ(g.player->follow_data[i].pos, samples[i].pos);
    EXPECT_LT(rb->velocity().y, 3.0f); // only gravity acts on it now
}

TEST_F(Vehicles, SetCarModelShowsExactlyTheChosenCar) {
    w->prefs().setInt("selected_item", 3);
    auto w2 = makeWorld();
    w2->prefs().setInt("selected_item", 3);
    auto g2 = MiniGame::load(*w2, 3);
    // Model 1 is switched on beforehand, so the test also proves that showing car 3 hides a model
    // that was visible.
    g2.player->models[0]->setActive(true);
    w2->runFrame(kFrame);
    EXPECT_EQ(g2.core->character, 3);
    EXPECT_FALSE(g2.player->models[0]->activeSelf());
    EXPECT_FALSE(g2.player->models[1]->activeSelf());
    EXPECT_TRUE(g2.player->models[2]->activeSelf());
}

TEST_F(Vehicles, FollowerReadsTheSlotItsPlaceCallsFor) {
    steps(1);
    g.player->last_fps = 51;
    g.player->index = 10;
    g.player->follow_data[935].pos = {7, 0, 7};
    auto& car = w->createObject("Follower");
    auto& fc = car.addComponent<game::FollowerController>();
    w->runFrame(0.0f);
    fc.follow = true;
    fc.pos_in_queue = 3;
    g.player->stopped = true; // keep index and last_fps as set
    steps(1);
    // Half of 51 in whole numbers is 25 samples per place, so place 3 lies 75 samples back.
    EXPECT_EQ(fc.my_offset, 75);
    // 10 - 75 is -65, which wraps around the buffer of 1000 slots to 935.
    EXPECT_EQ(fc.my_index, 935);
    EXPECT_EQ(car.position(), glm::vec3(7, 0, 7));
    // In the first window (last_fps 0) every car reads the slot at the player's index.
    g.player->last_fps = 0;
    steps(1);
    // Half of 0 is 0, so the place in the queue has no effect until the first window has closed.
    EXPECT_EQ(fc.my_offset, 0);
    EXPECT_EQ(fc.my_index, 10);
}

TEST_F(Vehicles, ChainTracesThePlayersPathHalfASecondPerPlace) {
    g.core->GameStart();
    // Without a closed window the offset would be 0 and both followers would sit on the player.
    steps(60); // a whole counting window, so last_fps is 51
    std::vector<game::FollowerController*> chain;
    for (int place = 1; place <= 2; ++place) {
        auto& car = w->createObject("Follower");
        car.setTag("Follower");
        chain.push_back(&car.addComponent<game::FollowerController>());
    }
    w->runFrame(0.0f);
    for (int i = 0; i < 2; ++i) {
        chain[static_cast<std::size_t>(i)]->follow = true;
        chain[static_cast<std::size_t>(i)]->pos_in_queue = i + 1;
    }
    steps(1);
    // The car drives straight along +z here, so the gap to a follower is simply speed times delay.
    const float z = g.player->object().position().z;
    const float speed = g.player->forward_force;
    // 25 samples (0.5 s) per place: the player steps first and has written this step's sample.
    EXPECT_NEAR(chain[0]->object().position().z, z - speed * 0.02f * 25, 0.02f);
    // Place 2 reads 50 samples back, a whole second of driving at 0.02 s a step.
    EXPECT_NEAR(chain[1]->object().position().z, z - speed * 0.02f * 50, 0.02f);
}

TEST_F(Vehicles, AdoptionAndTheContactsThatEndTheRound) {
    frames(*w, 1);
    // This object carries the tag but no controller; it serves only as the thing that touches.
    auto& other = w->createObject("Follower");
    other.setTag("Follower");
    auto& car = w->createObject("Follower");
    car.setTag("Follower");
    auto& fc = car.addComponent<game::FollowerController>();
    frames(*w, 1);
    car.deliverTriggerEnter(other); // a loose car touched by another car stays loose
    EXPECT_FALSE(fc.follow);
    // Contact with the player adopts the loose car: it becomes place 1 in the queue and scores a
    // point.
    car.deliverTriggerEnter(g.player->object());
    EXPECT_TRUE(fc.follow);
    EXPECT_EQ(fc.pos_in_queue, 1);
    EXPECT_EQ(g.core->score, 1);
    EXPECT_TRUE(playing(*w, "snd_point"));
    car.deliverTriggerEnter(other); // anything touching an adopted car ends the round
    EXPECT_TRUE(g.core->gameover);
    EXPECT_TRUE(g.player->stopped);
}

TEST_F(Vehicles, LooseCarShowsEachOfItsModelsAboutAThirdOfTheTime) {
    auto& car = w->createObject("Follower");
    auto& fc = car.addComponent<game::FollowerController>();
    for (int i = 0; i < 3; ++i) fc.cars.emplace_back(&w->createObject("m", &car));
    int counts[3] = {};
    for (int n = 0; n < 3000; ++n) {
        fc.SetCarModel();
        int shown = 0;
        for (int i = 0; i < 3; ++i)
            if (fc.cars[static_cast<std::size_t>(i)]->activeSelf()) { ++counts[i]; ++shown; }
        // Each call has to hide the model of the call before, otherwise two would show after a
        // change.
        ASSERT_EQ(shown, 1);
    }
    // The expected count is 3000 / 3 = 1000 with a standard deviation of about 26, so a margin of
    // 120 is more than four deviations wide.
    for (int c : counts) EXPECT_NEAR(c, 1000, 120);
}

// A riding model with loose parts: kinematic bodies, colliders off.
struct Model {
    engine::SceneObject* root;
    std::vector<engine::SceneObject*> parts;
};

// The parts are children of the model, one unit above it, and do not move by themselves until a
// crash frees them. The world owns the objects; Model just points to them.
Model makeModel(engine::World& w, engine::SceneObject& parent, int parts) {
    Model m{&w.createObject("model", &parent), {}};
    for (int i = 0; i < parts; ++i) {
        auto& p = w.createObject("part", m.root);
        p.setLocalPosition({0, 1, 0});
        p.addComponent<engine::RigidBody>().setKinematic(true);
        p.addComponent<engine::BoxCollider>(glm::vec3(0.2f)).setEnabled(false);
        m.parts.push_back(&p);
    }
    return m;
}

TEST_F(Vehicles, CrashThrowsEveryCollectedPartUpAndForwardWithARandomTumble) {
    auto m = makeModel(*w, g.player->object(), 3);
    m.parts[2]->setActive(false); // inactive when collected: stays on the car
    m.root->addComponent<game::TypicalCar>();
    auto& anim = m.root->addComponent<game::ModelAnimation>();
    // Turned by 90 degrees the car faces +x, so the throw of 1.5 forward and 5 up becomes (1.5, 5,
    // 0) in world space.
    g.player->object().setLocalEuler({0, 90, 0});
    // The parts are collected during this frame, so the inactive one had to be switched off before
    // it.
    frames(*w, 1);
    g.core->GameOver();
    for (int i = 0; i < 2; ++i) {
        auto* part = m.parts[static_cast<std::size_t>(i)];
        EXPECT_EQ(part->parent(), nullptr);
        EXPECT_NEAR(part->position().y, 1, 1e-4); // world pose kept
        auto* rb = part->getComponent<engine::RigidBody>();
        EXPECT_FALSE(rb->isKinematic());
        EXPECT_TRUE(part->getComponent<engine::BoxCollider>()->enabled());
        EXPECT_TRUE(glm::all(glm::epsilonEqual(rb->velocity(), glm::vec3(1.5f, 5, 0), 1e-4f)));
        for (int k = 0; k < 3; ++k) {
            const float a = rb->angularVelocity()[k];
            // A value equal to its own floor is a whole number.
            EXPECT_EQ(a, std::floor(a));
            EXPECT_GE(a, -4);
            EXPECT_LE(a, 3);
        }
    }
    EXPECT_EQ(m.parts[2]->parent(), m.root);
    EXPECT_FALSE(anim.enabled());
    // The car's own body gets a fixed spin, unlike the random one of its parts.
    EXPECT_EQ(g.player->rb->angularVelocity(), glm::vec3(5, 5, 5));
    EXPECT_FLOAT_EQ(g.player->rb->velocity().y, g.player->up_force);
}

TEST_F(Vehicles, TumbleComponentsAreIntegersFromMinusFourToThree) {
    auto m = makeModel(*w, g.player->object(), 1);
    // This model takes its loose parts from a list filled by hand.
    m.root->addComponent<game::MilitaryTroopTransport>().guys.emplace_back(m.parts[0]);
    auto rnd = std::make_unique<ScriptedRandom>();
    rnd->script = {-4, 3, 0};
    // Ownership moves to the world below, so a plain pointer is kept for reading the recorded
    // calls.
    auto* r = rnd.get();
    frames(*w, 1);
    // The scripted source goes in after the starting frame, so that draws made while starting do
    // not use up the script.
    w->setRandom(std::move(rnd));
    g.player->Crash();
    // One part needs three draws, taken in the order x, y, z.
    ASSERT_EQ(r->calls.size(), 3u);
    for (auto& c : r->calls) {
        EXPECT_EQ(c.min, -4);
        EXPECT_EQ(c.max, 4); // upper bound excluded: 4 never occurs
    }
    EXPECT_EQ(m.parts[0]->getComponent<engine::RigidBody>()->angularVelocity(), glm::vec3(-4, 3, 0));
}

TEST_F(Vehicles, MixerDrumTurnsAHundredDegreesASecondAtAnyFrameRate) {
    for (float dt : {1.0f / 30, 1.0f / 80, 1.0f / 144}) {
        auto& model = w->createObject("mixer_model");
        auto& drum = w->createObject("drum", &model);
        model.addComponent<game::BetonMixer>().mixer = &drum;
        // 0.9 s are 27, 72 and 130 frames at the three rates. The last is rounded from 129.6, so
        // the expected angle is worked out from the frames really run: 90, 90 and about 90.3
        // degrees.
        const int n = static_cast<int>(std::lround(0.9 / dt));
        for (int i = 0; i < n; ++i) w->runFrame(dt);
        const float turned = glm::degrees(glm::angle(drum.localRotation()));
        EXPECT_NEAR(turned, 100.0f * dt * float(n), 1.0f) << dt;
        w->remove(model);
    }
}

} // namespace
