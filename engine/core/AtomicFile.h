#pragma once
// Writing a whole file so that a crash or a full disk never leaves half of it: the bytes go to
// "<name>.tmp" in the same folder, are flushed and synced, the temporary file is renamed over
// the name, and the folder is synced.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Writes `bytes` as `file` (creating its folder); false with the reason, naming the file and
// the system's error text, in `error`. On failure the file under the name is the old one.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string& error);

} // namespace engine
