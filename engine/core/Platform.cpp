#include "engine/core/Platform.h"

namespace engine {

namespace {

// How a target object appears in the record: "#<handle>", "#0" for the null object.
std::string objectName(JavaObject object) { return "#" + std::to_string(object.handle); }

} // namespace

JavaObject RecordingJavaBridge::newObject(const std::string& className, const std::vector<JavaValue>& args) {
    calls.push_back({"newObject", className, "<init>", args});
    return JavaObject{m_nextHandle++};
}

JavaValue RecordingJavaBridge::callMethod(JavaObject target, const std::string& method,
                                          const std::vector<JavaValue>& args) {
    calls.push_back({"callMethod", objectName(target), method, args});
    return std::monostate{};
}

JavaValue RecordingJavaBridge::callStatic(const std::string& className, const std::string& method,
                                          const std::vector<JavaValue>& args) {
    calls.push_back({"callStatic", className, method, args});
    return std::monostate{};
}

JavaValue RecordingJavaBridge::getStaticField(const std::string& className, const std::string& field) {
    calls.push_back({"getStaticField", className, field, {}});
    return std::monostate{};
}

JavaObject RecordingJavaBridge::currentActivity() {
    calls.push_back({"currentActivity", "", "", {}});
    return JavaObject{m_nextHandle++};
}

} // namespace engine
