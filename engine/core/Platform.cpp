/*
 * Answers Java requests without running any Java, logging each in calls with its arguments and
 * result. Handles come from one counter starting at 1, so none equals the null handle 0. Class
 * names kept for new objects and activities let later calls on them be logged with their class.
 */
#include "engine/core/Platform.h"

namespace engine {

JavaObject RecordingJavaBridge::newObject(const std::string& className, const std::vector<JavaValue>& args) {
    const JavaObject made{m_nextHandle++};
    m_classes[made.handle] = className;
    calls.push_back({"new", className, "<init>", args, {}, made});
    return made;
}

JavaValue RecordingJavaBridge::callMethod(JavaObject target, const std::string& method,
                                          const std::vector<JavaValue>& args) {
    const auto known = m_classes.find(target.handle);
    calls.push_back({"call", known == m_classes.end() ? std::string() : known->second, method, args, target, {}});
    return std::monostate{};
}

JavaValue RecordingJavaBridge::callStatic(const std::string& className, const std::string& method,
                                          const std::vector<JavaValue>& args) {
    // This handle is not entered in m_classes, so a later callMethod on it records an empty class
    // name.
    const JavaObject made{m_nextHandle++};
    calls.push_back({"static", className, method, args, {}, made});
    return made;
}

JavaValue RecordingJavaBridge::getStaticField(const std::string& className, const std::string& field) {
    // Held as a string, so JavaScope finds no object in it to release.
    JavaValue value = className + "." + field;
    calls.push_back({"field", className, field, {}, {}, value});
    return value;
}

JavaObject RecordingJavaBridge::currentActivity() {
    const JavaObject made{m_nextHandle++};
    m_classes[made.handle] = "android.app.Activity";
    calls.push_back({"activity", "", "", {}, {}, made});
    return made;
}

} // namespace engine
