/*
 * Builds a run's services from its options. The constructor only copies settings; the folders for
 * shared pictures and progress files are settled later, because their defaults derive from the
 * application's data folder. The virtual hooks for the opener, the clipboard and the default
 * folders let a derived platform reuse the same creation code.
 */
#include "app/desktop/HeadlessPlatform.h"

#include <memory>

#include "engine/audio/SilentBackend.h"
#include "engine/core/Log.h"
#include "engine/core/SaveExchange.h"
#include "engine/desktop/DesktopJavaBridge.h"
#include "engine/desktop/DesktopShare.h"
#include "game/save/SaveFile.h"

namespace app {

HeadlessPlatform::HeadlessPlatform(const Options& o) {
    m_settings.language = o.language;
    m_settings.dataFolder = o.dataDir;
    m_settings.editor = o.editor;
    m_picturesFolder = o.picturesDir;
    m_documentsFolder = o.documentsDir;
}

std::unique_ptr<engine::Application> HeadlessPlatform::createApplication(engine::Log& log) {
    // The virtual hooks are called here and not in the constructor, where a derived class's
    // overrides would not yet be in effect.
    auto application = std::make_unique<engine::DesktopApplication>(m_settings, log, urlOpener());
    application->setClipboardWriter(clipboardWriter());
    // An empty error text means the folder can be used. Otherwise the exception unwinds to
    // runGame, which prints it and exits with 2.
    if (!application->dataFolderError().empty())
        throw StartupError(2, "--data-dir " + m_settings.dataFolder.string() +
                                  " cannot be used: " + application->dataFolderError());
    return application;
}

std::unique_ptr<engine::JavaBridge> HeadlessPlatform::createJavaBridge(engine::Application& application,
                                                                       engine::Log& log, Notice notice) {
    // The game starts an Android send intent; the desktop bridge hands it to DesktopShare.
    engine::DesktopShare::Settings shareSettings;
    shareSettings.picturesFolder =
        m_picturesFolder.empty() ? defaultPicturesFolder(application.dataFolder()) : m_picturesFolder;
    // The callback holds its own shared_ptr, so the share object outlives this function for as
    // long as the bridge keeps the callback.
    auto share = std::make_shared<engine::DesktopShare>(application, log, std::move(notice), shareSettings);
    return std::make_unique<engine::DesktopJavaBridge>(
        log, [share](const engine::SharedIntent& intent) { share->share(intent); });
}

std::unique_ptr<engine::SaveExchange> HeadlessPlatform::createSaveExchange(engine::Application& application,
                                                                           engine::Log& log) {
    auto folder = m_documentsFolder;
    // With no --documents-dir and a data folder of /d, the default here gives /d/documents and the
    // search ends. An override that returns an empty path moves on to the XDG folder.
    if (folder.empty()) folder = defaultDocumentsFolder(application.dataFolder());
    if (folder.empty()) folder = engine::DesktopShare::xdgDocumentsFolder({});
    if (folder.empty()) log.warning("Progress files: there is no documents folder (no home folder)");
    return std::make_unique<engine::FolderSaveExchange>(folder, game::kSaveFileSuffix);
}

std::unique_ptr<PlatformWindow> HeadlessPlatform::openWindow(const WindowRequest&, engine::Log& log) {
    log.error("Window: this build has no window system (built without the desktop backends); run with --headless");
    return nullptr;
}

std::unique_ptr<engine::AudioBackend> HeadlessPlatform::createAudioBackend(bool, engine::Log&) {
    return std::make_unique<engine::SilentBackend>();
}

} // namespace app
