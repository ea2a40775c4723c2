#pragma once
// "history.json" in the data folder: read as tolerantly as the preferences (a damaged round is
// left out by itself, and the file as it was is kept as "history.json.corrupt-<n>" so nothing is
// lost for good; a file that cannot be read at all is set aside the same way and the backup is
// read), written through the atomic writer with a backup. A game that does not own its data
// folder (another game holds it) reads the file as it is and changes nothing on disk.
#include <filesystem>
#include <string>

#include "engine/core/Preferences.h"
#include "game/history/RoundHistory.h"

namespace engine { class Log; }

namespace game {

class HistoryFile {
public:
    static constexpr const char* kFileName = "history.json";
    using Problem = engine::PreferenceStore::LoadProblem;
    using Access = engine::JsonFilePreferences::Access;

    HistoryFile(std::filesystem::path file, engine::Log& log, Access access = Access::Owner);

    RoundHistory& history() { return m_history; }
    const RoundHistory& history() const { return m_history; }
    // What went wrong when it was read, for the save notice (None once told).
    Problem problem() const { return m_problem; }
    void acknowledgeProblem() { m_problem = Problem::None; }
    // False when the file could not be opened, or is another game's: it is left alone and nothing
    // is written.
    bool savingEnabled() const { return m_saving; }

    // Appends a round and saves; false when it could not be written (logged).
    bool record(const RoundRecord& round);
    // Replaces the whole history (an imported save) and saves.
    bool replace(const RoundHistory& history);
    bool save();

private:
    bool read(const std::filesystem::path& file, RoundHistory& into, int& dropped, std::string& why, bool& opened);
    void keepCopy(const std::string& why, bool move);

    std::filesystem::path m_file;
    engine::Log& m_log;
    RoundHistory m_history;
    Problem m_problem = Problem::None;
    bool m_saving = true;
};

} // namespace game
