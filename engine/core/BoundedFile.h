#pragma once
// A file from outside (a replay, an imported save) read in one bounded read: only a regular file,
// never more than `maxBytes` plus one, so a folder, a pipe, a device or a huge file is refused
// with its reason instead of hanging the game or exhausting its memory.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct BoundedFile {
    enum class Result { Ok, CannotOpen, NotRegular, TooLarge, CannotRead };
    Result result = Result::CannotOpen;
    std::vector<unsigned char> bytes;
    std::string why; // the system's words for CannotOpen and CannotRead
};

BoundedFile readBoundedFile(const std::filesystem::path& file, std::size_t maxBytes);

} // namespace engine
