#pragma once
// A phone's (or any) browser: the desktop platform's SDL2 window and OpenAL on emscripten
// (WebGL 2, Web Audio), with the page's services: addresses in a new tab, the page's clipboard,
// a share through the Web Share API or a download (WebShare), and progress files downloaded and
// picked (WebSaveExchange). The data folder is the page's
// IndexedDB folder, mounted and loaded before the shell is made (app/WebMain.cpp).
#include "app/desktop/DesktopPlatform.h"

namespace app {

class WebPlatform final : public DesktopPlatform {
public:
    using DesktopPlatform::DesktopPlatform;

    std::unique_ptr<engine::JavaBridge> createJavaBridge(engine::Application& application, engine::Log& log,
                                                         Notice notice) override;
    // Progress files as downloads and through the browser's file picker (WebSaveExchange).
    std::unique_ptr<engine::SaveExchange> createSaveExchange(engine::Application& application,
                                                             engine::Log& log) override;

protected:
    engine::DesktopApplication::UrlOpener urlOpener() const override;
    engine::DesktopApplication::ClipboardWriter clipboardWriter() const override;
};

} // namespace app
