#pragma once
// The desktop Java bridge with a record of every request, one line each ("static Class.method",
// "method name", "new Class", "field Class.name", "current activity"), for the control channel.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Platform.h"

namespace app {

class ObservedJavaBridge final : public engine::JavaBridge {
public:
    explicit ObservedJavaBridge(std::unique_ptr<engine::JavaBridge> inner) : m_inner(std::move(inner)) {}

    engine::JavaObject newObject(const std::string& className, const std::vector<engine::JavaValue>& args) override;
    engine::JavaValue callMethod(engine::JavaObject target, const std::string& method,
                                 const std::vector<engine::JavaValue>& args) override;
    engine::JavaValue callStatic(const std::string& className, const std::string& method,
                                 const std::vector<engine::JavaValue>& args) override;
    engine::JavaValue getStaticField(const std::string& className, const std::string& field) override;
    engine::JavaObject currentActivity() override;

    // Every request, in order.
    const std::vector<std::string>& calls() const { return m_calls; }

private:
    std::unique_ptr<engine::JavaBridge> m_inner;
    std::vector<std::string> m_calls;
};

} // namespace app
