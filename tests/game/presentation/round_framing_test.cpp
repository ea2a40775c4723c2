// The round camera's framing worked out alone: the clear part of the screen, the smallest move
// that brings points into it, pulling back when they are too far apart, and leaning towards a
// loose car that cannot be framed with the car.
#include "game/GameFixture.h"
#include "engine/render/Camera.h"
#include "game/presentation/RoundFraming.h"
#include "game/scenes/Tuning.h"

namespace {

using Shot = game::RoundFraming::Shot;

// The round's camera at its offset from the ground point under a car at the origin, on a
// portrait screen of 9:16.
struct View {
    glm::vec3 offset = game::tuning::kCameraOffset;
    glm::mat4 vp;
    explicit View(float aspect = 9.0f / 16.0f) {
        auto w = gametest::makeWorld();
        auto& o = w->createObject("camera");
        o.setPosition(offset);
        o.lookAt(glm::vec3(0.0f), glm::vec3(0, 1, 0));
        auto& camera = o.addComponent<engine::Camera>();
        camera.fieldOfView = game::tuning::kCameraFov;
        vp = camera.projectionMatrix(aspect) * camera.viewMatrix();
    }
    glm::vec2 seen(const Shot& s, glm::vec3 p) const { return game::RoundFraming::seen(vp, offset, s, p); }
};

// The clear part of a 540 x 960 screen: below a counter 120 pixels high, above faces whose top
// edge is at 800, 5 % clear at the sides.
const engine::UiRect kBox = game::RoundFraming::clearBox({540, 960}, {{{40, 800}, {160, 920}}, {{380, 800}, {500, 920}}},
                                                         {{{190, 20}, {350, 120}}}, 0.05f, 0.03f);

bool inBox(glm::vec2 p, float slack = 3e-3f) {
    return p.x >= kBox.min.x - slack && p.x <= kBox.max.x + slack && p.y >= kBox.min.y - slack &&
           p.y <= kBox.max.y + slack;
}

TEST(RoundFraming, TheClearBoxLiesBetweenTheCountersAndTheButtons) {
    EXPECT_NEAR(kBox.max.y, 1 - 120.0f / 480, 1e-4f);               // the counter's lower edge
    EXPECT_NEAR(kBox.min.y, 1 - (800 - 0.03f * 960) / 480, 1e-4f);  // above the faces, with the margin
    EXPECT_NEAR(kBox.min.x, -0.9f, 1e-4f);
    EXPECT_NEAR(kBox.max.x, 0.9f, 1e-4f);
    // Nothing to keep clear: the whole screen less the sides.
    const engine::UiRect all = game::RoundFraming::clearBox({540, 960}, {}, {}, 0.05f, 0.03f);
    EXPECT_EQ(all.min.y, -1.0f);
    EXPECT_EQ(all.max.y, 1.0f);
}

TEST(RoundFraming, PointsAreBroughtIntoTheClearBoxByTheSmallestMove) {
    const View v;
    struct Case {
        const char* what;
        std::vector<glm::vec3> points;
        bool moves;
    };
    const Case cases[] = {
        {"the car alone, in the middle: no move", {{0, 0, 0}}, false},
        {"a loose car just ahead: no move", {{0, 0, 0}, {1, 0, 3}}, false},
        {"a loose car behind, under the buttons", {{0, 0, 0}, {0, 0, -11}}, true},
        {"a loose car off the side", {{0, 0, 0}, {9.5f, 0, 1}}, true},
        {"a tail car behind and a loose car to the side", {{0, 0, 0}, {-9, 0, 2}, {1, 0, -10}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto shot = game::RoundFraming::fit(v.vp, v.offset, 1, c.points, kBox);
        ASSERT_TRUE(shot);
        EXPECT_EQ(glm::length(shot->shift) > 1e-3f, c.moves);
        for (const glm::vec3& p : c.points) EXPECT_TRUE(inBox(v.seen(*shot, p))) << p.x << ", " << p.z;
    }
    // Too far apart to show at once from this close.
    EXPECT_FALSE(game::RoundFraming::fit(v.vp, v.offset, 1, {{-9, 0, 0}, {9, 0, 0}}, kBox));
}

TEST(RoundFraming, TheCameraPullsBackForTheTailAndLeansTowardsALooseCarTooFarToShow) {
    const View v;
    const game::RoundFraming framing;
    const glm::vec3 car(0, 0, 0);
    // Nothing else on the arena: the plain view.
    const Shot plain = framing.choose(v.vp, v.offset, car, std::nullopt, std::nullopt, kBox);
    EXPECT_EQ(plain.shift, glm::vec2(0.0f));
    EXPECT_EQ(plain.pull, 1.0f);

    // A loose car and a tail car on either side, too far apart for the plain distance.
    const glm::vec3 loose(10, 0, 0), tail(-8, 0, 0);
    const Shot wide = framing.choose(v.vp, v.offset, car, loose, tail, kBox);
    EXPECT_GT(wide.pull, 1.0f);
    EXPECT_LE(wide.pull, framing.max_pull + 1e-4f);
    for (const glm::vec3& p : {car, loose, tail}) EXPECT_TRUE(inBox(v.seen(wide, p)));

    // The loose car across the arena: it cannot be framed with the car, even pulled back; the
    // car stays clear and the camera goes as far towards it as that allows.
    const glm::vec3 far(0, 0, 60);
    const Shot lean = framing.choose(v.vp, v.offset, car, far, std::nullopt, kBox);
    EXPECT_TRUE(inBox(v.seen(lean, car)));
    EXPECT_GT(lean.shift.y, 1.0f) << "towards the loose car";
    EXPECT_FALSE(inBox(v.seen(lean, far)));
}

} // namespace
