#include "app/ObservedJavaBridge.h"

namespace app {

engine::JavaObject ObservedJavaBridge::newObject(const std::string& className,
                                                 const std::vector<engine::JavaValue>& args) {
    m_calls.push_back("new " + className);
    return m_inner->newObject(className, args);
}

engine::JavaValue ObservedJavaBridge::callMethod(engine::JavaObject target, const std::string& method,
                                                 const std::vector<engine::JavaValue>& args) {
    m_calls.push_back("method " + method);
    return m_inner->callMethod(target, method, args);
}

engine::JavaValue ObservedJavaBridge::callStatic(const std::string& className, const std::string& method,
                                                 const std::vector<engine::JavaValue>& args) {
    m_calls.push_back("static " + className + "." + method);
    return m_inner->callStatic(className, method, args);
}

engine::JavaValue ObservedJavaBridge::getStaticField(const std::string& className, const std::string& field) {
    m_calls.push_back("field " + className + "." + field);
    return m_inner->getStaticField(className, field);
}

engine::JavaObject ObservedJavaBridge::currentActivity() {
    m_calls.push_back("current activity");
    return m_inner->currentActivity();
}

} // namespace app
