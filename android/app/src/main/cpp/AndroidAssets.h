#pragma once
// Files the game reads from disk that the APK carries as assets (the fonts).
#include <filesystem>

namespace engine { class Log; }

namespace quorvane_android {

// Copies the fonts from the APK's assets/fonts into the folder (once; an existing copy of the
// same size is kept without reading the packed one) and points the font search at it. False, logged, when none could be had.
bool unpackFonts(const std::filesystem::path& folder, engine::Log& log);

} // namespace quorvane_android
