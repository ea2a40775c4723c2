/*
 * Works through the names one at a time: the packed size decides whether a file is read at all,
 * and a file that fails is logged and left out of the count while the loop goes on.
 */
#include "engine/core/PackedFiles.h"

#include <system_error>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"

namespace engine {

int unpackFiles(PackedFileSource& source, const std::vector<std::string>& names, const std::filesystem::path& folder,
                Log& log) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    int available = 0;
    for (const std::string& name : names) {
        const auto target = folder / name;
        const auto packed = source.size(name);
        if (!packed) {
            log.warning("Packed files: the package has no " + name);
            continue;
        }
        // A missing target sets ec, which leads on to the copy; success clears what an earlier
        // call left there.
        const auto present = std::filesystem::file_size(target, ec);
        if (!ec && present == *packed) {
            ++available;
            continue;
        }
        std::string bytes, error;
        if (!source.read(name, bytes) || bytes.size() != *packed) {
            log.warning("Packed files: " + name + " cannot be read from the package");
            continue;
        }
        if (!writeFileAtomically(target, bytes, error)) {
            log.warning("Packed files: " + error);
            continue;
        }
        // The write succeeded, so text here is only a warning and the file still counts.
        if (!error.empty()) log.warning("Packed files: " + error);
        ++available;
    }
    return available;
}

} // namespace engine
