#include "engine/core/Preferences.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

namespace engine {

namespace fs = std::filesystem;

namespace {

// A name for the JSON type of a value that cannot be kept, for the log line.
std::string describe(const nlohmann::json& v) {
    if (v.is_number_integer()) return "integer out of 32-bit range";
    if (v.is_number_float()) return "floating-point number";
    return v.type_name();
}

enum class FileRead { Ok, Missing, Failed };

// The whole file; Failed with the system's error text in `why`.
FileRead readWholeFile(const fs::path& file, std::string& bytes, std::string& why) {
    std::error_code ec;
    if (fs::symlink_status(file, ec).type() == fs::file_type::not_found) return FileRead::Missing;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return FileRead::Missing;
        why = std::strerror(errno);
        return FileRead::Failed;
    }
    bytes.clear();
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            why = std::strerror(errno);
            ::close(fd);
            return FileRead::Failed;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return FileRead::Ok;
}

// A code point that does not occur in the text, to mark where its invalid bytes were: one of the
// 32 noncharacters U+FDD0..U+FDEF (valid UTF-8 that no text of the game holds).
std::string unusedMarker(const std::string& text) {
    for (unsigned char c = 0x90; c <= 0xAF; ++c) {
        const std::string marker = {'\xEF', '\xB7', static_cast<char>(c)};
        if (text.find(marker) == std::string::npos) return marker;
    }
    return "\xEF\xBF\xBD"; // a file holding all 32 is not one the game wrote
}

// The values of a JSON object text; false with the reason when it is not one.
bool parseObject(const std::string& bytes, nlohmann::json& doc, std::string& marker, std::string& why) {
    std::string text = bytes;
    if (!isValidUtf8(text)) {
        marker = unusedMarker(text);
        text = replaceInvalidUtf8(text, marker);
    }
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        why = e.what();
        return false;
    }
    if (!doc.is_object()) {
        why = std::string("it holds a JSON ") + doc.type_name() + ", not an object";
        return false;
    }
    return true;
}

} // namespace

std::optional<std::int32_t> PreferenceStore::getInt(const std::string& key) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return std::nullopt;
    if (const auto* v = std::get_if<std::int32_t>(&it->second)) return *v;
    return std::nullopt;
}

std::optional<std::string> PreferenceStore::getString(const std::string& key) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return std::nullopt;
    if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::nullopt;
}

// The words of the system's error at the end of a writer's message ("cannot create X: No space
// left on device"), for the player.
static std::string reasonOf(const std::string& error) {
    const auto at = error.rfind(": ");
    return at == std::string::npos ? error : error.substr(at + 2);
}

JsonFilePreferences::JsonFilePreferences(fs::path file, Log& log, Access access)
    : m_file(std::move(file)), m_log(log) {
    std::string why;
    if (access == Access::Reader) {
        m_savingDisabledBecause = "another Quorvane is using this data folder";
        m_problem = LoadProblem::FolderInUse;
        m_log.warning("Preferences: another Quorvane is using this data folder; this game will not save");
        // The owner may be between the two renames of a save: then its temporary file is the newest.
        if (read(m_file, why) == Read::Loaded) return;
        for (const fs::path& temp : temporariesOf(m_file))
            if (read(temp, why) == Read::Loaded) return;
        if (read(backupPathOf(m_file), why) != Read::Loaded) m_values.clear();
        return;
    }
    recoverInterruptedSave();
    switch (read(m_file, why)) {
    case Read::Loaded: return;
    case Read::Missing:
        // A save may have stopped between keeping the backup and putting the new file in place.
        loadBackup();
        return;
    case Read::CannotOpen:
        m_savingDisabledBecause = m_file.string() + " could not be opened (" + why + ")";
        m_log.error("Preferences: " + m_savingDisabledBecause +
                    "; it is left as it is, the game starts from defaults and saves nothing in this run");
        m_problem = LoadProblem::CannotOpen;
        return;
    case Read::Unreadable:
        setAside(why);
        loadBackup();
        return;
    }
}

void JsonFilePreferences::recoverInterruptedSave() {
    std::error_code ec;
    if (fs::symlink_status(m_file, ec).type() != fs::file_type::not_found) return;
    // The main name is free only between the two renames of a save, and the temporary file was
    // synced before the first: when it is a whole object it is the newest state. Temporary files
    // of earlier crashes may lie beside it; they are older.
    fs::path temp;
    for (const fs::path& candidate : temporariesOf(m_file)) {
        std::string bytes, why, marker;
        nlohmann::json doc;
        if (!fs::is_regular_file(candidate, ec)) continue;
        if (readWholeFile(candidate, bytes, why) != FileRead::Ok || !parseObject(bytes, doc, marker, why)) continue;
        temp = candidate;
        break;
    }
    if (temp.empty()) return;
    fs::rename(temp, m_file, ec);
    if (ec) {
        m_log.warning("Preferences: the interrupted save " + temp.string() + " could not be put in place: " + ec.message());
        return;
    }
    syncFolder(m_file.parent_path());
    m_log.info("Preferences: completed the interrupted save of " + m_file.string());
}

void JsonFilePreferences::setAside(const std::string& why) {
    std::error_code ec;
    // Under the first free number, so no earlier one is lost.
    for (int n = 1;; ++n) {
        fs::path aside = m_file;
        aside += ".corrupt-" + std::to_string(n);
        if (fs::symlink_status(aside, ec).type() != fs::file_type::not_found) continue;
        fs::rename(m_file, aside, ec);
        if (ec) {
            // Saving would turn it into the backup and then drop it: keep it as it is instead.
            m_savingDisabledBecause = m_file.string() + " is unreadable (" + why + ") and could not be set aside (" +
                                      ec.message() + ")";
            m_log.error("Preferences: " + m_savingDisabledBecause + "; nothing is saved in this run");
            m_problem = LoadProblem::CannotOpen;
        } else {
            m_log.warning("Preferences: " + m_file.string() + " is unreadable (" + why + "); set aside as " + aside.string());
            m_problem = LoadProblem::SetAside;
        }
        return;
    }
}

void JsonFilePreferences::loadBackup() {
    const fs::path backup = backupPathOf(m_file);
    std::string why;
    switch (read(backup, why)) {
    case Read::Loaded: m_log.info("Preferences: loaded the backup " + backup.string()); return;
    case Read::Missing:
        if (m_problem != LoadProblem::None) m_log.warning("Preferences: no backup of " + m_file.string() + "; starting empty");
        return;
    case Read::CannotOpen:
    case Read::Unreadable:
        m_log.warning("Preferences: the backup " + backup.string() + " is unusable (" + why + "); starting empty");
        return;
    }
}

JsonFilePreferences::Read JsonFilePreferences::read(const fs::path& file, std::string& why) {
    std::string bytes;
    switch (readWholeFile(file, bytes, why)) {
    case FileRead::Missing: return Read::Missing;
    case FileRead::Failed: return Read::CannotOpen;
    case FileRead::Ok: break;
    }
    nlohmann::json doc;
    std::string marker;
    if (!parseObject(bytes, doc, marker, why)) return Read::Unreadable;

    m_values.clear();
    const auto hasBadBytes = [&](const std::string& s) { return !marker.empty() && s.find(marker) != std::string::npos; };
    for (const auto& [key, v] : doc.items()) {
        if (hasBadBytes(key)) {
            m_log.warning("Preferences: dropped a key in " + file.string() + " whose name is not valid UTF-8");
            continue;
        }
        if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
                m_values[key] = static_cast<std::int32_t>(u);
                continue;
            }
        } else if (v.is_number_integer()) {
            const auto i = v.get<std::int64_t>();
            if (i >= std::numeric_limits<std::int32_t>::min() && i <= std::numeric_limits<std::int32_t>::max()) {
                m_values[key] = static_cast<std::int32_t>(i);
                continue;
            }
        } else if (v.is_string()) {
            auto text = v.get<std::string>();
            if (!hasBadBytes(text)) {
                m_values[key] = std::move(text);
                continue;
            }
            m_log.warning("Preferences: dropped '" + key + "' in " + file.string() + " (text that is not valid UTF-8)");
            continue;
        }
        m_log.warning("Preferences: dropped '" + key + "' in " + file.string() + " (" + describe(v) +
                      ", not a 32-bit integer or a string)");
    }
    return Read::Loaded;
}

bool JsonFilePreferences::save() {
    ++m_saves;
    if (!m_savingDisabledBecause.empty()) {
        if (!m_toldSavingDisabled) m_log.warning("Preferences: not saved: " + m_savingDisabledBecause);
        m_toldSavingDisabled = true;
        return false;
    }
    std::string text;
    try {
        nlohmann::json doc = nlohmann::json::object();
        for (const auto& entry : m_values)
            std::visit([&](const auto& v) { doc[entry.first] = v; }, entry.second);
        // Invalid UTF-8 in a string is written as U+FFFD rather than failing the whole save.
        text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    } catch (const std::exception& e) {
        m_log.warning(std::string("Preferences: save failed, cannot encode the values: ") + e.what());
        return false;
    }
    AtomicWriteOptions options;
    options.keepBackup = true;
    options.writeBytes = m_write;
    std::string error;
    if (!writeFileAtomically(m_file, text, error, options)) {
        // Told once a run; every failure after the first is one more log line.
        m_log.warning("Preferences: save failed, " + error + "; the previous file is kept" +
                      (m_saveFailure.empty() ? "" : " (again)"));
        setSaveFailure(reasonOf(error));
        return false;
    }
    if (!m_saveFailure.empty()) m_log.info("Preferences: saved again after the failures");
    m_saveFailure.clear();
    if (!error.empty()) m_log.warning("Preferences: " + error);
    return true;
}

} // namespace engine
