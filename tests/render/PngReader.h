#pragma once
// Test helper: reads a PNG back into an Image.
#include <filesystem>
#include <optional>

#include "engine/render/Image.h"

namespace engine::test {

// The file's pixels as RGBA, rows top to bottom; nullopt when it cannot be read.
std::optional<Image> readPng(const std::filesystem::path& file);

} // namespace engine::test
