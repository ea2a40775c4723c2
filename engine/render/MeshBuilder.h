#pragma once
// Builders for the low-poly shapes the game is made of. Every shape is centred on the origin
// and flat shaded (see Mesh.h).
#include <functional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Mesh.h"

namespace engine {

// A box of the given full size (negative sizes are taken as positive). 24 vertices, 12
// triangles; each face's uv spans 0..1.
Mesh makeBox(const glm::vec3& size);

// A cylinder about the y axis, from -height/2 to +height/2, with flat side faces. Fewer than 3
// segments are taken as 3. The first corner lies on +x.
Mesh makeCylinder(float radius, float height, int segments);

// A hexagonal prism about the y axis, from -height/2 to +height/2. Flat-top seen from above:
// corners lie on the x axis (at +-radius) and two flat sides face +z and -z. radius is the
// centre-to-corner distance.
Mesh makeHexPrism(float radius, float height);

// A flat quad in the xz plane facing +y: size.x along x, size.y along z. uv (0,0) at the
// (-x, +z) corner and (1,1) at (+x, -z), so an image lies on it upright seen from above with +z
// up the screen.
Mesh makeQuad(const glm::vec2& size);

// One part of a merged model: a mesh placed by a local transform and tinted by a colour.
struct MeshPart {
    const Mesh& mesh;
    glm::mat4 transform{1.0f};
    glm::vec4 colour{1.0f};
};

// Builds one mesh from parts: positions and normals are transformed (normals by the inverse
// transpose, so scaled parts stay correctly lit), vertex colours multiplied by the part colour,
// and the winding of mirrored parts reversed so faces keep pointing outwards.
Mesh merge(const std::vector<MeshPart>& parts);

// The same triangles, indexed, with one vertex wherever corners agree on position, colour and
// uv. Renderers read a triangle's normal from its last vertex without interpolating it (GLSL
// `flat`), so each triangle is turned, keeping its winding, until its last vertex carries its
// normal (the input's normal at that corner); only where no shared vertex can does the
// triangle get a vertex of its own. Faces stay flat shaded with about half the vertices.
Mesh shareVertices(const Mesh& mesh);

// The triangles of a mesh that can be seen from above it, for drawing it far away: without the
// faces whose normal points down more steeply than -downY (y below it), which a camera looking
// down on the upright object never sees from the front, without those smaller than minArea and
// without slivers narrower than minWidth (twice the area over the longest side: thin strips
// that cover less than a pixel from afar).
Mesh seenFromAbove(const Mesh& mesh, float downY, float minArea, float minWidth = 0.0f);

// The triangles t (index of the first corner in mesh.indices) for which keep(t) holds, with
// only the vertices they use.
Mesh keptTriangles(const Mesh& mesh, const std::function<bool(std::size_t)>& keep);

// Splits a big mesh into up to n x n pieces by where its triangles lie over x and z, so that a
// renderer can leave out the pieces outside its view. Empty pieces are left out.
std::vector<Mesh> splitOverGround(const Mesh& mesh, int n);

} // namespace engine
