/*
 * Passes each request to the inner bridge first and then appends a record holding its result, so a
 * request that throws leaves none. A side table from object handle to class name, filled when
 * objects are handed out and trimmed on release, lets a later method call be recorded with its
 * target's class.
 */
#include "app/ObservedJavaBridge.h"

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

namespace app {

engine::JavaObject ObservedJavaBridge::newObject(const std::string& className,
                                                 const std::vector<engine::JavaValue>& args) {
    const engine::JavaObject made = m_inner->newObject(className, args);
    // Assignment replaces an older entry, so a handle given out again takes its newest class.
    if (made) m_classes[made.handle] = className;
    m_calls.push_back({"new", className, "<init>", args, {}, made});
    return made;
}

engine::JavaValue ObservedJavaBridge::callMethod(engine::JavaObject target, const std::string& method,
                                                 const std::vector<engine::JavaValue>& args) {
    engine::JavaValue result = m_inner->callMethod(target, method, args);
    const auto known = m_classes.find(target.handle);
    m_calls.push_back({"call", known == m_classes.end() ? std::string() : known->second, method, args, target, result});
    // Matches on the method name alone, whatever the target's class. The record is already
    // appended, so the notice can find it in calls().
    if (m_returned && method == "startActivity") m_returned();
    return result;
}

engine::JavaValue ObservedJavaBridge::callStatic(const std::string& className, const std::string& method,
                                                 const std::vector<engine::JavaValue>& args) {
    engine::JavaValue result = m_inner->callStatic(className, method, args);
    m_calls.push_back({"static", className, method, args, {}, result});
    return result;
}

engine::JavaValue ObservedJavaBridge::getStaticField(const std::string& className, const std::string& field) {
    engine::JavaValue result = m_inner->getStaticField(className, field);
    m_calls.push_back({"field", className, field, {}, {}, result});
    return result;
}

engine::JavaObject ObservedJavaBridge::currentActivity() {
    const engine::JavaObject made = m_inner->currentActivity();
    if (made) m_classes[made.handle] = "activity";
    m_calls.push_back({"activity", "", "", {}, {}, made});
    return made;
}

void ObservedJavaBridge::release(engine::JavaObject object) {
    // Without this, a handle reused for an object returned by a call would be recorded under the
    // released object's class.
    m_classes.erase(object.handle);
    m_inner->release(object);
}

} // namespace app
