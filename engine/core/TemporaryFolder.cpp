/*
 * Makes a process-named folder on the first call of path(), remembers it for later calls, and
 * deletes it in the destructor only if this object created it.
 */
#include "engine/core/TemporaryFolder.h"

#include <atomic>
#include <system_error>

#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

const fs::path& TemporaryFolder::path() const {
    if (!m_path.empty()) return m_path;
    static std::atomic<unsigned long> count{0};
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    const std::string stem = m_prefix + "-" + std::to_string(::getpid()) + "-";
    // The counter is shared by all instances, so a taken name just moves on to the next number.
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_path = base / (stem + std::to_string(++count));
        if (fs::create_directory(m_path, ec)) {
            m_made = true;
            return m_path;
        }
        if (ec) break; // not a name taken: the folder cannot be made at all
    }
    return m_path;
}

TemporaryFolder::~TemporaryFolder() {
    if (!m_made) return;
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

} // namespace engine
