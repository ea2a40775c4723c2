#pragma once
// PNG files of images (screen captures, debug dumps).
#include <filesystem>

#include "engine/render/Image.h"

namespace engine {

class Log;

// Writes the image as an RGBA PNG, creating the folder if needed; false (and a log line) when
// the image is empty or inconsistent or the file cannot be written.
bool writePng(const Image& image, const std::filesystem::path& path, Log& log);

} // namespace engine
