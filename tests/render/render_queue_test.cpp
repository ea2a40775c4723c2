// The CPU side of drawing: which renderers are drawn, how they are batched and ordered.
#include <iterator>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"

namespace engine {
namespace {

// Checks how a RenderQueue turns the mesh renderers of a world, or of one object's subtree, into
// batches and per-instance data. A test places objects with add, adjusts the returned renderers,
// calls build with an eye position and, for culling, a view-projection matrix, then reads the
// results. A batch points into the shared instance list through firstInstance and instanceCount,
// so the two are read together. The box and hex meshes are fixture members because batching needs
// renderers to share the same mesh.
class RenderQueueTest : public ::testing::Test {
protected:
    RenderQueueTest() { world.log().setEchoToStderr(false); }

    // The position is local to the parent when one is given. The returned reference lets a test
    // change the texture, flags or object before build reads them.
    MeshRenderer& add(const std::shared_ptr<Mesh>& mesh, glm::vec3 at, glm::vec4 colour = glm::vec4(1.0f),
                      SceneObject* parent = nullptr) {
        SceneObject& o = world.createObject("part", parent);
        o.setLocalPosition(at);
        return o.addComponent<MeshRenderer>(mesh, colour);
    }

    World world;
    std::shared_ptr<Mesh> box = std::make_shared<Mesh>(makeBox({1, 1, 1}));
    std::shared_ptr<Mesh> hex = std::make_shared<Mesh>(makeHexPrism(1, 1));
    RenderQueue queue;
};

TEST_F(RenderQueueTest, RenderersSharingAMeshBecomeOneBatchWithTheirOwnColours) {
    // Alpha stays 1 so that the draws remain opaque and can merge; x and red both encode the
    // index, which ties each instance to its renderer.
    for (int i = 0; i < 200; ++i) add(box, {i, 0, 0}, {i / 200.0f, 0, 0, 1});
    queue.build(world, {0, 0, 0});
    ASSERT_EQ(queue.batches().size(), 1u);
    EXPECT_EQ(queue.batches()[0].instanceCount, 200u);
    ASSERT_EQ(queue.instances().size(), 200u);
    for (int i = 0; i < 200; ++i) {
        EXPECT_FLOAT_EQ(queue.instances()[i].model[3].x, static_cast<float>(i)); // scene order kept
        EXPECT_FLOAT_EQ(queue.instances()[i].colour.r, i / 200.0f);
    }
}

TEST_F(RenderQueueTest, DifferentMeshTextureOrSpriteRectSplitBatches) {
    auto image = std::make_shared<Image>(2, 2);
    add(box, {0, 0, 0});
    add(hex, {1, 0, 0});
    add(box, {2, 0, 0}).texture = Sprite{image};
    add(box, {3, 0, 0}).texture = Sprite{image, {0, 0}, {0.5f, 0.5f}};
    add(box, {4, 0, 0});                      // joins the first
    add(box, {5, 0, 0}).texture = Sprite{image}; // joins the third
    queue.build(world, {0, 0, 0});
    // The four are plain box (two instances), plain hex, box with the full sprite (two) and box
    // with the quarter sprite, six instances in all.
    ASSERT_EQ(queue.batches().size(), 4u);
    std::size_t total = 0;
    for (const DrawBatch& b : queue.batches()) {
        total += b.instanceCount;
        EXPECT_FALSE(b.transparent);
        if (b.mesh == box && !b.texture) {
            EXPECT_EQ(b.instanceCount, 2u);
        }
        if (b.texture && b.uvMax == glm::vec2(1, 1)) {
            EXPECT_EQ(b.instanceCount, 2u);
        }
    }
    EXPECT_EQ(total, 6u);
    EXPECT_EQ(queue.opaqueBatchCount(), 4u);
}

TEST_F(RenderQueueTest, OnlyActiveEnabledRenderersWithAMeshAreDrawn) {
    add(box, {0, 0, 0});
    add(box, {1, 0, 0}).object().setActive(false);
    add(box, {2, 0, 0}).setEnabled(false);
    add(nullptr, {3, 0, 0});
    // The pointer is set but the mesh is empty, which must count the same as having no mesh.
    add(std::make_shared<Mesh>(), {4, 0, 0});
    SceneObject& hidden = world.createObject("hidden");
    add(box, {5, 0, 0}, glm::vec4(1.0f), &hidden);
    // The child's own active flag is untouched; it is left out because its parent is inactive.
    hidden.setActive(false);
    add(box, {6, 0, 0}).object().setLocalScale({0, 1, 1}); // flattened to nothing
    queue.build(world, {0, 0, 0});
    ASSERT_EQ(queue.instances().size(), 1u);
    EXPECT_FLOAT_EQ(queue.instances()[0].model[3].x, 0.0f);
}

TEST_F(RenderQueueTest, TransparentDrawsComeAfterOpaqueOnesFarthestFirst) {
    add(box, {0, 0, 3}, {1, 1, 1, 0.5f});
    add(box, {0, 0, 9}, {1, 1, 1, 0.5f});
    add(box, {0, 0, 1});
    MeshRenderer& blended = add(box, {0, 0, 6});
    blended.alphaBlend = true;   // opaque colour, but its texture's alpha must blend
    add(box, {0, 0, 2});
    queue.build(world, {0, 0, 0});
    // The two opaque boxes merge, but the three transparent ones stay single although they share a
    // mesh, since merging would give up their order by distance.
    ASSERT_EQ(queue.batches().size(), 4u);
    EXPECT_EQ(queue.opaqueBatchCount(), 1u);
    EXPECT_FALSE(queue.batches()[0].transparent);
    EXPECT_EQ(queue.batches()[0].instanceCount, 2u);
    const float expectedZ[] = {9, 6, 3};
    for (int i = 0; i < 3; ++i) {
        const DrawBatch& b = queue.batches()[1 + i];
        EXPECT_TRUE(b.transparent);
        EXPECT_EQ(b.instanceCount, 1u);
        EXPECT_FLOAT_EQ(queue.instances()[b.firstInstance].model[3].z, expectedZ[i]);
    }
}

// Black decals blend to the same picture in any order: they are drawn instanced, after the
// opaque batches and before the sorted transparent draws.
TEST_F(RenderQueueTest, DecalsThatBlendInAnyOrderBecomeOneTransparentBatch) {
    add(box, {0, 0, 9}, {1, 1, 1, 0.5f});
    // The decals lie at z 0 to 49, on both sides of the sorted draws at 9 and 20, so their place
    // in the batch list cannot come from distance.
    for (int i = 0; i < 50; ++i) {
        MeshRenderer& shadow = add(box, {0, 0, static_cast<float>(i)}, {0, 0, 0, 0.3f + 0.01f * static_cast<float>(i)});
        shadow.blendsInAnyOrder = true;
    }
    add(box, {0, 0, 20}, {1, 1, 1, 0.5f});
    add(box, {0, 0, 1});
    queue.build(world, {0, 0, 0});
    ASSERT_EQ(queue.batches().size(), 4u);
    EXPECT_FALSE(queue.batches()[0].transparent);
    const DrawBatch& decals = queue.batches()[1];
    EXPECT_TRUE(decals.transparent);
    EXPECT_EQ(decals.instanceCount, 50u);
    // Decal 7 has alpha 0.3 + 0.07 = 0.37, so scene order holds inside the batch.
    EXPECT_FLOAT_EQ(queue.instances()[decals.firstInstance + 7].colour.a, 0.37f); // each keeps its own darkness
    EXPECT_FLOAT_EQ(queue.instances()[queue.batches()[2].firstInstance].model[3].z, 20.0f);
    EXPECT_FLOAT_EQ(queue.instances()[queue.batches()[3].firstInstance].model[3].z, 9.0f);
}

// Opaque batches go nearest first, so that the depth test turns away what they hide before it is
// shaded; a batch goes by its nearest instance and keeps its instances in scene order.
TEST_F(RenderQueueTest, OpaqueBatchesAreDrawnNearestFirstByTheirNearestInstance) {
    auto ground = std::make_shared<Mesh>(makeBox({100, 1, 100}));
    add(ground, {0, -20, 30});                  // big and far: last
    add(hex, {0, 0, 12});
    add(box, {0, 0, 9});
    add(hex, {0, 0, 4});                        // the hexes' nearest: before the boxes
    add(box, {0, 0, 6});
    add(box, {0, 0, 2}, {1, 1, 1, 0.5f});       // transparent: after every opaque batch
    queue.build(world, {0, 0, 0});
    ASSERT_EQ(queue.opaqueBatchCount(), 3u);
    const auto& batches = queue.batches();
    EXPECT_EQ(batches[0].mesh, hex);
    EXPECT_EQ(batches[1].mesh, box);
    EXPECT_EQ(batches[2].mesh, ground);
    EXPECT_TRUE(batches[3].transparent);
    const auto z = [&](const DrawBatch& b, std::size_t i) { return queue.instances()[b.firstInstance + i].model[3].z; };
    ASSERT_EQ(batches[0].instanceCount, 2u);
    EXPECT_FLOAT_EQ(z(batches[0], 0), 12.0f); // scene order within the batch
    EXPECT_FLOAT_EQ(z(batches[0], 1), 4.0f);
    ASSERT_EQ(batches[1].instanceCount, 2u);
    EXPECT_FLOAT_EQ(z(batches[1], 0), 9.0f);
    EXPECT_FLOAT_EQ(z(batches[1], 1), 6.0f);
    // From the other side: the ground's middle is 22.4 away, the nearer hex 28, the nearer box 31.
    queue.build(world, {0, 0, 40});
    EXPECT_EQ(queue.batches()[0].mesh, ground);
    EXPECT_EQ(queue.batches()[1].mesh, hex);
    EXPECT_EQ(queue.batches()[2].mesh, box);
}

// What lies wholly nearer than the fog begins is batched apart and drawn without fog; a renderer
// reaching past that distance, by its bounds, keeps the fog.
TEST_F(RenderQueueTest, RenderersWhollyNearerThanTheFogAreBatchedApartAsFogFree) {
    struct Case { float z; float scale; bool fogFree; };
    const Case cases[] = {
        {5, 1, true},
        {9, 1, true},     // its far corner 9.87 away
        {9.5f, 1, false}, // its far corner 10.37 away: past the fog's start though its middle is not
        {5, 12, false},   // a huge one close by
        {30, 1, false},
    };
    for (const Case& c : cases) add(box, {0, 0, c.z}).object().setLocalScale(glm::vec3(c.scale));
    queue.build(world, {0, 0, 0}, nullptr, 10.0f);
    ASSERT_EQ(queue.instances().size(), std::size(cases));
    std::size_t fogFree = 0;
    for (const DrawBatch& b : queue.batches()) {
        for (std::size_t i = 0; i < b.instanceCount; ++i) {
            const glm::mat4& m = queue.instances()[b.firstInstance + i].model;
            const Case* c = nullptr;
            for (const Case& k : cases)
                if (m[3].z == k.z && m[0][0] == k.scale) c = &k;
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(b.fogFree, c->fogFree) << "at " << c->z << " scaled " << c->scale;
        }
        if (b.fogFree) ++fogFree;
    }
    EXPECT_EQ(fogFree, 1u); // the near ones share one batch
    EXPECT_EQ(queue.batches().size(), 2u);
    queue.build(world, {0, 0, 0});              // no fog distance given: nothing is fog-free
    for (const DrawBatch& b : queue.batches()) EXPECT_FALSE(b.fogFree);
}

TEST_F(RenderQueueTest, LowDetailMeshIsDrawnBeyondItsDistanceAndAnEmptyOneDrawsNothing) {
    MeshRenderer& r = add(box, {0, 0, 0});
    r.lowDetail = hex;
    r.lowDetailBeyond = 10;
    MeshRenderer& part = add(box, {1, 0, 0});
    part.lowDetail = std::make_shared<Mesh>();
    part.lowDetailBeyond = 12;
    struct Case { float eyeZ; std::size_t batches; std::shared_ptr<Mesh> first; };
    // At eye z -5 both renderers are near and share one box batch. At -11 the first is 11 away,
    // past 10, and turns to hex, while the second is about 11.05 away, short of 12, and stays a
    // box. At -30 the second has switched to its empty mesh, which leaves one hex.
    const Case cases[] = {{-5, 1, box}, {-11, 2, box}, {-30, 1, hex}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eyeZ);
        queue.build(world, {0, 0, c.eyeZ});
        ASSERT_EQ(queue.batches().size(), c.batches);
        std::size_t instances = 0;
        for (const DrawBatch& b : queue.batches()) instances += b.instanceCount;
        EXPECT_EQ(instances, c.eyeZ < -12 ? 1u : 2u);
        // Either end of the list is accepted, so the order of the two opaque batches is not fixed
        // here.
        EXPECT_TRUE(queue.batches()[0].mesh == c.first || queue.batches().back().mesh == c.first);
    }
}

TEST_F(RenderQueueTest, RenderersWhollyOutsideTheViewAreLeftOut) {
    const glm::mat4 view = glm::lookAt(glm::vec3(0, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
    const glm::mat4 vp = glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 100.0f) * view;
    add(box, {0, 0, 10});                            // ahead
    add(box, {0, 0, -10});                           // behind
    add(box, {30, 0, 10});                           // far off to the side
    // The half width of the view at depth z is z times tan 30°. At 10 that is about 5.77, so the
    // centre at 6.2 is outside, but the box's back corner at x 5.7 and z 10.5 is within 6.06. A
    // test of centres alone would wrongly drop it.
    add(box, {6.2f, 0, 10});                         // just off the edge, but its corner shows
    add(box, {0, 0, 150});                           // beyond the far plane
    add(box, {0, 0, 10}).object().setLocalScale({200, 1, 1}); // huge: reaches into the view
    queue.build(world, {0, 0, 0}, &vp);
    std::size_t drawn = 0;
    for (const DrawBatch& b : queue.batches()) drawn += b.instanceCount;
    EXPECT_EQ(drawn, 3u);
    EXPECT_EQ(queue.culledCount(), 3u);
    queue.build(world, {0, 0, 0});                   // no view: everything
    EXPECT_EQ(queue.culledCount(), 0u);
    EXPECT_EQ(queue.instances().size(), 6u);
}

TEST_F(RenderQueueTest, MirroredObjectsAreBatchedApartAndFlagged) {
    add(box, {0, 0, 0});
    add(box, {1, 0, 0}).object().setLocalScale({-1, 1, 1});
    queue.build(world, {0, 0, 0});
    ASSERT_EQ(queue.batches().size(), 2u);
    // A negative scale on one axis reverses the triangle winding, so the two cannot share a draw.
    // Only the difference is checked, so either may come first.
    EXPECT_NE(queue.batches()[0].mirrored, queue.batches()[1].mirrored);
}

TEST_F(RenderQueueTest, InstancesCarryTheWorldMatrixAndTheInverseTransposeForNormals) {
    SceneObject& parent = world.createObject("car");
    parent.setLocalPosition({10, 0, 0});
    parent.setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    // The scale must be uneven, because under a uniform one the model matrix would keep normals
    // perpendicular too and hide a missing inverse transpose.
    parent.setLocalScale({2, 1, 1});
    MeshRenderer& r = add(box, {0, 1, 0}, glm::vec4(1.0f), &parent);
    queue.build(world, {0, 0, 0});
    ASSERT_EQ(queue.instances().size(), 1u);
    const InstanceData& d = queue.instances()[0];
    const glm::mat4 expected = r.object().worldMatrix();
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(d.model[c][k], expected[c][k], 1e-5f);
    // A surface with normal n stays perpendicular to every tangent after the transform.
    const glm::mat3 normalMatrix(d.normal0, d.normal1, d.normal2);
    const glm::vec3 n = glm::normalize(glm::vec3(1, 1, 0)), tangent = glm::vec3(1, -1, 0);
    // Leaving out rotation and length, the normal (1, 1, 0) becomes (0.5, 1, 0) and the tangent
    // (2, -1, 0), whose dot product is 1 - 1 = 0. With the model matrix used for both it would be
    // 4 - 1 = 3.
    EXPECT_NEAR(glm::dot(normalMatrix * n, glm::mat3(d.model) * tangent), 0.0f, 1e-5f);
}

TEST_F(RenderQueueTest, SubtreeBuildTakesOnlyThatObjectsActiveParts) {
    SceneObject& car = world.createObject("car");
    add(box, {0, 0, 0}, glm::vec4(1.0f), &car);
    add(hex, {0, 1, 0}, glm::vec4(1.0f), &car).object().setActive(false);
    car.addComponent<MeshRenderer>(hex);
    add(box, {5, 0, 0}); // elsewhere in the world
    queue.build(car, {0, 0, -5});
    // The two are the active box child and the hex on the car itself, so the root of the subtree
    // counts as well as its children.
    EXPECT_EQ(queue.instances().size(), 2u);
}

} // namespace
} // namespace engine
