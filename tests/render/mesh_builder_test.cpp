// Mesh builders: counts, bounds, flat outward normals, and merging of parts.
#include <cmath>
#include <functional>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/VisibleMerge.h"

namespace engine {
namespace {

constexpr float Eps = 1e-4f;

struct ShapeCase {
    std::string name;
    std::function<Mesh()> build;
    std::size_t vertices, indices;
    glm::vec3 min, max;
    bool solid;  // closed and convex about its centre, so normals can be checked as outward
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

const float Sin60 = std::sqrt(3.0f) / 2.0f;

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTest, CountsAndBounds) {
    const ShapeCase& c = GetParam();
    const Mesh m = c.build();
    EXPECT_EQ(m.vertices.size(), c.vertices);
    EXPECT_EQ(m.indices.size(), c.indices);
    EXPECT_TRUE(m.valid());
    const Bounds b = m.bounds();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(b.min[i], c.min[i], Eps) << "axis " << i;
        EXPECT_NEAR(b.max[i], c.max[i], Eps) << "axis " << i;
    }
}

// Each triangle's winding, its vertices' normals and the outward direction all agree, and
// normals are unit: the renderer culls by winding and lights by normal, so any disagreement
// shows as a missing or black face.
TEST_P(ShapeTest, FlatUnitNormalsAgreeWithWindingAndPointOut) {
    const ShapeCase& c = GetParam();
    const Mesh m = c.build();
    const glm::vec3 centre = m.bounds().centre();
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const Vertex& a = m.vertices[m.indices[t]];
        const Vertex& b = m.vertices[m.indices[t + 1]];
        const Vertex& d = m.vertices[m.indices[t + 2]];
        const glm::vec3 face = glm::normalize(glm::cross(b.position - a.position, d.position - a.position));
        for (const Vertex* v : {&a, &b, &d}) {
            EXPECT_NEAR(glm::length(v->normal), 1.0f, Eps);
            EXPECT_GT(glm::dot(v->normal, face), 1.0f - Eps) << "triangle " << t / 3;
        }
        if (c.solid) {
            const glm::vec3 mid = (a.position + b.position + d.position) / 3.0f;
            EXPECT_GT(glm::dot(face, mid - centre), 0.0f) << "triangle " << t / 3 << " faces inwards";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Builders, ShapeTest,
    ::testing::Values(
        ShapeCase{"Box", [] { return makeBox({2, 4, 6}); }, 24, 36, {-1, -2, -3}, {1, 2, 3}, true},
        ShapeCase{"BoxNegativeSize", [] { return makeBox({-2, 4, -6}); }, 24, 36, {-1, -2, -3}, {1, 2, 3}, true},
        ShapeCase{"Cylinder8", [] { return makeCylinder(1, 2, 8); }, 8 * 4 + 2 * 9, 8 * 12, {-1, -1, -1}, {1, 1, 1}, true},
        ShapeCase{"CylinderTooFewSegments", [] { return makeCylinder(0.5f, 1, 1); }, 3 * 4 + 2 * 4, 3 * 12,
                  {-0.25f, -0.5f, -0.5f * Sin60}, {0.5f, 0.5f, 0.5f * Sin60}, true},
        ShapeCase{"HexPrism", [] { return makeHexPrism(1, 0.5f); }, 6 * 4 + 2 * 7, 6 * 12,
                  {-1, -0.25f, -Sin60}, {1, 0.25f, Sin60}, true},
        ShapeCase{"Quad", [] { return makeQuad({2, 4}); }, 4, 6, {-1, 0, -2}, {1, 0, 2}, false}),
    [](const auto& info) { return info.param.name; });

TEST(HexPrism, IsFlatTopWithCornersOnXAndSidesFacingZ) {
    const Mesh m = makeHexPrism(2, 1);
    bool cornerOnX = false, sideFacingZ = false;
    for (const Vertex& v : m.vertices) {
        if (std::fabs(v.position.x - 2) < Eps && std::fabs(v.position.z) < Eps) cornerOnX = true;
        if (glm::dot(v.normal, glm::vec3(0, 0, 1)) > 1 - Eps) sideFacingZ = true;
    }
    EXPECT_TRUE(cornerOnX);
    EXPECT_TRUE(sideFacingZ);
}

TEST(Quad, FacesUpWithImageUprightSeenFromAbove) {
    const Mesh m = makeQuad({1, 1});
    for (const Vertex& v : m.vertices) {
        EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
        // uv (0,0) is the image's top-left: the -x, +z corner.
        EXPECT_FLOAT_EQ(v.uv.x, v.position.x + 0.5f);
        EXPECT_FLOAT_EQ(v.uv.y, 0.5f - v.position.z);
    }
}

TEST(MeshIdentity, CopiesAreNewMeshesAndChangesBumpTheVersion) {
    Mesh a = makeBox({1, 1, 1});
    Mesh b = a;
    EXPECT_NE(a.id(), b.id());
    const auto v = a.version();
    a.vertices[0].position.x = 5;
    a.markChanged();
    EXPECT_GT(a.version(), v);
    Mesh moved = std::move(a);
    EXPECT_NE(moved.id(), a.id()); // the emptied source never shares the moved mesh's GPU copy
}

TEST(MeshIdentity, ValidityCatchesIndicesThatWouldReadPastTheVertices) {
    Mesh m = makeQuad({1, 1});
    EXPECT_TRUE(m.valid());
    m.indices.push_back(0); // not a whole triangle
    EXPECT_FALSE(m.valid());
    m.indices = {0, 1, 4};  // 4 vertices: index 4 is out of range
    EXPECT_FALSE(m.valid());
}

TEST(Merge, CombinesPartsWithTransformsAndColours) {
    const Mesh box = makeBox({1, 1, 1});
    const Mesh quad = makeQuad({1, 1});
    const glm::vec4 red{1, 0, 0, 1};
    const Mesh m = merge({{box, glm::translate(glm::mat4(1), {3, 0, 0}), red},
                          {quad, glm::mat4(1.0f), glm::vec4(1.0f)}});
    ASSERT_EQ(m.vertices.size(), 28u);
    ASSERT_EQ(m.indices.size(), 42u);
    EXPECT_TRUE(m.valid());
    // The second part's indices are offset past the first part's vertices.
    for (std::size_t i = 36; i < 42; ++i) EXPECT_GE(m.indices[i], 24u);
    EXPECT_EQ(m.vertices[0].colour, red);
    EXPECT_EQ(m.vertices[24].colour, glm::vec4(1.0f));
    const Bounds b = m.bounds();
    EXPECT_NEAR(b.max.x, 3.5f, Eps);
    EXPECT_NEAR(b.min.x, -0.5f, Eps);
}

// Scaled and mirrored parts: normals must stay unit, follow the surface (inverse transpose),
// and the winding must still agree with them.
TEST(Merge, ScaledAndMirroredPartsKeepOutwardFaces) {
    const Mesh hex = makeHexPrism(1, 1);
    struct Case { const char* name; glm::mat4 transform; };
    const Case cases[] = {
        {"stretched", glm::scale(glm::mat4(1), {4, 1, 0.5f})},
        {"mirrored", glm::scale(glm::mat4(1), {-1, 1, 1})},
        {"rotated mirrored", glm::rotate(glm::mat4(1), 0.7f, glm::vec3(0, 1, 0)) * glm::scale(glm::mat4(1), {1, -2, 1})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh m = merge({{hex, c.transform, glm::vec4(1.0f)}});
        for (std::size_t t = 0; t < m.indices.size(); t += 3) {
            const Vertex& a = m.vertices[m.indices[t]];
            const Vertex& b = m.vertices[m.indices[t + 1]];
            const Vertex& d = m.vertices[m.indices[t + 2]];
            const glm::vec3 face = glm::normalize(glm::cross(b.position - a.position, d.position - a.position));
            EXPECT_NEAR(glm::length(a.normal), 1.0f, Eps);
            EXPECT_GT(glm::dot(a.normal, face), 1.0f - Eps) << "triangle " << t / 3;
            EXPECT_GT(glm::dot(face, (a.position + b.position + d.position) / 3.0f), 0.0f) << "triangle " << t / 3;
        }
    }
}

TEST(Merge, SkipsABrokenPart) {
    const Mesh good = makeBox({1, 1, 1});
    Mesh broken = makeQuad({1, 1});
    broken.indices = {0, 1, 9};
    const Mesh m = merge({{broken, glm::mat4(1.0f), glm::vec4(1.0f)}, {good, glm::mat4(1.0f), glm::vec4(1.0f)}});
    EXPECT_TRUE(m.valid());
    EXPECT_EQ(m.indices.size(), 36u);
}

// Sharing vertices keeps every triangle (same corners, same winding) and puts the face's normal
// on its last vertex, which is the one the shaders read; uv-less corners of neighbouring faces
// share one vertex.
TEST(ShareVertices, KeepsTrianglesAndWindingAndPutsEachNormalOnTheLastVertex) {
    Mesh parts = merge({{makeBox({1, 1, 1}), glm::mat4(1.0f), glm::vec4(1.0f)},
                        {makeCylinder(0.3f, 2, 8), glm::translate(glm::mat4(1), {0, 1, 0}), {1, 0, 0, 1}},
                        {makeHexPrism(1, 1), glm::scale(glm::mat4(1), {-1, 1, 1}), glm::vec4(1.0f)}});
    for (auto& v : parts.vertices) v.uv = glm::vec2(0.0f);
    const Mesh shared = shareVertices(parts);
    ASSERT_TRUE(shared.valid());
    ASSERT_EQ(shared.indices.size(), parts.indices.size());
    EXPECT_LT(shared.vertices.size(), parts.vertices.size() * 2 / 3);
    for (std::size_t t = 0; t < parts.indices.size(); t += 3) {
        SCOPED_TRACE("triangle " + std::to_string(t / 3));
        const Vertex* in[3] = {&parts.vertices[parts.indices[t]], &parts.vertices[parts.indices[t + 1]],
                               &parts.vertices[parts.indices[t + 2]]};
        const Vertex* out[3] = {&shared.vertices[shared.indices[t]], &shared.vertices[shared.indices[t + 1]],
                                &shared.vertices[shared.indices[t + 2]]};
        // The same corners in the same cyclic order: a rotation of the input triangle.
        int turn = -1;
        for (int r = 0; r < 3; ++r)
            if (out[0]->position == in[r]->position && out[1]->position == in[(r + 1) % 3]->position &&
                out[2]->position == in[(r + 2) % 3]->position)
                turn = r;
        ASSERT_GE(turn, 0);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(out[k]->colour, in[(turn + k) % 3]->colour);
        EXPECT_GT(glm::dot(out[2]->normal, in[0]->normal), 1.0f - Eps);
    }
    // A lone box: its 8 corners serve all 6 faces (each face's two triangles end on one corner).
    Mesh box = makeBox({1, 2, 3});
    for (auto& v : box.vertices) v.uv = glm::vec2(0.0f);
    EXPECT_EQ(shareVertices(box).vertices.size(), 8u);
}

// A triangle whose last corner already carries another face's normal turns to a corner that has
// no vertex yet (it needs one anyway) rather than adding a second vertex at the shared one.
TEST(ShareVertices, CarriesTheNormalOnACornerThatIsNewRatherThanAddOne) {
    Mesh m;
    const glm::vec3 front{0, 0, 1}, side{1, 0, 0};
    // (0,1,0) is the first triangle's last corner and the second's last corner too.
    for (const glm::vec3& p : {glm::vec3(0, 0, 0), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)})
        m.vertices.push_back({p, front, glm::vec4(1.0f), glm::vec2(0.0f)});
    for (const glm::vec3& p : {glm::vec3(0, 0, -1), glm::vec3(0, 1, -1), glm::vec3(0, 1, 0)})
        m.vertices.push_back({p, side, glm::vec4(1.0f), glm::vec2(0.0f)});
    m.indices = {0, 1, 2, 3, 4, 5};
    const Mesh shared = shareVertices(m);
    ASSERT_TRUE(shared.valid());
    EXPECT_EQ(shared.vertices.size(), 5u) << "five corners, five vertices";
    EXPECT_GT(glm::dot(shared.vertices[shared.indices[2]].normal, front), 1.0f - Eps);
    EXPECT_GT(glm::dot(shared.vertices[shared.indices[5]].normal, side), 1.0f - Eps);
}

TEST(ShareVertices, KeepsUvsAndColoursApartAndPassesABrokenMeshThrough) {
    // With their uvs, a box's faces share only the corners whose uvs happen to agree.
    const Mesh textured = shareVertices(makeBox({1, 1, 1}));
    EXPECT_GT(textured.vertices.size(), 8u);
    const Mesh box = makeBox({1, 1, 1});
    for (const Vertex& v : textured.vertices) {
        bool found = false;
        for (const Vertex& w : box.vertices) found = found || (w.position == v.position && w.uv == v.uv);
        EXPECT_TRUE(found);
    }
    Mesh broken = makeQuad({1, 1});
    broken.indices = {0, 1, 9};
    EXPECT_EQ(shareVertices(broken).indices, broken.indices);
}

// Faces buried in another solid part, or pressed against one, are left out; faces flush with a
// solid's face looking the same way, and every face of a part that is not solid, stay.
TEST(MergeVisible, LeavesOutFacesInsideOtherSolidsOnly) {
    const Mesh big = makeBox({2, 2, 2}), small = makeBox({1, 1, 1});
    const glm::mat4 id(1.0f);
    struct Case { const char* name; glm::mat4 smallAt; bool smallSolid; std::size_t triangles; };
    const Case cases[] = {
        {"buried", id, true, 12},                                               // the small box vanishes
        {"standing on top", glm::translate(id, {0, 1.5f, 0}), true, 22},       // its bottom lies on the big top
        {"sticking out", glm::translate(id, {0, 1.2f, 0}), true, 22},          // its bottom is buried
        {"apart", glm::translate(id, {5, 0, 0}), true, 24},
        {"flush side", glm::translate(id, {0.5f, 0, 0}), true, 14},           // only its +x face, flush, stays
        {"not solid", id, false, 12},                                           // buried, still hides nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh m = mergeVisible({{big, id, glm::vec4(1.0f)}, {small, c.smallAt, glm::vec4(1.0f)}}, {true, c.smallSolid});
        EXPECT_TRUE(m.valid());
        EXPECT_EQ(m.triangleCount(), c.triangles);
    }
}

TEST(SeenFromAbove, DropsFacesLookingDownAndTinyOnes) {
    Mesh m = merge({{makeBox({1, 1, 1}), glm::mat4(1.0f), glm::vec4(1.0f)},
                    {makeBox({0.01f, 0.01f, 0.01f}), glm::translate(glm::mat4(1), {3, 0, 0}), glm::vec4(1.0f)}});
    const Mesh far = seenFromAbove(m, -0.85f, 1e-4f);
    EXPECT_EQ(far.triangleCount(), 10u);   // the big box without its bottom; the tiny box gone
    for (const Vertex& v : far.vertices) EXPECT_GT(v.position.x, -1.0f);
    EXPECT_LT(far.vertices.size(), m.vertices.size());
}

TEST(SeenFromAbove, DropsSliversNarrowerThanTheWidthGiven) {
    // A strip 0.008 high: its top is wide enough, its sides are slivers.
    const Mesh strip = makeBox({0.4f, 0.008f, 0.06f});
    struct Case { float minWidth; std::size_t triangles; };
    for (const Case c : {Case{0.0f, 10u}, Case{0.005f, 10u}, Case{0.01f, 2u}}) {
        const Mesh far = seenFromAbove(strip, -0.85f, 1e-6f, c.minWidth);
        EXPECT_TRUE(far.valid());
        EXPECT_EQ(far.triangleCount(), c.triangles) << "min width " << c.minWidth;
    }
}

TEST(KeptTriangles, KeepsTheChosenTrianglesAndOnlyTheirVertices) {
    const Mesh two = merge({{makeBox({1, 1, 1}), glm::mat4(1.0f), glm::vec4(1.0f)},
                            {makeBox({1, 1, 1}), glm::translate(glm::mat4(1), {5, 0, 0}), glm::vec4(1.0f)}});
    const Mesh first = keptTriangles(two, [&](std::size_t t) { return two.vertices[two.indices[t]].position.x < 2; });
    EXPECT_TRUE(first.valid());
    EXPECT_EQ(first.triangleCount(), 12u);
    EXPECT_EQ(first.vertices.size(), 24u);
    EXPECT_EQ(keptTriangles(two, [](std::size_t) { return false; }).triangleCount(), 0u);
}

TEST(SplitOverGround, EveryTriangleLandsInExactlyOnePiece) {
    std::vector<MeshPart> parts;
    const Mesh box = makeBox({1, 1, 1});
    for (int x = 0; x < 6; ++x)
        for (int z = 0; z < 6; ++z) parts.push_back({box, glm::translate(glm::mat4(1), {x * 3.0f, 0, z * 3.0f}), glm::vec4(1.0f)});
    const Mesh all = merge(parts);
    const auto pieces = splitOverGround(all, 3);
    ASSERT_EQ(pieces.size(), 9u);
    std::size_t triangles = 0;
    for (const Mesh& p : pieces) {
        EXPECT_TRUE(p.valid());
        EXPECT_EQ(p.triangleCount(), 4u * 12u);  // 2 x 2 boxes a piece
        triangles += p.triangleCount();
    }
    EXPECT_EQ(triangles, all.triangleCount());
}

} // namespace
} // namespace engine
