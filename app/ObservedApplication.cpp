/*
 * Stands between the app and the desktop application. Questions about the system are passed
 * straight on, while requested addresses, the screen size and the quit request are kept here. One
 * flag, fixed at construction, decides whether addresses and clipboard text reach the desktop.
 */
#include "app/ObservedApplication.h"

#include "engine/core/Log.h"
#include "engine/desktop/DesktopApplication.h"

namespace app {

ObservedApplication::ObservedApplication(std::unique_ptr<engine::DesktopApplication> desktop, engine::Log& log,
                                         bool opensAddresses)
    : m_desktop(std::move(desktop)), m_log(log), m_opensAddresses(opensAddresses) {}

// Defined here because the header only forward-declares DesktopApplication, and unique_ptr needs
// the complete type to delete it.
ObservedApplication::~ObservedApplication() = default;

void ObservedApplication::openUrl(const std::string& url) {
    m_urls.push_back(url);
    if (m_opensAddresses)
        m_desktop->openUrl(url);
    else
        m_log.info("open address (headless): " + url);
}

std::string ObservedApplication::systemLanguage() const { return m_desktop->systemLanguage(); }
std::string ObservedApplication::bundleIdentifier() const { return m_desktop->bundleIdentifier(); }
std::string ObservedApplication::productName() const { return m_desktop->productName(); }
std::filesystem::path ObservedApplication::dataFolder() const { return m_desktop->dataFolder(); }
bool ObservedApplication::isEditor() const { return m_desktop->isEditor(); }

void ObservedApplication::setScreenSize(glm::ivec2 size) {
    // screenSize() answers from this copy, so both it and the desktop's must be updated together.
    m_screen = size;
    m_desktop->setScreenSize(size);
}

void ObservedApplication::setClipboard(const std::string& text) {
    // Without a window there is no SDL video, so no clipboard: the text stays with us.
    if (m_opensAddresses) m_desktop->setClipboard(text);
}

} // namespace app
