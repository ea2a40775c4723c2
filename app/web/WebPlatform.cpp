/*
 * Supplies the browser's versions of the services that the desktop platform asks for through
 * virtual methods. The two create methods return a new object that the caller owns, while the
 * address opener and clipboard writer are handed straight over from engine::webpage.
 */
#include "app/web/WebPlatform.h"

#include <memory>
#include <utility>

#include "engine/desktop/DesktopJavaBridge.h"
#include "engine/web/WebPage.h"
#include "engine/web/WebSaveExchange.h"
#include "engine/web/WebShare.h"
#include "game/save/SaveFile.h"

namespace app {

std::unique_ptr<engine::JavaBridge> WebPlatform::createJavaBridge(engine::Application& application,
                                                                  engine::Log& log, Notice notice) {
    // The game starts an Android send intent; the desktop bridge hands it to the page's share.
    auto share = std::make_shared<engine::WebShare>(application, log, std::move(notice));
    // The lambda holds its own shared_ptr, so the WebShare lives on after this call, as long as
    // the handler does.
    return std::make_unique<engine::DesktopJavaBridge>(
        log, [share](const engine::SharedIntent& intent) { share->share(intent); });
}

std::unique_ptr<engine::SaveExchange> WebPlatform::createSaveExchange(engine::Application&, engine::Log&) {
    return std::make_unique<engine::WebSaveExchange>(game::kSaveFileSuffix);
}

engine::DesktopApplication::UrlOpener WebPlatform::urlOpener() const { return engine::webpage::openUrl; }

engine::DesktopApplication::ClipboardWriter WebPlatform::clipboardWriter() const {
    return engine::webpage::setClipboard;
}

} // namespace app
