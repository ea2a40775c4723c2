#include "engine/core/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string errnoText(int e) { return std::strerror(e); }

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Writes the whole text to a new file and makes it durable before returning.
bool writeDurably(const fs::path& file, std::string_view bytes, const AtomicWriteOptions& options,
                  std::string& error) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + file.string() + ": " + errnoText(errno);
        return false;
    }
    bool ok = options.writeBytes ? options.writeBytes(fd, bytes) : writeAll(fd, bytes);
    if (!ok) error = "cannot write " + file.string() + ": " + errnoText(errno);
    if (ok && ::fsync(fd) != 0) {
        error = "cannot sync " + file.string() + ": " + errnoText(errno);
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = "cannot close " + file.string() + ": " + errnoText(errno);
        ok = false;
    }
    return ok;
}

fs::path withSuffix(fs::path p, const char* suffix) {
    p += suffix;
    return p;
}

} // namespace

fs::path temporaryPathOf(const fs::path& file) { return withSuffix(file, ".tmp"); }
fs::path backupPathOf(const fs::path& file) { return withSuffix(file, ".bak"); }

namespace {
std::atomic<std::uint64_t> g_completedWrites{0};
} // namespace

bool syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool writeFileAtomically(const fs::path& file, std::string_view bytes, std::string& error,
                         const AtomicWriteOptions& options) {
    std::error_code ec;
    const fs::path folder = file.parent_path();
    if (!folder.empty()) {
        fs::create_directories(folder, ec);
        if (ec) {
            error = "cannot create " + folder.string() + ": " + ec.message();
            return false;
        }
    }

    const fs::path temp = temporaryPathOf(file);
    if (!writeDurably(temp, bytes, options, error)) {
        std::error_code ignored;
        if (fs::is_regular_file(temp, ignored)) fs::remove(temp, ignored);
        return false;
    }

    // Renaming keeps a complete file at every instant: the old one until it becomes the backup,
    // the backup (and the complete temporary file) until the new one takes the name.
    const fs::path backup = backupPathOf(file);
    const bool keep = options.keepBackup && fs::exists(file, ec);
    if (keep) {
        fs::rename(file, backup, ec);
        if (ec) {
            error = "cannot keep the backup " + backup.string() + ": " + ec.message();
            std::error_code ignored;
            fs::remove(temp, ignored);
            return false;
        }
    }
    fs::rename(temp, file, ec);
    if (ec) {
        error = "cannot replace " + file.string() + ": " + ec.message();
        std::error_code ignored;
        if (keep) fs::rename(backup, file, ignored); // put the previous file back
        fs::remove(temp, ignored);
        return false;
    }
    if (!syncFolder(folder)) {
        // The file is complete either way; only the rename may not have reached the disk yet.
        error = "wrote " + file.string() + " but could not sync its folder: " + errnoText(errno);
    }
    g_completedWrites.fetch_add(1, std::memory_order_relaxed);
    return true;
}

std::uint64_t completedAtomicWrites() { return g_completedWrites.load(std::memory_order_relaxed); }

} // namespace engine
