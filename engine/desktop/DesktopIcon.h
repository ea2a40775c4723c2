#pragma once
// The window icon, drawn in code so that the desktop build needs no image file for it.
#include <cstdint>
#include <vector>

namespace engine {

// A size x size RGBA8 picture (rows top to bottom): a rounded arena tile with a short chain of
// cars on it. Sizes below 8 are raised to 8.
std::vector<std::uint8_t> drawDefaultIcon(int size);

} // namespace engine
