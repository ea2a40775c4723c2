#pragma once
// The platform of a run without a window: the desktop's application services (the data folder
// and languages from the user's environment, sharing into a folder), no window, silent audio.
// A headless run records the addresses it would open; its shared pictures go to --pictures-dir,
// else the data folder's "pictures", and its progress files to --documents-dir, else the data
// folder's "documents" (automated runs leave the user's folders alone).
// DesktopPlatform adds the window, the sound device and SDL's opener and clipboard to it.
#include "app/Options.h"
#include "app/Platform.h"
#include "engine/desktop/DesktopApplication.h"

namespace app {

class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(const Options& options);

    std::unique_ptr<engine::Application> createApplication(engine::Log& log) override;
    std::unique_ptr<engine::JavaBridge> createJavaBridge(engine::Application& application, engine::Log& log,
                                                         Notice notice) override;
    // The documents folder: --documents-dir, else defaultDocumentsFolder.
    std::unique_ptr<engine::SaveExchange> createSaveExchange(engine::Application& application,
                                                             engine::Log& log) override;
    // None: logged, naming --headless.
    std::unique_ptr<PlatformWindow> openWindow(const WindowRequest& request, engine::Log& log) override;
    std::unique_ptr<engine::AudioBackend> createAudioBackend(bool windowed, engine::Log& log) override;
    // A desktop never goes to the background for an address or a share.
    bool staysInFront() const override { return true; }

protected:
    // How the desktop application opens addresses and sets the clipboard (none here).
    virtual engine::DesktopApplication::UrlOpener urlOpener() const { return {}; }
    virtual engine::DesktopApplication::ClipboardWriter clipboardWriter() const { return {}; }
    // Where a share saves its picture when --pictures-dir does not say (empty: the user's
    // pictures folder).
    virtual std::filesystem::path defaultPicturesFolder(const std::filesystem::path& dataFolder) const {
        return dataFolder / "pictures";
    }

    // Where progress files go when --documents-dir does not say (empty: the user's documents
    // folder, the pictures folder's neighbour).
    virtual std::filesystem::path defaultDocumentsFolder(const std::filesystem::path& dataFolder) const {
        return dataFolder / "documents";
    }

private:
    engine::DesktopSettings m_settings;
    std::filesystem::path m_documentsFolder; // --documents-dir
    std::filesystem::path m_picturesFolder; // --pictures-dir
};

// The desktop build's platform for these options: DesktopPlatform when a window is asked for
// and the build has the desktop backends, else HeadlessPlatform.
std::unique_ptr<Platform> desktopBuildPlatform(const Options& options);

} // namespace app
