#pragma once
// Building blocks for the game's low-poly models: extra shapes beyond the engine's box and
// prisms, and a parts list that merges many coloured, placed shapes into one mesh (one draw per
// model, with the colours carried by the vertices).
#include <deque>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/SolidSet.h"

namespace game::content {

using MeshPtr = std::shared_ptr<engine::Mesh>;

// Along which local axis a round shape (cylinder, cone) runs.
enum class Axis { X, Y, Z };

// A box whose top face is smaller than its bottom and may sit shifted along z: cabins with
// sloped windscreens, hoods, wedges. Sizes are x by z; y runs from -height/2 to +height/2.
engine::Mesh makeTaperedBox(glm::vec2 bottom, glm::vec2 top, float height, float topShiftZ = 0.0f);
// A prism about y whose side radius goes from `bottomRadius` to `topRadius` (0 makes a cone).
engine::Mesh makeFrustum(float bottomRadius, float topRadius, float height, int segments);
// A low-poly ball: an icosahedron with corners at the given radius (20 flat faces).
engine::Mesh makeBall(float radius);
// A flat slab in the xz plane from an outline that every point of it sees from the origin (a
// star, a blade), from -height/2 to +height/2.
engine::Mesh makeExtrusion(const std::vector<glm::vec2>& outlineXZ, float height);

// Place, turn and size of a part: translate(centre) * rotate(euler degrees, z then x then y) * scale.
glm::mat4 placement(const glm::vec3& centre, const glm::vec3& eulerDegrees = glm::vec3(0.0f),
                    const glm::vec3& scale = glm::vec3(1.0f));

// A list of coloured parts merged into one mesh. Unit shapes are shared for the whole process;
// shapes made for one list are kept by it until it is baked.
// The closed solids a mesh made by PartList::bakeKeepingSolids is built of, in its frame; null
// for any other mesh.
const engine::SolidSet* keptSolids(const engine::Mesh& mesh);

class PartList {
public:
    PartList() = default;
    PartList(const PartList&) = delete;
    PartList& operator=(const PartList&) = delete;

    // Every later part is placed inside this frame (model space of a sub-assembly).
    void setFrame(const glm::mat4& frame) { m_frame = frame; }
    const glm::mat4& frame() const { return m_frame; }

    // A box of this full size.
    PartList& box(const glm::vec3& size, const glm::vec3& centre, const glm::vec4& colour,
                  const glm::vec3& euler = glm::vec3(0.0f));
    // A unit box placed (and sized) by any transform: twisted stripes, leaning boards.
    PartList& box(const glm::mat4& transform, const glm::vec4& colour);
    // A tapered box (see makeTaperedBox).
    PartList& taper(glm::vec2 bottom, glm::vec2 top, float height, const glm::vec3& centre, const glm::vec4& colour,
                    float topShiftZ = 0.0f, const glm::vec3& euler = glm::vec3(0.0f));
    // A cylinder of this radius and length along the axis.
    PartList& cylinder(float radius, float length, const glm::vec3& centre, const glm::vec4& colour,
                       Axis axis = Axis::Y, int segments = 8, const glm::vec3& euler = glm::vec3(0.0f));
    // A cone or frustum along +axis: base radius at -length/2, top radius at +length/2.
    PartList& frustum(float baseRadius, float topRadius, float length, const glm::vec3& centre,
                      const glm::vec4& colour, Axis axis = Axis::Y, int segments = 8,
                      const glm::vec3& euler = glm::vec3(0.0f));
    // A ball of these radii (an ellipsoid when they differ).
    PartList& ball(const glm::vec3& radii, const glm::vec3& centre, const glm::vec4& colour,
                   const glm::vec3& euler = glm::vec3(0.0f));
    // A hexagonal prism about y (corners on x).
    PartList& hex(float radius, float height, const glm::vec3& centre, const glm::vec4& colour,
                  const glm::vec3& euler = glm::vec3(0.0f));
    // Any mesh, kept by the list, placed by the transform.
    PartList& mesh(engine::Mesh shape, const glm::mat4& transform, const glm::vec4& colour);
    // A closed convex mesh, kept by the list: like `mesh`, and it hides the faces inside it.
    PartList& solid(engine::Mesh shape, const glm::mat4& transform, const glm::vec4& colour);

    bool empty() const { return m_parts.empty(); }
    // The merged mesh, positions as designed: indexed with shared vertices, untextured (uv 0),
    // without the faces buried in or pressed against the other shapes (every shape but `mesh`).
    MeshPtr bake() const;
    // Like bake(), and the mesh's closed solids (every shape but `mesh`) are kept with it, for
    // keptSolids(): a model drawn from afar as one mesh with the parts riding in it leaves out
    // what those solids enclose (the figures in a closed cabin).
    MeshPtr bakeKeepingSolids() const;
    // The merged mesh moved so that its bounds are centred on its origin; `designCentre` gets
    // where that centre was in the design's frame (place the object there).
    MeshPtr bakeCentred(glm::vec3& designCentre) const;

private:
    PartList& add(const engine::Mesh& shape, const glm::mat4& transform, const glm::vec4& colour, bool solid = true);

    glm::mat4 m_frame{1.0f};
    std::deque<engine::Mesh> m_owned;  // a deque: growing it never moves the meshes parts point at
    std::vector<engine::MeshPart> m_parts;
    std::vector<bool> m_solid;  // per part: a closed convex shape, which hides what lies inside it
};

} // namespace game::content
