// Trigger contacts: when they are reported, to whom, in which order, and what handlers may do.
#include <glm/gtc/quaternion.hpp>

#include "PhysicsFixture.h"

using namespace engine;
using namespace physics_test;

namespace {

const glm::vec3 kUnit(1.0f);
// Fifty units out on x, clear of the boxes that the tests place around the origin. An object
// parked here overlaps nothing until a test moves it.
const glm::vec3 kFar(50, 0, 0);

class Triggers : public PhysicsFixture {};

TEST_F(Triggers, EnterIsReportedOnceWhenAnOverlapBeginsAndAgainAfterLeaving) {
    box("zone", {0, 0, 0}, {2, 2, 2}, true);
    SceneObject& car = box("car", kFar, kUnit, false, Body::Kinematic);
    // A step with the car still far away shows that the boxes start apart, so the contacts taken
    // later come from the move and not from the set-up.
    step();
    EXPECT_EQ(take(), Contacts{});

    // The zone reaches x = 1 and the car now spans 0 to 1, so the overlap is deep and rests on no
    // rounding at a face.
    car.setPosition({0.5f, 0, 0});
    step();
    EXPECT_EQ(take(), (Contacts{"zone:car", "car:zone"}));  // both sides, lower id first

    car.setPosition({-0.5f, 0, 0.3f});  // moving about inside is not a new overlap
    step(5);
    EXPECT_EQ(take(), Contacts{});

    // Leaving is silent, but this step has to run: it ends the overlap, and without it the move
    // back inside would count as moving about within the zone.
    car.setPosition(kFar);
    step();
    EXPECT_EQ(take(), Contacts{});
    car.setPosition({0, 0.5f, 0});
    step();
    EXPECT_EQ(take(), (Contacts{"zone:car", "car:zone"}));
}

// One row of the rule table: for each of the two boxes whether it is a trigger and which body it
// has, and whether the pair should be reported.
struct PairCase {
    const char* name;
    bool aTrigger;
    Body aBody;
    bool bTrigger;
    Body bBody;
    bool reports;
};

class TriggerRules : public PhysicsFixture, public ::testing::WithParamInterface<PairCase> {};

// b is moved by code into a, which stands still; a dynamic b has no gravity so it stays there.
TEST_P(TriggerRules, ReportOnlyWithATriggerAndABody) {
    const PairCase& c = GetParam();
    box("a", {0, 0, 0}, {2, 2, 2}, c.aTrigger, c.aBody);
    SceneObject& b = box("b", kFar, kUnit, c.bTrigger, c.bBody);
    step();
    // Box a reaches x = 1 and b's near face comes to 0.3, so they overlap by 0.7. The three steps
    // that follow must still give one report per side, not three.
    b.setPosition({0.8f, 0.2f, 0});
    step(3);
    if (c.reports)
        EXPECT_EQ(take(), (Contacts{"a:b", "b:a"}));
    else
        EXPECT_EQ(take(), Contacts{});
}

// A pair reports when at least one side is a trigger and at least one side has a body; the same
// box may supply both. Of the silent rows, the first three have triggers but no body and the last
// three have bodies but no trigger.
INSTANTIATE_TEST_SUITE_P(
    Pairs, TriggerRules,
    ::testing::Values(
        PairCase{"FreeTriggerAndKinematicSolid", true, Body::None, false, Body::Kinematic, true},
        PairCase{"FreeTriggerAndDynamicSolid", true, Body::None, false, Body::Dynamic, true},
        PairCase{"FreeSolidAndKinematicTrigger", false, Body::None, true, Body::Kinematic, true},
        PairCase{"FreeTriggerAndKinematicTrigger", true, Body::None, true, Body::Kinematic, true},
        PairCase{"KinematicTriggerAndKinematicSolid", true, Body::Kinematic, false, Body::Kinematic, true},
        PairCase{"KinematicTriggerAndKinematicTrigger", true, Body::Kinematic, true, Body::Kinematic, true},
        PairCase{"TwoFreeTriggers", true, Body::None, true, Body::None, false},
        PairCase{"FreeSolidAndFreeTrigger", false, Body::None, true, Body::None, false},
        PairCase{"FreeTriggerAndFreeSolid", true, Body::None, false, Body::None, false},
        PairCase{"TwoSolidsOneKinematic", false, Body::None, false, Body::Kinematic, false},
        PairCase{"TwoKinematicSolids", false, Body::Kinematic, false, Body::Kinematic, false},
        PairCase{"FreeSolidAndDynamicSolid", false, Body::None, false, Body::Dynamic, false}),
    [](const ::testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

TEST_F(Triggers, DynamicBodyFallsIntoATriggerAndThroughIt) {
    box("zone", {0, 0, 0}, {4, 1, 4}, true);
    SceneObject& crate = box("crate", {0, 3, 0}, kUnit, false, Body::Dynamic, true);
    int frames = 0;
    // The limit of 100 frames ends the loop when no contact ever comes; the check after it then
    // fails instead of the test hanging.
    while (contacts.empty() && frames < 100) {
        step();
        ++frames;
    }
    EXPECT_EQ(take(), (Contacts{"zone:crate", "crate:zone"}));
    EXPECT_LT(crate.position().y, 1.0f);  // reported once the boxes really overlap (zone top 0.5, crate half 0.5)
    // Sixty more steps carry the crate out through the bottom of the zone. A solid box would have
    // held it with its centre at y = 1, so a height below -3 shows that it passed through.
    step(60);
    EXPECT_EQ(take(), Contacts{});
    EXPECT_LT(crate.position().y, -3.0f);  // a trigger pushes nothing
}

// The boxes' bounds overlap long before the boxes do when one is turned 45 degrees.
TEST_F(Triggers, OverlapIsTheBoxesNotTheirBounds) {
    SceneObject& zone = box("zone", {0, 0, 0}, {2, 2, 2}, true);
    // Turned by 45 degrees, the zone's corners reach 1.41 along x and z, while its sides run along
    // |x| + |z| = 1.41.
    zone.setRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
    SceneObject& car = box("car", kFar, {0.4f, 0.4f, 0.4f}, false, Body::Kinematic);
    step();
    // The car's nearest corner is at (0.85, 0.85). Each coordinate is below 1.41, so the bounds
    // overlap, but their sum of 1.7 is past the zone's side.
    car.setPosition({1.05f, 0, 1.05f});  // inside the turned zone's bounds, outside the zone
    step();
    EXPECT_EQ(take(), Contacts{});
    // Now the nearest corner is at (0.55, 0.55); the sum of 1.1 is below 1.41, so the boxes
    // themselves overlap.
    car.setPosition({0.75f, 0, 0.75f});
    step();
    EXPECT_EQ(take(), (Contacts{"zone:car", "car:zone"}));
}

TEST_F(Triggers, ColliderSizeFollowsTheObjectsScale) {
    SceneObject& zone = box("zone", {0, 0, 0}, {2, 2, 2}, true);
    // The car's near face is at x = 1.7 and the zone ends at 1. The car stays put throughout, so
    // the later contact can come from the scale alone.
    box("car", {2.2f, 0, 0}, kUnit, false, Body::Kinematic);
    step();
    EXPECT_EQ(take(), Contacts{});
    zone.setLocalScale({2, 1, 1});  // now reaches x = 2
    step();
    EXPECT_EQ(take(), (Contacts{"zone:car", "car:zone"}));
}

TEST_F(Triggers, ChangedSizeOrCentreTakesEffectAtTheNextStep) {
    SceneObject& zone = box("zone", {0, 0, 0}, {2, 2, 2}, true);
    box("car", {2.2f, 0, 0}, kUnit, false, Body::Kinematic);
    auto& collider = *zone.getComponent<BoxCollider>();
    step();
    // The zone's span moves from -1..1 to 0..2 and passes the car's near face at 1.7.
    collider.setCentre({1, 0, 0});  // now reaching x = 2
    step();
    EXPECT_EQ(take(), (Contacts{"zone:car", "car:zone"}));
    // The zone now spans 0.5 to 1.5 and lets go of the car. The step after this ends the overlap,
    // so that size 3, spanning -0.5 to 2.5, begins a new one and is reported again.
    collider.setSize({1, 1, 1});  // back to x = 1.5
    step();
    collider.setSize({3, 1, 1});
    step();
    EXPECT_EQ(take(), (Contacts{"zone:car", "car:zone"}));
}

TEST_F(Triggers, DisabledColliderReportsNothingUntilEnabledAgain) {
    SceneObject& zone = box("zone", {0, 0, 0}, {2, 2, 2}, true);
    SceneObject& car = box("car", kFar, kUnit, false, Body::Kinematic);
    auto* zoneCollider = zone.getComponent<BoxCollider>();
    zoneCollider->setEnabled(false);
    step();
    car.setPosition({0, 0, 0});
    step(3);
    EXPECT_EQ(take(), Contacts{});

    zoneCollider->setEnabled(true);  // the car is already inside: that is a beginning overlap
    step();
    EXPECT_EQ(take(), (Contacts{"zone:car", "car:zone"}));

    // The same from the solid's side. The car leaves and returns with a step in between, which
    // would be a new overlap if its collider were enabled.
    car.getComponent<BoxCollider>()->setEnabled(false);
    car.setPosition(kFar);
    step();
    car.setPosition({0, 0, 0});
    step(2);
    EXPECT_EQ(take(), Contacts{});
}

TEST_F(Triggers, InactiveObjectsLeaveTheSimulationAndComeBack) {
    SceneObject& zone = box("zone", {0, 0, 0}, {2, 2, 2}, true);
    SceneObject& car = box("car", kFar, kUnit, false, Body::Kinematic);
    step();
    // The car moves in while the zone is out of the simulation. Coming back with the car already
    // inside counts as a beginning overlap, as it does for a collider that is enabled again.
    zone.setActive(false);
    car.setPosition({0, 0, 0});
    step(2);
    EXPECT_EQ(take(), Contacts{});
    zone.setActive(true);
    step();
    EXPECT_EQ(take(), (Contacts{"zone:car", "car:zone"}));
}

// Object ids decide, not the order in which the colliders joined or where the objects are.
TEST_F(Triggers, ContactsOfOneStepAreDeliveredInObjectIdOrder) {
    // Created first, the car has the lowest id, although its collider joins last. The triggers
    // join as z3, z1, z2 and lie along x as z1, z2, z3.
    SceneObject& car = world.createObject("car");
    SceneObject& z1 = world.createObject("z1");
    SceneObject& z2 = world.createObject("z2");
    SceneObject& z3 = world.createObject("z3");
    z3.setPosition({0.4f, 0, 0});
    z1.setPosition({-0.4f, 0, 0});
    for (SceneObject* z : {&z3, &z1, &z2}) {
        z->addComponent<BoxCollider>(kUnit, glm::vec3(0.0f), true);
        logOf(*z);
    }
    // Moved away before it gets its collider, so the first step finds no contact. The three
    // triggers overlap one another from the start but have no bodies, which keeps those pairs
    // silent.
    car.setPosition(kFar);
    car.addComponent<BoxCollider>(kUnit);
    car.addComponent<RigidBody>().setKinematic(true);
    logOf(car);
    step();
    car.setPosition({0, 0, 0});
    step();
    EXPECT_EQ(take(), (Contacts{"car:z1", "z1:car", "car:z2", "z2:car", "car:z3", "z3:car"}));
}

TEST_F(Triggers, HandlerMayRemoveTheOtherObjectAndItsPendingContactsAreSkipped) {
    SceneObject& zone = box("zone", {0, 0, 0}, {4, 2, 2}, true);
    SceneObject& first = box("first", kFar, kUnit, false, Body::Kinematic);
    SceneObject& second = box("second", -kFar, kUnit, false, Body::Kinematic);
    // Both cars enter in the same step, at opposite ends of the zone and clear of each other. The
    // contact with first is delivered before the one with second, so this handler runs while
    // zone:second and second:zone are still waiting; both must be dropped.
    logOf(zone).handler = [&](SceneObject& other) {
        if (&other == &first) world.remove(second);
    };
    step();
    first.setPosition({-1, 0, 0});
    second.setPosition({1, 0, 0});
    step();
    EXPECT_EQ(take(), (Contacts{"zone:first", "first:zone"}));
    EXPECT_EQ(physics->colliderCount(), 2u);
    step(2);
    EXPECT_EQ(take(), Contacts{});
}

TEST_F(Triggers, HandlerMayRemoveItsOwnObjectOrDisableTheOtherCollider) {
    SceneObject& coin = box("coin", {0, 0, 0}, kUnit, true);
    // The gate overlaps the coin from the start, but neither has a body, so that pair adds nothing
    // to the log.
    SceneObject& gate = box("gate", {0, 0, 0.3f}, kUnit, true);
    SceneObject& car = box("car", kFar, kUnit, false, Body::Kinematic);
    logOf(coin).handler = [&](SceneObject&) { world.remove(coin); };
    logOf(gate).handler = [&](SceneObject& other) { other.getComponent<BoxCollider>()->setEnabled(false); };
    step();
    car.setPosition({0, 0, 0});
    step();
    // The coin goes before the car hears of it; the gate's handler takes the car out before the
    // car's turn.
    EXPECT_EQ(take(), (Contacts{"coin:car", "gate:car"}));
    step(2);
    EXPECT_EQ(take(), Contacts{});
}

TEST_F(Triggers, HandlerMayCreateColliderThatReportsFromTheNextStep) {
    box("zone", {0, 0, 0}, {2, 2, 2}, true);
    SceneObject& car = box("car", kFar, kUnit, false, Body::Kinematic);
    logOf(car).handler = [&](SceneObject& other) {
        // The name check matters: the car also hears of the bonus in the next step, and without it
        // the handler would make another bonus then.
        if (other.name() == "zone") box("bonus", {0, 0, 0}, kUnit, true);
    };
    step();
    car.setPosition({0, 0, 0});
    step();
    EXPECT_EQ(take(), (Contacts{"zone:car", "car:zone"}));
    step();
    // The bonus was created after the car and has the higher id, so here the car comes first,
    // unlike with the zone.
    EXPECT_EQ(take(), (Contacts{"car:bonus", "bonus:car"}));
}

TEST_F(Triggers, ChildColliderFollowsItsParent) {
    SceneObject& carrier = world.createObject("carrier");
    // The carrier has no collider or body of its own. The sensor's place in the world comes from
    // its parent alone, and the post supplies the body that the pair needs.
    SceneObject& sensor = world.createObject("sensor", &carrier);
    sensor.setLocalPosition({0, 0, 3});
    sensor.addComponent<BoxCollider>(kUnit, glm::vec3(0.0f), true);
    logOf(sensor);
    box("post", {3, 0, 0}, kUnit, false, Body::Kinematic);
    step();
    EXPECT_EQ(take(), Contacts{});
    // A quarter turn clockwise from above swings the child from +z to +x: onto the post.
    carrier.setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    step();
    EXPECT_EQ(take(), (Contacts{"sensor:post", "post:sensor"}));
}

TEST_F(Triggers, ChildTriggerOfADynamicBodyMovesWithItInTheSameStep) {
    SceneObject& crate = box("crate", {0, 0, 0}, kUnit, false, Body::Dynamic);
    SceneObject& nose = world.createObject("nose", &crate);
    nose.setLocalPosition({0, 0, 0.5f});  // overlapping its own parent, which never counts
    nose.addComponent<BoxCollider>(glm::vec3(0.5f), glm::vec3(0.0f), true);
    logOf(nose);
    box("post", {0, 0, 3}, kUnit, false, Body::Kinematic);
    crate.getComponent<RigidBody>()->setVelocity({0, 0, 50});  // 1 unit per step
    step();
    EXPECT_EQ(take(), Contacts{});  // crate at z 1, nose reaching 1.75; the post starts at 2.5
    step();
    // The crate is now at z = 2 and the nose reaches 2.75, past the post's face at 2.5. A child
    // that lagged one step behind its parent would still end at 1.75 and report nothing.
    EXPECT_EQ(take(), (Contacts{"nose:post", "post:nose"}));
}

// Colliders that existed before the physics system was added join at its first step.
TEST(TriggersLateSystem, ExistingCollidersJoinAtTheFirstStep) {
    World world;
    world.log().setEchoToStderr(false);
    Contacts contacts;
    SceneObject& zone = world.createObject("zone");
    zone.addComponent<BoxCollider>(glm::vec3(2.0f), glm::vec3(0.0f), true);
    zone.addComponent<ContactLog>(contacts);
    SceneObject& car = world.createObject("car");
    car.addComponent<BoxCollider>(kUnit);
    car.addComponent<RigidBody>().setKinematic(true);
    // Added last on purpose: the system has to find colliders and a body that were there before
    // it.
    auto& physics = world.addSystem(std::make_unique<PhysicsWorld>());
    world.runFrame(kStep);
    // The car has no ContactLog, so its side of the contact leaves no entry.
    EXPECT_EQ(contacts, Contacts{"zone:car"});
    EXPECT_EQ(physics.colliderCount(), 2u);
    EXPECT_EQ(physics.bodyCount(), 1u);
}

} // namespace
