#include "engine/desktop/DesktopJavaBridge.h"

#include "engine/core/Log.h"

namespace engine {

JavaObject DesktopJavaBridge::newObject(const std::string& className, const std::vector<JavaValue>&) {
    note("new " + className);
    return {};
}

JavaValue DesktopJavaBridge::callMethod(JavaObject, const std::string& method, const std::vector<JavaValue>&) {
    // The target is a null object on desktop, so the method name is all there is to tell.
    note("method " + method);
    return std::monostate{};
}

JavaValue DesktopJavaBridge::callStatic(const std::string& className, const std::string& method,
                                        const std::vector<JavaValue>&) {
    note("static " + className + "." + method);
    return std::monostate{};
}

JavaValue DesktopJavaBridge::getStaticField(const std::string& className, const std::string& field) {
    note("field " + className + "." + field);
    return std::monostate{};
}

JavaObject DesktopJavaBridge::currentActivity() {
    note("current activity");
    return {};
}

void DesktopJavaBridge::note(const std::string& what) {
    if (m_seen.insert(what).second) m_log.info("Java bridge: no Java on desktop, ignoring " + what);
}

} // namespace engine
