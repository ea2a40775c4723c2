#pragma once
// The preference store: 32-bit integers and strings by key, saved on request.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Log;

class PreferenceStore {
public:
    using Value = std::variant<std::int32_t, std::string>;
    virtual ~PreferenceStore() = default;

    bool hasKey(const std::string& key) const { return m_values.count(key) != 0; }
    // A key holding the other type reads as missing.
    std::optional<std::int32_t> getInt(const std::string& key) const;
    std::optional<std::string> getString(const std::string& key) const;
    std::int32_t getInt(const std::string& key, std::int32_t fallback) const { return getInt(key).value_or(fallback); }
    std::string getString(const std::string& key, const std::string& fallback) const { return getString(key).value_or(fallback); }
    void setInt(const std::string& key, std::int32_t value) { m_values[key] = value; }
    void setString(const std::string& key, const std::string& value) { m_values[key] = value; }
    void deleteKey(const std::string& key) { m_values.erase(key); }
    void deleteAll() { m_values.clear(); }
    const std::map<std::string, Value>& values() const { return m_values; }

    // Persists the store; false when it could not be written (the reason is logged).
    virtual bool save() = 0;
    int saveCount() const { return m_saves; }

    // What went wrong with the saved file at start, for the one notice the player is shown.
    enum class LoadProblem {
        None,
        SetAside,    // it could not be read; a copy was kept and the backup (or nothing) loaded
        CannotOpen,  // it could not be opened; it is left alone and nothing is saved in this run
        FolderInUse, // another game owns the data folder; it was read, and nothing is saved in this run
    };
    LoadProblem loadProblem() const { return m_problem; }
    // The player was told: later asks read None.
    void acknowledgeLoadProblem() { m_problem = LoadProblem::None; }
    // As if the saved file had had this problem at start: a platform whose storage turned out
    // unusable after the store was made (a browser without IndexedDB) tells the player so.
    void setLoadProblem(LoadProblem problem) { m_problem = problem; }

    // Why the last save failed, in the system's words ("No space left on device"); empty when it
    // succeeded (or none was tried). What was not saved stays in memory, and the next save tries
    // again with all of it.
    const std::string& saveFailure() const { return m_saveFailure; }
    // Whether the player is still to be told of a failed save: true from the first failure of the
    // run until acknowledged, then never again in the run.
    bool saveFailureToTell() const { return !m_saveFailure.empty() && !m_saveFailureTold; }
    void acknowledgeSaveFailure() { m_saveFailureTold = true; }

protected:
    void setSaveFailure(std::string why) { m_saveFailure = std::move(why); }

    std::map<std::string, Value> m_values;
    int m_saves = 0;
    LoadProblem m_problem = LoadProblem::None;
    std::string m_saveFailure;
    bool m_saveFailureTold = false;
};

// Kept in memory only; for tests and headless runs without a data folder.
class MemoryPreferences final : public PreferenceStore {
public:
    bool save() override {
        ++m_saves;
        if (m_failWith.empty()) {
            m_saveFailure.clear();
            return true;
        }
        setSaveFailure(m_failWith);
        return false;
    }
    // Saves fail with this reason from now on (empty: they succeed again).
    void failSavesWith(std::string why) { m_failWith = std::move(why); }

private:
    std::string m_failWith;
};

// A JSON file in the data folder, written through the atomic writer with a backup ("<name>.bak").
// Loading reads as tolerantly as saving writes (the writer replaces invalid UTF-8):
// - a key or string value that is not valid UTF-8, or a value of a wrong type, is dropped with a
//   log line and every other key is kept;
// - after a crash between the writer's two renames the complete "<name>.tmp" is the newest state:
//   it takes the name again and is loaded;
// - a file that is not a JSON object is set aside as "<name>.corrupt-<n>" (never overwritten)
//   and the backup is loaded;
// - a file that exists but cannot be opened (permissions, I/O) is never moved or overwritten: the
//   reason is logged, the store starts empty and saving is off for this run.
// A reader (a game that found the data folder owned by another) loads the newest complete state
// the same way but changes nothing on disk, and never saves.
class JsonFilePreferences final : public PreferenceStore {
public:
    enum class Access { Owner, Reader };
    JsonFilePreferences(std::filesystem::path file, Log& log, Access access = Access::Owner);
    bool save() override;
    const std::filesystem::path& file() const { return m_file; }
    // False when this run keeps the file as it is (it could not be opened or set aside).
    bool savingEnabled() const { return m_savingDisabledBecause.empty(); }
    // How the bytes reach the disk; tests stand in a full disk or an I/O error here.
    void setWriteFunction(std::function<bool(int fd, std::string_view bytes)> write) { m_write = std::move(write); }

private:
    enum class Read { Loaded, Missing, CannotOpen, Unreadable };
    // Reads one file into the values (only when Loaded); `why` names what went wrong.
    Read read(const std::filesystem::path& file, std::string& why);
    void recoverInterruptedSave();
    void setAside(const std::string& why);
    void loadBackup();

    std::filesystem::path m_file;
    Log& m_log;
    std::function<bool(int, std::string_view)> m_write;
    std::string m_savingDisabledBecause;
    bool m_toldSavingDisabled = false;
};

} // namespace engine
