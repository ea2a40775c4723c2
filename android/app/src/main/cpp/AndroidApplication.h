#pragma once
// The application services on Android, through SDL's Android calls and the Java bridge.
#include <filesystem>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Platform.h"

namespace engine { class Log; }

namespace quorvane_android {

class AndroidApplication final : public engine::Application {
public:
    // The bridge gives the package name (the bundle identifier, whatever the build set); both
    // must outlive the application.
    AndroidApplication(engine::Log& log, engine::JavaBridge& java, std::string productName);

    // Through the system (an intent chosen by Android; store addresses open the store app).
    void openUrl(const std::string& url) override;
    // Ends the main loop; the activity finishes with it.
    void quit() override { m_quit = true; }
    bool quitRequested() const override { return m_quit; }
    // The first of the device's preferred locales that the game knows, else "Unknown".
    std::string systemLanguage() const override;
    std::string bundleIdentifier() const override { return m_bundle; }
    std::string productName() const override { return m_product; }
    // The app's internal files folder (also the file provider's "shared" root).
    std::filesystem::path dataFolder() const override { return m_data; }
    bool isEditor() const override { return false; }
    glm::ivec2 screenSize() const override { return m_screen; }
    void setScreenSize(glm::ivec2 size) override { m_screen = size; }
    void setClipboard(const std::string& text) override;

private:
    engine::Log& m_log;
    std::string m_bundle;
    std::string m_product;
    std::filesystem::path m_data;
    glm::ivec2 m_screen{1080, 1920};
    bool m_quit = false;
};

} // namespace quorvane_android
