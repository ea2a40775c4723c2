/*
 * Lets native code create Java objects, call methods and read static fields by name at run time,
 * picking overloads through Java reflection instead of fixed signatures. A request gets a JNIEnv
 * for its thread, opens a local reference frame, finds the class, scores its public methods
 * against the arguments, converts those and makes the call. Results leave as plain values or as
 * numbered handles to global references, because the locals die with the frame. A Java call that
 * throws is logged, cleared and answered with null. Requests depend on the reflection table filled
 * in at construction.
 */
#include "engine/jni/JniJavaBridge.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Modifiers are a bit set, so this is tested with a mask: a public static final member has 0x19,
// and 0x19 & 0x8 is not zero.
constexpr jint kStatic = 0x0008; // java.lang.reflect.Modifier.STATIC

// A local reference frame for one request: every local made inside goes when it ends.
class LocalFrame {
public:
    // A failed push leaves no frame of its own, so m_ok also decides whether the destructor pops;
    // popping regardless would end the caller's frame. Users test ok() before making locals.
    LocalFrame(JNIEnv& e, jint capacity) : m_env(e), m_ok(e.PushLocalFrame(capacity) == 0) {}
    ~LocalFrame() {
        // The null argument means that no local survives the frame. Whatever a request returns
        // must by then be a C++ value or a global reference. Popping is allowed with an exception
        // pending, so early exits need no special care.
        if (m_ok) m_env.PopLocalFrame(nullptr);
    }
    // A copy would pop the same frame twice.
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    bool ok() const { return m_ok; }

private:
    JNIEnv& m_env;
    bool m_ok;
};

// Only used for the log text when no overload fits: a bool and a handle give "(bool, object)", no
// arguments give "()".
std::string kinds(const std::vector<JavaValue>& args) {
    std::string s;
    for (const JavaValue& a : args) {
        if (!s.empty()) s += ", ";
        if (std::holds_alternative<bool>(a)) s += "bool";
        else if (std::holds_alternative<int>(a)) s += "int";
        else if (std::holds_alternative<std::string>(a)) s += "string";
        else if (std::holds_alternative<JavaObject>(a)) s += "object";
        else s += "null";
    }
    return "(" + s + ")";
}

// A thread the bridge attached to the VM is detached when it ends (or when the bridge goes, for
// the thread the bridge goes on), so the VM does not keep a Java thread for a native one gone.
struct AttachedThread {
    // Stays null on a thread that was already attached when the bridge first used it, so the
    // bridge never detaches a thread it did not attach itself.
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
// One per thread, so its destructor runs as that thread ends, which is also the thread
// DetachCurrentThread acts on.
thread_local AttachedThread t_attached;

} // namespace

// The reflection classes and methods the bridge uses, as global references, looked up once.
struct JniJavaBridge::Reflection {
    jclass classClass = nullptr, method = nullptr, constructor = nullptr, field = nullptr, loader = nullptr,
           objectClass = nullptr, stringClass = nullptr;
    // Method ids are not references and need no freeing. They stay valid while their class is
    // loaded, which the global class references above ensure.
    jmethodID getMethods = nullptr, getConstructors = nullptr, getField = nullptr, getClassLoader = nullptr,
              className = nullptr;
    jmethodID methodName = nullptr, methodParams = nullptr, methodReturn = nullptr, methodModifiers = nullptr;
    jmethodID constructorParams = nullptr, fieldType = nullptr, fieldModifiers = nullptr, loadClass = nullptr;
    jmethodID toString = nullptr, stringFromBytes = nullptr, stringGetBytes = nullptr, classModifiers = nullptr;
    // The primitive types' classes (int.class, ...).
    jclass tBoolean = nullptr, tByte = nullptr, tChar = nullptr, tShort = nullptr, tInt = nullptr, tLong = nullptr,
           tFloat = nullptr, tDouble = nullptr, tVoid = nullptr;

    // The list that free() walks. A class reference added to this struct has to be added here too,
    // or it is never deleted.
    std::vector<jclass*> classes() {
        return {&classClass, &method, &constructor, &field, &loader, &objectClass, &stringClass, &tBoolean, &tByte,
                &tChar, &tShort, &tInt, &tLong, &tFloat, &tDouble, &tVoid};
    }
    // False when anything is missing (the exception is left pending for the caller to log).
    bool load(JNIEnv& e) {
        // FindClass gives a local reference, which could not be used in later requests or on other
        // threads, hence the global one.
        auto global = [&](const char* name, jclass& out) {
            jclass local = e.FindClass(name);
            if (!local) return false;
            out = static_cast<jclass>(e.NewGlobalRef(local));
            e.DeleteLocalRef(local);
            return out != nullptr;
        };
        // FindClass cannot look up a primitive type, so its class is read from the wrapper's
        // static TYPE field: java.lang.Integer.TYPE is int.class.
        auto primitive = [&](const char* wrapper, jclass& out) {
            jclass w = e.FindClass(wrapper);
            if (!w) return false;
            jfieldID type = e.GetStaticFieldID(w, "TYPE", "Ljava/lang/Class;");
            jobject c = type ? e.GetStaticObjectField(w, type) : nullptr;
            if (c) out = static_cast<jclass>(e.NewGlobalRef(c));
            e.DeleteLocalRef(c);
            e.DeleteLocalRef(w);
            return out != nullptr;
        };
        if (!global("java/lang/Class", classClass) || !global("java/lang/reflect/Method", method) ||
            !global("java/lang/reflect/Constructor", constructor) || !global("java/lang/reflect/Field", field) ||
            !global("java/lang/ClassLoader", loader) || !global("java/lang/Object", objectClass) ||
            !global("java/lang/String", stringClass))
            return false;
        if (!primitive("java/lang/Boolean", tBoolean) || !primitive("java/lang/Byte", tByte) ||
            !primitive("java/lang/Character", tChar) || !primitive("java/lang/Short", tShort) ||
            !primitive("java/lang/Integer", tInt) || !primitive("java/lang/Long", tLong) ||
            !primitive("java/lang/Float", tFloat) || !primitive("java/lang/Double", tDouble) ||
            !primitive("java/lang/Void", tVoid))
            return false;
        // Each lookup runs only if the one before it succeeded, because a failed GetMethodID
        // leaves an exception pending and further lookups are not allowed then. The first failure
        // therefore turns all later ids null.
        getMethods = e.GetMethodID(classClass, "getMethods", "()[Ljava/lang/reflect/Method;");
        getConstructors = getMethods ? e.GetMethodID(classClass, "getConstructors", "()[Ljava/lang/reflect/Constructor;") : nullptr;
        getField = getConstructors ? e.GetMethodID(classClass, "getField", "(Ljava/lang/String;)Ljava/lang/reflect/Field;") : nullptr;
        getClassLoader = getField ? e.GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;") : nullptr;
        className = getClassLoader ? e.GetMethodID(classClass, "getName", "()Ljava/lang/String;") : nullptr;
        methodName = className ? e.GetMethodID(method, "getName", "()Ljava/lang/String;") : nullptr;
        methodParams = methodName ? e.GetMethodID(method, "getParameterTypes", "()[Ljava/lang/Class;") : nullptr;
        methodReturn = methodParams ? e.GetMethodID(method, "getReturnType", "()Ljava/lang/Class;") : nullptr;
        methodModifiers = methodReturn ? e.GetMethodID(method, "getModifiers", "()I") : nullptr;
        constructorParams = methodModifiers ? e.GetMethodID(constructor, "getParameterTypes", "()[Ljava/lang/Class;") : nullptr;
        fieldType = constructorParams ? e.GetMethodID(field, "getType", "()Ljava/lang/Class;") : nullptr;
        fieldModifiers = fieldType ? e.GetMethodID(field, "getModifiers", "()I") : nullptr;
        loadClass = fieldModifiers ? e.GetMethodID(loader, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;") : nullptr;
        toString = loadClass ? e.GetMethodID(objectClass, "toString", "()Ljava/lang/String;") : nullptr;
        stringFromBytes = toString ? e.GetMethodID(stringClass, "<init>", "([BLjava/lang/String;)V") : nullptr;
        stringGetBytes = stringFromBytes ? e.GetMethodID(stringClass, "getBytes", "(Ljava/lang/String;)[B") : nullptr;
        classModifiers = stringGetBytes ? e.GetMethodID(classClass, "getModifiers", "()I") : nullptr;
        // The last link of the chain: it is non-null only when every id before it was found.
        return classModifiers != nullptr;
    }
    // Also works on a half-loaded table, since null entries are skipped, and a second call does
    // nothing because each freed entry is nulled.
    void free(JNIEnv& e) {
        for (jclass* c : classes())
            if (*c) e.DeleteGlobalRef(*c), *c = nullptr;
    }
};

// The method or constructor chosen for a request: locals of the request's frame.
struct JniJavaBridge::Candidate {
    jobject reflected = nullptr;
    // One class per argument, in order; convertArgs indexes it by argument position.
    std::vector<jclass> parameters;
    jclass returns = nullptr; // null for a constructor
};

JniJavaBridge::JniJavaBridge(JavaVM& vm, Log& log, ActivitySource activity)
    : m_vm(vm), m_log(log), m_activity(std::move(activity)) {
    // m_reflect is set only after a complete load. If the VM cannot be reached or the load fails
    // it stays null, and the request methods test for that before using it.
    JNIEnv* e = env();
    if (!e) return;
    auto reflect = std::make_unique<Reflection>();
    if (reflect->load(*e)) {
        m_reflect = std::move(reflect);
        return;
    }
    // Cleared directly and not through failed(), which would describe the exception with
    // m_reflect, still null here.
    e->ExceptionClear();
    reflect->free(*e);
    m_log.error("Java bridge: the VM lacks the reflection classes it needs; every Java request gives nothing");
}

// Deleting global references needs a JNIEnv, so env() may attach the destroying thread just for
// this. Objects that were never released are let go here, and their handles are dead afterwards.
JniJavaBridge::~JniJavaBridge() {
    JNIEnv* e = env();
    if (!e) return;
    for (auto& [handle, ref] : m_objects) e->DeleteGlobalRef(ref);
    m_objects.clear();
    if (m_loader) e->DeleteGlobalRef(m_loader);
    if (m_reflect) m_reflect->free(*e);
    // Detaching comes last, as the JNIEnv is unusable after it. Clearing vm first keeps the
    // thread's own AttachedThread destructor from detaching a second time.
    if (t_attached.vm == &m_vm) {
        t_attached.vm = nullptr;
        m_vm.DetachCurrentThread();
    }
}

// A JNIEnv belongs to one thread, so each request asks for it anew instead of storing it. An
// already attached thread gets its existing one; a detached thread is attached as a daemon, so
// that the VM does not wait for it when shutting down.
JNIEnv* JniJavaBridge::env() {
    void* e = nullptr;
    const jint got = m_vm.GetEnv(&e, JNI_VERSION_1_6);
    if (got == JNI_OK) return static_cast<JNIEnv*>(e);
    if (got == JNI_EDETACHED && m_vm.AttachCurrentThreadAsDaemon(&e, nullptr) == JNI_OK) {
        m_log.info("Java bridge: attached this thread to the Java VM (until it ends)");
        t_attached.vm = &m_vm;
        return static_cast<JNIEnv*>(e);
    }
    m_log.error("Java bridge: this thread cannot reach the Java VM (" + std::to_string(got) + ")");
    return nullptr;
}

// Called after JNI calls that can throw, as most JNI functions must not be called with an
// exception pending. Returns true when there was one, now cleared and logged. It needs m_reflect
// for the description.
bool JniJavaBridge::failed(JNIEnv& e, const std::string& what) {
    if (!e.ExceptionCheck()) return false;
    jthrowable t = e.ExceptionOccurred();
    // Before describe(), which itself calls into Java.
    e.ExceptionClear();
    const std::string description = describe(e, t);
    e.DeleteLocalRef(t);
    m_log.warning("Java bridge: " + what + " threw " + description);
    return true;
}

// Clears what toString throws itself, so that failed() can use it without starting over.
std::string JniJavaBridge::describe(JNIEnv& e, jobject o) {
    if (!o) return "null";
    auto s = static_cast<jstring>(e.CallObjectMethod(o, m_reflect->toString));
    if (e.ExceptionCheck()) {
        e.ExceptionClear();
        return "(an object whose toString throws)";
    }
    std::string text = fromJava(e, s);
    e.DeleteLocalRef(s);
    return text;
}

// Null means failure with the Java exception still pending, so callers pass it on to failed().
// This differs from fromJava, which clears its own.
jstring JniJavaBridge::toJava(JNIEnv& e, const std::string& utf8) {
    // Through the UTF-8 decoder: NewStringUTF takes modified UTF-8, which characters outside the
    // basic plane (and stray bytes) would break.
    jbyteArray bytes = e.NewByteArray(static_cast<jsize>(utf8.size()));
    if (!bytes) return nullptr;
    e.SetByteArrayRegion(bytes, 0, static_cast<jsize>(utf8.size()), reinterpret_cast<const jbyte*>(utf8.data()));
    jstring charset = e.NewStringUTF("UTF-8");
    auto s = charset ? static_cast<jstring>(e.NewObject(m_reflect->stringClass, m_reflect->stringFromBytes, bytes, charset))
                     : nullptr;
    if (e.ExceptionCheck()) s = nullptr; // left pending for the caller to log
    e.DeleteLocalRef(charset);
    e.DeleteLocalRef(bytes);
    return s;
}

// A null string and a failed conversion both give an empty string, and no exception is left
// pending. Callers cannot tell either case from a Java string that is really empty.
std::string JniJavaBridge::fromJava(JNIEnv& e, jstring s) {
    if (!s) return {};
    jstring charset = e.NewStringUTF("UTF-8");
    auto bytes = charset ? static_cast<jbyteArray>(e.CallObjectMethod(s, m_reflect->stringGetBytes, charset)) : nullptr;
    e.DeleteLocalRef(charset);
    std::string out;
    if (e.ExceptionCheck()) e.ExceptionClear();
    else if (bytes) {
        out.resize(static_cast<std::size_t>(e.GetArrayLength(bytes)));
        e.GetByteArrayRegion(bytes, 0, static_cast<jsize>(out.size()), reinterpret_cast<jbyte*>(out.data()));
    }
    e.DeleteLocalRef(bytes);
    return out;
}

// Takes a local reference and stores a new global one under the next number; the local stays the
// caller's to drop. The number counts up and is not reused on release, so an old handle does not
// come to mean a newer object. The object cannot be collected until release() or the bridge's end.
JavaObject JniJavaBridge::keep(JNIEnv& e, jobject local) {
    if (!local) return {};
    jobject global = e.NewGlobalRef(local);
    if (!global) return {};
    const JavaObject handle{m_nextHandle++};
    m_objects.emplace(handle.handle, global);
    return handle;
}

// The global reference stays owned by the map: callers must not delete it, and it is invalid after
// release().
jobject JniJavaBridge::object(JavaObject handle) const {
    auto it = m_objects.find(handle.handle);
    return it == m_objects.end() ? nullptr : it->second;
}

// An unknown or already released handle is ignored, so releasing twice is harmless.
void JniJavaBridge::release(JavaObject handle) {
    auto it = m_objects.find(handle.handle);
    if (it == m_objects.end()) return;
    if (JNIEnv* e = env()) e->DeleteGlobalRef(it->second);
    m_objects.erase(it);
}

// Takes the dotted name, with $ before a nested class, as in java.util.Map$Entry. Returns a local
// reference of the caller's frame, or null after logging.
jclass JniJavaBridge::findClass(JNIEnv& e, const std::string& name) {
    // FindClass on a thread attached from native code sees only the system's classes, hence the
    // search for a better loader. As long as there is no activity this is tried again at each
    // lookup; once found, the loader is kept.
    if (!m_loader && m_activity) {
        // Learnt from the first activity: the loader that sees the app's own classes.
        jobject activity = m_activity(e);
        if (failed(e, "the current activity")) activity = nullptr;
        if (activity) {
            jclass cls = e.GetObjectClass(activity);
            jobject loader = e.CallObjectMethod(cls, m_reflect->getClassLoader);
            // Made global because it outlives this request's frame.
            if (!failed(e, "the activity's class loader") && loader) m_loader = e.NewGlobalRef(loader);
            e.DeleteLocalRef(loader);
            e.DeleteLocalRef(cls);
            e.DeleteLocalRef(activity);
        }
    }
    jclass cls = nullptr;
    if (m_loader) {
        jstring javaName = toJava(e, name);
        if (javaName) cls = static_cast<jclass>(e.CallObjectMethod(m_loader, m_reflect->loadClass, javaName));
        e.DeleteLocalRef(javaName);
    } else {
        // FindClass wants slashes where loadClass wants dots: java.lang.String becomes
        // java/lang/String.
        std::string path = name;
        std::replace(path.begin(), path.end(), '.', '/');
        cls = e.FindClass(path.c_str());
    }
    // Covers both branches, including a name that toJava could not convert, since its exception is
    // still pending here.
    if (failed(e, "looking up class " + name)) return nullptr;
    if (!cls) m_log.warning("Java bridge: class " + name + " not found");
    return cls;
}

// Rates how well one argument suits parameter type p: 3 for the exact type down to 1 for the
// loosest match, -1 for none. resolve adds the ratings up. What is accepted here must have a
// matching conversion in convertArgs.
int JniJavaBridge::fit(JNIEnv& e, const JavaValue& value, jclass p) {
    const Reflection& r = *m_reflect;
    auto is = [&](jclass c) { return e.IsSameObject(p, c) == JNI_TRUE; };
    const bool primitive = is(r.tBoolean) || is(r.tByte) || is(r.tChar) || is(r.tShort) || is(r.tInt) ||
                           is(r.tLong) || is(r.tFloat) || is(r.tDouble);
    if (std::holds_alternative<bool>(value)) return is(r.tBoolean) ? 3 : -1;
    // An int goes to int (3), long (2), or float and double (1). It is not offered to byte, short
    // or char, where it might not fit, nor to a boxed Integer.
    if (std::holds_alternative<int>(value)) return is(r.tInt) ? 3 : is(r.tLong) ? 2 : (is(r.tFloat) || is(r.tDouble)) ? 1 : -1;
    if (primitive) return -1;
    // Object takes anything, so it ranks below a more specific supertype: a string rates 3 for
    // String, 2 for CharSequence and 1 for Object.
    const int general = is(r.objectClass) ? 1 : 2;
    if (std::holds_alternative<std::string>(value)) {
        if (is(r.stringClass)) return 3;
        return e.IsAssignableFrom(r.stringClass, p) ? general : -1;
    }
    // A handle that is empty or released fails this test and is rated like null below; convertArgs
    // then passes null for it.
    if (auto* handle = std::get_if<JavaObject>(&value); handle && object(*handle)) {
        jobject o = object(*handle);
        jclass own = e.GetObjectClass(o);
        const bool exact = e.IsSameObject(own, p) == JNI_TRUE;
        e.DeleteLocalRef(own);
        if (exact) return 3;
        return e.IsInstanceOf(o, p) ? general : -1;
    }
    return 1; // null fits any reference type
}

// Finds the overload with the highest total rating and fills out with references of the caller's
// frame. An empty method name means a constructor. getMethods includes inherited methods, but only
// public ones; getConstructors gives the class's own public ones.
bool JniJavaBridge::resolve(JNIEnv& e, jclass cls, const std::string& className, const std::string& method,
                            const std::vector<JavaValue>& args, bool wantStatic, Candidate& out) {
    const Reflection& r = *m_reflect;
    const bool constructor = method.empty();
    auto all = static_cast<jobjectArray>(
        e.CallObjectMethod(cls, constructor ? r.getConstructors : r.getMethods));
    if (failed(e, "listing the methods of " + className) || !all) return false;
    const jsize count = e.GetArrayLength(all);
    jsize best = -1;
    int bestScore = -1;
    for (jsize i = 0; i < count; ++i) {
        // A frame per candidate, as a class may have hundreds of methods and their locals would
        // otherwise pile up until the request ends.
        LocalFrame frame(e, 16);
        if (!frame.ok()) return !failed(e, "a local frame");
        jobject m = e.GetObjectArrayElement(all, i);
        if (!constructor) {
            const bool isStatic = (e.CallIntMethod(m, r.methodModifiers) & kStatic) != 0;
            // Leaves the loop with the exception pending; the failed() after the loop logs it and
            // gives up, even if a fitting method was already found.
            if (e.ExceptionCheck()) break;
            auto name = static_cast<jstring>(e.CallObjectMethod(m, r.methodName));
            if (e.ExceptionCheck()) break;
            if (isStatic != wantStatic || fromJava(e, name) != method) continue;
        }
        auto params = static_cast<jobjectArray>(e.CallObjectMethod(m, constructor ? r.constructorParams : r.methodParams));
        if (e.ExceptionCheck()) break;
        // The count must match exactly. A varargs method counts its array as one parameter.
        if (!params || e.GetArrayLength(params) != static_cast<jsize>(args.size())) continue;
        int score = 0;
        for (std::size_t k = 0; k < args.size() && score >= 0; ++k) {
            auto p = static_cast<jclass>(e.GetObjectArrayElement(params, static_cast<jsize>(k)));
            const int f = fit(e, args[k], p);
            // One misfit rules the candidate out and ends its loop. For (int, string), a method
            // taking (long, Object) scores 2 + 1 = 3 and one taking (int, CharSequence) 3 + 2 = 5,
            // so the second wins.
            score = f < 0 ? -1 : score + f;
            e.DeleteLocalRef(p);
        }
        // Strictly greater, so the first of equal candidates in the array's order stays. Starting
        // at -1 lets a method without parameters win with a score of 0.
        if (score > bestScore) {
            bestScore = score;
            best = i;
        }
    }
    if (failed(e, "looking at the methods of " + className)) return false;
    if (best < 0) {
        m_log.warning("Java bridge: " + className + " has no " + (constructor ? std::string("constructor") :
                      (wantStatic ? "static method " : "method ") + method) + " taking " + kinds(args));
        return false;
    }
    // Fetched again by index, because the references made in the loop went with their frames.
    out.reflected = e.GetObjectArrayElement(all, best);
    auto params = static_cast<jobjectArray>(e.CallObjectMethod(out.reflected, constructor ? r.constructorParams : r.methodParams));
    if (failed(e, "reading the method " + className + "." + method)) return false;
    for (std::size_t k = 0; params && k < args.size(); ++k)
        out.parameters.push_back(static_cast<jclass>(e.GetObjectArrayElement(params, static_cast<jsize>(k))));
    if (!constructor) out.returns = static_cast<jclass>(e.CallObjectMethod(out.reflected, r.methodReturn));
    return !failed(e, "reading the method " + className + "." + method);
}

// Relies on resolve having accepted these arguments for c, so the parameter types are not checked
// again. False only when a string could not be made, with its exception left for the caller.
bool JniJavaBridge::convertArgs(JNIEnv& e, const Candidate& c, const std::vector<JavaValue>& args,
                                std::vector<jvalue>& out) {
    const Reflection& r = *m_reflect;
    out.assign(args.size(), jvalue{});
    for (std::size_t k = 0; k < args.size(); ++k) {
        jclass p = c.parameters[k];
        const JavaValue& a = args[k];
        jvalue& v = out[k];
        if (auto* b = std::get_if<bool>(&a)) v.z = *b ? JNI_TRUE : JNI_FALSE;
        else if (auto* i = std::get_if<int>(&a)) {
            // The union member must match the parameter's type, as JNI reads exactly that one.
            // Double is what remains after the other three. A float holds large ints only roughly:
            // 16777217 arrives as 16777216.
            if (e.IsSameObject(p, r.tInt)) v.i = *i;
            else if (e.IsSameObject(p, r.tLong)) v.j = *i;
            else if (e.IsSameObject(p, r.tFloat)) v.f = static_cast<jfloat>(*i);
            else v.d = *i;
        } else if (auto* s = std::get_if<std::string>(&a)) {
            v.l = toJava(e, *s);
            if (!v.l) return false;
        } else if (auto* o = std::get_if<JavaObject>(&a)) {
            v.l = object(*o);
        } else {
            v.l = nullptr;
        }
    }
    return true;
}

// Strings are copied out; any other object becomes a handle that the caller has to release. A
// boxed Integer is not unboxed and also comes back as a handle.
JavaValue JniJavaBridge::fromObject(JNIEnv& e, jobject local) {
    if (!local) return std::monostate{};
    if (e.IsInstanceOf(local, m_reflect->stringClass)) return fromJava(e, static_cast<jstring>(local));
    return keep(e, local);
}

// Makes the call that resolve chose. A null target means a static method or a constructor, told
// apart by whether c has a return type.
JavaValue JniJavaBridge::invoke(JNIEnv& e, jclass cls, jobject target, const Candidate& c,
                                const std::vector<JavaValue>& args, const std::string& what) {
    const Reflection& r = *m_reflect;
    std::vector<jvalue> values;
    if (!convertArgs(e, c, args, values)) {
        failed(e, what);
        return std::monostate{};
    }
    const jvalue* v = values.data();
    jmethodID id = e.FromReflectedMethod(c.reflected); // initialises the class, which may throw
    if (failed(e, what)) return std::monostate{};
    // Kept directly and not through fromObject, which would turn a new java.lang.String into text
    // where newObject expects a handle.
    if (!c.returns) {
        jobject made = e.NewObjectA(cls, id, v);
        if (failed(e, what)) return std::monostate{};
        return keep(e, made);
    }
    // JNI has a separate call function for each return type, so the reflected type selects the
    // branch. Short, byte and char widen to int without loss.
    auto is = [&](jclass t) { return e.IsSameObject(c.returns, t) == JNI_TRUE; };
    const bool st = target == nullptr;
    JavaValue result = std::monostate{};
    if (is(r.tVoid)) {
        st ? e.CallStaticVoidMethodA(cls, id, v) : e.CallVoidMethodA(target, id, v);
    } else if (is(r.tBoolean)) {
        const jboolean b = st ? e.CallStaticBooleanMethodA(cls, id, v) : e.CallBooleanMethodA(target, id, v);
        result = b == JNI_TRUE;
    } else if (is(r.tInt)) {
        result = static_cast<int>(st ? e.CallStaticIntMethodA(cls, id, v) : e.CallIntMethodA(target, id, v));
    } else if (is(r.tShort)) {
        result = static_cast<int>(st ? e.CallStaticShortMethodA(cls, id, v) : e.CallShortMethodA(target, id, v));
    } else if (is(r.tByte)) {
        result = static_cast<int>(st ? e.CallStaticByteMethodA(cls, id, v) : e.CallByteMethodA(target, id, v));
    } else if (is(r.tChar)) {
        result = static_cast<int>(st ? e.CallStaticCharMethodA(cls, id, v) : e.CallCharMethodA(target, id, v));
    } else if (is(r.tLong)) {
        const jlong l = st ? e.CallStaticLongMethodA(cls, id, v) : e.CallLongMethodA(target, id, v);
        // After an exception the number means nothing, so it is neither stored nor warned about. A
        // value such as 3000000000 is above 2147483647 and gives null with a warning instead of
        // being cut off.
        if (!e.ExceptionCheck()) {
            if (l >= INT32_MIN && l <= INT32_MAX) result = static_cast<int>(l);
            else m_log.warning("Java bridge: " + what + " gave " + std::to_string(l) + ", which does not fit an int");
        }
    } else if (is(r.tFloat) || is(r.tDouble)) {
        // The method still runs for its effects; only its result is dropped.
        is(r.tFloat) ? (st ? e.CallStaticFloatMethodA(cls, id, v) : e.CallFloatMethodA(target, id, v))
                     : (st ? e.CallStaticDoubleMethodA(cls, id, v) : e.CallDoubleMethodA(target, id, v));
        if (!e.ExceptionCheck()) m_log.warning("Java bridge: " + what + " gives a floating-point number, which the bridge does not carry");
    } else {
        jobject o = st ? e.CallStaticObjectMethodA(cls, id, v) : e.CallObjectMethodA(target, id, v);
        // Checked before fromObject, which makes further JNI calls.
        if (!failed(e, what)) result = fromObject(e, o);
        return result;
    }
    // Discards what the primitive branches stored if the call threw.
    if (failed(e, what)) return std::monostate{};
    return result;
}

JavaObject JniJavaBridge::newObject(const std::string& className, const std::vector<JavaValue>& args) {
    JNIEnv* e = env();
    if (!e || !m_reflect) return {};
    LocalFrame frame(*e, 64);
    if (!frame.ok()) return failed(*e, "a local frame"), JavaObject{};
    jclass cls = findClass(*e, className);
    if (!cls) return {};
    // JNI makes no instance of an abstract class or an interface: Android's checks end the app.
    constexpr jint kInterface = 0x200, kAbstract = 0x400; // java.lang.reflect.Modifier
    // Asked before resolve, since an abstract class can have public constructors that would be
    // found and called.
    const jint modifiers = e->CallIntMethod(cls, m_reflect->classModifiers);
    if (failed(*e, className + ".getModifiers")) return {};
    // An interface carries the abstract bit as well, so the message tests the interface bit first.
    if (modifiers & (kInterface | kAbstract)) {
        m_log.error("Java bridge: new " + className + " refused: it is " +
                    ((modifiers & kInterface) ? "an interface" : "an abstract class"));
        return {};
    }
    Candidate c;
    if (!resolve(*e, cls, className, "", args, false, c)) return {};
    JavaValue made = invoke(*e, cls, nullptr, c, args, "new " + className);
    // invoke gives null when the constructor threw, which becomes an empty handle here.
    auto* o = std::get_if<JavaObject>(&made);
    return o ? *o : JavaObject{};
}

JavaValue JniJavaBridge::callMethod(JavaObject target, const std::string& method, const std::vector<JavaValue>& args) {
    JNIEnv* e = env();
    if (!e || !m_reflect) return std::monostate{};
    jobject self = object(target);
    if (!self) {
        m_log.warning("Java bridge: " + method + " called on a null or released object");
        return std::monostate{};
    }
    LocalFrame frame(*e, 64);
    if (!frame.ok()) return failed(*e, "a local frame"), JavaValue{};
    // The object's own run-time class, so methods that a subclass adds can be found. resolve is
    // asked for instance methods only; a static method is not reachable through an object.
    jclass cls = e->GetObjectClass(self);
    auto name = static_cast<jstring>(e->CallObjectMethod(cls, m_reflect->className));
    const std::string className = failed(*e, "a class name") ? "?" : fromJava(*e, name);
    Candidate c;
    if (!resolve(*e, cls, className, method, args, false, c)) return std::monostate{};
    return invoke(*e, cls, self, c, args, className + "." + method);
}

JavaValue JniJavaBridge::callStatic(const std::string& className, const std::string& method,
                                    const std::vector<JavaValue>& args) {
    JNIEnv* e = env();
    if (!e || !m_reflect) return std::monostate{};
    LocalFrame frame(*e, 64);
    if (!frame.ok()) return failed(*e, "a local frame"), JavaValue{};
    jclass cls = findClass(*e, className);
    Candidate c;
    if (!cls || !resolve(*e, cls, className, method, args, true, c)) return std::monostate{};
    return invoke(*e, cls, nullptr, c, args, className + "." + method);
}

JavaValue JniJavaBridge::getStaticField(const std::string& className, const std::string& fieldName) {
    JNIEnv* e = env();
    if (!e || !m_reflect) return std::monostate{};
    LocalFrame frame(*e, 16);
    if (!frame.ok()) return failed(*e, "a local frame"), JavaValue{};
    const Reflection& r = *m_reflect;
    const std::string what = className + "." + fieldName;
    jclass cls = findClass(*e, className);
    if (!cls) return std::monostate{};
    jstring name = toJava(*e, fieldName);
    // getField finds public fields, inherited ones too, and throws when there is none of that
    // name, which failed() then logs.
    jobject f = name ? e->CallObjectMethod(cls, r.getField, name) : nullptr;
    if (failed(*e, "field " + what) || !f) return std::monostate{};
    const jint modifiers = e->CallIntMethod(f, r.fieldModifiers);
    if (failed(*e, "field " + what)) return std::monostate{};
    // Checked before any read, because the static getters below must not be given an instance
    // field's id.
    if ((modifiers & kStatic) == 0) {
        m_log.warning("Java bridge: field " + what + " is not static");
        return std::monostate{};
    }
    auto type = static_cast<jclass>(e->CallObjectMethod(f, r.fieldType));
    if (failed(*e, "field " + what)) return std::monostate{};
    jfieldID id = e->FromReflectedField(f); // initialises the class, which may throw
    if (failed(*e, "field " + what)) return std::monostate{};
    auto is = [&](jclass t) { return e->IsSameObject(type, t) == JNI_TRUE; };
    JavaValue result = std::monostate{};
    if (is(r.tBoolean)) result = e->GetStaticBooleanField(cls, id) == JNI_TRUE;
    else if (is(r.tInt)) result = static_cast<int>(e->GetStaticIntField(cls, id));
    else if (is(r.tShort)) result = static_cast<int>(e->GetStaticShortField(cls, id));
    else if (is(r.tByte)) result = static_cast<int>(e->GetStaticByteField(cls, id));
    else if (is(r.tChar)) result = static_cast<int>(e->GetStaticCharField(cls, id));
    else if (is(r.tLong)) {
        const jlong l = e->GetStaticLongField(cls, id);
        if (l >= INT32_MIN && l <= INT32_MAX) result = static_cast<int>(l);
        else m_log.warning("Java bridge: field " + what + " holds " + std::to_string(l) + ", which does not fit an int");
    } else if (is(r.tFloat) || is(r.tDouble)) {
        // Unlike a method call, reading has no effects to preserve, so the field is not read at
        // all.
        m_log.warning("Java bridge: field " + what + " is a floating-point number, which the bridge does not carry");
    } else {
        result = fromObject(*e, e->GetStaticObjectField(cls, id));
    }
    // Also catches an exception left by the reads above before the result is handed out.
    if (failed(*e, "field " + what)) return std::monostate{};
    return result;
}

JavaObject JniJavaBridge::currentActivity() {
    JNIEnv* e = env();
    if (!e || !m_reflect) return {};
    if (!m_activity) {
        m_log.warning("Java bridge: no activity source; the current activity is null");
        return {};
    }
    LocalFrame frame(*e, 8);
    if (!frame.ok()) return failed(*e, "a local frame"), JavaObject{};
    jobject activity = m_activity(*e);
    if (failed(*e, "the current activity")) return {};
    if (!activity) m_log.warning("Java bridge: there is no current activity");
    // A null activity gives an empty handle. Otherwise each call makes a new handle, which keeps
    // the activity in memory until it is released.
    return keep(*e, activity);
}

} // namespace engine
