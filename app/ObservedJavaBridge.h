#pragma once
// The platform's Java bridge with a record of every request in order, for the control channel's
// state (platform.java_calls). Where the game stays in front (a desktop), an activity started
// through it (the share) is over when the call returns: the return notice says so.
#include <functional>
#include <map>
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
    void release(engine::JavaObject object) override;

    // Every request, in order. A call's class is the one its target was made as ("activity" for
    // the current activity), empty when the bridge handed the target out from a call.
    const std::vector<engine::JavaCall>& calls() const { return m_calls; }
    // Called after every "startActivity" has returned: the trip's return.
    void setReturnNotice(std::function<void()> returned) { m_returned = std::move(returned); }
    engine::JavaBridge& inner() { return *m_inner; }

private:
    std::unique_ptr<engine::JavaBridge> m_inner;
    std::vector<engine::JavaCall> m_calls;
    std::map<std::int64_t, std::string> m_classes;
    std::function<void()> m_returned;
};

} // namespace app
