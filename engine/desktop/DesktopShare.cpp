/*
 * Handles a share in one pass: share() puts the text on the clipboard, has savePicture() copy the
 * screenshot, then logs the outcome and passes it to the notice callback if there is one. A failed
 * copy doesn't undo the text; it only changes the notice's wording. The target folder is the
 * configured one or, when that is empty, comes from the XDG lookup, which works through an
 * injectable environment function.
 */
#include "engine/desktop/DesktopShare.h"

#include <cstdlib>
#include <fstream>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

namespace engine {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> processEnvironment(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    if (!v) return std::nullopt;
    return std::string(v);
}

// The value of a key (XDG_PICTURES_DIR=) in a user-dirs.dirs file: a quoted path that may start
// with $HOME. Relative paths are not allowed there and are ignored.
std::optional<fs::path> fromUserDirs(const fs::path& file, const fs::path& home, const std::string& key) {
    // A missing file needs no check of its own: the first getline fails and the result is nullopt.
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // The key must open the line, so a commented-out entry doesn't match.
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        // The root has to go, because joining an absolute path would discard home: with home
        // /home/u, "$HOME/Bilder" leaves "/Bilder", then "Bilder", and gives /home/u/Bilder.
        if (value.rfind("$HOME", 0) == 0) return home / fs::path(value.substr(5)).relative_path();
        if (fs::path(value).is_absolute()) return fs::path(value);
    }
    return std::nullopt;
}

// An XDG user folder: `key` of user-dirs.dirs (in XDG_CONFIG_HOME, else ~/.config), else
// ~/<fallback>; empty without a home folder.
fs::path xdgUserFolder(const DesktopShare::Environment& environment, const std::string& key, const char* fallback) {
    const DesktopShare::Environment env = environment ? environment : DesktopShare::Environment(processEnvironment);
    const auto home = env("HOME");
    if (!home || home->empty()) return {};
    fs::path config = fs::path(*home) / ".config";
    // A relative XDG_CONFIG_HOME is ignored and ~/.config stays.
    if (auto c = env("XDG_CONFIG_HOME"); c && fs::path(*c).is_absolute()) config = *c;
    if (auto p = fromUserDirs(config / "user-dirs.dirs", *home, key + "=")) return *p;
    return fs::path(*home) / fallback;
}

} // namespace

DesktopShare::DesktopShare(Application& app, Log& log, Notice notice, Settings settings)
    : m_app(app), m_log(log), m_notice(std::move(notice)), m_settings(std::move(settings)) {
    // Filled in once here, so savePicture() can call now() without testing it.
    if (!m_settings.environment) m_settings.environment = processEnvironment;
    if (!m_settings.now) m_settings.now = [] { return std::time(nullptr); };
}

fs::path DesktopShare::xdgPicturesFolder(const Environment& environment) {
    return xdgUserFolder(environment, "XDG_PICTURES_DIR", "Pictures");
}

fs::path DesktopShare::xdgDocumentsFolder(const Environment& environment) {
    return xdgUserFolder(environment, "XDG_DOCUMENTS_DIR", "Documents");
}

std::string DesktopShare::datedName(const std::string& product, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    // The stamp takes 19 characters and the terminator, well within the buffer.
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    return product + "_" + stamp + ".png";
}

fs::path DesktopShare::savePicture(const fs::path& picture, std::string& error) {
    std::error_code ec;
    // The error_code overloads report failure through their result instead of throwing, so every
    // failure checked here ends as a reason in the notice.
    if (picture.empty() || !fs::is_regular_file(picture, ec)) {
        error = "there is no screenshot yet";
        return {};
    }
    fs::path folder = m_settings.picturesFolder;
    if (folder.empty()) folder = xdgPicturesFolder(m_settings.environment);
    if (folder.empty()) {
        error = "there is no pictures folder";
        return {};
    }
    fs::create_directories(folder, ec);
    // The folder itself is tested, not the result of create_directories, which is also false when
    // the folder already existed.
    if (!fs::is_directory(folder, ec)) {
        error = folder.string() + " cannot be made";
        return {};
    }
    // Never overwrite an earlier picture: a second share in the same second gets a number.
    const std::string name = datedName(m_app.productName(), m_settings.now());
    fs::path target = folder / name;
    // If x.png is taken, x_2.png is tried, then x_3.png, until a name is free.
    for (int n = 2; fs::exists(target, ec); ++n)
        target = folder / (fs::path(name).stem().string() + "_" + std::to_string(n) + ".png");
    // Without copy options an existing target is an error, so a file that appears after the loop
    // is not overwritten either.
    if (!fs::copy_file(picture, target, ec)) {
        error = ec.message();
        return {};
    }
    return target;
}

void DesktopShare::share(const SharedIntent& intent) {
    m_app.setClipboard(intent.text);
    std::string error;
    // Assigned on failure too, so lastSaved() never keeps the path of an earlier share.
    m_lastSaved = savePicture(intent.streamFile, error);
    std::string notice;
    if (!m_lastSaved.empty()) {
        notice = "Screenshot saved to " + m_lastSaved.string() + ", text copied";
        m_log.info("Share: " + notice);
    } else {
        notice = "Text copied; the screenshot was not saved (" + error + ")";
        m_log.warning("Share: " + notice);
    }
    if (m_notice) m_notice(notice);
}

} // namespace engine
