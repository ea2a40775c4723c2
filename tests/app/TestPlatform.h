#pragma once
// A stand-in platform for driving the application shell as a phone or a browser would: a
// window without pixels that counts what the shell does with it and hands on the system's
// notices a test queues, the silent audio backend (which keeps whether its device is paused),
// recording application services over a data folder of the test's own, and a recording Java
// bridge. The shell owns the platform; the test keeps `TestPlatform::Record` to look and steer.
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/AppShell.h"
#include "app/Options.h"
#include "app/Platform.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/Platform.h"
#include "engine/core/SaveExchange.h"
#include "engine/render/NullRenderer.h"

namespace app_test {

class TestPlatform final : public app::Platform {
public:
    enum class SystemNotice { Background, Foreground, LowMemory };
    // What the test sees and steers; it outlives the shell.
    struct Record {
        std::optional<app::WindowRequest> request; // the window asked for
        int polls = 0, swaps = 0, contextChecks = 0;  // swaps: those of the loop, once it polled
        // Swaps before the loop's first poll (the start-up picture's), and the fonts prepared by
        // the first of them.
        int swapsBeforeFirstPoll = 0;
        std::optional<int> fontPreparationsAtFirstSwap;
        std::deque<SystemNotice> notices;                 // handed to the shell at the next poll
        bool closed = false;                        // the next poll ends the app
        int fontPreparations = 0;
    };

    explicit TestPlatform(std::filesystem::path dataFolder)
        : m_data(std::move(dataFolder)), m_record(std::make_shared<Record>()) {}
    std::shared_ptr<Record> record() const { return m_record; }

    std::unique_ptr<engine::Application> createApplication(engine::Log&) override {
        std::filesystem::create_directories(m_data);
        auto application = std::make_unique<engine::RecordingApplication>();
        application->folder = m_data;
        return application;
    }
    std::unique_ptr<engine::JavaBridge> createJavaBridge(engine::Application&, engine::Log&, Notice) override {
        return std::make_unique<engine::RecordingJavaBridge>();
    }
    // Progress files in the data folder's "documents".
    std::unique_ptr<engine::SaveExchange> createSaveExchange(engine::Application&, engine::Log&) override {
        return std::make_unique<engine::FolderSaveExchange>(m_data / "documents", ".quorvane-save");
    }
    std::unique_ptr<app::PlatformWindow> openWindow(const app::WindowRequest& request, engine::Log&) override {
        m_record->request = request;
        return std::make_unique<Window>(m_record);
    }
    std::unique_ptr<engine::AudioBackend> createAudioBackend(bool, engine::Log&) override {
        return std::make_unique<engine::SilentBackend>();
    }
    void prepareFonts(const std::filesystem::path&, engine::Log&) override { ++m_record->fontPreparations; }

private:
    class Window final : public app::PlatformWindow {
    public:
        explicit Window(std::shared_ptr<Record> record) : m_record(std::move(record)) {}
        bool pollEvents(engine::World&, app::AppEvents& events) override {
            ++m_record->polls;
            while (!m_record->notices.empty()) {
                const SystemNotice n = m_record->notices.front();
                m_record->notices.pop_front();
                if (n == SystemNotice::Background) events.enteredBackground();
                if (n == SystemNotice::Foreground) events.enteredForeground();
                if (n == SystemNotice::LowMemory) events.lowMemory();
            }
            return !m_record->closed;
        }
        void swap() override {
            if (!m_record->fontPreparationsAtFirstSwap) m_record->fontPreparationsAtFirstSwap = m_record->fontPreparations;
            ++(m_record->polls == 0 ? m_record->swapsBeforeFirstPoll : m_record->swaps);
        }
        glm::ivec2 drawableSize() const override { return {540, 960}; }
        glm::ivec2 windowSize() const override { return {540, 960}; }
        std::optional<engine::WindowState> state() const override { return std::nullopt; }
        void checkContext(engine::Renderer&) override { ++m_record->contextChecks; }
        void setResetProbe(std::function<bool()>) override {}
        std::unique_ptr<engine::Renderer> createRenderer(engine::Log&) override {
            return std::make_unique<engine::NullRenderer>();
        }

    private:
        std::shared_ptr<Record> m_record;
    };

    std::filesystem::path m_data;
    std::shared_ptr<Record> m_record;
};

// A shell on a stand-in platform over the options' data folder, with a window as on a phone
// (the options' `headless` is ignored). `record`, when given, is where the platform's goes.
inline std::unique_ptr<app::AppShell> standInShell(app::Options o,
                                                   std::shared_ptr<TestPlatform::Record>* record = nullptr) {
    o.headless = false;
    auto platform = std::make_unique<TestPlatform>(o.dataDir);
    if (record) *record = platform->record();
    return std::make_unique<app::AppShell>(std::move(platform), o);
}

} // namespace app_test
