#pragma once
// The phone as the application shell's platform: SDL's Android surface with an OpenGL ES 3.0
// context, OpenAL Soft, the internal files folder and the system language (AndroidApplication),
// the JNI bridge on SDL's activity, the fonts unpacked from the APK, and the event pump that
// turns the activity's lifecycle into the shell's notices (to the background, back, low memory).
#include <memory>

#include "app/Platform.h"

namespace engine { class JavaBridge; }

namespace quorvane_android {

class AndroidPlatform final : public app::Platform {
public:
    // Sets SDL's hints and starts its video; throws a StartupError when SDL cannot start.
    AndroidPlatform();
    // Stops SDL, after the shell let go of the window.
    ~AndroidPlatform() override;
    AndroidPlatform(const AndroidPlatform&) = delete;
    AndroidPlatform& operator=(const AndroidPlatform&) = delete;

    // Every line to logcat too (tag "Quorvane"), besides the log file.
    void connectLog(engine::Log& log) override;
    std::unique_ptr<engine::Application> createApplication(engine::Log& log) override;
    // The bridge the application asked for its package name; the notice is the system's own
    // (a share opens the system's chooser), so it is not used.
    std::unique_ptr<engine::JavaBridge> createJavaBridge(engine::Application& application, engine::Log& log,
                                                         Notice notice) override;
    // The app's own Documents folder in its external files ("Android/data/<package>/files/
    // Documents", reachable from a computer over USB); none without external storage.
    std::unique_ptr<engine::SaveExchange> createSaveExchange(engine::Application& application,
                                                             engine::Log& log) override;
    // The full-screen surface; the request's size and place are the system's to choose.
    std::unique_ptr<app::PlatformWindow> openWindow(const app::WindowRequest& request, engine::Log& log) override;
    std::unique_ptr<engine::AudioBackend> createAudioBackend(bool windowed, engine::Log& log) override;
    // Copies the APK's fonts into the data folder (an existing copy of the same size is kept).
    void prepareFonts(const std::filesystem::path& dataFolder, engine::Log& log) override;

private:
    std::unique_ptr<engine::JavaBridge> m_java; // made with the application, handed on after it
};

} // namespace quorvane_android
