#pragma once
// A folder of one owner's own under the system's temporary folder
// ("<prefix>-<process id>-<count>"), made when first asked for and removed, with all it holds,
// when the owner goes. For files a run must keep somewhere but leave nowhere: the data of a
// world no platform gave a folder, the files of a game that does not own its data folder.
#include <filesystem>
#include <string>

namespace engine {

class TemporaryFolder {
public:
    explicit TemporaryFolder(std::string prefix) : m_prefix(std::move(prefix)) {}
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // The folder, made now if this is the first ask. A name that is taken (a folder an earlier
    // process of the same id left) is passed over, never emptied. When no folder can be made
    // (the temporary folder is not writable) the name is still given: writes into it then fail
    // and are told as any failed write is.
    const std::filesystem::path& path() const;
    // Whether the folder was made (and is removed at the end).
    bool made() const { return m_made; }

private:
    std::string m_prefix;
    mutable std::filesystem::path m_path;
    mutable bool m_made = false;
};

} // namespace engine
