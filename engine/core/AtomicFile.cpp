#include "engine/core/AtomicFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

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
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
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

fs::path temporaryPathOf(const fs::path& file) {
    static std::atomic<unsigned long> count{0};
    const std::string suffix = ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++count);
    return withSuffix(file, suffix.c_str());
}

bool isTemporaryOf(const fs::path& candidate, const fs::path& file) {
    const std::string name = candidate.filename().string(), base = file.filename().string() + ".tmp";
    if (name.compare(0, base.size(), base) != 0) return false;
    return name.size() == base.size() || name[base.size()] == '-';
}

std::vector<fs::path> temporariesOf(const fs::path& file) {
    std::vector<std::pair<fs::file_time_type, fs::path>> found;
    std::error_code ec;
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!isTemporaryOf(it->path(), file)) continue;
        std::error_code timeError;
        const auto when = fs::last_write_time(it->path(), timeError);
        if (!timeError) found.emplace_back(when, file.parent_path() / it->path().filename());
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first != b.first ? a.first > b.first : a.second > b.second; });
    std::vector<fs::path> out;
    for (auto& f : found) out.push_back(std::move(f.second));
    return out;
}

int removeLeftTemporaries(const fs::path& folder) {
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const auto at = name.rfind(".tmp");
        if (at == std::string::npos || at == 0) continue;
        if (!isTemporaryOf(it->path(), folder / name.substr(0, at))) continue;
        std::error_code ignored;
        if (it->is_regular_file(ignored) && fs::remove(it->path(), ignored)) ++removed;
    }
    return removed;
}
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

    // A folder, a device or a pipe under the name is not the game's file: renaming over it
    // would replace it (or, for a device, write the picture where the device was).
    if (const auto type = fs::status(file, ec).type(); type != fs::file_type::not_found && type != fs::file_type::regular) {
        error = "cannot replace " + file.string() + ": it is not a regular file";
        return false;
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
    bool keep = options.keepBackup && fs::exists(file, ec);
    if (keep) {
        fs::rename(file, backup, ec);
        // Gone meanwhile: another writer made it its backup an instant ago.
        if (ec == std::errc::no_such_file_or_directory) {
            keep = false;
            ec.clear();
        }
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
