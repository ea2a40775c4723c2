#pragma once
// Platform services: what the game asks of the device. Each has a desktop implementation
// (engine/desktop) and a recording one (below) for tests.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/TemporaryFolder.h"

namespace engine {

class Application {
public:
    virtual ~Application() = default;
    virtual void openUrl(const std::string& url) = 0;
    virtual void quit() = 0;
    virtual bool quitRequested() const = 0;
    // The device language as the engine's English name ("English", "Polish", "ChineseSimplified", ...).
    virtual std::string systemLanguage() const = 0;
    virtual std::string bundleIdentifier() const = 0;
    virtual std::string productName() const = 0;
    virtual std::filesystem::path dataFolder() const = 0;
    virtual bool isEditor() const = 0;
    // Window size in pixels.
    virtual glm::ivec2 screenSize() const = 0;
    virtual void setScreenSize(glm::ivec2 size) = 0;
    // What the device keeps of the screen for itself (a notch, rounded corners, a gesture bar), in
    // pixels: left, bottom, right, top. Zero where the platform does not say.
    virtual glm::vec4 safeAreaInsets() const { return {}; }
    virtual void setSafeAreaInsets(glm::vec4) {}
    // Clipboard text.
    virtual void setClipboard(const std::string& text) = 0;
};

// A value crossing the Java bridge.
struct JavaObject {
    std::int64_t handle = 0;
    explicit operator bool() const { return handle != 0; }
    friend bool operator==(JavaObject, JavaObject) = default;
};
using JavaValue = std::variant<std::monostate, bool, int, std::string, JavaObject>;

// The Android Java bridge: objects by class name, instance and static calls, static fields, the
// current activity. Methods are found by name and by the kinds of the arguments. A failure
// (missing class or method, a Java exception) is logged by the bridge and gives a null result.
// Objects stay alive until released (see JavaScope); on desktop the bridge stands in for the
// few Android classes the game uses (DesktopJavaBridge).
class JavaBridge {
public:
    virtual ~JavaBridge() = default;
    virtual JavaObject newObject(const std::string& className, const std::vector<JavaValue>& args) = 0;
    virtual JavaValue callMethod(JavaObject target, const std::string& method, const std::vector<JavaValue>& args) = 0;
    virtual JavaValue callStatic(const std::string& className, const std::string& method, const std::vector<JavaValue>& args) = 0;
    virtual JavaValue getStaticField(const std::string& className, const std::string& field) = 0;
    virtual JavaObject currentActivity() = 0;
    // Lets go of an object handed out by the bridge; the handle is invalid afterwards. Null and
    // unknown handles are ignored.
    virtual void release(JavaObject object) { (void)object; }
};

// One request made of a Java bridge, as the recording bridges keep it. op: "new", "call",
// "static", "field" or "activity"; className: the class (for a call: the target's class when
// known, else empty); name: the method or field ("<init>" for new).
struct JavaCall {
    std::string op, className, name;
    std::vector<JavaValue> args;
    JavaObject target;   // the object called (op "call")
    JavaValue result;
};

// Requests through a bridge whose every object result (the builder-style results of calls too)
// is released at the end of the scope.
class JavaScope {
public:
    explicit JavaScope(JavaBridge& java) : m_java(java) {}
    ~JavaScope() {
        for (auto it = m_held.rbegin(); it != m_held.rend(); ++it) m_java.release(*it);
    }
    JavaScope(const JavaScope&) = delete;
    JavaScope& operator=(const JavaScope&) = delete;

    JavaObject make(const std::string& className, const std::vector<JavaValue>& args) {
        return hold(m_java.newObject(className, args));
    }
    JavaValue call(JavaObject target, const std::string& method, const std::vector<JavaValue>& args) {
        return hold(m_java.callMethod(target, method, args));
    }
    JavaValue callStatic(const std::string& className, const std::string& method, const std::vector<JavaValue>& args) {
        return hold(m_java.callStatic(className, method, args));
    }
    JavaValue field(const std::string& className, const std::string& name) {
        return hold(m_java.getStaticField(className, name));
    }
    JavaObject activity() { return hold(m_java.currentActivity()); }

    JavaObject hold(JavaObject object) {
        if (object) m_held.push_back(object);
        return object;
    }
    JavaValue hold(JavaValue value) {
        if (auto* o = std::get_if<JavaObject>(&value)) hold(*o);
        return value;
    }

private:
    JavaBridge& m_java;
    std::vector<JavaObject> m_held;
};

// The advertising service.
class AdService {
public:
    virtual ~AdService() = default;
    virtual void initialize() = 0;
    virtual void showBanner() = 0;
    virtual void showInterstitial() = 0;
    virtual bool consentRecorded() const = 0;
    virtual void recordConsent(bool personalised) = 0;
};

// Records every request; for tests and the headless build.
class RecordingApplication final : public Application {
public:
    void openUrl(const std::string& url) override { urls.push_back(url); }
    void quit() override { quitCalled = true; }
    bool quitRequested() const override { return quitCalled; }
    std::string systemLanguage() const override { return language; }
    std::string bundleIdentifier() const override { return bundleId; }
    std::string productName() const override { return product; }
    // The folder set, else one of this application's own, made when first asked for and removed
    // with it: a test's world writes its history and replays there, never where the test runs.
    std::filesystem::path dataFolder() const override { return folder.empty() ? m_ownFolder.path() : folder; }
    bool isEditor() const override { return editor; }
    glm::ivec2 screenSize() const override { return screen; }
    void setScreenSize(glm::ivec2 size) override { screen = size; }
    glm::vec4 safeAreaInsets() const override { return safeArea; }
    void setSafeAreaInsets(glm::vec4 insets) override { safeArea = insets; }
    void setClipboard(const std::string& text) override { clipboard = text; }

    std::vector<std::string> urls;
    bool quitCalled = false;
    std::string language = "English";
    std::string bundleId = "com.quorvane.game";
    std::string product = "Quorvane";
    std::filesystem::path folder; // empty: the application's own temporary folder
    bool editor = false;
    glm::ivec2 screen{1080, 1920};
    glm::vec4 safeArea{0.0f};
    std::string clipboard;

private:
    TemporaryFolder m_ownFolder{"quorvane-world"};
};

// Records every request. New objects, static calls and the activity give fresh handles; a
// static field reads as its own name ("android.content.Intent.ACTION_SEND") so that a record
// shows where an argument came from; instance calls give nothing.
class RecordingJavaBridge final : public JavaBridge {
public:
    JavaObject newObject(const std::string& className, const std::vector<JavaValue>& args) override;
    JavaValue callMethod(JavaObject target, const std::string& method, const std::vector<JavaValue>& args) override;
    JavaValue callStatic(const std::string& className, const std::string& method, const std::vector<JavaValue>& args) override;
    JavaValue getStaticField(const std::string& className, const std::string& field) override;
    JavaObject currentActivity() override;
    void release(JavaObject object) override { released.push_back(object); }

    std::vector<JavaCall> calls;
    std::vector<JavaObject> released;

private:
    std::int64_t m_nextHandle = 1;
    std::map<std::int64_t, std::string> m_classes; // of the objects made with new, and the activity
};

class RecordingAdService final : public AdService {
public:
    void initialize() override { ++initialised; }
    void showBanner() override { ++banners; }
    void showInterstitial() override { ++interstitials; }
    bool consentRecorded() const override { return consent.has_value(); }
    void recordConsent(bool personalised) override { consent = personalised; }

    int initialised = 0;
    int banners = 0;
    int interstitials = 0;
    std::optional<bool> consent;
};

} // namespace engine
