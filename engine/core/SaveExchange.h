#pragma once
// Where the player's progress files go to and come from, outside the data folder: a folder the
// player can reach (a desktop's documents folder, a phone's Documents; FolderSaveExchange), or a
// browser's download and file picker (WebSaveExchange). An answer may come later than the call
// (a browser asks the player); the game keeps running meanwhile.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/BoundedFile.h"

namespace engine {

class SaveExchange {
public:
    struct Written {
        bool ok = false;
        std::string where; // where the file went, as the player is shown it
        std::string why;   // why it was not written
    };
    // A file the player may pick from the game's own list.
    struct Offer {
        std::string name; // the file's name in the folder
        std::filesystem::file_time_type modified;
    };
    struct Picked {
        std::string name; // the file's name, as the player is shown it
        BoundedFile file;
    };

    virtual ~SaveExchange() = default;

    // Writes `bytes` as a new file named `fileName`, never over another file (a name that is
    // taken gets a number).
    virtual void write(const std::string& fileName, const std::string& bytes, std::function<void(Written)> done) = 0;
    // Where the files go and come from, as the player is shown it (a folder's path).
    virtual std::string place() const = 0;
    // Whether the player picks from the game's list of offers(); else pick() asks the system.
    virtual bool listsOffers() const = 0;
    // The files there that the game can import, newest first.
    virtual std::vector<Offer> offers() const { return {}; }
    // Reads one of offers() by its name (at most `maxBytes`); any other name is refused.
    virtual void read(const std::string& name, std::size_t maxBytes, std::function<void(Picked)> done) = 0;
    // Asks the system's picker for a file; `done` once one is chosen, never when the player
    // cancels.
    virtual void pick(std::size_t maxBytes, std::function<void(Picked)> done) = 0;
};

// A folder backend: the files of one folder ending in `suffix`. Answers at once. With an empty
// folder (none could be found) every write fails, naming that.
class FolderSaveExchange final : public SaveExchange {
public:
    FolderSaveExchange(std::filesystem::path folder, std::string suffix)
        : m_folder(std::move(folder)), m_suffix(std::move(suffix)) {}

    void write(const std::string& fileName, const std::string& bytes, std::function<void(Written)> done) override;
    std::string place() const override { return m_folder.string(); }
    bool listsOffers() const override { return true; }
    std::vector<Offer> offers() const override;
    void read(const std::string& name, std::size_t maxBytes, std::function<void(Picked)> done) override;
    // A folder has no system picker: the game lists it.
    void pick(std::size_t maxBytes, std::function<void(Picked)> done) override;

    const std::filesystem::path& folder() const { return m_folder; }

private:
    std::filesystem::path m_folder;
    std::string m_suffix;
};

} // namespace engine
