#pragma once
// The Java bridge on a desktop, where there is no Java. It stands in for the few Android classes
// the game's sharing uses (Intent, File, Uri, FileProvider, the activity) with small desktop
// objects, and hands a started send intent to a share handler (DesktopShare: clipboard and a
// saved picture). Every other class or method gives a null result and is logged once, so that a
// missing desktop path is noticed.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Platform.h"

namespace engine {

class Log;

// What a started send intent carried.
struct SharedIntent {
    std::string action;
    std::string type;
    std::string text;
    std::string subject;
    std::string stream;                 // the address of the attached file, as the intent holds it
    std::filesystem::path streamFile;   // the file behind that address (empty: none known)
    int flags = 0;
};

class DesktopJavaBridge final : public JavaBridge {
public:
    using ShareHandler = std::function<void(const SharedIntent&)>;

    // The log must outlive the bridge. Without a handler a send intent is only logged.
    explicit DesktopJavaBridge(Log& log, ShareHandler onShare = {});

    JavaObject newObject(const std::string& className, const std::vector<JavaValue>& args) override;
    JavaValue callMethod(JavaObject target, const std::string& method, const std::vector<JavaValue>& args) override;
    JavaValue callStatic(const std::string& className, const std::string& method, const std::vector<JavaValue>& args) override;
    JavaValue getStaticField(const std::string& className, const std::string& field) override;
    // A stand-in activity (a new handle each time; released like any other object).
    JavaObject currentActivity() override;
    void release(JavaObject object) override;

    // Objects handed out and not yet released.
    std::size_t liveObjects() const { return m_objects.size(); }

private:
    enum class Kind { Activity, Intent, File, Uri };
    struct Object {
        Kind kind = Kind::Intent;
        std::string text;              // File: its path; Uri: the address
        std::filesystem::path file;    // Uri: the file it names, if any
        SharedIntent intent;
    };

    JavaObject make(Object object);
    Object* find(JavaObject handle, Kind kind);
    void startActivity(const std::vector<JavaValue>& args);
    bool intentCall(Object& intent, const std::string& method, const std::vector<JavaValue>& args);
    // Logs the request the first time it is seen.
    void note(const std::string& what);

    Log& m_log;
    ShareHandler m_onShare;
    std::map<std::int64_t, Object> m_objects;
    std::int64_t m_nextHandle = 1;
    std::set<std::string> m_seen;
};

} // namespace engine
