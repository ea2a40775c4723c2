#include "engine/desktop/DesktopApplication.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/desktop/LanguageNames.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

bool noOpener(const std::string&, std::string& error) {
    error = "this build has no way to open addresses";
    return false;
}

std::string environment(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// The user's preferred locales, first the main one: LANG, then the fallbacks listed in LANGUAGE
// ("de_AT:en_US"). The "C" locale says nothing about a language and is left out.
std::vector<std::string> preferredLocales() {
    std::vector<std::string> out;
    std::string list = environment("LANG");
    if (const std::string more = environment("LANGUAGE"); !more.empty()) list += ":" + more;
    std::size_t begin = 0;
    while (begin <= list.size()) {
        std::size_t end = list.find(':', begin);
        if (end == std::string::npos) end = list.size();
        std::string tag = list.substr(begin, end - begin);
        if (!tag.empty() && tag != "C") out.push_back(std::move(tag));
        begin = end + 1;
    }
    return out;
}

// The per-user data folder of a Linux desktop, as SDL and other toolkits name it. A relative
// XDG_DATA_HOME is invalid by the XDG rules and ignored (it would move with the working folder).
fs::path perUserFolder(const std::string& organisation, const std::string& application, std::string& error) {
    fs::path base = environment("XDG_DATA_HOME");
    if (!base.is_absolute()) base.clear();
    if (base.empty()) {
        const std::string home = environment("HOME");
        if (home.empty()) {
            error = "neither XDG_DATA_HOME nor HOME is set";
            return {};
        }
        base = fs::path(home) / ".local" / "share";
    }
    if (!organisation.empty()) base /= organisation;
    return base / application;
}

// "https://...", "mailto:...": a scheme is a letter, then letters, digits, + - or ., then ':'.
// Requiring one also means the address can never be read as an option of the opener.
bool hasScheme(const std::string& url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    for (std::size_t i = 1; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

constexpr std::string_view kStoreAddress = "market://details?id=";

// An application identifier as stores write them: "com.example.game".
bool isAppIdentifier(std::string_view id) {
    if (id.empty()) return false;
    for (unsigned char c : id)
        if (!std::isalnum(c) && c != '_' && c != '.') return false;
    return true;
}

bool hasControlCharacter(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

// Creates the folder if needed; true when it is a directory the game can write in afterwards.
bool ensureFolder(const fs::path& folder, std::string& error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder)) {
        error = ec ? ec.message() : "not a directory";
        return false;
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace

DesktopApplication::DesktopApplication(DesktopSettings settings, Log& log, UrlOpener opener)
    : m_settings(std::move(settings)), m_log(log), m_opener(std::move(opener)) {
    if (!m_opener) m_opener = noOpener;
    m_dataFolder = resolveDataFolder();
    m_languageOverride = resolveLanguageOverride();
}

void DesktopApplication::openUrl(const std::string& url) {
    if (url.empty() || hasControlCharacter(url) || !hasScheme(url)) {
        m_log.warning("Open URL refused, not an address: '" + url + "'");
        return;
    }
    std::string address = url;
    if (url.starts_with(kStoreAddress)) {
        const std::string_view id = std::string_view(url).substr(kStoreAddress.size());
        if (!isAppIdentifier(id)) {
            m_log.warning("Open URL refused, not a store page of an app: '" + url + "'");
            return;
        }
        address = m_settings.storeWebPage + std::string(id);
        m_log.info("Open URL: " + url + " has no handler on a desktop; opening the store's web page instead");
    }
    m_log.info("Open URL: " + address);
    std::string error;
    if (m_opener(address, error)) m_log.info("Open URL: handed to the system");
    else m_log.warning("Open URL failed: " + error);
}

std::string DesktopApplication::systemLanguage() const {
    if (!m_languageOverride.empty()) return m_languageOverride;
    for (const std::string& locale : preferredLocales())
        if (std::string name = languageNameForLocale(locale); name != "Unknown") return name;
    return "Unknown";
}

void DesktopApplication::setClipboard(const std::string& text) {
    std::string error = "no clipboard in this run";
    if (!m_clipboard || !m_clipboard(text, error)) m_log.warning("Clipboard: could not set the text: " + error);
}

fs::path DesktopApplication::resolveDataFolder() {
    std::string error;
    if (!m_settings.dataFolder.empty()) {
        if (ensureFolder(m_settings.dataFolder, error)) {
            m_log.info("Data folder: " + m_settings.dataFolder.string());
            return m_settings.dataFolder;
        }
        // Asked for by name: another folder would hide the player's saves or mix in someone else's.
        m_dataFolderError = error;
        m_log.error("Data folder " + m_settings.dataFolder.string() + " cannot be used (" + error + ")");
        return m_settings.dataFolder;
    }

    if (fs::path folder = perUserFolder(m_settings.prefOrganisation, m_settings.prefApplication, error);
        !folder.empty() && ensureFolder(folder, error)) {
        m_log.info("Data folder: " + folder.string());
        return folder;
    }
    const std::string prefError = error;

    std::error_code ec;
    fs::path folder = fs::current_path(ec) / (m_settings.prefApplication + "Data");
    if (ec) folder = fs::path(m_settings.prefApplication + "Data");
    if (ensureFolder(folder, error))
        m_log.warning("Data folder: no per-user folder (" + prefError + "), using " + folder.string());
    else
        m_log.error("Data folder: cannot create " + folder.string() + " (" + error + "); saves will fail");
    return folder;
}

std::string DesktopApplication::resolveLanguageOverride() const {
    const std::string& given = m_settings.language;
    if (given.empty()) return {};
    // An engine name ("Polish", even "Unknown" to try the fallback) first, then a locale ("pl_PL").
    if (std::string known = canonicalLanguageName(given); !known.empty()) return known;
    std::string name = languageNameForLocale(given);
    if (name == "Unknown") {
        m_log.warning("Language '" + given + "' is not one the game knows; using the system language");
        return {};
    }
    return name;
}

} // namespace engine
