#pragma once
// Merging parts without the faces nobody can see: a triangle that lies inside another part which
// is a closed convex solid (a face buried in a bigger part, or where two parts touch) is never
// on the model's surface, from any side, so it is left out. Only the triangles change; what is
// drawn looks the same.
#include <vector>

#include "engine/render/MeshBuilder.h"

namespace engine {

// Like merge(parts), leaving out each triangle of a part that lies wholly inside another part
// marked in `solid` (same length as parts; closed convex shapes only: boxes, prisms, cones,
// balls). A triangle on a solid's face that points the same way is kept, so two flush faces
// never both vanish. Vertices that no kept triangle uses are dropped.
Mesh mergeVisible(const std::vector<MeshPart>& parts, const std::vector<bool>& solid);

} // namespace engine
