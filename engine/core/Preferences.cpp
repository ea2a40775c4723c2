#include "engine/core/Preferences.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

fs::path withSuffix(fs::path p, const std::string& suffix) {
    p += suffix;
    return p;
}

std::string errnoText() { return std::strerror(errno); }

// A name for the JSON type of a value that cannot be kept, for the log line.
std::string describe(const nlohmann::json& v) {
    if (v.is_number_integer()) return "integer out of 32-bit range";
    if (v.is_number_float()) return "floating-point number";
    return v.type_name();
}

// Writes the whole text to a new file and makes it durable before returning.
bool writeDurably(const fs::path& file, const std::string& text, std::string& error) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) {
        error = "cannot create " + file.string() + ": " + errnoText();
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = ok && std::fflush(f) == 0;
    ok = ok && ::fsync(fileno(f)) == 0;
    if (!ok) error = "cannot write " + file.string() + ": " + errnoText();
    if (std::fclose(f) != 0 && ok) {
        error = "cannot close " + file.string() + ": " + errnoText();
        ok = false;
    }
    return ok;
}

// Makes the renames in a folder durable.
bool syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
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

JsonFilePreferences::JsonFilePreferences(fs::path file, Log& log) : m_file(std::move(file)), m_log(log) {
    std::error_code ec;
    if (loadFrom(m_file, true)) return;
    const bool mainPresent = fs::exists(m_file, ec);
    if (mainPresent) {
        // Set the unreadable file aside under the first free number, so no earlier one is lost.
        for (int n = 1;; ++n) {
            const fs::path aside = withSuffix(m_file, ".corrupt-" + std::to_string(n));
            if (fs::exists(aside, ec)) continue;
            fs::rename(m_file, aside, ec);
            if (ec)
                m_log.warning("Preferences: " + m_file.string() + " is unreadable and could not be set aside: " + ec.message());
            else
                m_log.warning("Preferences: " + m_file.string() + " is unreadable; set aside as " + aside.string());
            break;
        }
    }
    const fs::path backup = withSuffix(m_file, ".bak");
    if (fs::exists(backup, ec)) {
        // Either the main file was bad, or a save stopped between keeping the backup and
        // putting the new file in place.
        if (loadFrom(backup, false))
            m_log.info("Preferences: loaded the backup " + backup.string());
        else
            m_log.warning("Preferences: the backup " + backup.string() + " is unreadable; starting empty");
    } else if (mainPresent) {
        m_log.warning("Preferences: no backup of " + m_file.string() + "; starting empty");
    }
}

bool JsonFilePreferences::loadFrom(const fs::path& file, bool quietIfMissing) {
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        if (!quietIfMissing) m_log.warning("Preferences: " + file.string() + " does not exist");
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) return false;
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    } catch (const std::exception&) {
        return false;
    }
    if (doc.is_discarded() || !doc.is_object()) return false;

    m_values.clear();
    for (const auto& [key, v] : doc.items()) {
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
            m_values[key] = v.get<std::string>();
            continue;
        }
        m_log.warning("Preferences: dropped '" + key + "' in " + file.string() + " (" + describe(v) +
                      ", not a 32-bit integer or a string)");
    }
    return true;
}

bool JsonFilePreferences::save() {
    ++m_saves;
    const auto fail = [&](const std::string& why) {
        m_log.warning("Preferences: save failed, " + why);
        return false;
    };

    std::string text;
    try {
        nlohmann::json doc = nlohmann::json::object();
        for (const auto& entry : m_values)
            std::visit([&](const auto& v) { doc[entry.first] = v; }, entry.second);
        // Invalid UTF-8 in a string is written as U+FFFD rather than failing the whole save.
        text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    } catch (const std::exception& e) {
        return fail(std::string("cannot encode the values: ") + e.what());
    }

    std::error_code ec;
    const fs::path folder = m_file.parent_path();
    if (!folder.empty()) {
        fs::create_directories(folder, ec);
        if (ec) return fail("cannot create " + folder.string() + ": " + ec.message());
    }

    const fs::path temp = withSuffix(m_file, ".tmp");
    std::string error;
    if (!writeDurably(temp, text, error)) {
        if (fs::is_regular_file(temp, ec)) fs::remove(temp, ec);
        return fail(error);
    }

    // Renaming keeps a complete state at every instant: the old main file until it becomes the
    // backup, the backup until the new file takes the main name.
    const fs::path backup = withSuffix(m_file, ".bak");
    const bool hadMain = fs::exists(m_file, ec);
    if (hadMain) {
        fs::rename(m_file, backup, ec);
        if (ec) {
            fs::remove(temp, ec);
            return fail("cannot keep the backup " + backup.string() + ": " + ec.message());
        }
    }
    fs::rename(temp, m_file, ec);
    if (ec) {
        const std::string why = "cannot replace " + m_file.string() + ": " + ec.message();
        std::error_code ignored;
        if (hadMain) fs::rename(backup, m_file, ignored); // put the previous file back
        fs::remove(temp, ignored);
        return fail(why);
    }
    if (!syncFolder(folder))
        m_log.warning("Preferences: saved " + m_file.string() + " but could not sync its folder: " + errnoText());
    return true;
}

} // namespace engine
