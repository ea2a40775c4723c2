#pragma once
// One game per data folder: an advisory lock (flock) on "quorvane.lock" in the folder, held for
// as long as the game runs and let go by the system when the process ends, however it ends. A
// second game on the same folder finds it held; it must not save there, since each game saves
// its whole state and the last to save would undo what the other earned.
#include <filesystem>
#include <string>

namespace engine {

class DataFolderLock {
public:
    static constexpr const char* kFileName = "quorvane.lock";

    // Takes the folder's lock without waiting. A folder whose lock cannot be taken for another
    // reason than another holder (it cannot be created: a read-only folder) counts as owned: there
    // is no one to share it with, and the saves themselves will fail and say so.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // False when another process holds the folder.
    bool owned() const { return m_owned; }
    // Why the lock could not be taken at all (empty when it was, or when another holds it).
    const std::string& problem() const { return m_problem; }

private:
    int m_fd = -1;
    bool m_owned = true;
    std::string m_problem;
};

} // namespace engine
