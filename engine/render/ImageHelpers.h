#pragma once
// Helpers shared by the backends for the pictures they produce.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

class Log;

// The largest side of an image a renderer makes on request.
constexpr int MaxImageSide = 4096;

// The size to use for an asked image: non-positive sides give 0 x 0, sides above maxSide are
// cut to it; either logs one line.
glm::ivec2 checkedImageSize(Log& log, int width, int height, int maxSide);

// A colour 0..1 (clamped) as RGBA8.
glm::u8vec4 toRgba8(const glm::vec4& colour);

} // namespace engine
