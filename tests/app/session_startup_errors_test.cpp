// A run that cannot start as asked ends at once with a message and a non-zero code, before it
// touches any saved data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

#include "app/Options.h"
#include "app/desktop/GameApp.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a scratch folder named after the process id, so test processes running side by
// side don't share one, and puts back the environment variables it changed.
class StartupErrors : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("quorvane-startup-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        // Points the default data location at a folder that is deliberately not created, so its
        // existence later proves that a run fell back to it.
        keep("XDG_DATA_HOME", (root / "xdg").string());
    }
    void TearDown() override {
        // Entries are restored oldest first, so a name should go through keep() once per test: a
        // second entry would hold the test's own value and leave that behind.
        for (auto& [name, value] : saved) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
        fs::remove_all(root);
    }
    // An empty value unsets the variable. The old one is copied into a string before the change,
    // because setenv may invalidate the pointer getenv returned.
    void keep(const std::string& name, std::optional<std::string> value) {
        const char* old = std::getenv(name.c_str());
        saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value) ::setenv(name.c_str(), value->c_str(), 1);
        else ::unsetenv(name.c_str());
    }
    // Runs the game; its exit code, with what it wrote on standard error in `err`.
    int run(const app::Options& o) {
        ::testing::internal::CaptureStderr();
        const int code = app::runGame(o);
        err = ::testing::internal::GetCapturedStderr();
        return code;
    }
    fs::path root;
    std::string err;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(StartupErrors, AnUnusableDataFolderIsRefusedWithCodeTwo) {
    std::ofstream(root / "a-file") << "x";
    // Neither path can become a folder: the first is a regular file, the second has that file as
    // its parent.
    for (const fs::path& folder : {root / "a-file", root / "a-file" / "below"}) {
        SCOPED_TRACE(folder.string());
        app::Options o;
        o.headless = true;
        o.frames = 3;
        o.dataDir = folder.string();
        EXPECT_EQ(run(o), 2);
        EXPECT_NE(err.find("--data-dir " + folder.string() + " cannot be used"), std::string::npos) << err;
        EXPECT_FALSE(fs::exists(root / "xdg")) << "the player's own data folder is never used instead";
    }
}

TEST_F(StartupErrors, AWindowWithoutADisplayEndsTheRunAndSaysWhy) {
    keep("DISPLAY", std::nullopt);
    keep("WAYLAND_DISPLAY", std::nullopt);
    // With this variable left set, SDL could be told to use a driver that needs no display, and
    // the window would open after all.
    keep("SDL_VIDEODRIVER", std::nullopt);
    app::Options o;
    o.frames = 20; // the run must end at once, not after these
    o.dataDir = (root / "data").string();
    EXPECT_EQ(run(o), 1);
    EXPECT_NE(err.find("no window could be opened"), std::string::npos) << err;
    EXPECT_NE(err.find("display"), std::string::npos) << err;
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(root / "data" / "prefs.json")) << "no launch was counted";
}

} // namespace
