#pragma once
// Finding the game's default fonts on the device.
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

class Log;

// The folders searched, in order: the one named by QUORVANE_FONT_DIR (when set), then the
// system and user font folders.
std::vector<std::filesystem::path> fontSearchFolders();
// The first file of this name in the folders: directly inside each one, else anywhere below it.
std::optional<std::filesystem::path> findFontFile(std::string_view fileName,
                                                  const std::vector<std::filesystem::path>& folders);
// The default stack's files that exist, in stack order: DejaVu Sans Bold; Noto Sans CJK Bold,
// else Droid Sans Fallback (ideographs and kana); Nanum Gothic Bold (Hangul, which the Droid
// fallback lacks). One log line for each that is not found.
std::vector<std::filesystem::path> findDefaultFonts(Log& log);
// The same, searching only these folders.
std::vector<std::filesystem::path> findDefaultFonts(Log& log, const std::vector<std::filesystem::path>& folders);

} // namespace engine
