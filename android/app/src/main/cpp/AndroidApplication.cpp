/*
 * Looks up the package name and the internal storage folder once, at construction, and answers
 * later queries from those stored values. URL, clipboard and language requests are forwarded as
 * they arrive, and a failed SDL call ends in the log instead of reaching the caller.
 */
#include "AndroidApplication.h"

#include <utility>

#include <SDL.h>
#include <SDL_system.h>

#include "engine/core/Log.h"
#include "engine/desktop/sdl/PreferredLanguage.h"

namespace quorvane_android {

AndroidApplication::AndroidApplication(engine::Log& log, engine::JavaBridge& java, std::string productName)
    : m_log(log), m_product(std::move(productName)) {
    engine::JavaScope scope(java);
    const engine::JavaValue name = scope.call(scope.activity(), "getPackageName", {});
    // A result of another type leaves m_bundle empty, which the next line reports.
    if (auto* s = std::get_if<std::string>(&name)) m_bundle = *s;
    if (m_bundle.empty()) m_log.warning("Android: the package name is unknown");
    // Without a path m_data stays empty, and so does dataFolder().
    if (const char* internal = SDL_AndroidGetInternalStoragePath()) m_data = internal;
    else m_log.error(std::string("Android: no internal storage (") + SDL_GetError() + "); saves will fail");
}

void AndroidApplication::openUrl(const std::string& url) {
    m_log.info("Open URL: " + url);
    if (SDL_OpenURL(url.c_str()) != 0) m_log.warning(std::string("Open URL failed: ") + SDL_GetError());
}

std::string AndroidApplication::systemLanguage() const { return engine::preferredLanguage(); }

void AndroidApplication::setClipboard(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0)
        m_log.warning(std::string("Clipboard: could not set the text: ") + SDL_GetError());
}

} // namespace quorvane_android
