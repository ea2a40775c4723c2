#pragma once
// The application services on a desktop: the data folder and the languages from the user's
// environment (the per-user folder and locale variables of a Linux desktop), addresses and the
// clipboard through what the window's platform hands in. No window system is touched here, so a
// headless build has the same services.
#include <filesystem>
#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Platform.h"
#include "engine/desktop/DesktopSettings.h"

namespace engine {

class Log;

class DesktopApplication final : public Application {
public:
    // Opens an address; true on success, else false with the reason in `error`.
    using UrlOpener = std::function<bool(const std::string& url, std::string& error)>;
    // Puts text on the clipboard; true on success, else false with the reason in `error`.
    using ClipboardWriter = std::function<bool(const std::string& text, std::string& error)>;

    // Resolves the data folder (and creates it) at once. The log must outlive the application.
    // Without an opener (a build without a window system) every address fails with a log line.
    DesktopApplication(DesktopSettings settings, Log& log, UrlOpener opener = {});
    // Without a writer the clipboard is not available: one log line a call.
    void setClipboardWriter(ClipboardWriter writer) { m_clipboard = std::move(writer); }

    // Hands the address, as one argument and never through a shell, to the system's opener.
    // Addresses without a scheme ("name:") or with control characters are refused with a log line.
    // A store address "market://details?id=<identifier>" becomes the store's web page for the
    // same identifier (logged); one whose identifier is not of letters, digits, '_' and '.' is refused.
    void openUrl(const std::string& url) override;
    // Sets the flag the main loop reads.
    void quit() override { m_quit = true; }
    bool quitRequested() const override { return m_quit; }
    // The --lang override if it names a language, else the first preferred locale (LANG, then
    // the list in LANGUAGE) that maps to a known language, else "Unknown".
    std::string systemLanguage() const override;
    std::string bundleIdentifier() const override { return m_settings.bundleIdentifier; }
    std::string productName() const override { return m_settings.productName; }
    // The --data-dir override, else the per-user folder ($XDG_DATA_HOME when it is an absolute
    // path, else ~/.local/share; then
    // organisation/application), else a folder in the current directory.
    std::filesystem::path dataFolder() const override { return m_dataFolder; }
    // Why the --data-dir override cannot be used (it is never swapped for another folder); empty
    // when it can, or when none was given.
    const std::string& dataFolderError() const { return m_dataFolderError; }
    bool isEditor() const override { return m_settings.editor; }
    // The drawable size, kept up to date by the window.
    glm::ivec2 screenSize() const override { return m_screen; }
    void setScreenSize(glm::ivec2 size) override { m_screen = size; }
    // Through the writer handed in; logged when it fails or there is none.
    void setClipboard(const std::string& text) override;

private:
    std::filesystem::path resolveDataFolder();
    std::string resolveLanguageOverride() const;

    DesktopSettings m_settings;
    Log& m_log;
    UrlOpener m_opener;
    ClipboardWriter m_clipboard;
    std::filesystem::path m_dataFolder;
    std::string m_dataFolderError;
    std::string m_languageOverride; // canonical engine name; empty: none
    glm::ivec2 m_screen{540, 960};
    bool m_quit = false;
};

} // namespace engine
