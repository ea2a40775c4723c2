#pragma once
// What the browser does with the game's send intent: the picture and the text go to the system's
// share sheet where the browser has the Web Share API with files; elsewhere the picture is
// downloaded and the text copied, with the notice a desktop shows.
#include <functional>
#include <string>

#include "engine/desktop/DesktopJavaBridge.h"

namespace engine {

class Application;
class Log;

class WebShare {
public:
    using Notice = std::function<void(const std::string&)>;

    // The application and the log must outlive the share.
    WebShare(Application& app, Log& log, Notice notice) : m_app(app), m_log(log), m_notice(std::move(notice)) {}

    void share(const SharedIntent& intent);

private:
    Application& m_app;
    Log& m_log;
    Notice m_notice;
};

} // namespace engine
