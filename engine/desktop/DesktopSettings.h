#pragma once
// What the desktop build is told at start: names, the command line's overrides, editor mode.
#include <filesystem>
#include <string>

namespace engine {

struct DesktopSettings {
    std::string bundleIdentifier = "com.quorvane.game";
    std::string productName = "Quorvane";
    // Names SDL builds the per-user data folder from.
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
