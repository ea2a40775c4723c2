#pragma once
// What a desktop does with the game's send intent: the text goes to the clipboard, the picture
// is copied under a dated name into the user's pictures folder, and a short notice says where.
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/desktop/DesktopJavaBridge.h"

namespace engine {

class Application;
class Log;

class DesktopShare {
public:
    // Shows a short notice in the game.
    using Notice = std::function<void(const std::string&)>;
    // Reads an environment variable (nullopt: not set).
    using Environment = std::function<std::optional<std::string>(const std::string&)>;

    struct Settings {
        // Where pictures go; empty: the XDG pictures folder.
        std::filesystem::path picturesFolder;
        // The environment the XDG folder is found from; empty: the process's.
        Environment environment;
        // The time the dated name is made from; empty: now.
        std::function<std::time_t()> now;
    };

    // The application and the log must outlive the share.
    DesktopShare(Application& app, Log& log, Notice notice, Settings settings);

    void share(const SharedIntent& intent);

    // The user's pictures folder: XDG_PICTURES_DIR of user-dirs.dirs (in XDG_CONFIG_HOME, else
    // ~/.config), else ~/Pictures; empty when there is no home folder.
    static std::filesystem::path xdgPicturesFolder(const Environment& environment);
    // The same for the documents folder: XDG_DOCUMENTS_DIR, else ~/Documents.
    static std::filesystem::path xdgDocumentsFolder(const Environment& environment);
    // "<product>_YYYY-MM-DD_HH-MM-SS.png" in local time.
    static std::string datedName(const std::string& product, std::time_t when);

    // The copy the last share saved (empty: none).
    const std::filesystem::path& lastSaved() const { return m_lastSaved; }

private:
    // Copies the picture; the saved path, or empty with the reason in `error`.
    std::filesystem::path savePicture(const std::filesystem::path& picture, std::string& error);

    Application& m_app;
    Log& m_log;
    Notice m_notice;
    Settings m_settings;
    std::filesystem::path m_lastSaved;
};

} // namespace engine
