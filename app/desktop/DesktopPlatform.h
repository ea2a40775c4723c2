#pragma once
// The Linux desktop: an SDL2 window with an OpenGL 3.3 (or GLES 3.0) renderer, OpenAL Soft,
// and SDL's address opener and clipboard, over the headless platform's application services.
// Shared pictures go to --pictures-dir, else the user's pictures folder; progress files to
// --documents-dir, else the user's documents folder. The browser's
// WebPlatform (app/web) is this platform with the page's services.
#include "app/desktop/HeadlessPlatform.h"

namespace app {

class DesktopPlatform : public HeadlessPlatform {
public:
    using HeadlessPlatform::HeadlessPlatform;

    std::unique_ptr<PlatformWindow> openWindow(const WindowRequest& request, engine::Log& log) override;
    // The sound device when windowed (silent, logged, when none opens).
    std::unique_ptr<engine::AudioBackend> createAudioBackend(bool windowed, engine::Log& log) override;

protected:
    engine::DesktopApplication::UrlOpener urlOpener() const override;
    engine::DesktopApplication::ClipboardWriter clipboardWriter() const override;
    std::filesystem::path defaultPicturesFolder(const std::filesystem::path&) const override { return {}; }
    std::filesystem::path defaultDocumentsFolder(const std::filesystem::path&) const override { return {}; }
};

} // namespace app
