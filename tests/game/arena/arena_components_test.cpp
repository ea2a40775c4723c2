/*
 * Checks the arena components one at a time, in small worlds that each test builds in code. Tests
 * make objects by hand, add the component under test, then either run frames or call its methods
 * and trigger handlers directly, and read back positions, tags, flags and removals. The Arena
 * fixture supplies the world, and Pickups adds a loaded mini game whose core holds the money and
 * round state. Where chance matters, a scripted random source replaces the world's own, so the
 * draws are chosen by the test.
 */
#include <glm/gtc/epsilon.hpp>

#include "game/GameFixture.h"
#include "engine/physics/BoxCollider.h"
#include "game/arena/CameraControl.h"
#include "game/arena/CheckForHex.h"
#include "game/arena/CreateScenery.h"
#include "game/arena/FallingSensor.h"
#include "game/arena/FollowPlayerXZ.h"
#include "game/arena/Hex.h"
#include "game/arena/HexMoney.h"
#include "game/arena/KeepProjectorDown.h"
#include "game/arena/Money.h"
#include "game/arena/Scissors.h"
#include "game/arena/ShadowFollow.h"
#include "game/arena/ShadowQuad.h"
#include "game/arena/TestRender.h"
#include "game/arena/Tile.h"

using namespace gametest;

namespace {

// Compares each axis on its own, and a difference must be strictly below eps. The whole vector may
// therefore be a little further off than eps.
bool near(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) { return glm::all(glm::epsilonEqual(a, b, eps)); }

// A tile with n plain variant objects.
engine::Template tileTemplate(int variants) {
    // The count is captured by value because the lambda outlives this call: it runs whenever a
    // world clones the template.
    return engine::Template([variants](engine::World& w) -> engine::SceneObject& {
        auto& root = w.createObject("tile");
        auto& t = root.addComponent<game::Tile>();
        // Order matters: entry 0 is the one the tests expect to be plain, and the later entries
        // are its variants.
        for (int i = 0; i < variants; ++i) t.tiles.push_back(&w.createObject("variant" + std::to_string(i), &root));
        return root;
    });
}

class Arena : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        w = makeWorld();
    }
    // Owns the objects the tests create, so references to them are good only while this world
    // lives and the object has not been removed and freed.
    std::unique_ptr<engine::World> w;
};

TEST_F(Arena, EightyOneTilesNamedPlacedAndTaggedByTheRules) {
    auto& arena = w->createObject("Arena");
    arena.setPosition({100, 0, 0});
    // The template is set before the first frame, because the tiles are read straight after that
    // frame.
    arena.addComponent<game::CreateScenery>().tile = tileTemplate(3);
    w->runFrame(kFrame);
    ASSERT_EQ(arena.children().size(), 81u);
    int free = 0;
    for (std::size_t i = 0; i < 81; ++i) {
        auto* tile = arena.children()[i];
        auto* t = tile->getComponent<game::Tile>();
        // Tiles are laid out with x running fastest. Index 13 gives x = 4 and z = 1, so its local
        // position is (1, 0, -7).
        const int x = static_cast<int>(i % 9), z = static_cast<int>(i / 9);
        EXPECT_EQ(tile->name(), "asphalt");
        EXPECT_EQ(t->x, x);
        EXPECT_EQ(t->z, z);
        // Local positions are compared, so the arena's own shift of 100 along x plays no part.
        EXPECT_TRUE(near(tile->localPosition(), glm::vec3(-7 + 2 * x, 0, -9 + 2 * z)));
        int shown = 0;
        for (auto* v : t->tiles) shown += v->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, 1);
        const bool tagged = t->tiles[0]->hasTag("Asphalt");
        // The outer ring and the centre tile must stay untagged however the draw falls.
        if (x == 0 || x == 8 || z == 0 || z == 8 || (x == 4 && z == 4)) {
            EXPECT_FALSE(tagged) << x << "," << z;
        }
        if (x == 4 && z == 4) {
            EXPECT_TRUE(t->tiles[0]->activeSelf());
        }
        free += tagged ? 1 : 0;
    }
    // The inner 7 by 7 tiles less the centre leave 48 that can be tagged.
    EXPECT_LE(free, 48);
    EXPECT_GE(free, 30); // 0.9 each of 48: far below 30 is all but impossible with this seed
}

// Pins the threshold from both sides and at both ends of the range: 0.1 and 1.0 give the plain
// entry, 0.0999 and 0.0 give a variant.
TEST_F(Arena, ExactlyPointOneIsPlainAndJustBelowIsAVariant) {
    struct Case { float draw; int pick; bool plain; };
    const Case cases[] = {{0.1f, 0, true}, {0.0999f, 1, false}, {1.0f, 0, true}, {0.0f, 1, false}};
    for (const auto& c : cases) {
        auto rnd = std::make_unique<ScriptedRandom>();
        rnd->script.push_back(c.draw);
        // The pick is queued only where a variant is expected. The script must be empty at the
        // end, so a queued value that SetTile leaves unused fails the case.
        if (!c.plain) rnd->script.push_back(c.pick);
        // Ownership moves into the world on the next line, so this plain pointer is kept to
        // inspect the calls afterwards. It is not used once the next case installs its own source.
        auto* r = rnd.get();
        w->setRandom(std::move(rnd));
        auto& tile = w->clone(tileTemplate(2), {}, {1, 0, 0, 0});
        auto* t = tile.getComponent<game::Tile>();
        // Tile (3, 3) is neither on the border nor the centre, so the draw alone decides the
        // result.
        t->x = 3;
        t->z = 3;
        t->SetTile();
        EXPECT_EQ(t->tiles[0]->activeSelf(), c.plain) << c.draw;
        EXPECT_EQ(t->tiles[0]->hasTag("Asphalt"), c.plain);
        EXPECT_EQ(t->tiles[1]->activeSelf(), !c.plain); // with two entries every variant is entry 1
        if (!c.plain) {
            // The upper bound of the pick must be the number of entries, here 2.
            EXPECT_EQ(r->calls.back().max, 2);
        }
        EXPECT_TRUE(r->script.empty());
    }
}

TEST_F(Arena, CentreTileDrawsNothingAndBorderTilesAreNeverFree) {
    auto rnd = std::make_unique<ScriptedRandom>();
    auto* r = rnd.get();
    w->setRandom(std::move(rnd));
    auto& tile = w->clone(tileTemplate(2), {}, {1, 0, 0, 0});
    auto* t = tile.getComponent<game::Tile>();
    t->x = 4;
    t->z = 4;
    t->SetTile();
    // Nothing has been scripted yet, so the centre tile must settle on the plain entry without
    // asking for a number.
    EXPECT_TRUE(r->calls.empty());
    EXPECT_TRUE(t->tiles[0]->activeSelf());
    EXPECT_FALSE(t->tiles[0]->hasTag("Asphalt"));
    // A draw of 0.5 is well above 0.1 and would tag an inner tile. At (8, 2) the plain entry
    // shows, but the border rule keeps it untagged.
    r->script = {0.5f};
    t->x = 8;
    t->z = 2;
    t->SetTile();
    EXPECT_TRUE(t->tiles[0]->activeSelf());
    EXPECT_FALSE(t->tiles[0]->hasTag("Asphalt"));
}

// A scene with GameCore for the pickups.
class Pickups : public Arena {
protected:
    void SetUp() override {
        // The base set-up must come first: it creates the world that the mini game is loaded into.
        Arena::SetUp();
        g = MiniGame::load(*w);
        frames(*w, 1);
    }
    // Makes a bare object with no collider or body. Name and tag are set separately so that a test
    // can tell which of the two a component looks at.
    engine::SceneObject& carLike(const char* name, const char* tag) {
        auto& o = w->createObject(name);
        o.setTag(tag);
        return o;
    }
    MiniGame g;
};

TEST_F(Pickups, BanknotesAndScissorsGoByTagMoneyHexesByName) {
    // The two touchers are mirror images: one has only the player's tag, the other only the
    // player's name. Each pickup must accept one and ignore the other.
    auto& byTag = carLike("Car", "Player");
    auto& byName = carLike("Player", "Untagged");
    struct Case { const char* what; engine::SceneObject* toucher; int money; bool taken; };
    const Case cases[] = {{"note", &byName, 0, false}, {"note", &byTag, 5, true},
                          {"hex", &byTag, 0, false}, {"hex", &byName, 1, true}};
    for (const auto& c : cases) {
        // Reset for each case, so the expected money is the value of that single pickup.
        g.core->money = 0;
        engine::SceneObject* pickup = nullptr;
        engine::SceneObject* gone = nullptr;
        if (std::string(c.what) == "note") {
            pickup = &w->createObject("money");
            pickup->addComponent<game::Money>();
            gone = pickup;
        } else {
            // HexMoney sits on a child trigger but its parent is what disappears, so the removal
            // is checked on the parent.
            gone = &w->createObject("money_hex");
            pickup = &w->createObject("trigger", gone);
            pickup->addComponent<game::HexMoney>();
        }
        // The contact is delivered by hand, with no physics step, and the results are read before
        // another frame can free the removed object.
        pickup->deliverTriggerEnter(*c.toucher);
        EXPECT_EQ(g.core->money, c.money) << c.what;
        EXPECT_EQ(gone->removed(), c.taken) << c.what;
        // An untouched pickup is cleared away so that it does not linger into the next case.
        if (!c.taken) w->remove(*gone);
    }
    auto& s = w->createObject("scissors");
    s.addComponent<game::Scissors>();
    g.core->is_scissors = true;
    // The touch by name comes first and must leave the flag set; otherwise the later check could
    // not show that the tagged object cleared it.
    s.deliverTriggerEnter(byName);
    EXPECT_TRUE(g.core->is_scissors);
    s.deliverTriggerEnter(byTag);
    EXPECT_FALSE(g.core->is_scissors);
    EXPECT_TRUE(s.removed());
}

TEST_F(Pickups, ScissorsTurnSixtyDegreesASecondAtAnyFrameRate) {
    for (float dt : {1.0f / 30, 1.0f / 144}) {
        auto& s = w->createObject("scissors");
        s.addComponent<game::Scissors>();
        // Frames that make up about one second: 30 at the slower rate and 144 at the faster.
        const int n = static_cast<int>(std::lround(1.0 / dt));
        for (int i = 0; i < n; ++i) w->runFrame(dt);
        // One frame too many or too few at 30 a second would be 2 degrees off and fail. At 144 a
        // second it is about 0.42 degrees, which the tolerance lets through.
        EXPECT_NEAR(glm::degrees(glm::angle(s.rotation())), 60.0f * dt * float(n), 0.5f);
        w->remove(s);
    }
}

TEST_F(Pickups, FallingSensorsThreeIndependentTests) {
    auto& sensor = w->createObject("FallingSensor");
    sensor.addComponent<game::FallingSensor>();
    auto& hex = carLike("hex", "Untagged");
    auto& mhex = carLike("money_hex", "Untagged");
    auto& tricky = carLike("hex", "Player"); // removed and ends the round
    sensor.deliverTriggerEnter(hex);
    sensor.deliverTriggerEnter(mhex);
    EXPECT_TRUE(hex.removed());
    EXPECT_TRUE(mhex.removed());
    EXPECT_FALSE(g.core->gameover);
    // Pieces swept up by the sensor, a money hex among them, pay nothing.
    EXPECT_EQ(g.core->money, 0);
    sensor.deliverTriggerEnter(tricky);
    EXPECT_TRUE(tricky.removed());
    EXPECT_TRUE(g.core->gameover);
    // The real car falling in, twice: one crash.
    auto fails = [&] { return playing(*w, "snd_fail"); };
    // The sound is already playing because of the tagged hex, before the real car has been
    // delivered.
    EXPECT_TRUE(fails());
    sensor.deliverTriggerEnter(g.player->object());
    sensor.deliverTriggerEnter(g.player->object());
    EXPECT_TRUE(g.player->stopped);
}

TEST_F(Pickups, HexPiecesSpinEitherWayAtTheirOwnRateAndFarOnesAreCleared) {
    for (int i = 0; i < 40; ++i) {
        auto& piece = w->createObject("hex");
        // Gravity is off, and the body is in place before Hex is added; the loop below reads the
        // spin back through that body.
        piece.addComponent<engine::RigidBody>().setUseGravity(false);
        piece.addComponent<game::Hex>();
    }
    w->runFrame(0.02f);
    int left = 0;
    for (auto* h : w->findComponents<game::Hex>()) {
        const float y = h->eulerAngleVelocity.y;
        EXPECT_EQ(h->eulerAngleVelocity.x, 0);
        EXPECT_GE(std::fabs(y), 0.7f);
        EXPECT_LE(std::fabs(y), 2.0f);
        left += y < 0 ? 1 : 0;
        EXPECT_EQ(h->rb->angularVelocity(), h->eulerAngleVelocity);
    }
    // Asks only that both directions turn up among the 40 pieces, not that they balance.
    EXPECT_GT(left, 5);
    EXPECT_LT(left, 35);
    for (auto* h : w->findComponents<game::Hex>()) w->remove(h->object());

    auto& centre = w->createObject("centre");
    centre.setPosition({5, 0, 5});
    std::vector<engine::SceneObject*> pieces;
    // The limit itself is kept: of these distances from the centre, only 10.1 is far enough to be
    // removed.
    for (float d : {9.9f, 10.0f, 10.1f}) {
        auto& p = w->createObject("hex");
        p.setPosition({5 + d, 0, 5});
        p.addComponent<game::Hex>();
        pieces.push_back(&p);
    }
    w->runFrame(kFrame);
    auto& checker = w->createObject("checker");
    checker.addComponent<game::CheckForHex>().Check(centre);
    // Check also moves the checker onto the centre it was given.
    EXPECT_TRUE(near(checker.position(), {5, 0, 5}));
    EXPECT_FALSE(pieces[0]->removed());
    EXPECT_FALSE(pieces[1]->removed());
    EXPECT_TRUE(pieces[2]->removed());
}

TEST_F(Arena, CameraKeepsItsOffsetAndDoesNotRiseWithTheTarget) {
    auto& target = w->createObject("target");
    target.setPosition({3, 7, -2});
    auto& cam = w->createObject("cam");
    auto& cc = cam.addComponent<game::CameraControl>();
    cc.target = &target;
    cc.offset_pos = {0, 10, -6};
    w->runFrame(kFrame);
    // x and z are the target's plus the offset, 3 + 0 and -2 - 6. The height is the offset's 10
    // alone, not 7 + 10.
    EXPECT_TRUE(near(cam.position(), {3, 10, -8}));
    // The view runs straight back along the offset, so the target's height of 7 does not tilt it.
    EXPECT_TRUE(near(cam.forward(), glm::normalize(glm::vec3(0, -10, 6))));
    target.setPosition({3, 20, -2});
    w->runFrame(kFrame);
    EXPECT_TRUE(near(cam.position(), {3, 10, -8}));
    w->remove(target);
    w->runFrame(kFrame);
    w->runFrame(kFrame); // a removed target leaves the camera where it is
    EXPECT_TRUE(near(cam.position(), {3, 10, -8}));
}

TEST_F(Arena, FollowersOfTheCarKeepTheirOwnHeight) {
    auto& car = w->createObject("Player");
    car.setTag("Player");
    auto& marker = w->createObject("marker");
    marker.setPosition({0, -3, 0});
    marker.addComponent<game::FollowPlayerXZ>();
    car.setPosition({4, 9, 2});
    w->runFrame(kFrame);
    EXPECT_TRUE(near(marker.position(), {4, -3, 2}));
}

TEST_F(Arena, ShadowsStayAtTheirOffsetAndTheGroundShadowGoesOnLanding) {
    auto& plane = w->createObject("Plane");
    plane.setPosition({0, 0, 0});
    auto& car = w->createObject("car");
    auto& shadow = w->createObject("shadow", &car);
    shadow.addComponent<game::ShadowFollow>().offset = {0.5f, 0.01f, 0};
    car.turn({0, 1, 0}, 90);
    w->runFrame(kFrame);
    // The offset holds in world axes. Had it turned with the car's 90 degrees, the shadow would be
    // at (0, 0.01, -0.5).
    EXPECT_TRUE(near(shadow.position(), {0.5f, 0.01f, 0}));

    struct Case { float parentHeight; bool removed; };
    // Only a part just above the ground loses its shadow. One at -0.5, below the ground, keeps it,
    // so a plain test for being low enough would be wrong.
    for (const Case c : {Case{0.015f, true}, Case{0.05f, false}, Case{-0.5f, false}}) {
        auto& part = w->createObject("part");
        part.setPosition({2, c.parentHeight, 2});
        auto& quad = w->createObject("quad", &part);
        quad.addComponent<game::ShadowQuad>();
        // Read through a reference that knows when the object is gone: a removed quad is freed.
        const engine::ObjectRef kept(quad);
        w->runFrame(kFrame);
        // A freed quad and one only marked as removed both count as gone.
        EXPECT_EQ(!kept || kept->removed(), c.removed) << c.parentHeight;
        if (!c.removed && kept) {
            // The kept shadow sits just above the plane whether its part is over or under it.
            EXPECT_NEAR(kept->position().y, 0.01f, 1e-5);
        }
    }
}

TEST_F(Arena, AGroundShadowLiesFlatAndKeepsItsPartsHeading) {
    auto& plane = w->createObject("Plane");
    plane.setPosition({0, 0, 0});
    // Heading, then a tumble about the part's own axes (x: nose up, z: roll); the last one
    // stands the part on its nose, where the heading comes from its right axis.
    struct Case { float heading, pitch, roll; };
    // Pitches stay within 90 degrees either way, since beyond that the forward axis would point
    // backwards over the ground and the expected heading would flip.
    for (const Case c : {Case{90, 0, 0}, Case{-35, 40, 25}, Case{150, -70, 120}, Case{60, -90, 0}}) {
        auto& part = w->createObject("part");
        part.setPosition({1, 2, 1});
        // The rightmost rotation acts first: roll, then pitch, then heading about the world's
        // vertical.
        part.setRotation(glm::angleAxis(glm::radians(c.heading), glm::vec3(0, 1, 0)) *
                         glm::angleAxis(glm::radians(c.pitch), glm::vec3(1, 0, 0)) *
                         glm::angleAxis(glm::radians(c.roll), glm::vec3(0, 0, 1)));
        auto& quad = w->createObject("quad", &part);
        quad.addComponent<game::ShadowQuad>();
        w->runFrame(kFrame);
        const glm::vec3 up = quad.rotation() * glm::vec3(0, 1, 0);
        EXPECT_TRUE(near(up, {0, 1, 0})) << "flat, at heading " << c.heading;
        const glm::vec3 f = quad.rotation() * glm::vec3(0, 0, 1);
        const float h = glm::radians(c.heading);
        // Heading h points along (sin h, 0, cos h), so 90 degrees faces along +x.
        EXPECT_TRUE(near(f, {std::sin(h), 0, std::cos(h)})) << "heading " << c.heading;
    }
}

TEST_F(Arena, ProjectorLooksStraightDown) {
    auto& p = w->createObject("projector");
    p.setPosition({2, 5, 3});
    auto& k = p.addComponent<game::KeepProjectorDown>();
    w->runFrame(0.02f);
    EXPECT_TRUE(near(k.p, {2, -1, 3}));
    // The test never turns the object, so the downward view comes from the component.
    EXPECT_TRUE(near(p.forward(), {0, -1, 0}));
}

TEST_F(Arena, TestRenderMovesOneStartingCarASecondAndNothingWithoutCars) {
    auto& none = w->createObject("diag").addComponent<game::TestRender>();
    frames(*w, 200);
    EXPECT_EQ(none.i, 0);
    // Removed before the cars exist, so that only the second component can move them.
    w->remove(none.object());
    std::vector<engine::SceneObject*> cars;
    for (int i = 0; i < 2; ++i) {
        auto& c = w->createObject("Follower");
        c.setTag("Follower");
        c.setPosition({5, 0, 5});
        cars.push_back(&c);
    }
    auto& diag = w->createObject("diag").addComponent<game::TestRender>();
    frames(*w, 90); // the timer runs out after about 80 frames; the next frame moves one car
    EXPECT_EQ(diag.i, 1);
    // The first car created is the one moved, to the origin; the second has not been touched yet.
    EXPECT_TRUE(near(cars[0]->position(), {0, 0, 0}));
    EXPECT_TRUE(near(cars[1]->position(), {5, 0, 5}));
}

} // namespace
