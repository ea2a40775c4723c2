#pragma once
// The platform's application as the shell runs it: every address asked for and the quit request
// are kept, so the control channel can report them. A headless run never opens a browser: its
// addresses are only recorded and logged. Windowed, they are opened as well.
//
// Where the game stays in front for an address (a desktop: a browser may open beside it without
// taking the focus, so no resume would ever come), the shell sets a return notice: once an
// address is handed on the trip is over (a focus that comes back later resumes once more, which
// pays nothing twice).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Platform.h"

namespace engine {
class Log;
}

namespace app {

class ObservedApplication final : public engine::Application {
public:
    // opensAddresses: hand addresses to the platform (windowed) or only record them (headless).
    ObservedApplication(std::unique_ptr<engine::Application> inner, engine::Log& log, bool opensAddresses);
    ~ObservedApplication() override;

    void openUrl(const std::string& url) override;
    // Called after every address is handed on (or recorded): the trip's return.
    void setReturnNotice(std::function<void()> returned) { m_returned = std::move(returned); }
    void quit() override { m_quit = true; }
    bool quitRequested() const override { return m_quit; }
    std::string systemLanguage() const override;
    std::string bundleIdentifier() const override;
    std::string productName() const override;
    std::filesystem::path dataFolder() const override;
    bool isEditor() const override;
    glm::ivec2 screenSize() const override { return m_screen; }
    void setScreenSize(glm::ivec2 size) override;
    glm::vec4 safeAreaInsets() const override { return m_safeArea; }
    void setSafeAreaInsets(glm::vec4 insets) override { m_safeArea = insets; }
    void setClipboard(const std::string& text) override;

    // Every address asked for, in order.
    const std::vector<std::string>& urls() const { return m_urls; }

private:
    std::unique_ptr<engine::Application> m_inner;
    engine::Log& m_log;
    bool m_opensAddresses;
    bool m_quit = false;
    glm::ivec2 m_screen{1080, 1920};
    glm::vec4 m_safeArea{0.0f};
    std::vector<std::string> m_urls;
    std::function<void()> m_returned;
};

} // namespace app
