#pragma once
// The preference store: 32-bit integers and strings by key, saved on request.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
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

protected:
    std::map<std::string, Value> m_values;
    int m_saves = 0;
};

// Kept in memory only; for tests and headless runs without a data folder.
class MemoryPreferences final : public PreferenceStore {
public:
    bool save() override { ++m_saves; return true; }
};

// A JSON file in the data folder, written atomically: a temporary file in the same folder is
// written, flushed and synced, the previous file is kept as "<name>.bak", then the temporary
// file is renamed over the main one. On load an unreadable main file is set aside as
// "<name>.corrupt-<n>" (never overwritten) and the backup is used; values of a wrong type are
// dropped with a log line.
class JsonFilePreferences final : public PreferenceStore {
public:
    JsonFilePreferences(std::filesystem::path file, Log& log);
    bool save() override;
    const std::filesystem::path& file() const { return m_file; }

private:
    bool loadFrom(const std::filesystem::path& file, bool quietIfMissing);
    std::filesystem::path m_file;
    Log& m_log;
};

} // namespace engine
