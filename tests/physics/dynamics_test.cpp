// Rigid bodies: gravity, resting contact, velocities set by code, kinematic bodies, teleports.
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "PhysicsFixture.h"

using namespace engine;
using namespace physics_test;

namespace {

// Runs boxes through the physics system in fixed steps of 0.02 s and compares where they end up
// with simple arithmetic. A test places objects with box(), advances with step(), and reads
// position and velocity back from the same objects. Changes made between steps reach the
// simulation at the next one, so most checks follow a step. The recurring numbers are velocity
// times steps times 0.02, and 0.5, the height of a unit box's centre when it rests on the floor.
class Dynamics : public PhysicsFixture {
protected:
    // A static floor whose top is at y = 0.
    SceneObject& floor() { return box("floor", {0, -0.5f, 0}, {20, 1, 20}, false); }
};

TEST_F(Dynamics, GravityPullsABoxOntoTheFloorWhereItRests) {
    floor();
    SceneObject& crate = box("crate", {0, 3, 0}, glm::vec3(1.0f), false, Body::Dynamic, true);
    auto& rb = *crate.getComponent<RigidBody>();
    step(10);
    // Ten steps are 0.2 s, a fall of 0.5 * 9.81 * 0.04 = 0.196. The extra 0.1 leaves room for how
    // the solver integrates, so the bound is about 2.904.
    EXPECT_LT(crate.position().y, 3.0f - 0.5f * 9.81f * 0.2f * 0.2f + 0.1f);
    EXPECT_LT(rb.velocity().y, -1.5f);  // read back after every step
    // The remaining fall takes well under a second; the rest of the 3 s lets the box settle.
    step(140);
    EXPECT_NEAR(crate.position().y, 0.5f, 0.02f);
    EXPECT_NEAR(crate.position().x, 0.0f, 0.01f);
    EXPECT_LT(glm::length(rb.velocity()), 0.05f);
    // A dot product of 0.999 allows a tilt of about 2.6 degrees.
    EXPECT_GT(glm::dot(crate.up(), glm::vec3(0, 1, 0)), 0.999f);  // flat on its face
}

// A floor moved by code wakes what sleeps on it: the box follows it down or is lifted with it.
class MovedFloor : public Dynamics, public ::testing::WithParamInterface<float> {};

TEST_P(MovedFloor, WakesTheBodyRestingOnIt) {
    SceneObject& ground = floor();
    SceneObject& crate = box("crate", {0, 1, 0}, glm::vec3(1.0f), false, Body::Dynamic, true);
    step(200);  // long enough to fall asleep
    ASSERT_NEAR(crate.position().y, 0.5f, 0.02f);
    const float shift = GetParam();
    // A sleeping body is not simulated, so without a wake-up the crate would hang in the air over
    // a lowered floor or stay sunk in a raised one.
    ground.setPosition(ground.position() + glm::vec3(0, shift, 0));
    step(100);
    // The crate ends at -0.5 for the shift of -1 and at 0.7 for 0.2.
    EXPECT_NEAR(crate.position().y, 0.5f + shift, 0.03f);
}

// The first shift opens a gap that the box must fall through, the second puts the floor inside the
// box so that it has to be pushed out.
INSTANTIATE_TEST_SUITE_P(Shifts, MovedFloor, ::testing::Values(-1.0f, 0.2f));

// What has not moved since it was last placed is passed over before a step; what code does to it
// after a long rest must still reach the simulation: a velocity, a move of its own, a move of the
// object it hangs under.
TEST_F(Dynamics, AfterALongRestCodeStillMovesBodiesAndFloors) {
    enum class Nudge { Velocity, Teleport, HolderMoved };
    float x = 0;  // each case on a floor of its own, well apart
    for (const Nudge nudge : {Nudge::Velocity, Nudge::Teleport, Nudge::HolderMoved}) {
        SCOPED_TRACE(static_cast<int>(nudge));
        x += 20;
        SceneObject& holder = world.createObject("holder");
        SceneObject& ground = box("ground", {x, -0.5f, 0}, {6, 1, 6}, false);
        ground.setParent(&holder, true);
        SceneObject& crate = box("crate", {x, 1, 0}, glm::vec3(1.0f), false, Body::Dynamic, true);
        step(200);  // long enough to fall asleep
        ASSERT_NEAR(crate.position().y, 0.5f, 0.02f);
        switch (nudge) {
        case Nudge::Velocity:
            crate.getComponent<RigidBody>()->setVelocity({0, 4, 0});
            step();
            EXPECT_GT(crate.position().y, 0.5f + 0.5f * 4 * kStep);
            break;
        case Nudge::Teleport:
            crate.setPosition({x + 2, 0.5f, 0});
            step();
            EXPECT_NEAR(crate.position().x, x + 2, 0.01f);
            break;
        case Nudge::HolderMoved:
            holder.setPosition({0, 0.2f, 0});
            step(100);
            EXPECT_NEAR(crate.position().y, 0.7f, 0.03f);
            break;
        }
    }
}

TEST_F(Dynamics, WithoutGravityABodyStaysPut) {
    SceneObject& crate = box("crate", {1, 2, 3}, glm::vec3(1.0f), false, Body::Dynamic, false);
    step(50);
    // Compared exactly: fifty steps without any force must not add even a rounding error.
    EXPECT_EQ(crate.position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(crate.getComponent<RigidBody>()->velocity(), glm::vec3(0.0f));
}

TEST_F(Dynamics, SwitchesTakeEffectAtTheNextStep) {
    SceneObject& crate = box("crate", {0, 10, 0}, glm::vec3(1.0f), false, Body::Dynamic, false);
    auto& rb = *crate.getComponent<RigidBody>();
    step(5);
    EXPECT_EQ(crate.position().y, 10.0f);
    rb.setUseGravity(true);
    step(5);
    const float falling = rb.velocity().y;
    // Five steps of gravity give -9.81 * 0.1 = -0.981; the small tolerance leaves no room for
    // noticeable damping.
    EXPECT_NEAR(falling, -9.81f * 5 * kStep, 1e-3f);
    rb.setKinematic(true);  // held where it is
    step(5);
    // Read after some steps, because the switch to kinematic is taken up at the next step and not
    // by the call itself.
    const float held = crate.position().y;
    step(5);
    EXPECT_EQ(crate.position().y, held);
    EXPECT_EQ(rb.velocity(), glm::vec3(0.0f));
    rb.setKinematic(false);
    step();
    // Gravity is still switched on from before, so a single step already lowers the crate by about
    // 0.004.
    EXPECT_LT(crate.position().y, held);
}

TEST_F(Dynamics, VelocitySetByCodeMovesTheBodyByVelocityTimesStep) {
    SceneObject& crate = box("crate", {1, 2, 3}, glm::vec3(1.0f), false, Body::Dynamic, false);
    auto& rb = *crate.getComponent<RigidBody>();
    const glm::vec3 v(3, 0, -2);
    rb.setVelocity(v);  // before the body exists in the simulation
    EXPECT_EQ(rb.velocity(), v);
    step();
    EXPECT_NEAR(glm::distance(crate.position(), glm::vec3(1, 2, 3) + v * kStep), 0.0f, 1e-5f);
    step(9);
    // Ten steps in all make 0.2 s, so the crate is at (1.6, 2, 2.6), and the velocity has not
    // decayed.
    EXPECT_NEAR(glm::distance(crate.position(), glm::vec3(1, 2, 3) + v * (10 * kStep)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(rb.velocity(), v), 0.0f, 1e-5f);

    const glm::vec3 before = crate.position();
    rb.setVelocity({0, 5, 0});  // a body already simulated takes it at the next step
    step();
    // The new velocity replaces the old one: y grows by 0.1 while the motion along x and z stops.
    EXPECT_NEAR(glm::distance(crate.position(), before + glm::vec3(0, 5, 0) * kStep), 0.0f, 1e-5f);
}

// A positive angular velocity about y turns forward (+z) towards +x, like a positive rotation.
TEST_F(Dynamics, AngularVelocityTurnsInTheSenseOfRotations) {
    SceneObject& crate = box("crate", {0, 0, 0}, glm::vec3(1.0f), false, Body::Dynamic, false);
    auto& rb = *crate.getComponent<RigidBody>();
    rb.setAngularVelocity({0, glm::half_pi<float>(), 0});  // a quarter turn per second
    step(50);
    EXPECT_NEAR(glm::distance(crate.forward(), glm::vec3(1, 0, 0)), 0.0f, 1e-3f);
    EXPECT_NEAR(rb.angularVelocity().y, glm::half_pi<float>(), 1e-4f);
}

TEST_F(Dynamics, KinematicBodyIgnoresGravityFollowsItsObjectAndPushesDynamicOnes) {
    // Gravity is asked for on purpose, to show that a kinematic body doesn't react to it.
    SceneObject& pusher = box("pusher", {-2, 0, 0}, glm::vec3(1.0f), false, Body::Kinematic, true);
    SceneObject& crate = box("crate", {0, 0, 0}, glm::vec3(1.0f), false, Body::Dynamic, false);
    step(10);
    EXPECT_EQ(pusher.position(), glm::vec3(-2, 0, 0));
    for (int i = 0; i < 40; ++i) {
        // Moving 0.05 in each 0.02 s step makes 2.5 units per second, and forty such moves bring
        // the pusher from -2 to 0. It is moved bit by bit because its velocity is taken from the
        // motion over one step.
        pusher.setPosition(pusher.position() + glm::vec3(0.05f, 0, 0));
        step();
    }
    EXPECT_NEAR(pusher.position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(pusher.getComponent<RigidBody>()->velocity().x, 2.5f, 1e-3f);  // its motion over the step
    // Two unit boxes touch when their centres are 1 apart; 0.9 allows for a slight overlap during
    // the push.
    EXPECT_GT(crate.position().x, 0.9f);  // pushed ahead of it
}

TEST_F(Dynamics, TeleportedDynamicBodyContinuesFromItsNewPlace) {
    SceneObject& crate = box("crate", {0, 0, 0}, glm::vec3(1.0f), false, Body::Dynamic, false);
    crate.getComponent<RigidBody>()->setVelocity({1, 0, 0});
    step(5);
    crate.setPosition({10, 5, 0});
    step();
    // The jump itself is not taken for speed: the body keeps its 1 unit per second and moves 0.02
    // on from the new place.
    EXPECT_NEAR(glm::distance(crate.position(), glm::vec3(10 + kStep, 5, 0)), 0.0f, 1e-5f);
}

TEST_F(Dynamics, DisabledFloorLetsTheBoxFallThroughAndEnabledAgainCatchesTheNextOne) {
    SceneObject& ground = floor();
    ground.getComponent<BoxCollider>()->setEnabled(false);
    SceneObject& first = box("first", {0, 1, 0}, glm::vec3(1.0f), false, Body::Dynamic, true);
    step(50);
    EXPECT_LT(first.position().y, -2.0f);
    // By now the first box has fallen about 4.9 units and is wholly below the floor, whose
    // underside is at -1, so it can't be caught any more.
    ground.getComponent<BoxCollider>()->setEnabled(true);
    SceneObject& second = box("second", {5, 1, 0}, glm::vec3(1.0f), false, Body::Dynamic, true);
    step(50);
    EXPECT_NEAR(second.position().y, 0.5f, 0.02f);
}

TEST_F(Dynamics, InactiveBodyStopsAndResumesWithItsVelocity) {
    SceneObject& crate = box("crate", {0, 0, 0}, glm::vec3(1.0f), false, Body::Dynamic, false);
    crate.getComponent<RigidBody>()->setVelocity({0, 0, 1});
    step(10);
    const glm::vec3 parked = crate.position();
    crate.setActive(false);
    step(10);
    EXPECT_EQ(crate.position(), parked);
    // An inactive object's body leaves the simulation altogether; the velocity survives and is
    // used again once the object is active.
    EXPECT_EQ(physics->bodyCount(), 0u);
    crate.setActive(true);
    step(10);
    EXPECT_NEAR(crate.position().z, parked.z + 10 * kStep, 1e-4f);
}

TEST_F(Dynamics, BodyWithoutSolidColliderIsAPointThatTouchesNothing) {
    floor();
    // Built by hand because box() would add a collider. Gravity is not set either, so the fall
    // relies on it being on by default.
    SceneObject& ghost = world.createObject("ghost");
    ghost.setPosition({0, 1, 0});
    ghost.addComponent<RigidBody>();
    step(50);
    EXPECT_LT(ghost.position().y, -2.0f);
}

TEST_F(Dynamics, RemovedBodyLeavesTheSimulation) {
    floor();
    SceneObject& crate = box("crate", {0, 3, 0}, glm::vec3(1.0f), false, Body::Dynamic, true);
    step(5);
    EXPECT_EQ(physics->bodyCount(), 1u);
    // The floor counts as a collider but has no body, hence two colliders and one body.
    EXPECT_EQ(physics->colliderCount(), 2u);
    world.remove(crate);
    // The removal shows at once, without waiting for a step.
    EXPECT_EQ(physics->bodyCount(), 0u);
    EXPECT_EQ(physics->colliderCount(), 1u);
    step(5);
    SceneObject& next = box("next", {0, 3, 0}, glm::vec3(1.0f), false, Body::Dynamic, true);
    step(100);
    // Had the removed crate stayed in the simulation, this one would come to rest on top of it at
    // about 1.5.
    EXPECT_NEAR(next.position().y, 0.5f, 0.02f);
}

// Bad values get one line in the log each and never stop the simulation.
TEST_F(Dynamics, BadValuesAreLoggedAndReplaced) {
    SceneObject& heavy = box("heavy", {0, 0, 0}, glm::vec3(1.0f), false, Body::Dynamic, false);
    heavy.getComponent<RigidBody>()->setMass(-3);
    heavy.getComponent<RigidBody>()->setVelocity({1, 0, 0});
    box("odd", {5, 0, 0}, glm::vec3(-2, 1, 1), true);
    SceneObject& lost = box("lost", {9, 0, 0}, glm::vec3(1.0f), true);
    lost.setPosition({std::nanf(""), 0, 0});
    // Several steps with the same bad values, to show that the messages are not repeated at each
    // step.
    step(3);
    // Two invalid step lengths share a single log line, and neither moves anything: heavy is later
    // expected at exactly three good steps, 0.06.
    physics->physicsStep(world, -1.0f);
    physics->physicsStep(world, std::nanf(""));

    const auto& lines = world.log().lines();
    auto mentions = [&](const std::string& a, const std::string& b) {
        int n = 0;
        for (const auto& l : lines)
            if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) ++n;
        return n;
    };
    EXPECT_EQ(mentions("'heavy'", "mass"), 1);
    EXPECT_EQ(mentions("'odd'", "negative size"), 1);
    EXPECT_EQ(mentions("'lost'", "not a number"), 1);
    EXPECT_EQ(mentions("physics", "step"), 1);
    EXPECT_NEAR(heavy.position().x, 3 * kStep, 1e-5f);  // simulated with mass 1

    // The negative size was taken as its absolute value: 2 wide, so reaching down to x = 4.
    box("probe", {4.2f, 0, 0}, glm::vec3(0.2f), false, Body::Kinematic);
    contacts.clear();
    step();
    // The probe spans 4.1 to 4.3 and so lies inside the trigger's 4 to 6. Both objects carry a
    // contact log, so the one contact is written down twice.
    EXPECT_EQ(take(), (Contacts{"odd:probe", "probe:odd"}));
}

} // namespace
