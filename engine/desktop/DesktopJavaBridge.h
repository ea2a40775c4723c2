#pragma once
// The Java bridge on a desktop, where there is no Java: objects are null, calls return nothing,
// and each distinct class or method is logged once so that a missing desktop path is noticed.
#include <set>
#include <string>
#include <vector>

#include "engine/core/Platform.h"

namespace engine {

class Log;

class DesktopJavaBridge final : public JavaBridge {
public:
    // The log must outlive the bridge.
    explicit DesktopJavaBridge(Log& log) : m_log(log) {}

    // A null object.
    JavaObject newObject(const std::string& className, const std::vector<JavaValue>& args) override;
    // Nothing (monostate).
    JavaValue callMethod(JavaObject target, const std::string& method, const std::vector<JavaValue>& args) override;
    // Nothing (monostate).
    JavaValue callStatic(const std::string& className, const std::string& method, const std::vector<JavaValue>& args) override;
    // Nothing (monostate).
    JavaValue getStaticField(const std::string& className, const std::string& field) override;
    // A null object.
    JavaObject currentActivity() override;

private:
    // Logs the request the first time it is seen.
    void note(const std::string& what);

    Log& m_log;
    std::set<std::string> m_seen;
};

} // namespace engine
