#pragma once
// The Java bridge on JNI: the Android build's, and tested on a desktop against a real JVM.
//
// Classes are found by their Java names ("android.content.Intent"), through the current
// activity's class loader once there is an activity (an app's own classes are not visible to a
// native thread's FindClass on Android), else through FindClass. Methods and constructors are
// found by reflection from the name and the kinds of the arguments: a bool fits boolean, an int
// fits int, long, float or double, a string fits String or any type String can be assigned to,
// an object fits any type it is an instance of, and nothing (monostate) fits any reference type.
// When several overloads fit, the one with the most exact parameter types wins.
//
// Results: boolean as bool; int, short, byte, char and longs that fit as int; String as a UTF-8
// string; other objects as handles (global references, kept until released or until the bridge
// goes); void, null and floating-point results as nothing. Every request runs in a local
// reference frame of its own, so no local reference outlives it. A Java exception, a missing
// class, method or field is logged and gives a null result; the bridge never leaves an exception
// pending.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <jni.h>

#include "engine/core/Platform.h"

namespace engine {

class Log;

class JniJavaBridge final : public JavaBridge {
public:
    // The current activity as a new local reference (or null) in the given environment. On
    // Android: SDL's activity; in tests: a stand-in's.
    using ActivitySource = std::function<jobject(JNIEnv&)>;

    // The VM and the log must outlive the bridge. A thread that uses it and is not attached to the
    // VM is attached as a daemon, with a log line, and detached again when it ends (or, for the
    // thread the bridge is destroyed on, then). `new` of an abstract class or an interface is
    // refused with a logged error.
    JniJavaBridge(JavaVM& vm, Log& log, ActivitySource activity);
    // Deletes every global reference still held.
    ~JniJavaBridge() override;
    JniJavaBridge(const JniJavaBridge&) = delete;
    JniJavaBridge& operator=(const JniJavaBridge&) = delete;

    JavaObject newObject(const std::string& className, const std::vector<JavaValue>& args) override;
    JavaValue callMethod(JavaObject target, const std::string& method, const std::vector<JavaValue>& args) override;
    JavaValue callStatic(const std::string& className, const std::string& method, const std::vector<JavaValue>& args) override;
    JavaValue getStaticField(const std::string& className, const std::string& field) override;
    JavaObject currentActivity() override;
    void release(JavaObject object) override;

    // Objects handed out and not yet released.
    std::size_t liveObjects() const { return m_objects.size(); }
    // False when the reflection classes could not be looked up (then every request is null).
    bool usable() const { return m_reflect != nullptr; }

private:
    struct Reflection;
    struct Candidate;

    JNIEnv* env();
    // A local reference to the class, or null (logged).
    jclass findClass(JNIEnv& e, const std::string& name);
    // Logs and clears a pending exception; true if there was one.
    bool failed(JNIEnv& e, const std::string& what);
    JavaObject keep(JNIEnv& e, jobject local);
    jobject object(JavaObject handle) const;
    // The best-fitting method (constructor when `method` is empty) of the class, as a local
    // reflected object with its parameter types; an empty candidate (logged) when none fits.
    bool resolve(JNIEnv& e, jclass cls, const std::string& className, const std::string& method,
                 const std::vector<JavaValue>& args, bool wantStatic, Candidate& out);
    int fit(JNIEnv& e, const JavaValue& value, jclass parameter);
    bool convertArgs(JNIEnv& e, const Candidate& c, const std::vector<JavaValue>& args, std::vector<jvalue>& out);
    JavaValue invoke(JNIEnv& e, jclass cls, jobject target, const Candidate& c, const std::vector<JavaValue>& args,
                     const std::string& what);
    JavaValue fromObject(JNIEnv& e, jobject local);
    jstring toJava(JNIEnv& e, const std::string& utf8);
    std::string fromJava(JNIEnv& e, jstring s);
    std::string describe(JNIEnv& e, jobject o);

    JavaVM& m_vm;
    Log& m_log;
    ActivitySource m_activity;
    std::unique_ptr<Reflection> m_reflect;
    jobject m_loader = nullptr;   // global: the activity's class loader, once known
    std::map<std::int64_t, jobject> m_objects;
    std::int64_t m_nextHandle = 1;
};

} // namespace engine
