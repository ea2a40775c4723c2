#pragma once
// The one way the game writes a file: the bytes go to a temporary file of this write's own
// ("<name>.tmp-<process>-<count>") in the same folder, are flushed and synced, the previous file
// optionally becomes "<name>.bak", the temporary file is renamed over the name, and the folder is
// synced. A crash, a full disk or a write error at any moment leaves either the old or the new
// file complete under the name (or, between the two renames, the new one complete as the
// temporary file and the old one as "<name>.bak"). Two writers never share a temporary file.
// Only regular files are written: a folder, a device or a pipe at the name is left alone.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AtomicWriteOptions {
    // Keep the file being replaced as "<name>.bak".
    bool keepBackup = false;
    // Writes all the bytes to the open descriptor; false with errno set on failure. Empty: write(2)
    // until done. Tests put a failing one here to stand in for a full disk or an I/O error.
    std::function<bool(int fd, std::string_view bytes)> writeBytes;
};

// Writes `bytes` as `file`; false with the reason (naming the file and the system's error text) in
// `error`. On failure the file under the name is the one that was there before. True with a
// non-empty `error` is a warning: the file is in place but its folder could not be synced.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string& error,
                         const AtomicWriteOptions& options = {});

// A temporary name no other write of any process uses: "<name>.tmp-<process id>-<count>".
std::filesystem::path temporaryPathOf(const std::filesystem::path& file);
// Whether `candidate` is a temporary file of `file`, of any writer: "<name>.tmp" (as older
// versions of the game named it) or "<name>.tmp-...".
bool isTemporaryOf(const std::filesystem::path& candidate, const std::filesystem::path& file);
// The temporary files of `file` that exist, newest first (by modification time).
std::vector<std::filesystem::path> temporariesOf(const std::filesystem::path& file);
// Removes the temporary files of every file in the folder that crashed writes left behind; only
// for the one process that owns the folder, at start. The number removed.
int removeLeftTemporaries(const std::filesystem::path& folder);
std::filesystem::path backupPathOf(const std::filesystem::path& file);

// Files the process has written in full so far. A platform whose files live in memory until it
// copies them out (a browser's data folder) copies them when this count moves.
std::uint64_t completedAtomicWrites();

// Makes renames in a folder durable; false when the folder cannot be synced.
bool syncFolder(const std::filesystem::path& folder);

} // namespace engine
