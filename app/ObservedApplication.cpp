/*
 * Wraps an inner application and sits between it and its callers. Questions about language, names
 * and folders pass straight through, while the quit flag, screen size and safe area are answered
 * from members here.
 */
#include "app/ObservedApplication.h"

#include "engine/core/Log.h"

namespace app {

ObservedApplication::ObservedApplication(std::unique_ptr<engine::Application> inner, engine::Log& log,
                                         bool opensAddresses)
    : m_inner(std::move(inner)), m_log(log), m_opensAddresses(opensAddresses) {}

ObservedApplication::~ObservedApplication() = default;

void ObservedApplication::openUrl(const std::string& url) {
    m_urls.push_back(url);
    if (m_opensAddresses)
        m_inner->openUrl(url);
    else
        m_log.info("open address (headless): " + url);
    // Runs inside openUrl on both branches, so the notice finds the address already in urls(), and
    // the caller's next statement runs after it.
    if (m_returned) m_returned();
}

std::string ObservedApplication::systemLanguage() const { return m_inner->systemLanguage(); }
std::string ObservedApplication::bundleIdentifier() const { return m_inner->bundleIdentifier(); }
std::string ObservedApplication::productName() const { return m_inner->productName(); }
std::filesystem::path ObservedApplication::dataFolder() const { return m_inner->dataFolder(); }
bool ObservedApplication::isEditor() const { return m_inner->isEditor(); }

void ObservedApplication::setScreenSize(glm::ivec2 size) {
    // screenSize() answers from this copy and never asks the inner application, so both must be
    // set together.
    m_screen = size;
    m_inner->setScreenSize(size);
}

void ObservedApplication::setClipboard(const std::string& text) {
    // Without a window there is no clipboard (SDL's needs its video): the text stays with us.
    if (m_opensAddresses) m_inner->setClipboard(text);
}

} // namespace app
