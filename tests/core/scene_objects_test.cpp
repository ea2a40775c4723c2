/*
 * Checks the scene world from outside: poses through parent chains, searches, component life
 * cycle, messages, removal, templates, scene loads, routines, faults, input and references. A test
 * builds its own World, adds objects and components, advances it with runFrame, and compares the
 * state or the lines that Recorder components wrote into a Journal. Those lines carry the
 * component's id and the callback, as in "a:update", so comparing whole vectors checks order as
 * well as presence. A Journal is declared before its World, so it outlives the components that
 * write to it. Many cases turn on timing: some effects show at once, others at the end of the
 * running frame.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "Recorder.h"

using namespace engine;
using testing_support::Journal;
using testing_support::Recorder;

namespace {

// One frame lasts 12.5 ms, so 0.05 s is four frames; the routine delay test counts on this.
constexpr float kFrame = 1.0f / 80.0f;

// Compares each axis on its own with an absolute tolerance, since quarter turns leave small float
// errors where the expected value is 0. The tolerance does not grow with the size of the
// coordinates.
bool near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}

// Fixes the handedness: an unturned object faces +Z with +X to its right, and +90 about Y takes +Z
// to +X. At -90 forward is -X and right becomes +Z.
TEST(Transform, PositiveTurnAboutYGoesClockwiseFromAbove) {
    World w;
    auto& o = w.createObject();
    o.turn({0, 1, 0}, 90);
    EXPECT_TRUE(near(o.forward(), {1, 0, 0}));
    // Sets the whole local rotation, replacing the 90 degrees from turn. Were it added instead,
    // forward would be back at +Z.
    o.setLocalEuler({0, -90, 0});
    EXPECT_TRUE(near(o.forward(), {-1, 0, 0}));
    EXPECT_TRUE(near(o.right(), {0, 0, 1}));
}

// The flag of setParent picks what stays fixed: true keeps the world pose and recomputes the local
// one, false keeps the local numbers and lets the world pose jump.
TEST(Transform, ChildKeepsOrDropsWorldPoseWhenReparented) {
    World w;
    auto& parent = w.createObject("p");
    parent.setPosition({10, 0, 0});
    parent.setLocalEuler({0, 90, 0});
    auto& child = w.createObject("c");
    child.setPosition({10, 0, 5});
    child.setParent(&parent, true);
    EXPECT_TRUE(near(child.position(), {10, 0, 5}));
    // The offset from the parent is (0,0,5). The parent's +90 turn takes local -X to world +Z, so
    // that offset reads (-5,0,0) in its frame.
    EXPECT_TRUE(near(child.localPosition(), {-5, 0, 0}));
    child.setParent(nullptr, true);
    EXPECT_TRUE(near(child.position(), {10, 0, 5}));
    child.setParent(&parent, false); // local pose kept: (10,0,5) in the parent's frame
    // Local (10,0,5) turned by +90 becomes (5,0,-10), since X goes to -Z and Z to +X; adding the
    // parent's (10,0,0) gives (15,0,-10).
    EXPECT_TRUE(near(child.position(), {15, 0, -10}));
    // Cycles are refused.
    parent.setParent(&child);
    // The child hangs under the parent at this point, so accepting the call would close a loop
    // that a walk up the parents never leaves. A refusal leaves the parent a root.
    EXPECT_EQ(parent.parent(), nullptr);
}

// World poses are kept between reads: every change of an ancestor (its move, turn, scale or
// parent) must show in the next read of its descendants.
TEST(Transform, WorldPosesFollowEveryChangeAbove) {
    World w;
    auto& top = w.createObject("top");
    auto& mid = w.createObject("mid", &top);
    auto& leaf = w.createObject("leaf", &mid);
    leaf.setLocalPosition({0, 0, 1});
    // Reads position and rotation together, so each later change meets world poses that were
    // already worked out and has to make them stale.
    auto read = [&] { return std::pair{leaf.position(), leaf.forward()}; };
    EXPECT_TRUE(near(read().first, {0, 0, 1}));

    top.setLocalPosition({5, 0, 0});
    EXPECT_TRUE(near(read().first, {5, 0, 1}));
    top.setLocalEuler({0, 90, 0});
    // The turn of top carries the leaf's offset (0,0,1) to (1,0,0), which is added to top's
    // (5,0,0).
    EXPECT_TRUE(near(read().first, {6, 0, 0}));
    EXPECT_TRUE(near(read().second, {1, 0, 0}));
    mid.setLocalScale({2, 2, 2});
    // The scale of mid doubles the leaf's offset from 1 to 2 before top turns it: 5 + 2 = 7. The
    // position of mid itself stays, being at top's origin.
    EXPECT_TRUE(near(read().first, {7, 0, 0}));
    auto& other = w.createObject("other");
    other.setLocalPosition({0, 3, 0});
    mid.setParent(&other, false); // local pose kept, now under an unturned parent
    // Without top's turn the offset stays on Z, and mid keeps its scale of 2: (0,3,0) + (0,0,2).
    EXPECT_TRUE(near(read().first, {0, 3, 2}));
    EXPECT_TRUE(near(read().second, {0, 0, 1}));
    // The translation column of the matrix has to agree with position(), so the two ways of
    // reading a pose cannot drift apart.
    EXPECT_TRUE(near(glm::vec3(leaf.worldMatrix()[3]), {0, 3, 2}));
}

// Kept world poses outlive moves elsewhere (a sibling's move leaves the leaf's pose as it was),
// and a level read on its own between changes, which works that level out again, still shows
// in the next read below it.
TEST(Transform, KeptWorldPosesHoldAcrossMovesElsewhereAndReadsOfOneLevel) {
    World w;
    auto& top = w.createObject("top");
    auto& mid = w.createObject("mid", &top);
    auto& leaf = w.createObject("leaf", &mid);
    auto& sibling = w.createObject("sibling", &top);
    leaf.setLocalPosition({0, 0, 1});
    EXPECT_TRUE(near(leaf.position(), {0, 0, 1}));
    // A move beside the leaf's chain, which must neither disturb the leaf's pose nor be mistaken
    // for a change above it.
    sibling.setLocalPosition({9, 9, 9});
    EXPECT_TRUE(near(leaf.position(), {0, 0, 1}));

    top.setLocalPosition({5, 0, 0});
    // Reading mid alone brings mid up to date while the leaf is still stale. If that read also
    // cleared the sign of a change for the levels below, the leaf would go on showing (0,0,1).
    EXPECT_TRUE(near(mid.position(), {5, 0, 0}));
    sibling.setLocalPosition({1, 1, 1});
    EXPECT_TRUE(near(leaf.position(), {5, 0, 1}));

    top.setLocalEuler({0, 90, 0});
    EXPECT_TRUE(near(mid.forward(), {1, 0, 0}));
    // Rotation, matrix and position are read through different calls at different levels, so
    // bringing one up to date must not hide the change from the others.
    EXPECT_TRUE(near(glm::vec3(mid.worldMatrix()[3]), {5, 0, 0}));
    sibling.setLocalPosition({2, 2, 2});
    EXPECT_TRUE(near(leaf.forward(), {1, 0, 0}));
    EXPECT_TRUE(near(leaf.position(), {6, 0, 0}));

    // Another parent in the same pose, which then moves.
    auto& twin = w.createObject("twin");
    twin.setLocalPosition({5, 0, 0});
    twin.setLocalEuler({0, 90, 0});
    // The twin has the same pose as top, so the leaf's world position does not change here. The
    // next move of the twin shows whether the leaf follows the new parent: (0,0,0) + (1,0,0), no
    // longer 6 on X.
    mid.setParent(&twin, false);
    EXPECT_TRUE(near(leaf.position(), {6, 0, 0}));
    twin.setLocalPosition({0, 0, 0});
    EXPECT_TRUE(near(leaf.position(), {1, 0, 0}));
    EXPECT_TRUE(near(leaf.forward(), {1, 0, 0}));
}

TEST(Transform, LookAtPointsForwardWithWorldUp) {
    World w;
    auto& cam = w.createObject();
    cam.setPosition({0, 10, -10});
    cam.lookAt({0, 0, 0});
    EXPECT_TRUE(near(cam.forward(), glm::normalize(glm::vec3(0, -10, 10))));
    // A right vector with no height means the view has no roll; up().y above zero rules out the
    // upside-down solution, which would also pass the first two checks.
    EXPECT_NEAR(cam.right().y, 0.0f, 1e-5f);
    EXPECT_GT(cam.up().y, 0.0f);
    // Here the direction is parallel to world up, where a cross product of the two is zero and
    // gives no right vector to normalize.
    cam.lookAt({0, 20, -10}); // straight up: still a valid rotation
    EXPECT_TRUE(near(cam.forward(), {0, 1, 0}));
}

// Creation order is a, a1, b, b1, a2, so a2 is made last but must be found before b1: the search
// finishes a's branch before it goes on to b.
TEST(Finds, HierarchyPreOrderActiveOnlyRootsInCreationOrder) {
    World w;
    auto& a = w.createObject("x");
    a.setTag("T");
    auto& a1 = w.createObject("x", &a);
    a1.setTag("T");
    auto& b = w.createObject("b");
    auto& b1 = w.createObject("x", &b);
    b1.setTag("T");
    auto& a2 = w.createObject("y", &a);
    a2.setTag("T");
    EXPECT_EQ(w.find("x"), &a);
    EXPECT_EQ(w.findAllWithTag("T"), (std::vector<SceneObject*>{&a, &a1, &a2, &b1}));
    // Switching a off hides its whole branch from the searches, although a1 and a2 keep their own
    // flag. That is why "x" now gives b1 and "y" gives nothing.
    a.setActive(false);
    EXPECT_EQ(w.find("x"), &b1);
    EXPECT_EQ(w.findAllWithTag("T"), (std::vector<SceneObject*>{&b1}));
    EXPECT_EQ(w.find("y"), nullptr);
    EXPECT_TRUE(a2.activeSelf());
    EXPECT_FALSE(a2.activeInHierarchy());
}

TEST(Finds, ComponentsInChildrenSkipInactiveBranches) {
    Journal j;
    World w;
    auto& root = w.createObject("root");
    auto& r0 = root.addComponent<Recorder>(j, "r0");
    auto& c1 = w.createObject("c1", &root);
    auto& r1 = c1.addComponent<Recorder>(j, "r1");
    auto& c2 = w.createObject("c2", &root);
    c2.addComponent<Recorder>(j, "r2");
    auto& c3 = w.createObject("c3", &c1);
    auto& r3 = c3.addComponent<Recorder>(j, "r3");
    c2.setActive(false);
    // The object's own component comes first, then those below it, parent before child. With c2
    // off, r2 is left out; passing true brings it back and makes four.
    EXPECT_EQ(root.getComponentsInChildren<Recorder>(), (std::vector<Recorder*>{&r0, &r1, &r3}));
    EXPECT_EQ(root.getComponentsInChildren<Recorder>(true).size(), 4u);
    EXPECT_EQ(w.findComponent<Recorder>(), &r0);
}

// Creation is put off while the object is inactive and happens once: the first activation gives
// create, activate, start and update, a later off and on gives just deactivate and activate.
TEST(Lifecycle, InactiveObjectsAreCreatedWhenFirstActivated) {
    Journal j;
    World w;
    auto& o = w.createObject("o");
    o.setActive(false);
    o.addComponent<Recorder>(j, "o").stepping = false;
    w.runFrame(kFrame);
    EXPECT_TRUE(j.lines.empty());
    o.setActive(true);
    w.runFrame(kFrame);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"o:create", "o:activate", "o:start", "o:update"}));
    j.lines.clear();
    o.setActive(false);
    o.setActive(true);
    // No frame runs between the two switches and this check, so both callbacks are made inside
    // setActive.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"o:deactivate", "o:activate"}));
}

TEST(Lifecycle, DisabledComponentStartsOnlyOnceEnabled) {
    Journal j;
    World w;
    auto& r = w.createObject("o").addComponent<Recorder>(j, "o");
    // Disabled before any frame has run, so the start is still owed. It comes in the first frame
    // after enabling, and the update follows in that same frame.
    r.setEnabled(false);
    w.runFrame(kFrame);
    EXPECT_TRUE(j.with("o:start").empty());
    r.setEnabled(true);
    w.runFrame(kFrame);
    EXPECT_EQ(j.with("o:start").size(), 1u);
    EXPECT_EQ(j.with("o:update").size(), 1u);
}

// A phase visits only live components: they leave its list while inactive or disabled and come
// back in creation order; one with no work there (no update) stays off for good.
TEST(Lifecycle, PhaseListsHoldTheLiveComponentsInCreationOrder) {
    Journal j;
    World w;
    auto make = [&](const char* id) -> Recorder& {
        auto& r = w.createObject(id).addComponent<Recorder>(j, id);
        r.stepping = false;
        return r;
    };
    // Takes the update lines and empties the journal, so each call reports just what was written
    // since the previous one.
    auto updates = [&] {
        std::vector<std::string> out;
        for (const auto& l : j.lines)
            if (l.ends_with(":update")) out.push_back(l);
        j.lines.clear();
        return out;
    };
    Recorder& a = make("a");
    Recorder& b = make("b");
    make("c");
    Recorder& idle = make("idle");
    // Set before the first frame, so this component never enters the update list: four components
    // exist and the list holds three.
    idle.updating = false;
    w.runFrame(kFrame);
    EXPECT_EQ(updates(), (std::vector<std::string>{"a:update", "b:update", "c:update"}));
    EXPECT_EQ(w.componentsIn(FramePhase::Update), 3u);

    a.object().setActive(false);
    b.setEnabled(false);
    w.runFrame(kFrame);
    EXPECT_EQ(updates(), (std::vector<std::string>{"c:update"}));
    EXPECT_EQ(w.componentsIn(FramePhase::Update), 1u);

    make("d");
    // Returning components have to go back to their creation place. Appending them instead would
    // give c, d, b, a.
    b.setEnabled(true);  // back in the opposite order, after a later one was made
    a.object().setActive(true);
    idle.object().setActive(false);
    // Switching idle off and on must not put it on the list: the count below is 4 for a, b, c and
    // d, not 5.
    idle.object().setActive(true);
    w.runFrame(kFrame);
    EXPECT_EQ(updates(), (std::vector<std::string>{"a:update", "b:update", "c:update", "d:update"}));
    EXPECT_EQ(w.componentsIn(FramePhase::Update), 4u);
}

TEST(Messages, ReachTheObjectAndItsActiveDescendantsOnly) {
    Journal j;
    World w;
    auto& car = w.createObject("car");
    car.addComponent<Recorder>(j, "car");
    auto& m1 = w.createObject("m1", &car);
    m1.addComponent<Recorder>(j, "m1");
    auto& m2 = w.createObject("m2", &car);
    m2.addComponent<Recorder>(j, "m2");
    m2.setActive(false);
    auto& plain = w.createObject("plain", &car); // no handler: skipped
    (void)plain;
    j.lines.clear();
    // The result counts the receivers: car and m1. m2 is inactive and plain has no component that
    // handles the message, so neither adds to it.
    EXPECT_EQ(car.sendMessage("OnCrash"), 2);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"car:message:OnCrash", "m1:message:OnCrash"}));
}

TEST(Removal, StopsCallbacksAtOnceAndIsSafeDuringIteration) {
    Journal j;
    World w;
    auto& a = w.createObject("a").addComponent<Recorder>(j, "a");
    auto& bObj = w.createObject("b");
    bObj.addComponent<Recorder>(j, "b");
    auto& cObj = w.createObject("c");
    cObj.addComponent<Recorder>(j, "c");
    // a removes b (after it) and itself during its update.
    a.onUpdate = [&] {
        // b comes later in the list being walked, so its update must be skipped in this very
        // frame. The callback itself belongs to a, which therefore has to stay in memory after its
        // own removal until the callback returns.
        w.remove(bObj);
        w.remove(a.object());
    };
    w.runFrame(kFrame);
    EXPECT_TRUE(j.with("b:update").empty());
    EXPECT_EQ(j.with("c:update").size(), 1u);
    EXPECT_EQ(w.find("a"), nullptr);
    EXPECT_EQ(w.find("b"), nullptr);
    // Both removed objects have left the count by the end of the frame, and c was still visited
    // although two entries before it went during the walk.
    EXPECT_EQ(w.objectCount(), 1u);
    w.runFrame(kFrame);
    EXPECT_EQ(j.with("a:update").size(), 1u);
    EXPECT_EQ(j.with("c:update").size(), 2u);
}

TEST(Removal, RemovingAParentRemovesItsChildrenAndTheirRoutines) {
    World w;
    auto& p = w.createObject("p");
    auto& c = w.createObject("c", &p);
    struct Owner : Component {};
    auto& owner = c.addComponent<Owner>();
    int ticks = 0;
    // The counter is passed as a parameter because the coroutine frame keeps its parameters, here
    // a reference to ticks. A capture would live in the temporary lambda object, which is gone
    // before the routine resumes.
    owner.startRoutine([](int& t) -> Routine { for (;;) { co_await nextFrame(); ++t; } }(ticks));
    w.runFrame(kFrame);
    EXPECT_EQ(ticks, 1);
    w.remove(p);
    w.runFrame(kFrame);
    w.runFrame(kFrame);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(w.objectCount(), 0u);
}

// A few removed objects are looked for where they are; many, in one walk through the world. Either
// way every list keeps the others in their order, whichever order the removals came in.
TEST(Removal, LeavesTheOthersInOrderWhetherAFewOrManyGo) {
    // A removed name stands for its whole branch: taking "r2" also takes "r2.a" and "r2.b". The
    // scattered case so removes 1 + 3 + 1 = 5 of the 96 objects, and the last case removes 48.
    struct Case {
        const char* what;
        std::vector<std::string> removed;  // in the order removed
        std::string movedTo;               // the first removed is then moved under this one
    };
    const std::vector<Case> cases = {
        {"a child", {"r5.a"}, ""},
        {"the first root and its children", {"r0"}, ""},
        {"the last object", {"r31.b"}, ""},
        {"scattered, out of creation order", {"r31.b", "r2", "r17.a"}, ""},
        {"a child moved under another root after it was removed", {"r3.a"}, "r4"},
        {"every other root (the walk through everything)",
         {"r0", "r2", "r4", "r6", "r8", "r10", "r12", "r14", "r16", "r18", "r20", "r22", "r24", "r26", "r28", "r30"},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Journal j;
        World w;
        std::vector<std::string> made;  // creation order
        for (int i = 0; i < 32; ++i) {
            const std::string r = "r" + std::to_string(i);
            auto& root = w.createObject(r);
            root.addComponent<Recorder>(j, r).stepping = false;
            made.push_back(r);
            for (const char* k : {".a", ".b"}) {
                auto& child = w.createObject(r + k, &root);
                child.addComponent<Recorder>(j, r + k).stepping = false;
                made.push_back(r + k);
            }
        }
        // Uses up the one-time create, activate and start lines, so that after the clear below the
        // next frame leaves update lines alone.
        w.runFrame(kFrame);
        std::vector<SceneObject*> targets;
        // All targets are looked up before the first removal, because find no longer returns an
        // object once it or its parent is removed.
        for (const std::string& name : c.removed) targets.push_back(w.find(name));
        for (SceneObject* o : targets) w.remove(*o);
        // The object is marked as removed but still in memory until the frame ends. Moving it now
        // means it must be taken out of the new parent's children, not those of the parent it had
        // when removed.
        if (!c.movedTo.empty()) targets.front()->setParent(w.find(c.movedTo), false);
        j.lines.clear();
        w.runFrame(kFrame);

        // The dot keeps names with a common beginning apart: with "r2" removed, "r2.a" is gone but
        // "r20" stays.
        const auto gone = [&](const std::string& name) {
            for (const std::string& r : c.removed)
                if (name == r || name.rfind(r + ".", 0) == 0) return true;
            return false;
        };
        std::vector<std::string> updates, roots;
        for (const std::string& name : made)
            if (!gone(name)) {
                updates.push_back(name + ":update");
                if (name.find('.') == std::string::npos) roots.push_back(name);
            }
        EXPECT_EQ(j.with("r"), updates);
        // Each object carries one Recorder that updates, so the number of expected lines is also
        // the number of objects left.
        EXPECT_EQ(w.objectCount(), updates.size());
        std::vector<std::string> rootsNow, childrenNow, childrenWanted;
        for (const SceneObject* r : w.roots()) {
            rootsNow.push_back(r->name());
            for (const SceneObject* ch : r->children()) childrenNow.push_back(ch->name());
            for (const char* k : {".a", ".b"})
                if (!gone(r->name() + k)) childrenWanted.push_back(r->name() + k);
        }
        EXPECT_EQ(rootsNow, roots);
        // Walks the remaining roots and their children, so a removed child still listed, or two
        // children in the wrong order, shows up here.
        EXPECT_EQ(childrenNow, childrenWanted);
        std::vector<std::string> found;
        for (const Recorder* rec : w.findComponents<Recorder>()) found.push_back(rec->object().name());
        std::vector<std::string> wanted;
        for (const std::string& u : updates) wanted.push_back(u.substr(0, u.find(':')));
        EXPECT_EQ(found, wanted);
    }
}

TEST(Removal, AnObjectRemovedWhileTheRemovedAreDestroyedGoesAtTheNextFlush) {
    Journal j;
    World w;
    auto& other = w.createObject("other");
    other.addComponent<Recorder>(j, "other").stepping = false;
    struct RemovesOnDestruction : Component {
        SceneObject* target = nullptr;
        // Calls remove from a destructor, which runs while the world is destroying its removed
        // objects. The list of removals therefore grows during that work and must not lose the new
        // entry or trip over it.
        ~RemovesOnDestruction() override { target->world().remove(*target); }
    };
    for (int i = 0; i < 20; ++i) w.createObject("filler" + std::to_string(i));
    auto& doomed = w.createObject("doomed");
    doomed.addComponent<RemovesOnDestruction>().target = &other;
    w.runFrame(kFrame);
    w.remove(doomed);
    w.runFrame(kFrame);  // doomed goes at the end of this frame, and marks other
    // The mark works at once, even when made during the destruction: other can no longer be found
    // although its own turn comes a frame later.
    EXPECT_EQ(w.find("other"), nullptr);
    j.lines.clear();
    w.runFrame(kFrame);
    EXPECT_TRUE(j.with("other:").empty());
    // Of 22 objects, doomed went in one flush and other in the next; the 20 fillers remain.
    EXPECT_EQ(w.objectCount(), 20u);
}

// The builder runs anew for each clone, so no part is shared between copies. onCreate waits until
// the builder has returned, which lets a component rely on fields set after addComponent.
TEST(Templates, CloneBuildsAFreshTreeAndCreatesAfterTheBuild) {
    Journal j;
    World w;
    struct Holder : Component {
        SceneObject* part = nullptr;
        SceneObject* seenAtCreate = nullptr;
        void onCreate() override { seenAtCreate = part; }
    };
    Template t([](World& world) -> SceneObject& {
        auto& root = world.createObject("Follower");
        auto& h = root.addComponent<Holder>();
        h.part = &world.createObject("model", &root); // set after addComponent, before onCreate
        return root;
    });
    auto& a = w.clone(t, {1, 0, 2}, eulerDegrees({0, 90, 0}));
    auto& b = w.clone(t, {3, 0, 4}, glm::quat(1, 0, 0, 0));
    auto* ha = a.getComponent<Holder>();
    auto* hb = b.getComponent<Holder>();
    EXPECT_NE(ha->part, hb->part);
    EXPECT_EQ(ha->part->parent(), &a);
    // Had onCreate run inside addComponent, it would have seen part while it was still null.
    EXPECT_EQ(ha->seenAtCreate, ha->part);
    EXPECT_TRUE(near(a.position(), {1, 0, 2}));
    EXPECT_TRUE(near(a.forward(), {1, 0, 0}));
}

TEST(Scenes, LoadHappensAtTheEndOfTheFrameAndKeepsOnlyKeptObjects) {
    Journal j;
    World w;
    int builds = 0;
    w.registerScene("game", [&](World& world) {
        ++builds;
        world.createObject("fresh").addComponent<Recorder>(j, "fresh" + std::to_string(builds));
    });
    w.registerScene("start", [&](World& world) {
        auto& keeper = world.createObject("keeper");
        keeper.keepAcrossLoads();
        auto& r = world.createObject("init").addComponent<Recorder>(j, "init");
        // Asks for the load in the middle of a frame, from a component of the scene being
        // replaced. The swap waits for the frame's end, so init is not destroyed under its own
        // callback.
        r.onUpdate = [&world] { world.loadScene("game"); };
    });
    w.loadScene("start");
    EXPECT_EQ(w.activeSceneName(), "start");
    w.runFrame(kFrame);
    EXPECT_EQ(w.activeSceneName(), "game");
    EXPECT_NE(w.find("keeper"), nullptr);
    EXPECT_EQ(w.find("init"), nullptr);
    ASSERT_NE(w.find("fresh"), nullptr);
    // The new scene is built after that frame's updates, so its components have been created but
    // get their start in the next frame.
    EXPECT_EQ(j.with("fresh1:").front(), "fresh1:create"); // created, not yet started
    EXPECT_TRUE(j.with("fresh1:start").empty());
    w.loadScene("game"); // reload from outside a frame: at once
    EXPECT_EQ(builds, 2);
    // The reload drops the first "fresh" before building the second; a count of 2 would mean the
    // old scene's objects survived.
    EXPECT_EQ(w.findAllNamed("fresh").size(), 1u);
    w.loadScene("nowhere");
    // An unknown name costs one warning and leaves the current scene in place.
    EXPECT_EQ(w.activeSceneName(), "game");
    EXPECT_EQ(w.log().warningCount(), 1u);
}

TEST(Scenes, EveryCreateOfASceneRunsBeforeAnyStart) {
    Journal j;
    World w;
    w.registerScene("s", [&](World& world) {
        for (int i = 0; i < 3; ++i) world.createObject().addComponent<Recorder>(j, std::to_string(i)).updating = false;
    });
    w.loadScene("s");
    w.runFrame(kFrame);
    std::vector<std::string> kinds;
    // The ids are a single digit, so dropping two characters removes the "0:" and leaves the
    // callback's name.
    for (auto& l : j.lines) kinds.push_back(l.substr(2));
    EXPECT_EQ(kinds, (std::vector<std::string>{"create", "activate", "create", "activate", "create", "activate",
                                               "start", "start", "start"}));
}

TEST(Routines, FirstStepAtOnceDelaysInScaledTime) {
    World w;
    struct Owner : Component {};
    auto& o = w.createObject().addComponent<Owner>();
    std::vector<std::uint64_t> at;
    // The body runs up to its first wait inside startRoutine, hence the entry for frame 0. Four
    // frames of delay give 4, and a wait of zero seconds still gives up the rest of the frame,
    // giving 5.
    o.startRoutine([](World& world, std::vector<std::uint64_t>& log) -> Routine {
        log.push_back(world.time().frameCount());
        co_await seconds(0.05f); // 4 frames of 12.5 ms
        log.push_back(world.time().frameCount());
        co_await seconds(0);
        log.push_back(world.time().frameCount());
    }(w, at));
    ASSERT_EQ(at.size(), 1u);
    // Runs past the expected end at frame 5, so a routine resumed too often would leave extra
    // entries.
    for (int i = 0; i < 10; ++i) w.runFrame(kFrame);
    EXPECT_EQ(at, (std::vector<std::uint64_t>{0, 4, 5}));
}

TEST(Routines, EndOfFrameRoutineStartedInUpdateResumesThatSameFrameAfterUpdates) {
    Journal j;
    World w;
    auto& a = w.createObject("a").addComponent<Recorder>(j, "a");
    w.createObject("b").addComponent<Recorder>(j, "b");
    bool started = false;
    a.onUpdate = [&] {
        if (started) return;
        started = true;
        a.startRoutine([](Journal& jj) -> Routine {
            co_await endOfFrame();
            jj.add("eof");
        }(j));
    };
    // A single frame is run, so finding "eof" at all proves the routine resumed in the frame that
    // started it. Its place after b's update shows that it waited for the later components too.
    w.runFrame(kFrame);
    auto idxEof = std::find(j.lines.begin(), j.lines.end(), "eof");
    auto idxB = std::find(j.lines.begin(), j.lines.end(), "b:update");
    ASSERT_NE(idxEof, j.lines.end());
    EXPECT_GT(idxEof, idxB);
}

TEST(Routines, DeactivatingTheObjectEndsItsRoutines) {
    World w;
    struct Owner : Component {};
    auto& o = w.createObject().addComponent<Owner>();
    int n = 0;
    o.startRoutine([](int& c) -> Routine { for (;;) { co_await nextFrame(); ++c; } }(n));
    w.runFrame(kFrame);
    // Ends the routine for good: activating the object again does not revive it, so the counter
    // stays at 1 through the second frame.
    o.object().setActive(false);
    o.object().setActive(true);
    w.runFrame(kFrame);
    EXPECT_EQ(n, 1);
}

TEST(Faults, AThrowingComponentIsLoggedAndTheFrameGoesOn) {
    Journal j;
    World w;
    w.log().setEchoToStderr(false);
    auto& a = w.createObject("a").addComponent<Recorder>(j, "a");
    w.createObject("b").addComponent<Recorder>(j, "b");
    // The exception is caught around the one component: b, which comes after it, still gets its
    // update, and the fault is counted once in the log.
    a.onUpdate = [] { throw std::runtime_error("boom"); };
    w.runFrame(kFrame);
    EXPECT_EQ(j.with("b:update").size(), 1u);
    EXPECT_EQ(w.log().errorCount(), 1u);
}

TEST(Input, KeyDownAndUpBelongToOneFrameAndPressReleaseInOneFrameEndsReleased) {
    World w;
    // Key events wait in a queue until the next frame takes them. The down mark lasts for that
    // frame, while held stays until a release arrives.
    w.input().queueKey(Key::Left, true);
    w.runFrame(kFrame);
    EXPECT_TRUE(w.input().keyDown(Key::Left));
    EXPECT_TRUE(w.input().keyHeld(Key::Left));
    w.runFrame(kFrame);
    EXPECT_FALSE(w.input().keyDown(Key::Left));
    EXPECT_TRUE(w.input().keyHeld(Key::Left));
    w.input().queueKey(Key::Left, false);
    w.input().queueKey(Key::Right, true);
    // Press and release reach the same frame, so both marks are set, and the order of the queue
    // decides that the key ends up not held.
    w.input().queueKey(Key::Right, false);
    w.runFrame(kFrame);
    EXPECT_TRUE(w.input().keyUp(Key::Left));
    EXPECT_TRUE(w.input().keyDown(Key::Right));
    EXPECT_TRUE(w.input().keyUp(Key::Right));
    EXPECT_FALSE(w.input().keyHeld(Key::Right));
}

} // namespace

namespace {

TEST(ObjectRefs, ReadNullOnceTheObjectIsRemovedAndAfterItsMemoryIsGone) {
    World w;
    struct Part : Component {};
    auto& o = w.createObject("o");
    auto& part = o.addComponent<Part>();
    engine::ObjectRef ref(o);
    engine::Ref<Part> cref(&part);
    EXPECT_EQ(ref.get(), &o);
    EXPECT_EQ(cref.get(), &part);
    w.remove(o);
    // The references turn null at the removal itself, while the object is still in memory, and
    // must stay null after the frame has freed it.
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cref);
    w.runFrame(1.0f / 80); // memory freed at the end of the frame
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(engine::ObjectRef(nullptr).get(), nullptr);
}

TEST(ObjectRefs, ReadNullAfterTheWorldThatHeldTheObjectIsGone) {
    // The world's end destroys its objects without removing them one by one.
    struct Part : Component {};
    // Declared outside the block so that they outlive the world; reading them afterwards must not
    // touch the world's or the object's freed memory.
    engine::ObjectRef ref, copy;
    engine::Ref<Part> cref;
    {
        World w;
        auto& o = w.createObject("o");
        ref = engine::ObjectRef(o);
        copy = ref;
        cref = engine::Ref<Part>(&o.addComponent<Part>());
        EXPECT_EQ(copy.get(), &o);
    }
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(copy.get(), nullptr);
    EXPECT_EQ(cref.get(), nullptr);
}

} // namespace
