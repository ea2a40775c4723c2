#pragma once
// What the desktop build is told at start: names, the command line's overrides, editor mode.
#include <filesystem>
#include <string>

namespace engine {

struct DesktopSettings {
    std::string bundleIdentifier = "com.quorvane.game";
    // The store's web page of an app is this address followed by its identifier. A desktop has no
    // handler for the store's "market://details?id=" addresses, so it opens this page instead.
    std::string storeWebPage = "https://play.google.com/store/apps/details?id=";
    std::string productName = "Quorvane";
    // Names the per-user data folder is built from.
    std::string prefOrganisation = "Quorvane";
    std::string prefApplication = "Quorvane";
    // --lang: a language name ("Polish") or a locale ("pl_PL"); empty: the system's.
    std::string language;
    // --data-dir: where saves and logs go; empty: the per-user data folder.
    std::filesystem::path dataFolder;
    // --editor: the build runs as the editor.
    bool editor = false;
};

} // namespace engine
