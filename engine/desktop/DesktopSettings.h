#pragma once
// What the desktop build is told at start: names, overrides from the command line, editor mode.
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class Log;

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

    // Reads --lang X, --data-dir X (or --lang=X, --data-dir=X) and --editor from the arguments
    // after the program name. Everything else is left, in order, in `rest` for the caller; a flag
    // without its value is logged and skipped.
    static DesktopSettings fromArguments(const std::vector<std::string>& args, Log& log,
                                         std::vector<std::string>* rest = nullptr);
    // The same from main's argc/argv (argv[0] is the program and is skipped).
    static DesktopSettings fromArguments(int argc, const char* const* argv, Log& log,
                                         std::vector<std::string>* rest = nullptr);
};

} // namespace engine
