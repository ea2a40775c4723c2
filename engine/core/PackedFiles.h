#pragma once
// Files a package carries (a phone app's assets) copied out into a folder where the code that
// reads files finds them: each once, and an existing copy of the same size is kept without
// reading the packed one at all (the fonts are megabytes; a start must not read them each time).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Log;

// Where the packed files come from.
class PackedFileSource {
public:
    virtual ~PackedFileSource() = default;
    // The file's size without reading it; none when the package does not have it.
    virtual std::optional<std::uint64_t> size(const std::string& name) = 0;
    // The whole file; false when it cannot be read.
    virtual bool read(const std::string& name, std::string& bytes) = 0;
};

// Copies every named file of the source into the folder (made when missing) unless a file of
// the same size is there already; each copy is written atomically. Returns how many of the
// files the folder holds afterwards; a file missing from the package or not written is logged.
int unpackFiles(PackedFileSource& source, const std::vector<std::string>& names, const std::filesystem::path& folder,
                Log& log);

} // namespace engine
