// The GL renderer, drawn for real into a hidden window and read back: captures are loaded
// from their PNG files, so row order and placement are checked end to end.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "GlTestContext.h"
#include "render/PngReader.h"
#include "engine/core/World.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

const glm::vec4 Red{1, 0, 0, 1}, Green{0, 1, 0, 1}, Blue{0, 0, 1, 1};
// 0.2 of 255 is 51, the value that the placement test looks for in the corner of the picture.
const glm::vec4 Grey{0.2f, 0.2f, 0.2f, 1};

// The wide limits leave room for shading and rounding. Alpha is not looked at.
bool isRed(glm::u8vec4 p) { return p.r > 200 && p.g < 50 && p.b < 50; }
// Compares the four channels one by one, alpha included; a difference equal to the tolerance still
// passes.
bool near(glm::u8vec4 p, glm::u8vec4 q, int tolerance = 6) {
    for (int i = 0; i < 4; ++i)
        if (std::abs(int(p[i]) - int(q[i])) > tolerance) return false;
    return true;
}

// Centre of the pixels matching a test, and how many there are.
struct Blob {
    glm::vec2 centre{0, 0};
    int count = 0;
};
template <class F>
Blob find(const Image& image, F&& match) {
    // Pixel centres lie at half coordinates, so a shape that fills columns 0 to 3 has its centre
    // at 2.0, and one placed evenly in the picture comes out at exactly half its width.
    Blob b;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (match(image.pixel(x, y))) b.centre += glm::vec2(x + 0.5f, y + 0.5f), ++b.count;
    // With no match the centre stays at (0, 0), which looks like a real place; callers should
    // check the count first.
    if (b.count) b.centre /= static_cast<float>(b.count);
    return b;
}

// Gives each test its own World and renderer in the one context that the whole program shares.
// Without a display the tests are skipped; with a display but no context they fail.
class GlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& gl = test::GlTestContext::get();
        // Skipping returns from SetUp before the world exists, and the test body does not run.
        // TearDown still does, and then resets an empty pointer.
        if (gl.noDisplay()) GTEST_SKIP() << "windowed render tests skipped: " << gl.problem();
        ASSERT_TRUE(gl.ready()) << gl.problem();
        // GL objects belong to the context that is current when they are made, and an earlier test
        // may have changed it, so this comes before the renderer is created.
        gl.makeCurrent();
        world = std::make_unique<World>();
        world->log().setEchoToStderr(false);
        auto r = GlRenderer::create(world->log());
        ASSERT_TRUE(r) << (world->log().lines().empty() ? "" : world->log().lines().back());
        // The world owns the renderer from here on. The plain pointer is valid only until world is
        // reset.
        renderer = &world->addSystem(std::move(r));
        // Taken in pixels, which can differ from the window size that was asked for on a
        // high-density display.
        size = gl.drawableSize();
        renderer->setViewportSize(size);
    }
    void TearDown() override { world.reset(); } // the renderer goes while its context is current

    // The default rotation is the identity: glm's quaternion constructor takes w first. The camera
    // then looks along +z.
    Camera& addCamera(glm::vec3 at, glm::quat rotation = {1, 0, 0, 0}, glm::vec4 clear = Grey) {
        SceneObject& o = world->createObject("camera");
        o.setPosition(at);
        o.setRotation(rotation);
        Camera& c = o.addComponent<Camera>();
        c.clearColour = clear;
        return c;
    }
    // The position is relative to the parent, or to the world when there is none.
    MeshRenderer& addMesh(const std::shared_ptr<Mesh>& mesh, glm::vec3 at, glm::vec4 colour, SceneObject* parent = nullptr) {
        SceneObject& o = world->createObject("mesh", parent);
        o.setLocalPosition(at);
        return o.addComponent<MeshRenderer>(mesh, colour);
    }
    // Runs one frame and returns its capture, read back from the PNG file.
    Image frame() {
        const fs::path file = fs::path(testing::TempDir()) / "render" /
                              (std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".png");
        // Removes the picture of an earlier run or of an earlier frame() in the same test, which
        // could otherwise be read back as this frame when a capture fails.
        fs::remove(file);
        // The capture is asked for before the frame runs, because it is taken as part of that
        // frame.
        world->captureScreen(file);
        world->runFrame(1 / 60.0f);
        auto image = test::readPng(file);
        if (!image) {
            // The ASSERT macros need a function that returns void, so a missing picture is
            // recorded as a failure here and an empty Image is returned.
            ADD_FAILURE() << "no capture at " << file;
            return Image();
        }
        EXPECT_EQ(image->width, size.x);
        EXPECT_EQ(image->height, size.y);
        return *image;
    }
    // Window pixel (origin top-left) of a world point seen by the camera.
    glm::vec2 project(const Camera& camera, glm::vec3 p) const {
        // Uses the drawable's own aspect, so the result matches what the renderer draws.
        // Normalised y points up and rows run down, hence the flip: y = 1 gives row 0 and y = 0
        // gives half the height.
        const glm::vec4 clip = camera.projectionMatrix(float(size.x) / float(size.y)) * camera.viewMatrix() * glm::vec4(p, 1);
        const glm::vec2 n = glm::vec2(clip) / clip.w;
        return {(n.x * 0.5f + 0.5f) * float(size.x), (0.5f - n.y * 0.5f) * float(size.y)};
    }
    // Cuts the fractions off to find the pixel that contains the point. The point has to lie
    // inside the picture.
    glm::u8vec4 at(const Image& image, glm::vec2 p) const { return image.pixel(int(p.x), int(p.y)); }

    std::unique_ptr<World> world;
    GlRenderer* renderer = nullptr;
    glm::ivec2 size{0, 0};
    std::shared_ptr<Mesh> box = std::make_shared<Mesh>(makeBox({1, 1, 1}));
};

// ---- Placement and orientation.

struct PlacementCase {
    const char* name;
    glm::quat cameraRotation;
    glm::vec3 boxAt;
    int expectX;   // -1 left of centre, 0 centre, +1 right
    int expectY;   // -1 above centre, 0 centre, +1 below
};

// GoogleTest finds this function by the argument's type and prints the case's name instead of its
// raw bytes.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class GlPlacement : public GlRendererTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(GlPlacement, RedBoxAppearsWhereTheCameraSeesIt) {
    const PlacementCase& c = GetParam();
    Camera& camera = addCamera({0, 0, 0}, c.cameraRotation);
    addMesh(box, c.boxAt, Red);
    const Image image = frame();
    const Blob red = find(image, isRed);
    ASSERT_GT(red.count, 20) << "the box is not drawn";
    const glm::vec2 middle = glm::vec2(size) * 0.5f;
    // More than 10 pixels off the middle counts as a side and less than 2 as the centre. Anything
    // between gives 99, which no case expects, so a box that is 5 pixels off fails instead of
    // being rounded to either answer.
    const auto side = [](float d) { return d > 10 ? 1 : d < -10 ? -1 : std::fabs(d) < 2 ? 0 : 99; };
    EXPECT_EQ(side(red.centre.x - middle.x), c.expectX) << "centre x " << red.centre.x;
    EXPECT_EQ(side(red.centre.y - middle.y), c.expectY) << "centre y " << red.centre.y;
    // The middle of the face towards the camera is exactly where the camera maths put it.
    const glm::vec3 nearFace = c.boxAt - camera.object().forward() * 0.5f;
    // For the box straight ahead at (0, 0, 6) this is the point (0, 0, 5.5). One exact point
    // catches errors of scale that the blob's side would let through.
    EXPECT_TRUE(isRed(at(image, project(camera, nearFace))));
    EXPECT_TRUE(near(image.pixel(0, 0), {51, 51, 51, 255})) << "clear colour in the corner";
}

INSTANTIATE_TEST_SUITE_P(
    Frames, GlPlacement,
    ::testing::Values(PlacementCase{"Ahead", {1, 0, 0, 0}, {0, 0, 6}, 0, 0},
                      PlacementCase{"CameraPlusXIsOnTheRight", {1, 0, 0, 0}, {2, 0, 6}, 1, 0},
                      PlacementCase{"CameraMinusXIsOnTheLeft", {1, 0, 0, 0}, {-2, 0, 6}, -1, 0},
                      PlacementCase{"UpIsAtTheTop", {1, 0, 0, 0}, {0, 1.5f, 6}, 0, -1},
                      // Turned +90 about y it looks along +x; its right is world -z.
                      PlacementCase{"TurnedCameraRightIsWorldMinusZ", eulerDegrees({0, 90, 0}), {6, 0, -2}, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GlRendererTest, LitTopFaceIsBrighterThanTheSideFacingAwayFromTheLight) {
    Camera& camera = addCamera({0, 4, -6});
    // From above and in front, the camera sees both the top at y = 1 and the front at z = -1, the
    // two faces that are compared.
    camera.object().lookAt({0, 0, 0});
    SceneObject& sun = world->createObject("sun");
    // This direction meets the top face almost head on, with a cosine of about 0.94, and only
    // grazes the front face at about 0.19.
    sun.lookAt(glm::vec3(0.3f, -1.0f, 0.2f)); // travels mostly downwards
    DirectionalLight& light = sun.addComponent<DirectionalLight>();
    light.colour = {1, 1, 1};
    light.intensity = 0.8f;
    light.ambient = {0.3f, 0.3f, 0.3f};
    addMesh(std::make_shared<Mesh>(makeBox({2, 2, 2})), {0, 0, 0}, {0.5f, 0.5f, 0.5f, 1});
    const Image image = frame();
    const glm::u8vec4 top = at(image, project(camera, {0, 1, 0}));
    const glm::u8vec4 front = at(image, project(camera, {0, 0, -1}));
    // The margin of 40 levels asks for a clear difference, so that rounding cannot pass for
    // shading.
    EXPECT_GT(int(top.r), int(front.r) + 40) << "top " << int(top.r) << " front " << int(front.r);
    EXPECT_GT(int(front.r), 40) << "ambient light keeps unlit sides visible";
    EXPECT_EQ(top.r, top.g); // white light on grey stays grey
}

TEST_F(GlRendererTest, BlobShadowDarkensTheGroundUnderItOnly) {
    Camera& camera = addCamera({0, 10, 0}, eulerDegrees({90, 0, 0})); // looking straight down
    addMesh(std::make_shared<Mesh>(makeQuad({20, 20})), {0, 0, 0}, {0.8f, 0.8f, 0.8f, 1});
    SceneObject& car = world->createObject("car");
    addBlobShadow(car, {3, 3}, 0.5f);
    const Image image = frame();
    const glm::u8vec4 ground = at(image, project(camera, {5, 0, 5}));
    const glm::u8vec4 under = at(image, project(camera, {0, 0, 0}));
    const glm::u8vec4 besides = at(image, project(camera, {2, 0, 0})); // past the 1.5 radius
    // The scene has no light, so the ground shows its plain colour: 0.8 of 255 is 204.
    EXPECT_TRUE(near(ground, {204, 204, 204, 255})) << int(ground.r);
    EXPECT_TRUE(near(besides, ground)) << int(besides.r);
    // A strength of 0.5 takes 204 down to 102 at the centre. Halfway out, at 0.75 of the 1.5
    // radius, the value must lie strictly between this and the open ground.
    EXPECT_NEAR(int(under.r), 102, 12) << "half darkness at the centre";
    const glm::u8vec4 halfway = at(image, project(camera, {0.75f, 0, 0}));
    EXPECT_GT(int(halfway.r), int(under.r));
    EXPECT_LT(int(halfway.r), int(ground.r));
}

TEST_F(GlRendererTest, TransparentMeshBlendsOverOpaqueOnesBehindItWhateverTheSceneOrder) {
    Camera& camera = addCamera({0, 0, 0});
    addMesh(box, {0, 0, 4}, {1, 0, 0, 0.5f});       // in front, created first
    addMesh(std::make_shared<Mesh>(makeBox({3, 3, 0.2f})), {0, 0, 8}, Blue);
    const Image image = frame();
    // The middle of the picture looks through the red box at the blue one behind it.
    const glm::u8vec4 p = at(image, project(camera, {0, 0, 4}));
    // Half red over full blue gives about 128 of each. That needs the blue box to be drawn first,
    // although it was created second.
    EXPECT_NEAR(int(p.r), 128, 8);
    EXPECT_NEAR(int(p.b), 128, 8);
}

// Culling must follow the left-handed winding, also for mirrored objects: a quad facing the
// camera shows, one facing away does not.
TEST_F(GlRendererTest, FacesTowardsTheCameraShowAlsoWhenMirrored) {
    Camera& camera = addCamera({0, 0, 0});
    auto quad = std::make_shared<Mesh>(makeQuad({1, 1}));
    // The turn is in degrees about x. A scale of -1 on one axis reverses the winding on screen, so
    // a renderer that did not allow for it would show and hide the two mirrored quads the wrong
    // way round.
    struct Case { float x; glm::vec3 scale; float turn; bool visible; };
    const Case cases[] = {
        {-3, {1, 1, 1}, -90, true},    // normal +y turned to -z: towards the camera
        {-1, {-1, 1, 1}, -90, true},   // mirrored, still towards the camera
        {1, {1, 1, 1}, 90, false},     // facing away
        {3, {-1, 1, 1}, 90, false},    // mirrored, facing away
    };
    for (const Case& c : cases) {
        MeshRenderer& r = addMesh(quad, {c.x, 0, 8}, Red);
        r.object().setLocalRotation(eulerDegrees({c.turn, 0, 0}));
        r.object().setLocalScale(c.scale);
    }
    const Image image = frame();
    for (const Case& c : cases)
        EXPECT_EQ(isRed(at(image, project(camera, {c.x, 0, 8}))), c.visible) << "quad at x " << c.x;
}

// ---- Instancing and GPU copies.

TEST_F(GlRendererTest, TwoHundredInstancesOfOneMeshAllAppearFromOneDrawCall) {
    Camera& camera = addCamera({0, 0, -16});
    auto small = std::make_shared<Mesh>(makeBox({0.5f, 0.5f, 0.5f}));
    // Twenty columns by ten rows, one unit apart and centred on the origin: i = 0 lands at (-9.5,
    // -4.5) and i = 199 at (9.5, 4.5). Boxes half a unit wide leave gaps, so no box can cover for
    // a missing neighbour.
    for (int i = 0; i < 200; ++i) addMesh(small, {float(i % 20) - 9.5f, float(i / 20) - 4.5f, 0}, Red);
    const Image image = frame();
    int shown = 0;
    for (int i = 0; i < 200; ++i) shown += isRed(at(image, project(camera, {float(i % 20) - 9.5f, float(i / 20) - 4.5f, 0})));
    EXPECT_EQ(shown, 200);
    // The draw call is counted together with the pixels, so neither a single call that loses
    // instances nor 200 separate calls would pass.
    EXPECT_EQ(renderer->lastFrameStats().sceneDrawCalls, 1u);
    EXPECT_EQ(renderer->lastFrameStats().instancesDrawn, 200u);
    EXPECT_EQ(renderer->cachedMeshes(), 1u);
}

// A capture in the background is read from the frame at once and written by a worker: it is
// complete once the renderer finishes its writes (a capture written at once, or
// finishCaptures()), and a file that cannot be written is logged on the main thread.
TEST_F(GlRendererTest, BackgroundCaptureIsTheSameFrameWrittenLater) {
    Camera& camera = addCamera({0, 0, 0});
    addMesh(box, {0, 0, 6}, Red);
    const fs::path dir = fs::path(testing::TempDir()) / "render";
    const fs::path later = dir / "background.png", blocked = dir / "background_blocked";
    fs::remove(later);
    // An earlier run may have left something under this name. It has to become a plain file, so
    // that a path below it cannot be written.
    fs::remove_all(blocked);
    { std::ofstream(blocked) << "a file where a folder should be"; }
    world->captureScreen(later, true);
    world->captureScreen(blocked / "shot.png", true);
    world->runFrame(1 / 60.0f);
    // Counted before the second capture makes the renderer finish its writes, because the failed
    // write has to show up as a further warning after that.
    const auto warnings = world->log().warningCount();
    const Image now = frame(); // a capture written at once waits for the background ones first
    auto image = test::readPng(later);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, size.x);
    EXPECT_TRUE(isRed(at(*image, project(camera, {0, 0, 6}))));
    // Nothing in the scene changed between the two frames, so the pictures must agree byte for
    // byte.
    EXPECT_EQ(image->rgba, now.rgba);
    EXPECT_GT(world->log().warningCount(), warnings);
    fs::remove(blocked);
}

// The title's share picture: kept from its frame, encoded only when its file is asked for. A
// newer capture of the same file replaces it; one nothing asked for is never written.
TEST_F(GlRendererTest, BackgroundCaptureWaitsUntilItsFileIsAskedFor) {
    Camera& camera = addCamera({0, 0, 0});
    MeshRenderer& mesh = addMesh(box, {-1.2f, 0, 6}, Red);
    const fs::path dir = fs::path(testing::TempDir()) / "render";
    const fs::path file = dir / "kept.png", dropped = dir / "kept_dropped.png";
    fs::create_directories(dir);
    fs::remove(file);
    fs::remove(dropped);
    world->captureScreen(file, true);
    world->runFrame(1 / 60.0f);
    EXPECT_FALSE(fs::exists(file));
    mesh.object().setLocalPosition({1.2f, 0, 6});
    world->captureScreen(file, true);
    world->runFrame(1 / 60.0f);
    world->runFrame(1 / 60.0f);
    EXPECT_FALSE(fs::exists(file));

    world->finishCaptures();
    auto image = test::readPng(file);
    ASSERT_TRUE(image);
    EXPECT_TRUE(isRed(at(*image, project(camera, {1.2f, 0, 6}))));   // the newer frame
    EXPECT_FALSE(isRed(at(*image, project(camera, {-1.2f, 0, 6}))));

    world->captureScreen(dropped, true);
    world->runFrame(1 / 60.0f);
    world.reset();
    EXPECT_FALSE(fs::exists(dropped));
    fs::remove(file);
}

TEST_F(GlRendererTest, ChangedMeshesAreUploadedAgainAndGoneOnesFreed) {
    Camera& camera = addCamera({0, 0, 0});
    auto mesh = std::make_shared<Mesh>(makeBox({1, 1, 1}));
    MeshRenderer& r = addMesh(mesh, {0, 0, 6}, Red);
    EXPECT_TRUE(isRed(at(frame(), project(camera, {0, 0, 6}))));
    // The vertices change in place behind the same shared pointer. markChanged() is what tells the
    // renderer that its GPU copy is out of date.
    for (Vertex& v : mesh->vertices) v.position.x += 2;
    mesh->markChanged();
    const Image moved = frame();
    EXPECT_FALSE(isRed(at(moved, project(camera, {0, 0, 6}))));
    EXPECT_TRUE(isRed(at(moved, project(camera, {2, 0, 6}))));
    // The component and the test each hold a reference, and both must go before the mesh is
    // destroyed. The next frame then has to drop the GPU copy, which also shows that the cache
    // does not keep meshes alive.
    r.mesh.reset();
    mesh.reset();
    world->runFrame(1 / 60.0f);
    EXPECT_EQ(renderer->cachedMeshes(), 0u);
}

TEST_F(GlRendererTest, BrokenMeshIsSkippedAndLoggedOnce) {
    Camera& camera = addCamera({0, 0, 0});
    auto broken = std::make_shared<Mesh>(makeBox({1, 1, 1}));
    // An index far past the box's vertices, which would make the GPU read outside the buffer if
    // the mesh were drawn.
    broken->indices[5] = 9999;
    addMesh(broken, {-2, 0, 6}, Green);
    addMesh(box, {2, 0, 6}, Red);
    // An extra frame before the captured one: two frames meet the broken mesh, and the count below
    // must still be 1.
    world->runFrame(1 / 60.0f);
    const Image image = frame();
    EXPECT_TRUE(isRed(at(image, project(camera, {2, 0, 6}))));
    EXPECT_EQ(world->log().warningCount(), 1u);
}

// ---- Overlays.

Quad2D rect(glm::vec2 min, glm::vec2 max, glm::vec4 colour) {
    // Corners go round from the top left: top right, bottom right, bottom left, with y pointing
    // down. The far edges are exclusive, so a rect from x = 20 to 60 covers pixels 20 to 59.
    Quad2D q;
    q.corners[0] = min;
    q.corners[1] = {max.x, min.y};
    q.corners[2] = max;
    q.corners[3] = {min.x, max.y};
    q.size = max - min;
    q.colour = colour;
    return q;
}

TEST_F(GlRendererTest, OverlayQuadsLandOnTheirPixelsWithClipAndRoundedCorners) {
    addCamera({0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 1});
    renderer->addOverlay([](DrawList2D& list, glm::ivec2) {
        list.quads.push_back(rect({20, 10}, {60, 40}, Green));
        Quad2D clipped = rect({20, 50}, {100, 90}, Blue);
        // The quad runs to x = 100 but the clip ends at 60, so pixel 50 is blue and pixel 70 stays
        // black.
        clipped.clipMin = {20, 50};
        clipped.clipMax = {60, 90};
        list.quads.push_back(clipped);
        Quad2D round = rect({120, 10}, {170, 60}, Red);
        // The corner's circle is centred at (140, 30). The centre of pixel (122, 12) is about 24.7
        // away from it, more than the radius of 20, so that pixel must stay black.
        round.cornerRadius = 20;
        list.quads.push_back(round);
        list.quads.push_back(rect({200, 10}, {240, 40}, {1, 1, 1, 0.5f}));
    });
    const Image image = frame();
    struct Probe { glm::ivec2 p; glm::u8vec4 expected; const char* what; };
    const glm::u8vec4 black{0, 0, 0, 255};
    const Probe probes[] = {
        {{20, 10}, {0, 255, 0, 255}, "top-left pixel of the rect"},
        {{59, 39}, {0, 255, 0, 255}, "bottom-right pixel of the rect"},
        {{60, 25}, black, "just right of the rect"},
        {{40, 40}, black, "just below the rect"},
        {{19, 25}, black, "just left of the rect"},
        {{50, 70}, {0, 0, 255, 255}, "inside the clip"},
        {{70, 70}, black, "clipped away"},
        {{145, 35}, {255, 0, 0, 255}, "middle of the rounded quad"},
        {{121, 35}, {255, 0, 0, 255}, "middle of the rounded quad's left edge"},
        {{122, 12}, black, "outside the rounded corner"},
        {{220, 25}, {128, 128, 128, 255}, "half-transparent white over black"},
    };
    // Half-transparent white over black is 127.5 a channel; the tolerance of 3 covers the
    // rounding.
    for (const Probe& pr : probes) EXPECT_TRUE(near(image.pixel(pr.p.x, pr.p.y), pr.expected, 3)) << pr.what;
}

TEST_F(GlRendererTest, AlphaOnlyTextureDrawsCoverageInTheQuadColour) {
    addCamera({0, 0, 0}, {1, 0, 0, 0}, Blue);
    // Left half covered, right half not; the colour channels are black and must not matter.
    Image coverage(8, 8, {0, 0, 0, 0});
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4; ++x) coverage.setPixel(x, y, {0, 0, 0, 255});
    // The quads refer to coverage by address and the overlay runs again in each frame, so the
    // image has to outlive the last frame() of the test.
    renderer->addOverlay([&](DrawList2D& list, glm::ivec2) {
        Quad2D glyph = rect({0, 0}, {64, 64}, {1, 1, 0, 1});
        // Eight texels over 64 pixels make each one 8 pixels wide: pixel 12 falls in column 1,
        // which is covered, and pixel 52 in column 6, which is not.
        glyph.texture = &coverage;
        glyph.alphaOnly = true;
        list.quads.push_back(glyph);
        Quad2D picture = rect({80, 0}, {144, 64}, {1, 1, 0, 1});
        picture.texture = &coverage;  // as a picture its black shows
        list.quads.push_back(picture);
    });
    const Image image = frame();
    EXPECT_TRUE(near(image.pixel(12, 32), {255, 255, 0, 255})) << "covered: quad colour";
    EXPECT_TRUE(near(image.pixel(52, 32), {0, 0, 255, 255})) << "uncovered: background";
    EXPECT_TRUE(near(image.pixel(92, 32), {0, 0, 0, 255})) << "picture: texture times colour";
    EXPECT_TRUE(near(image.pixel(132, 32), {0, 0, 255, 255}));

    // Changed pixels show once the version is bumped.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) coverage.setPixel(x, y, {0, 0, 0, 255});
    // The pixels were edited in place at the same address, so the version is what shows the
    // renderer that the texture must be uploaded again.
    ++coverage.version;
    EXPECT_TRUE(near(frame().pixel(52, 32), {255, 255, 0, 255}));
}

TEST_F(GlRendererTest, CoverageImageDrawsAsWhiteWithItsAlphaAsGlyphAndAsPicture) {
    addCamera({0, 0, 0}, {1, 0, 0, 0}, Blue);
    // One byte a pixel, 5 wide (rows not a multiple of four bytes): left two columns covered.
    Image coverage = Image::coverage(5, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 2; ++x) coverage.setPixel(x, y, {0, 0, 0, 255});
    renderer->addOverlay([&](DrawList2D& list, glm::ivec2) {
        // Each of the five columns is 20 pixels wide here: pixel 15 falls in column 0 and pixel 85
        // in column 4.
        Quad2D glyph = rect({0, 0}, {100, 100}, {1, 1, 0, 1});
        glyph.texture = &coverage;
        glyph.alphaOnly = true;
        list.quads.push_back(glyph);
        Quad2D picture = rect({120, 0}, {220, 100}, {1, 0, 1, 1});
        picture.texture = &coverage;  // white where covered: the quad's colour
        list.quads.push_back(picture);
    });
    struct Probe { glm::ivec2 p; glm::u8vec4 expected; const char* what; };
    const Probe probes[] = {
        {{15, 50}, {255, 255, 0, 255}, "glyph, covered: quad colour"},
        {{85, 50}, {0, 0, 255, 255}, "glyph, uncovered: background"},
        {{135, 50}, {255, 0, 255, 255}, "picture, covered: white times the colour"},
        {{205, 50}, {0, 0, 255, 255}, "picture, uncovered: transparent"},
    };
    const Image image = frame();
    for (const Probe& pr : probes) EXPECT_TRUE(near(image.pixel(pr.p.x, pr.p.y), pr.expected, 3)) << pr.what;

    // Changed pixels show once the version is bumped.
    for (int y = 0; y < 5; ++y) coverage.setPixel(4, y, {0, 0, 0, 255});
    ++coverage.version;
    EXPECT_TRUE(near(frame().pixel(95, 50), {255, 255, 0, 255}));
}

TEST_F(GlRendererTest, WithoutACameraTheFrameIsBlackAndOverlaysStillDraw) {
    addMesh(box, {0, 0, 6}, Red);
    // The overlay is given the viewport's size and fills its top left quarter, which leaves the
    // opposite corner to show the bare frame.
    renderer->addOverlay([](DrawList2D& list, glm::ivec2 vp) { list.quads.push_back(rect({0, 0}, glm::vec2(vp) * 0.5f, Green)); });
    const Image image = frame();
    EXPECT_TRUE(near(image.pixel(10, 10), {0, 255, 0, 255}));
    EXPECT_TRUE(near(image.pixel(size.x - 5, size.y - 5), {0, 0, 0, 255}));
    EXPECT_EQ(find(image, isRed).count, 0);
}

// The start-up picture is the colour over the whole window and nothing else: no overlay, no
// scene, and no frame counted.
TEST_F(GlRendererTest, TheStartPictureFillsTheWindowWithItsColourAlone) {
    addCamera({0, 0, 0});
    addMesh(box, {0, 0, 6}, Red);
    renderer->addOverlay([](DrawList2D& list, glm::ivec2 vp) { list.quads.push_back(rect({0, 0}, glm::vec2(vp), Green)); });
    renderer->drawStartPicture({0.53f, 0.74f, 0.92f, 1.0f});
    const fs::path file = fs::path(testing::TempDir()) / "render" / "start_picture.png";
    fs::remove(file);
    ASSERT_TRUE(renderer->capture(*world, file));
    const auto image = test::readPng(file);
    ASSERT_TRUE(image);
    ASSERT_EQ(glm::ivec2(image->width, image->height), size);
    const Blob sky = find(*image, [](glm::u8vec4 p) { return near(p, {135, 189, 235, 255}); });
    EXPECT_EQ(sky.count, size.x * size.y);
    EXPECT_EQ(renderer->framesRendered(), 0u);
    EXPECT_EQ(renderer->startPicture(), glm::vec4(0.53f, 0.74f, 0.92f, 1.0f));
}

// ---- Pictures of one object.

TEST_F(GlRendererTest, RenderToImageShowsOnlyTheSubjectOnTheBackground) {
    // This camera belongs to the window and is used at the end. The picture is taken with its own
    // pose and a field of view of 40.
    Camera& camera = addCamera({0, 0, -5});
    SceneObject& car = world->createObject("car");
    addMesh(box, {0.6f, 0, 0}, Red, &car);        // at the picture camera's +x: right half
    addMesh(box, {-0.6f, 0, 0}, Blue, &car);
    // The green box stands right behind the car and would fill much of the picture if the whole
    // world were drawn.
    addMesh(std::make_shared<Mesh>(makeBox({3, 3, 0.5f})), {0, 0, 1}, Green); // not part of the car
    const CameraPose pose{{0, 0, -5}, glm::quat(1, 0, 0, 0)};
    auto picture = renderer->renderToImage(*world, car, pose, 40, 64, 48, {0, 0, 0, 0});
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, 64);
    ASSERT_EQ(picture->height, 48);
    EXPECT_EQ(picture->pixel(0, 0), glm::u8vec4(0, 0, 0, 0)) << "background keeps its alpha";
    EXPECT_EQ(find(*picture, [](glm::u8vec4 p) { return p.g > 100; }).count, 0) << "only the subject is drawn";
    const Blob red = find(*picture, isRed);
    // Asks for full alpha too: the subject has to be opaque even though the background is
    // transparent.
    const Blob blue = find(*picture, [](glm::u8vec4 p) { return p.b > 200 && p.r < 50 && p.a == 255; });
    ASSERT_GT(red.count, 20);
    ASSERT_GT(blue.count, 20);
    EXPECT_GT(red.centre.x, 32);
    EXPECT_LT(blue.centre.x, 32);
    EXPECT_NEAR(red.centre.y, 24, 2) << "rows are top to bottom";

    // The next frame still draws the whole world at the window's size.
    const Image image = frame();
    // This point on the green box lies above the car's boxes, which end at y = 0.5. Green here
    // shows that the picture left neither its own target and size nor its choice of objects
    // behind.
    EXPECT_TRUE(near(at(image, project(camera, {0, 1.2f, 1})), {0, 255, 0, 255}));
}

TEST_F(GlRendererTest, RenderToImageWithABadSizeIsLoggedAndEmpty) {
    SceneObject& car = world->createObject("car");
    // A width of 0 still gives a result, but one that holds an empty image, so a caller has to
    // look at the size as well.
    auto picture = renderer->renderToImage(*world, car, {}, 60, 0, 10, {0, 0, 0, 1});
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 0);
    EXPECT_EQ(world->log().warningCount(), 1u);
}

// ---- Context loss.

TEST_F(GlRendererTest, NoContextMeansNoRendererAndOneLogLine) {
    test::GlTestContext::get().releaseCurrent();
    // A log of its own, so that the count holds nothing but what this failed creation wrote.
    Log log;
    log.setEchoToStderr(false);
    EXPECT_EQ(GlRenderer::create(log), nullptr);
    EXPECT_EQ(log.errorCount(), 1u);
    // The fixture's renderer was made in this context, and TearDown needs it current to free that
    // renderer's objects.
    test::GlTestContext::get().makeCurrent();
}

TEST_F(GlRendererTest, SurvivesALostContextAndRebuildsOnANewOne) {
    Camera& camera = addCamera({0, 0, 0});
    SceneObject& car = world->createObject("car");
    addMesh(box, {0, 0, 6}, Red, &car);
    // Drawing once first puts the mesh into the first context, so the later frame has a GPU copy
    // to replace.
    EXPECT_TRUE(isRed(at(frame(), project(camera, {0, 0, 6}))));

    // Lost, and nothing current yet: nothing is drawn, nothing crashes.
    auto& gl = test::GlTestContext::get();
    gl.releaseCurrent();
    // With nothing current the renderer cannot rebuild. It has to say so and stay unusable, not
    // fail on its first GL call.
    EXPECT_FALSE(renderer->contextRestored());
    EXPECT_FALSE(renderer->usable());
    int overlayRuns = 0;
    // The count is read after a single frame; the overlay stays registered and runs again in the
    // later one.
    renderer->addOverlay([&](DrawList2D&, glm::ivec2) { ++overlayRuns; });
    world->runFrame(1 / 60.0f);
    EXPECT_EQ(overlayRuns, 1) << "the UI's overlays keep running";
    EXPECT_FALSE(renderer->capture(*world, fs::path(testing::TempDir()) / "lost.png"));
    // Without a context the picture is still made at the size asked for, filled with the
    // background colour.
    auto picture = renderer->renderToImage(*world, car, {}, 60, 8, 8, {0, 1, 0, 1});
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixel(4, 4), glm::u8vec4(0, 255, 0, 255));

    // A fresh context: every GPU object is made again in it.
    void* second = gl.makeSecondContext();
    ASSERT_TRUE(second);
    // The new context is current by now, which is what makes this call succeed where the one above
    // returned false.
    EXPECT_TRUE(renderer->contextRestored());
    renderer->setViewportSize(size);
    EXPECT_TRUE(isRed(at(frame(), project(camera, {0, 0, 6}))));
    world.reset();  // free the renderer in the context that owns its objects
    gl.destroySecondContext(second);
}

// The shaders carry no #version of their own: on a GLES 3 context (the Android build) the same
// text must build with the GLES header and draw the same picture.
TEST_F(GlRendererTest, DrawsTheSameOnAGles3Context) {
    auto& gl = test::GlTestContext::get();
    void* es = gl.makeSecondContext(true);
    // When the second context cannot be made, the first is current again already, so TearDown can
    // run as usual after the skip.
    if (!es) GTEST_SKIP() << "this display offers no GLES 3 context: " << gl.problem();
    {
        // The block ends this world, and its renderer with it, before the GLES context is deleted
        // further down. The fixture's own renderer belongs to the first context and is not used in
        // between.
        World esWorld;
        esWorld.log().setEchoToStderr(false);
        auto r = GlRenderer::create(esWorld.log());
        ASSERT_TRUE(r) << (esWorld.log().lines().empty() ? "" : esWorld.log().lines().back());
        GlRenderer& esRenderer = esWorld.addSystem(std::move(r));
        esRenderer.setViewportSize(size);
        esWorld.createObject("camera").addComponent<Camera>();
        SceneObject& o = esWorld.createObject("box");
        o.setPosition({0, 0, 6});
        // The mesh is the fixture's and is shared as plain data; this renderer makes its own GPU
        // copy in its own context.
        o.addComponent<MeshRenderer>(box, Red);
        const fs::path file = fs::path(testing::TempDir()) / "render" / "gles.png";
        esWorld.captureScreen(file);
        esWorld.runFrame(1 / 60.0f);
        auto image = test::readPng(file);
        ASSERT_TRUE(image);
        EXPECT_TRUE(isRed(image->pixel(size.x / 2, size.y / 2)));
        // Warnings count as well as errors, so a complaint logged on GLES fails the test even when
        // the box looks right.
        EXPECT_EQ(esWorld.log().warningCount() + esWorld.log().errorCount(), 0u);
    }
    gl.destroySecondContext(es);
}

} // namespace
} // namespace engine
